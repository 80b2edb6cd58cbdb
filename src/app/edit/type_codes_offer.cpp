// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's offer of a new Type's codes.
#include "edit/type_codes_offer.h"

#include "chip_format.h"
#include "chip_knowledge.h"
#include "table/chip_table_model.h"
#include "table/column_help.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace ChipFormat;

// Starts hidden; offer() is what shows it. The two buttons end an offer differently: taking keeps
// its data for the receiver of taken(), closing discards it.
TypeCodesOffer::TypeCodesOffer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("typeCodesOffer"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("typeCodesText"));
    m_take = new QPushButton(tr("&Take the codes"), this);
    m_take->setObjectName(QStringLiteral("takeTypeCodes"));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("keepCodes"));
    m_close->setText(QStringLiteral("\u2715"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Keep the codes as they are"));
    m_close->setAccessibleName(tr("Keep the codes as they are"));
    layout->addWidget(m_text);
    layout->addWidget(m_take);
    layout->addWidget(m_close);
    connect(m_take, &QPushButton::clicked, this, [this] {
        // Only hides, where withdraw() would also clear row() and changes(), which a receiver of
        // taken() can still read.
        hide();
        emit taken();
    });
    connect(m_close, &QToolButton::clicked, this, &TypeCodesOffer::withdraw);
    hide();
}

bool TypeCodesOffer::offer(const ChipTableModel *model, int row)
{
    // Any earlier offer goes first, so a false return below leaves no stale row or changes behind.
    withdraw();
    const QString type = model->text(row, ColType).trimmed();
    const ChipKnowledge::CodeSource source = ChipKnowledge::codeSource(
        model->rowCount(), [model](int r, int c) { return model->text(r, c); }, type,
        model->text(row, ColManuf), model->text(row, ColSize), row);
    // A negative row means that no row was found to take codes from.
    if (source.row < 0)
        return false;
    QVector<Change> changes;
    QStringList listed;
    for (int c : ChipKnowledge::codeColumns()) {
        const QString now = model->text(row, c);
        const QString codes = model->text(source.row, c);
        // Only codes that differ are offered; when none do, the list stays empty and no offer
        // appears.
        if (now == codes)
            continue;
        changes.append({ c, now, codes });
        // The three texts go into one arg() call, which fills the places in a single pass, so a
        // "%1" inside a cell's text is not taken for a place marker.
        listed << tr("%1: %2 to %3").arg(shownColumnName(c), now, codes);
    }
    if (changes.isEmpty())
        return false;
    m_row = row;
    m_type = type;
    m_changes = changes;
    // The wording for shared codes needs more than one row behind it; otherwise the single source
    // row is named, so the user can look it up.
    if (source.shared && source.typeRows > 1)
        m_text->setText(tr("Row %1 is now %2: take the codes every other %2 row has?").arg(row).arg(type));
    else
        m_text->setText(tr("Row %1 is now %2: take the codes of %3, row %4?")
                            .arg(row)
                            .arg(type, model->text(source.row, ColName).trimmed())
                            .arg(source.row));
    m_take->setToolTip(listed.join(QLatin1Char('\n')));
    show();
    return true;
}

// Row -1 and an empty list mark the absence of an offer; m_type keeps its last value. changes()
// returns a reference to this list, so copy it before calling here if it is still needed.
void TypeCodesOffer::withdraw()
{
    hide();
    m_row = -1;
    m_changes.clear();
}
