// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered keys of a table, in one flat open-addressed table of numbers.
#include "table/key_numbers.h"

// Numbers chip keys so that callers can compare ints. Each new key takes the next index of three
// parallel lists, and a slot array whose size is a power of two leads from a hash to that index by
// stepping on from slot to slot. A search stops at the first empty slot, so the array must never
// fill up. Keys are not removed singly; clear() drops them together.
int KeyNumbers::numberOf(const ChipKey::Key &key, quint64 hash)
{
    // With eight keys in 16 slots, 18 > 16 makes grow() choose 64, the first power of two not
    // below 36. The mask is read afterwards, since growing changes it.
    if (2 * (m_keys.size() + 1) > m_slots.size())
        grow();
    const int mask = m_slots.size() - 1;
    for (int at = int(hash & quint64(mask));; at = (at + 1) & mask) {
        const int number = m_slots.at(at);
        if (number < 0) {
            m_slots[at] = m_keys.size();
            m_keys.append(key);
            m_hashes.append(hash);
            m_emptyColumns.append(ChipKey::keyProblemColumns(key.manufacturer, key.name, -1));
            return m_keys.size() - 1;
        }
        if (m_hashes.at(number) == hash && m_keys.at(number) == key)
            return number;
    }
}

int KeyNumbers::find(const ChipKey::Key &key) const
{
    // Without slots the mask would be -1 and the search would read from an empty list.
    if (m_slots.isEmpty())
        return -1;
    const quint64 hash = ChipKey::hash64(key);
    const int mask = m_slots.size() - 1;
    for (int at = int(hash & quint64(mask));; at = (at + 1) & mask) {
        const int number = m_slots.at(at);
        if (number < 0)
            return -1;
        if (m_hashes.at(number) == hash && m_keys.at(number) == key)
            return number;
    }
}

void KeyNumbers::clear()
{
    m_keys.clear();
    m_hashes.clear();
    m_emptyColumns.clear();
    m_slots.clear();
    // Numbering starts again at 0, so an old number could otherwise pass for a new key's.
    ++m_list;
}

void KeyNumbers::grow()
{
    int size = 16;
    while (size < 4 * (m_keys.size() + 1))
        size *= 2;
    m_slots.fill(-1, size);
    const int mask = size - 1;
    // The kept hashes are enough to place the numbers again; the keys are already distinct, so no
    // texts are compared.
    for (int number = 0; number < m_keys.size(); ++number) {
        int at = int(m_hashes.at(number) & quint64(mask));
        while (m_slots.at(at) >= 0)
            at = (at + 1) & mask;
        m_slots[at] = number;
    }
}
