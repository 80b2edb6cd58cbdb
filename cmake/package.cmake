# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package that `tools/package` builds with CPack: both programs, the desktop entry,
# icons, AppStream metainfo and manual pages; the translations are compiled into the editor.
# The run-time dependencies are read off the built programs by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chip-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "chip-editor maintainers <maintainers@users.noreply.c-seed-d62b1ea1.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the chip database of a flash and EEPROM programmer")
# The long description, under the summary line; dpkg wants a "." for the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Chip Editor opens the chip database (.Dat) that the host software of a
serial flash and EEPROM device programmer reads to know which chips it
supports, and shows every chip as a row of a table. Cells are checked as
they are typed, rows are copied, moved, sorted and deleted with undo,
and rows are traded with spreadsheets through CSV files.
.
The command-line tool chipdb converts, checks, compares and merges chip
lists, and serves git as a diff and three-way merge driver.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")
include(CPack)
