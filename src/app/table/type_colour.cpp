// SPDX-License-Identifier: GPL-3.0-or-later
// Type colours as brushes: one brush per colour, made once, so that a long table is coloured
// without a brush per row. QColor(QRgb) makes a fully opaque colour of a 0xRRGGBB value.
#include "table/type_colour.h"

#include "chip_format.h"

#include <QBrush>
#include <QStandardItem>
#include <QVector>

const QBrush *typeBrush(const QString &type, OtherTypeText other)
{
    struct Entry {
        QString type;
        QBrush brush;
    };
    static const QVector<Entry> brushes = [] {
        QVector<Entry> list;
        for (const QString &t : ChipFormat::chipTypes())
            list.append({ t, QBrush(QColor(ChipFormat::colourAfterEdit(t))) });
        return list;
    }();
    static const QBrush white = QBrush(QColor(ChipFormat::White));
    for (const Entry &entry : brushes) {
        if (entry.type == type)
            return &entry.brush;
    }
    return other == OtherTypeText::White ? &white : nullptr;
}

void colourTypeCell(QStandardItem *typeItem, const QString &type, OtherTypeText other)
{
    if (!typeItem)
        return;
    const QBrush *brush = typeBrush(type, other);
    if (brush && typeItem->background() != *brush)
        typeItem->setBackground(*brush);
}
