// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy's decoder on arbitrary bytes: a copy it takes encodes again, and those bytes
// decode to the same copy (every text, the stamp, the time and its kind) and encode to the same
// bytes; a copy it refuses says why. Seeds under fuzz/seeds/recovery: copies whose time is in UTC,
// at an offset and in a named time zone.
#include "recovery_copy.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool sameCopy(const RecoveryCopy &a, const RecoveryCopy &b)
{
    return a.fileName == b.fileName && a.opened.exists == b.opened.exists && a.opened.size == b.opened.size
        && a.opened.modifiedNs == b.opened.modifiedNs && a.opened.device == b.opened.device
        && a.opened.inode == b.opened.inode && a.opened.hash == b.opened.hash && a.changed == b.changed
        && a.changed.timeSpec() == b.changed.timeSpec()
        && a.changed.offsetFromUtc() == b.changed.offsetFromUtc() && a.rows == b.rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    RecoveryCopy first;
    QString reason;
    if (!RecoveryCopy::decode(bytes, &first, &reason)) {
        check(!reason.isEmpty());
        return 0;
    }
    for (const QStringList &row : qAsConst(first.rows))
        check(row.size() == 13);
    const QByteArray again = first.encode();
    RecoveryCopy second;
    check(RecoveryCopy::decode(again, &second, &reason));
    check(sameCopy(first, second));
    check(second.encode() == again);
    return 0;
}
