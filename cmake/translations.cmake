# SPDX-License-Identifier: GPL-3.0-or-later
# Translations of the editor: each src/app/translations/*.ts is compiled by Qt's lrelease into a
# .qm file, which the editor carries under :/translations (listed in translations.qrc beside the
# .ts files). lupdate reads the texts of the window and of the format code, whose messages the
# window shows.
set(TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/src/app/translations)
file(GLOB TS_FILES CONFIGURE_DEPENDS ${TRANSLATIONS_DIR}/*.ts)
# The sources lupdate reads: those the window, the core and the program's entry (its command-line
# help) list, no others.
set(TRANSLATED_SOURCES)
foreach(target chipui chipcore chip-editor)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(src ${sources})
    if(src MATCHES "\\.(cpp|h|ui)$")
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${folder}/${src}")
      endif()
      list(APPEND TRANSLATED_SOURCES "${src}")
    endif()
  endforeach()
endforeach()
set(QM_DIR ${CMAKE_CURRENT_BINARY_DIR}/translations)
set_source_files_properties(${TS_FILES} PROPERTIES OUTPUT_LOCATION ${QM_DIR})
set(LUPDATE_OPTIONS -no-obsolete -locations none)
set(LRELEASE_OPTIONS -silent -nounfinished)

if(QT_MAJOR_VERSION STREQUAL "6")
  # Also gives the target update_translations, which runs lupdate over the sources.
  qt_add_translations(chipui TS_FILES ${TS_FILES} SOURCES ${TRANSLATED_SOURCES}
    QM_FILES_OUTPUT_VARIABLE QM_FILES
    LUPDATE_OPTIONS ${LUPDATE_OPTIONS} LRELEASE_OPTIONS ${LRELEASE_OPTIONS})
else()
  # With UPDATE_TRANSLATIONS on (tools/update-translations), every build runs lupdate first and
  # rewrites the .ts files in the source tree; a normal build only compiles them.
  option(UPDATE_TRANSLATIONS "Bring the .ts files up to date with the sources when building" OFF)
  if(UPDATE_TRANSLATIONS)
    qt5_create_translation(QM_FILES ${TRANSLATED_SOURCES} ${TS_FILES} OPTIONS ${LUPDATE_OPTIONS})
  else()
    qt5_add_translation(QM_FILES ${TS_FILES} OPTIONS ${LRELEASE_OPTIONS})
  endif()
endif()

configure_file(${TRANSLATIONS_DIR}/translations.qrc ${QM_DIR}/translations.qrc COPYONLY)
qt_add_resources(TRANSLATION_RESOURCES ${QM_DIR}/translations.qrc)
target_sources(chipui PRIVATE ${TRANSLATION_RESOURCES} ${QM_FILES})
