// SPDX-License-Identifier: GPL-3.0-or-later
// How long a test waits for what must happen (a window, a file, a signal, a program's end) before
// it calls it a hang.
#pragma once

namespace WaitGuard {

// A guard, not a measurement: every wait that succeeds ends at the event itself, and this is only
// how long a hang takes to fail. Minutes, so that no slow, loaded or sanitized run comes near it;
// under the test function's own limit (QTEST_FUNCTION_TIMEOUT in tests/CMakeLists.txt).
constexpr int Ms = 5 * 60 * 1000;

} // namespace WaitGuard
