# SPDX-License-Identifier: GPL-3.0-or-later
# A test of the tests: every QTRY_ check waits with the guard of helpers/wait_guard.h
# (QTRY_..._WITH_TIMEOUT(..., WaitGuard::Ms)), never with QtTest's five seconds, which a loaded or
# sanitized run can exceed. Run by CTest with -DTESTS=<the tests folder>.
file(GLOB_RECURSE sources "${TESTS}/*.cpp" "${TESTS}/*.h")
set(found "")
foreach(source ${sources})
  file(STRINGS "${source}" lines REGEX "QTRY_(VERIFY2?|COMPARE)\\(")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "These waits need WaitGuard::Ms (QTRY_..._WITH_TIMEOUT):${found}")
endif()
