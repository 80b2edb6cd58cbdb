// SPDX-License-Identifier: GPL-3.0-or-later
// The one UTF-8 validator of the core, shared by the record codec (is a text in the file UTF-8?)
// and the file names (which bytes stand for themselves?).
#pragma once

namespace Utf8 {

// The length of the valid UTF-8 sequence at p, of which n > 0 bytes are there, or 0 when there is
// none: no overlong form, no surrogate, nothing past U+10FFFF.
inline int sequenceLength(const unsigned char *p, int n)
{
    const unsigned char c = p[0];
    int more;
    unsigned v;
    unsigned min;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        more = 1, v = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
        more = 2, v = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
        more = 3, v = c & 0x07, min = 0x10000;
    else
        return 0;
    if (more >= n)
        return 0;
    for (int k = 1; k <= more; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (p[k] & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    return more + 1;
}

// True when the n bytes at p are UTF-8 throughout.
inline bool isValid(const unsigned char *p, int n)
{
    for (int i = 0; i < n;) {
        const int length = sequenceLength(p + i, n - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace Utf8
