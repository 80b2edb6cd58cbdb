# What `cmake --install` puts in place: the editor and chipdb, the desktop entry, and the
# application icon in the sizes desktop environments look for.
include(GNUInstallDirs)

install(TARGETS chip-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET chipdb)
  install(TARGETS chipdb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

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
