// The tint of the cells a comparison found changed: drawn over the table view after it painted
// itself, so that the type colours, check marks and delegates underneath stay as they are.
#pragma once

#include <QColor>
#include <QObject>
#include <QPersistentModelIndex>
#include <QVector>

class QTableView;

class ChangeTint : public QObject {
    Q_OBJECT
public:
    explicit ChangeTint(QTableView *view);

    struct Row {
        QPersistentModelIndex index; // column 0 of the row, so that the tint follows the row
        quint16 columns; // one bit per tinted column
    };
    // Tints these cells from now on; an empty list tints nothing.
    void setRows(const QVector<Row> &rows);
    void clear() { setRows({}); }
    // The columns tinted in a row of the table (0 when none), for tests and tool tips.
    quint16 tintedColumns(int row) const;
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The colour of the frame drawn around a changed cell.
    static QColor borderColour();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintTint(const QRect &area);

    QTableView *m_view;
    QVector<Row> m_rows;
    bool m_painting = false;
};
