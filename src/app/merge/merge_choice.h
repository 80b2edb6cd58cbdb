// SPDX-License-Identifier: GPL-3.0-or-later
// How one conflict of a three-way merge is resolved, as the merge tool records it and the conflict
// panel offers it.
#pragma once

// Not yet; by taking the version of base, ours or theirs; or by a typed text.
enum class MergeChoice { Unresolved, Base, Ours, Theirs, Typed };
