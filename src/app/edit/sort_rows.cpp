// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting rows.
#include "edit/sort_rows.h"

#include "table/chip_table_model.h"
#include "table/column_help.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <numeric>

using namespace ChipFormat;

namespace SortRows {

namespace {

// A cell's place in its column's order: the value of a text in the column's form, else its text.
struct SortValue {
    // True only when the text parsed in its column's form. While it is false, value means nothing
    // and order() goes by the text alone.
    bool number = false;
    qint64 value = 0;
    QString text;
};

// Wants "0x" or "0X" and at least one more character, so a bare "0x" is turned away by the length
// test. "0xEF4016" gives 15679510. *value is left untouched when the prefix test fails, so the
// caller has to go by the returned bool.
bool hexValue(const QString &t, qint64 *value)
{
    if (t.size() < 3 || !t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return false;
    bool ok = false;
    *value = t.mid(2).toLongLong(&ok, 16);
    return ok;
}

SortValue valueOf(int column, const QString &text)
{
    SortValue v;
    // The text is kept for numbers too, because order() falls back on it when two values are
    // equal.
    v.text = text;
    switch (column) {
    // Compared as bytes, "512 K" comes before "4 M", which the digits alone would put the other
    // way round.
    case ColSize: {
        // parseSizeText() fills an unsigned 32-bit number; widening it to qint64 below keeps sizes
        // of 2 GiB and more positive.
        quint32 bytes = 0;
        v.number = parseSizeText(text, &bytes);
        v.value = bytes;
        break;
    }
    case ColBlockSize:
    case ColDelay:
        // An empty or non-decimal text clears v.number, which sends the row to the end of the
        // sort.
        v.value = text.toLongLong(&v.number);
        break;
    case ColJedec:
    case ColTypeHex:
    case ColAlgorithm:
    case ColExtend:
    case ColEeprom:
    case ColEepromPages:
        v.number = hexValue(text, &v.value);
        break;
    // Any other column leaves number false in all its rows, so they meet as equals in form and are
    // sorted by naturalCompare().
    default:
        break;
    }
    return v;
}

// Texts in the order people read them: runs of digits by their value (W25Q16 before W25Q128),
// everything else letter case aside.
int naturalCompare(const QString &a, const QString &b)
{
    // Each text has its own position, since two runs of equal value may differ in length, as "007"
    // and "7" do. For W25Q16 and W25Q128 the loop passes W, 25 and Q as equal, then finds 16
    // shorter than 128 and returns -1.
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            int ei = i;
            int ej = j;
            // The runs stay text and are never turned into integers, so a long part number cannot
            // overflow.
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Leading zeros aside, the longer run of digits is the larger number.
            QStringView x = QStringView(a).mid(i, ei - i);
            QStringView y = QStringView(b).mid(j, ej - j);
            // The last digit is kept even when it is a zero: "000" shrinks to "0", not to an empty
            // run, and so equals "0".
            while (x.size() > 1 && x.at(0) == QLatin1Char('0'))
                x = x.mid(1);
            while (y.size() > 1 && y.at(0) == QLatin1Char('0'))
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            // With equal lengths, the order of the characters is the order of the numbers.
            const int c = x.compare(y);
            if (c != 0)
                return c < 0 ? -1 : 1;
            // Equal runs are stepped over whole, each by its own length, before the comparison
            // goes on.
            i = ei;
            j = ej;
            continue;
        }
        // A digit against a non-digit ends up here too and is compared as a plain character.
        const QChar x = a.at(i).toCaseFolded();
        const QChar y = b.at(j).toCaseFolded();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is the start of the other, and the shorter goes first: W25Q before W25Q16.
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Zero does not mean identical texts: "A07" and "a7" also get here. Such rows go on to the
    // next key or keep their order.
    return 0;
}

} // namespace

// Reads the model but does not reorder it; the result is a list of row numbers for the caller to
// apply. The cells are parsed once before sorting, so the many comparisons work on ready values
// instead of asking the model again.
QVector<int> order(const ChipTableModel &model, const Key &first, const Key &second)
{
    const int n = model.rowCount();
    QVector<int> rows(n);
    // The rows start in their present order, which is what the stable sort preserves for ties.
    std::iota(rows.begin(), rows.end(), 0);
    const Key keys[] = { first, second };
    QVector<SortValue> values[2];
    for (int k = 0; k < 2; ++k) {
        // An unused key leaves its values list empty, so the comparison below has to skip it by
        // the same test before indexing.
        if (keys[k].column < 0)
            continue;
        values[k].reserve(n);
        for (int r = 0; r < n; ++r)
            values[k].append(valueOf(keys[k].column, model.text(r, keys[k].column)));
    }
    // Called only for two values whose number flags agree, so looking at a.number is enough. Equal
    // numbers are then told apart by their spelling: "0x0A" goes before "0xA".
    auto compare = [&](const SortValue &a, const SortValue &b) {
        if (a.number && a.value != b.value)
            return a.value < b.value ? -1 : 1;
        return naturalCompare(a.text, b.text);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
        for (int k = 0; k < 2; ++k) {
            if (keys[k].column < 0)
                continue;
            const SortValue &a = values[k].at(x);
            const SortValue &b = values[k].at(y);
            // A text out of its column's form comes last either way.
            if (a.number != b.number)
                return a.number;
            const int c = compare(a, b);
            // Descending turns the sign of each comparison instead of reversing the finished list.
            // So ties keep their order and malformed texts stay last: sizes "512 K", "?" and "4 M"
            // come out as "4 M", "512 K", "?".
            if (c != 0)
                return keys[k].descending ? c > 0 : c < 0;
        }
        // Equal rows must give false both ways round, as std::stable_sort requires of its
        // comparison.
        return false;
    });
    return rows;
}

} // namespace SortRows

SortDialog::SortDialog(int column, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sortDialog"));
    setWindowTitle(tr("Sort rows"));
    // The column number travels as item data, because "(none)" shifts the positions by one: in the
    // second list, position 1 holds column 0.
    auto columnList = [this](const char *name, bool none) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        if (none)
            box->addItem(tr("(none)"), -1);
        for (int c = 0; c < ColumnCount; ++c)
            box->addItem(shownColumnName(c), c);
        return box;
    };
    // Ascending has index 0 and Descending index 1; first() and second() rely on that order.
    auto orderList = [this](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->addItems({ tr("Ascending"), tr("Descending") });
        return box;
    };
    m_column = columnList("sortColumn", false);
    // This list has no "(none)" entry, so index and column number agree. A negative column,
    // meaning none, selects the first one.
    m_column->setCurrentIndex(std::max(0, column));
    m_order = orderList("sortOrder");
    m_thenColumn = columnList("thenColumn", true);
    m_thenOrder = orderList("thenOrder");
    auto row = [this](QComboBox *a, QComboBox *b) {
        auto *line = new QHBoxLayout;
        line->addWidget(a, 1);
        line->addWidget(b);
        return line;
    };
    auto *form = new QFormLayout;
    auto *sortBy = new QLabel(tr("Sort &by:"), this);
    sortBy->setBuddy(m_column);
    auto *thenBy = new QLabel(tr("&Then by:"), this);
    thenBy->setBuddy(m_thenColumn);
    form->addRow(sortBy, row(m_column, m_order));
    form->addRow(thenBy, row(m_thenColumn, m_thenOrder));
    auto *note = new QLabel(tr("The rows' order is the record order of the saved file. Rows equal in both "
                               "columns keep their order."),
                            this);
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *sort = buttons->addButton(tr("&Sort"), QDialogButtonBox::AcceptRole);
    sort->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

SortRows::Key SortDialog::first() const
{
    return { m_column->currentData().toInt(), m_order->currentIndex() == 1 };
}

// "(none)" carries -1, the column of an unused key, so order() skips it whatever the order box
// says.
SortRows::Key SortDialog::second() const
{
    return { m_thenColumn->currentData().toInt(), m_thenOrder->currentIndex() == 1 };
}
