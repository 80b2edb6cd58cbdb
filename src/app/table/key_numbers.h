// SPDX-License-Identifier: GPL-3.0-or-later
// The distinct chip keys of a table, each numbered once: a row holds the number of its key, so that
// rows that move, are copied or are put back carry their key along and the check for chips twice
// compares numbers, never the rows' texts.
#pragma once

#include "chip_key.h"

#include <QVector>

class KeyNumbers {
public:
    // The number of this key: the one it was given, or a new one. Texts are compared only with a
    // key of the same 64-bit hash.
    int numberOf(const ChipKey::Key &key) { return numberOf(key, ChipKey::hash64(key)); }
    // The same, for a key whose hash64 is known.
    int numberOf(const ChipKey::Key &key, quint64 hash);
    int numberOf(const QString &type, const QString &manufacturer, const QString &name)
    {
        return numberOf(ChipKey::keyOf(type, manufacturer, name));
    }
    // The number this key was given, or -1: a key of no number is given none.
    int find(const ChipKey::Key &key) const;
    // The key's cells with a problem of their own: an empty Manufacture or IC Name.
    quint16 emptyColumns(int number) const { return m_emptyColumns.at(number); }
    int count() const { return m_keys.size(); }
    // Forgets every key; numbers given so far then belong to another list (see list()).
    void clear();
    // Which list of numbers this is: a number kept from before a clear() is not one of this list's.
    quint64 list() const { return m_list; }

private:
    void grow();

    QVector<ChipKey::Key> m_keys; // by number
    QVector<quint64> m_hashes; // by number
    QVector<quint16> m_emptyColumns; // by number
    QVector<int> m_slots; // open-addressed by hash: a number, or -1
    quint64 m_list = 1;
};
