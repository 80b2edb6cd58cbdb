# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts in place: the editor and chipdb, the desktop entry, the application
# icon in the sizes desktop environments look for, and the documentation.
include(GNUInstallDirs)

install(TARGETS chip-editor chipdb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/chip-editor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CHIP_EDITOR_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/src/app/img/chip-editor.svg
        DESTINATION ${CHIP_EDITOR_ICON_DIR}/scalable/apps)
foreach(size 48 128)
  install(FILES ${PROJECT_SOURCE_DIR}/src/app/img/chip-editor-${size}.png
          DESTINATION ${CHIP_EDITOR_ICON_DIR}/${size}x${size}/apps
          RENAME chip-editor.png)
endforeach()

# The AppStream description software centres show, and the manual pages, compressed as
# distributions ship them.
install(FILES ${PROJECT_SOURCE_DIR}/data/chip-editor.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.chip_editor.ChipEditor.metainfo.xml)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
foreach(page chip-editor chipdb)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND ${GZIP_EXECUTABLE} -9nc ${PROJECT_SOURCE_DIR}/data/${page}.1 > ${gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${page}.1 VERBATIM)
  list(APPEND CHIP_EDITOR_MAN_PAGES ${gz})
endforeach()
add_custom_target(man-pages ALL DEPENDS ${CHIP_EDITOR_MAN_PAGES})
install(FILES ${CHIP_EDITOR_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The manual, the chipdb page, the file formats and their pictures, where a packaged program's
# documentation goes.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence and the change log, as Debian places them for every package.
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${GZIP_EXECUTABLE} -9nc ${PROJECT_SOURCE_DIR}/data/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})
