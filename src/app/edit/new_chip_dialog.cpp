// SPDX-License-Identifier: GPL-3.0-or-later
// The New chip form. It reads the table and never changes it: the window puts the row in.
#include "edit/new_chip_dialog.h"

#include "chip_format.h"
#include "chip_key.h"
#include "chip_knowledge.h"
#include "table/chip_table_model.h"
#include "table/column_help.h"
#include "table/delegates.h"
#include "table/maker_names.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace ChipFormat;

namespace {

// The fields' object names, in column order.
const char *const kFieldNames[ColumnCount]
    = { "typeField",      "manufactureField", "nameField",      "jedecField", "sizeField",
        "blockSizeField", "typeHexField",     "algorithmField", "delayField", "extendField",
        "eepromField",    "eepromPagesField", "vccField" };

// The rows the "Already there?" lists show of each kind; the others are counted.
constexpr int kListedRows = 5;

// The rows of one Type that a model row is picked from, with their codes.
class ModelRows : public QAbstractTableModel {
public:
    // m_rows holds row numbers of the table, not copies of the rows, so they must stay valid while
    // the picker runs. m_columns holds the table columns shown after the row number, which is
    // column 0 of this model and not in the list.
    ModelRows(const ChipTableModel *table, const QVector<int> &rows, QObject *parent)
        : QAbstractTableModel(parent), m_table(table), m_rows(rows)
    {
        m_columns << ColManuf << ColName << ColSize;
        m_columns += ChipKnowledge::codeColumns();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent is a cell, and the cells of a flat table have no children.
        return parent.isValid() ? 0 : m_rows.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // One more than m_columns, for the row number in front.
        return parent.isValid() ? 0 : m_columns.size() + 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        const int row = m_rows.at(index.row());
        return index.column() == 0 ? QString::number(row)
                                   : m_table->text(row, m_columns.at(index.column() - 1));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return QVariant();
        return section == 0 ? NewChipDialog::tr("Row") : shownColumnName(m_columns.at(section - 1));
    }
    // Expects a row of this model. A row of the sorting and filtering proxy has to go through
    // mapToSource first.
    int tableRow(int row) const { return m_rows.at(row); }

private:
    const ChipTableModel *m_table;
    QVector<int> m_rows;
    QVector<int> m_columns;
};

// Asks for one of these rows; -1 when cancelled.
int askModelRow(QWidget *parent, const ChipTableModel *table, const QVector<int> &rows, int current,
                const QString &type)
{
    // The dialog lives on the stack and is the parent of the models and widgets, so all of them go
    // when the function returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("modelRowPicker"));
    dialog.setWindowTitle(NewChipDialog::tr("Model row for the codes"));
    auto *rowsModel = new ModelRows(table, rows, &dialog);
    auto *proxy = new QSortFilterProxyModel(&dialog);
    proxy->setSourceModel(rowsModel);
    // Minus one filters on all columns, the row number included.
    proxy->setFilterKeyColumn(-1);
    proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    auto *filter = new QLineEdit(&dialog);
    filter->setObjectName(QStringLiteral("modelRowFilter"));
    filter->setPlaceholderText(NewChipDialog::tr("Manufacture, IC Name, a code..."));
    filter->setClearButtonEnabled(true);
    // The typed text is taken literally, so characters such as * or ( have no pattern meaning.
    QObject::connect(filter, &QLineEdit::textChanged, proxy, &QSortFilterProxyModel::setFilterFixedString);
    auto *list = new QTableView(&dialog);
    list->setObjectName(QStringLiteral("modelRowList"));
    list->setModel(proxy);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The place in rows serves as the proxy's row as well, which holds because nothing is filtered
    // or sorted yet. A current of -1 is not found and selects nothing.
    const int at = rows.indexOf(current);
    if (at >= 0)
        list->selectRow(at);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QAbstractItemView::doubleClicked, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(NewChipDialog::tr("The rows of %1: the new chip takes the codes of the one "
                                                   "picked.")
                                     .arg(type),
                                 &dialog));
    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel(NewChipDialog::tr("&Show only:"), &dialog);
    filterLabel->setBuddy(filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filter);
    layout->addLayout(filterRow);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(760, 420);
    filter->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    const QModelIndex chosen = list->selectionModel()->currentIndex();
    // OK without a current row, as when the filter leaves no row to pick, ends like Cancel.
    if (!chosen.isValid())
        return -1;
    // Two steps back: from the proxy's row to the row of ModelRows, then to the row of the table.
    return rowsModel->tableRow(proxy->mapToSource(chosen).row());
}

} // namespace

// Builds the form first and runs the update methods last. They read fields across the form and
// fill labels and lists that belong to several parts of it, so everything must exist before the
// first call.
NewChipDialog::NewChipDialog(const ChipTableModel *model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("newChipDialog"));
    setWindowTitle(tr("New chip"));
    m_tableMakers = manufacturerNames(model);

    // The chip on the left, its codes on the right: the columns in their order, top to bottom.
    auto *chip = new QGroupBox(tr("Chip"), this);
    auto *chipForm = new QFormLayout(chip);
    auto *codes = new QGroupBox(tr("Codes for the programmer"), this);
    auto *codesForm = new QFormLayout(codes);
    for (QFormLayout *form : { chipForm, codesForm })
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_codesSource = new QLabel(codes);
    m_codesSource->setObjectName(QStringLiteral("codesSource"));
    m_codesSource->setWordWrap(true);
    m_pickModel = new QPushButton(tr("&Other model row..."), codes);
    m_pickModel->setObjectName(QStringLiteral("pickModelRow"));
    m_pickModel->setToolTip(tr("Take the codes of another row of this type"));
    // Push buttons in a dialog are auto-default, so Return in a field could press this one instead
    // of OK. The other helper buttons of the form are set the same way.
    m_pickModel->setAutoDefault(false);
    connect(m_pickModel, &QPushButton::clicked, this, &NewChipDialog::pickModelRow);
    codesForm->addRow(m_codesSource);
    auto *source = new QHBoxLayout;
    source->addStretch(1);
    source->addWidget(m_pickModel);
    codesForm->addRow(source);

    // Help lines and messages wrap at the width of the fields, so that each takes the lines it needs.
    const int fieldWidth = fontMetrics().averageCharWidth() * 46;
    for (int c = 0; c < ColumnCount; ++c) {
        // isCodeColumn alone decides the side; within each side the columns keep their order.
        QFormLayout *form = ChipKnowledge::isCodeColumn(c) ? codesForm : chipForm;
        QWidget *box = form == codesForm ? static_cast<QWidget *>(codes) : chip;
        m_fields[c] = makeField(c);
        m_fields[c]->setParent(box);
        auto *label = new QLabel(shownColumnName(c) + QLatin1Char(':'), box);
        label->setBuddy(m_fields[c]);
        form->addRow(label, m_fields[c]);
        auto *help = new QLabel(columnHelpLine(c), box);
        help->setObjectName(QLatin1String(kFieldNames[c]) + QLatin1String("Help"));
        help->setWordWrap(true);
        // A softer tone than the field's label, still well readable on the window's ground.
        QPalette soft = help->palette();
        const QColor text = soft.color(QPalette::WindowText);
        const QColor ground = soft.color(QPalette::Window);
        // Two parts of the text colour to one of the ground: black on white gives (0 * 2 + 255) /
        // 3 = 85 in each channel.
        soft.setColor(QPalette::WindowText,
                      QColor((text.red() * 2 + ground.red()) / 3, (text.green() * 2 + ground.green()) / 3,
                             (text.blue() * 2 + ground.blue()) / 3));
        help->setPalette(soft);
        help->setFixedWidth(fieldWidth);
        // A wrapped label's height depends on its width, so with the width fixed the height is
        // worked out here and reserved.
        help->setMinimumHeight(help->heightForWidth(fieldWidth));
        form->addRow(QString(), help);
        m_messages[c] = new QLabel(box);
        m_messages[c]->setObjectName(QLatin1String(kFieldNames[c]) + QLatin1String("Message"));
        m_messages[c]->setWordWrap(true);
        m_messages[c]->setFixedWidth(fieldWidth);
        m_messages[c]->hide();
        form->addRow(QString(), m_messages[c]);
        if (c == ColJedec) {
            // What the ID says of the maker and the size, offered to take or leave.
            m_makerOffer = new QWidget(box);
            m_makerOffer->setObjectName(QStringLiteral("makerOffer"));
            auto *makerRow = new QHBoxLayout(m_makerOffer);
            makerRow->setContentsMargins(0, 0, 0, 0);
            m_makerCode = new QLabel(m_makerOffer);
            m_makerCode->setObjectName(QStringLiteral("makerCode"));
            makerRow->addWidget(m_makerCode);
            m_makerButtons = new QHBoxLayout;
            makerRow->addLayout(m_makerButtons);
            makerRow->addStretch(1);
            m_makerOffer->hide();
            form->addRow(QString(), m_makerOffer);
            m_sizeOffer = new QWidget(box);
            m_sizeOffer->setObjectName(QStringLiteral("sizeOffer"));
            auto *sizeRow = new QHBoxLayout(m_sizeOffer);
            sizeRow->setContentsMargins(0, 0, 0, 0);
            m_sizeFromId = new QLabel(m_sizeOffer);
            m_sizeFromId->setObjectName(QStringLiteral("sizeFromId"));
            m_useSize = new QPushButton(m_sizeOffer);
            m_useSize->setObjectName(QStringLiteral("useSize"));
            m_useSize->setAutoDefault(false);
            sizeRow->addWidget(m_sizeFromId);
            sizeRow->addWidget(m_useSize);
            sizeRow->addStretch(1);
            m_sizeOffer->hide();
            form->addRow(QString(), m_sizeOffer);
        }
    }
    connect(m_useSize, &QPushButton::clicked, this, [this] {
        quint32 bytes = 0;
        // The size is worked out from the ID as it stands at the click. setFieldText then treats
        // it like a typed text, which also refreshes the codes and the offers.
        if (ChipKnowledge::capacityFromId(fieldText(ColJedec), &bytes))
            setFieldText(ColSize, sizeConvert(bytes));
    });

    // The rows that hold the chip already, or its JEDEC ID.
    auto *already = new QGroupBox(tr("Already there?"), this);
    already->setObjectName(QStringLiteral("alreadyThere"));
    auto *alreadyLayout = new QVBoxLayout(already);
    alreadyLayout->addWidget(new QLabel(tr("Rows of the same Type, Manufacture and IC Name:"), already));
    // Stays an empty layout until listRows fills it, and is filled anew at each change.
    m_sameKeyList = new QVBoxLayout;
    alreadyLayout->addLayout(m_sameKeyList);
    alreadyLayout->addWidget(
        new QLabel(tr("Rows of the same JEDEC ID (several parts may share one):"), already));
    m_sameIdList = new QVBoxLayout;
    alreadyLayout->addLayout(m_sameIdList);

    m_insertPlace = new QLabel(this);
    m_insertPlace->setObjectName(QStringLiteral("insertPlace"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &NewChipDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NewChipDialog::reject);

    auto *columns = new QHBoxLayout;
    columns->addWidget(chip, 1);
    columns->addWidget(codes, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(already);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_insertPlace, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    // Minus one words the line for the end of the table until a caller names a row.
    setInsertAfter(-1);
    updateCodes();
    updateOffers();
    updateAlreadyThere();
    m_fields[ColType]->setFocus();
}

// The fields go after the form's own members: a field that has the focus then says it was left,
// which the form must no longer hear.
NewChipDialog::~NewChipDialog()
{
    // lineOf still works here, because the child widgets are deleted after this body, by the base
    // class.
    for (int c = 0; c < ColumnCount; ++c)
        disconnect(lineOf(c), nullptr, this, nullptr);
}

// Returns a field without a parent; the constructor gives it one. Both kinds of field report
// through their QLineEdit, so the rest of the form can treat them alike by way of lineOf.
QWidget *NewChipDialog::makeField(int column)
{
    QWidget *field;
    QLineEdit *line;
    if (columnTable[column].editor == Editor::Text) {
        line = new QLineEdit;
        field = line;
        if (column == ColManuf)
            line->setCompleter(manufacturerCompleter(m_model, line));
    } else {
        // As in the table: the list offers quick picks, a typed text is taken as typed.
        auto *combo = new QComboBox;
        combo->setEditable(true);
        // An editable combo box completes from its list by default, which would change what is
        // typed.
        combo->setCompleter(nullptr);
        // Otherwise Return would add the typed text to the choices.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(columnChoices(column));
        // Adding items to an empty combo box makes the first one current, so the choice and its
        // text are cleared for the field to start empty.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        line = combo->lineEdit();
        field = combo;
    }
    field->setObjectName(QLatin1String(kFieldNames[column]));
    field->setToolTip(columnHelp(column));
    // Connected after the list is filled, since filling it changes the text, and fieldEdited reads
    // other fields that may not exist yet.
    connect(line, &QLineEdit::textChanged, this, [this, column] { fieldEdited(column); });
    connect(line, &QLineEdit::editingFinished, this, [this, column] { fieldLeft(column); });
    return field;
}

QLineEdit *NewChipDialog::lineOf(int column) const
{
    if (auto *combo = qobject_cast<QComboBox *>(m_fields[column]))
        return combo->lineEdit();
    // Holds because makeField creates just two kinds of field, combo boxes and line edits.
    return static_cast<QLineEdit *>(m_fields[column]);
}

QString NewChipDialog::fieldText(int column) const
{
    return lineOf(column)->text();
}

// Fills a field as if the user had typed the text and left it: a changed text runs fieldEdited
// through textChanged, and fieldLeft then stores it in its final form and lets problems show.
void NewChipDialog::setFieldText(int column, const QString &text)
{
    lineOf(column)->setText(text);
    fieldLeft(column);
}

QStringList NewChipDialog::texts() const
{
    QStringList texts;
    for (int c = 0; c < ColumnCount; ++c)
        texts << typedCellText(c, fieldText(c));
    return texts;
}

void NewChipDialog::setInsertAfter(int row)
{
    m_insertPlace->setText(row >= 0 ? tr("OK puts the new chip below row %1.").arg(row)
                                    : tr("OK puts the new chip at the end of the table."));
}

// While a field is typed in, what depends on it follows at once.
void NewChipDialog::fieldEdited(int column)
{
    // The note on how the earlier text was stored no longer fits the new one.
    m_stored[column].clear();
    // These three columns are what codeSource picks the model row by.
    if (column == ColType || column == ColManuf || column == ColSize)
        updateCodes();
    if (column == ColType || column == ColManuf || column == ColJedec || column == ColSize)
        updateOffers();
    // The columns up to ColJedec are Type, Manufacture, IC Name and JEDEC ID, the ones the two
    // lists compare.
    if (column <= ColJedec)
        updateAlreadyThere();
    updateMessages();
}

// Leaving a field stores its text in the field's form, as leaving a cell editor does, and says so.
void NewChipDialog::fieldLeft(int column)
{
    const QString typed = fieldText(column);
    const QString stored = typedCellText(column, typed);
    if (stored != typed)
        lineOf(column)->setText(stored);
    // Set after setText, because that runs fieldEdited, which clears m_stored for this column. The
    // order the other way round would lose the message.
    m_stored[column] = stored != typed ? typedTextMessage(column, typed, stored, QString()) : QString();
    // From now on updateMessages may show this field's problem.
    m_touched[column] = true;
    updateMessages();
}

void NewChipDialog::updateCodes()
{
    const QString type = typedCellText(ColType, fieldText(ColType)).trimmed();
    // A row picked by hand counts for its Type alone. Another Type drops it and goes back to the
    // row codeSource finds, and typing the first Type again does not bring the pick back.
    if (type != m_modelType) {
        m_modelPicked = false;
        m_modelType = type;
    }
    const ChipTableModel *table = m_model;
    // Asked even when a row was picked by hand, since typeRows also decides whether the button for
    // another row is enabled.
    const ChipKnowledge::CodeSource found = ChipKnowledge::codeSource(
        table->rowCount(), [table](int row, int column) { return table->text(row, column); }, type,
        fieldText(ColManuf), typedCellText(ColSize, fieldText(ColSize)));
    const int row = m_modelPicked ? m_modelRow : found.row;
    // Runs before the early returns below, so that fields still holding filled codes are emptied
    // when the Type has no row.
    fillCodes(row, false);
    m_pickModel->setEnabled(found.typeRows > 0);
    if (type.isEmpty()) {
        m_codesSource->setText(tr("Pick a Type: the table's rows of that type give the codes."));
        return;
    }
    if (row < 0) {
        m_codesSource->setText(tr("No %1 row in the table: the codes stay empty.").arg(type));
        return;
    }
    QString name = table->text(row, ColName).trimmed();
    if (name.isEmpty())
        name = tr("(no name)");
    // The wording about every row is for a row found by itself; with a single row of the Type
    // there would be nothing to compare.
    if (!m_modelPicked && found.shared && found.typeRows > 1)
        m_codesSource->setText(
            tr("Codes as in %1, row %2, the same in every %3 row").arg(name).arg(row).arg(type));
    else
        m_codesSource->setText(tr("Codes as in %1, row %2").arg(name).arg(row));
}

// The code fields take the codes of the row (none for -1): each field that is empty or still holds
// what the codes put there last, or every one.
void NewChipDialog::fillCodes(int row, bool everyField)
{
    // Kept for pickModelRow, which preselects this row, and for updateCodes, which goes on using
    // it after a pick.
    m_modelRow = row;
    for (int c : ChipKnowledge::codeColumns()) {
        const QString codes = row >= 0 ? m_model->text(row, c) : QString();
        const QString now = fieldText(c);
        // If the last row put A here and the user typed B, B stays when the source changes. A
        // field still showing A takes the new row's code.
        if (everyField || now.isEmpty() || now == m_filled[c]) {
            // Setting a text runs fieldEdited, so it is done only for a real change.
            if (now != codes)
                lineOf(c)->setText(codes);
            // Codes taken from a row show their problems at once, while a field emptied for want
            // of a row shows none until it is left.
            m_touched[c] = row >= 0;
        }
        // Updated even when the user's text was kept. If that text later equals the code
        // remembered here, the field follows the source again.
        m_filled[c] = codes;
    }
    updateMessages();
}

// Takes a row as the source by choice and overwrites every code field, including those typed by
// hand. A row outside the table is ignored.
void NewChipDialog::useModelRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Set before updateCodes, which would otherwise put back the codes of the row it finds itself.
    m_modelPicked = true;
    fillCodes(row, true);
    updateCodes();
}

void NewChipDialog::pickModelRow()
{
    const QString type = typedCellText(ColType, fieldText(ColType)).trimmed();
    QVector<int> rows;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        // Compared in the same trimmed form as updateCodes uses, so the picker offers rows of the
        // Type shown in the form.
        if (m_model->text(r, ColType).trimmed() == type)
            rows.append(r);
    }
    const int row = askModelRow(this, m_model, rows, m_modelRow, type);
    // Cancel gives -1 and leaves the codes and any earlier pick as they are.
    if (row >= 0)
        useModelRow(row);
}

void NewChipDialog::updateOffers()
{
    const QString jedec = fieldText(ColJedec);
    const QByteArray id = ChipKnowledge::jedecBytes(jedec);

    // The maker, for an empty Manufacture: every name of the code, those the table uses first.
    const QStringList makers = makersForTable(jedec, m_tableMakers);
    // Any text in Manufacture withdraws the offer, so a name the user gave is not questioned.
    const bool offerMaker = fieldText(ColManuf).trimmed().isEmpty() && !makers.isEmpty();
    if (offerMaker) {
        m_makerCode->setText(tr("The JEDEC ID's maker code %1 is:").arg(byteText(quint8(id.at(0)))));
        QStringList shown;
        for (int i = 0; i < m_makerButtons->count(); ++i)
            shown << static_cast<QPushButton *>(m_makerButtons->itemAt(i)->widget())->text();
        // The buttons are rebuilt only when the names differ. A click on one fills Manufacture,
        // which turns offerMaker off before this point, so a button is hidden and not deleted
        // during its own click.
        if (shown != makers) {
            // takeAt hands over the layout item, which does not own its widget, so both are
            // deleted.
            while (QLayoutItem *item = m_makerButtons->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            for (const QString &name : makers) {
                auto *use = new QPushButton(name, m_makerOffer);
                use->setObjectName(QStringLiteral("useMaker"));
                use->setAutoDefault(false);
                use->setToolTip(tr("Take %1 as the Manufacture").arg(name));
                connect(use, &QPushButton::clicked, this, [this, name] { setFieldText(ColManuf, name); });
                m_makerButtons->addWidget(use);
            }
        }
    }
    m_makerOffer->setVisible(offerMaker);

    // The size, for SPI flash of the makers whose third byte gives it, when the Size differs.
    quint32 bytes = 0;
    quint8 capacity = 0;
    const QString type = typedCellText(ColType, fieldText(ColType)).trimmed();
    // An empty Type passes too, so the offer can appear before a Type is chosen.
    const bool flash = type.isEmpty() || type == chipTypes().first();
    // The order matters: capacityFromId fills bytes before the comparison uses it. Once the size
    // is taken, both texts are the same and the offer disappears.
    const bool offerSize = flash && ChipKnowledge::capacityFromId(jedec, &bytes, &capacity)
        && typedCellText(ColSize, fieldText(ColSize)) != sizeConvert(bytes);
    if (offerSize) {
        m_sizeFromId->setText(tr("The JEDEC ID's capacity byte says %1")
                                  .arg(byteText(capacity) + QLatin1String(": ") + sizeConvert(bytes)));
        m_useSize->setText(tr("Use %1").arg(sizeConvert(bytes)));
    }
    m_sizeOffer->setVisible(offerSize);
}

// Finds the rows whose Type, Manufacture and IC Name give the same key as the form. It serves both
// the list in the form and the question asked by accept.
QVector<int> NewChipDialog::sameKeyRows() const
{
    QVector<int> rows;
    const ChipKey::Key key
        = ChipKey::keyOf(typedCellText(ColType, fieldText(ColType)), fieldText(ColManuf), fieldText(ColName));
    // Without a name there is no chip to look for, and rows without a name would otherwise turn up
    // as matches.
    if (key.name.isEmpty())
        return rows;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        // The name is compared first, so the full key is built just for the few rows that can
        // match. This runs at each keystroke in these fields.
        if (m_model->text(r, ColName).trimmed() == key.name
            && ChipKey::keyOf(m_model->text(r, ColType), m_model->text(r, ColManuf),
                              m_model->text(r, ColName))
                == key)
            rows.append(r);
    }
    return rows;
}

QVector<int> NewChipDialog::sameIdRows() const
{
    QVector<int> rows;
    const QString id = typedCellText(ColJedec, fieldText(ColJedec));
    const QByteArray bytes = ChipKnowledge::jedecBytes(id);
    // An ID that is unfinished, or whose three bytes are all zero, identifies no chip and finds no
    // rows.
    if (bytes.size() != 3 || bytes == QByteArray(3, '\0'))
        return rows;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        // Compares the texts and not the bytes, with upper and lower case taken as equal.
        if (m_model->text(r, ColJedec).compare(id, Qt::CaseInsensitive) == 0)
            rows.append(r);
    }
    return rows;
}

QString NewChipDialog::rowSummary(int row) const
{
    QStringList parts;
    for (int c : { int(ColType), int(ColManuf), int(ColName), int(ColJedec), int(ColSize) })
        parts << m_model->text(row, c);
    return tr("Row %1: %2").arg(row).arg(parts.join(QLatin1String(", ")));
}

// Replaces the content of one list: the old entries are deleted, then come either the text for
// none or the first kListedRows rows and a count of the rest. Eight rows give five entries and
// "...and 3 more".
void NewChipDialog::listRows(QVBoxLayout *list, const QVector<int> &rows, const QString &none,
                             const char *name)
{
    while (QLayoutItem *item = list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (rows.isEmpty()) {
        // Created without a parent; adding it to the layout gives it to the group box.
        list->addWidget(new QLabel(none));
        return;
    }
    for (int i = 0; i < rows.size() && i < kListedRows; ++i) {
        const int row = rows.at(i);
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("listedRow"));
        // The entries of both lists share an object name, and this property tells them apart.
        entry->setProperty("list", QLatin1String(name));
        auto *layout = new QHBoxLayout(entry);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(rowSummary(row), entry);
        auto *go = new QPushButton(tr("Go to row"), entry);
        go->setObjectName(QStringLiteral("goToRow"));
        go->setAutoDefault(false);
        go->setProperty("row", row);
        go->setToolTip(tr("Show row %1 in the table").arg(row));
        // The row is captured by value, since the loop's variable is gone when the button is
        // clicked.
        connect(go, &QPushButton::clicked, this, [this, row] { emit goToRowRequested(row); });
        layout->addWidget(label, 1);
        layout->addWidget(go);
        list->addWidget(entry);
    }
    if (rows.size() > kListedRows)
        list->addWidget(new QLabel(tr("...and %1 more").arg(rows.size() - kListedRows)));
}

void NewChipDialog::updateAlreadyThere()
{
    listRows(m_sameKeyList, sameKeyRows(), tr("None: no row holds this chip."), "sameChipRows");
    listRows(m_sameIdList, sameIdRows(), tr("None: no row has this JEDEC ID."), "sameIdRows");
}

// Under each field: how its typed text was stored, or what is wrong with it once it was left or
// filled, in the words the table's marks use.
void NewChipDialog::updateMessages()
{
    // The whole form is checked as one row, in the form its texts would be stored.
    const QVector<CellProblem> problems = ChipKey::rowProblems(chip_data::fromColumns(texts()), -1);
    for (int c = 0; c < ColumnCount; ++c) {
        QString problem;
        for (const CellProblem &p : problems) {
            // With several problems in one column the last one is shown.
            if (p.column == c)
                problem = p.message;
        }
        QString text = m_stored[c];
        // The note on how a text was stored comes before a problem, and a field not yet left or
        // filled shows no problem, so a fresh form does not open full of marks.
        const bool marked = text.isEmpty() && m_touched[c] && !problem.isEmpty();
        if (marked)
            text = tr("Marked: %1").arg(problem);
        m_messages[c]->setText(text);
        // The label wraps at its fixed width, so the height for this text is reserved; an empty
        // message takes no room.
        m_messages[c]->setMinimumHeight(
            text.isEmpty() ? 0 : m_messages[c]->heightForWidth(m_messages[c]->width()));
        m_messages[c]->setForegroundRole(marked ? QPalette::BrightText : QPalette::WindowText);
        m_messages[c]->setStyleSheet(marked ? QStringLiteral("color: #b00000") : QString());
        m_messages[c]->setVisible(!text.isEmpty());
    }
}

void NewChipDialog::accept()
{
    // OK can be reached without leaving each field, so all of them are stored now. This also marks
    // them as touched, so their problems show if the question below is cancelled.
    for (int c = 0; c < ColumnCount; ++c)
        fieldLeft(c);
    // Looked up after the fields are stored, so the question is about the texts that would go in.
    // Other problems do not hold OK back; they are just shown.
    const QVector<int> same = sameKeyRows();
    if (!same.isEmpty()) {
        QMessageBox box(QMessageBox::Question, tr("New chip"),
                        tr("The table holds this chip already: %1.").arg(rowSummary(same.first())),
                        QMessageBox::Cancel, this);
        box.setObjectName(QStringLiteral("knownNewChipQuestion"));
        box.setInformativeText(tr("A second row of the same Type, Manufacture and IC Name is marked as a "
                                  "problem. Add it all the same?"));
        QPushButton *add = box.addButton(tr("&Add it again"), QMessageBox::AcceptRole);
        // Return and Escape both lead to Cancel, so adding a second row takes a deliberate choice.
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        box.exec();
        // Anything but the add button returns to the form with its texts kept.
        if (box.clickedButton() != add)
            return;
    }
    QDialog::accept();
}
