// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the Find and Replace bars' text fields: Return or Enter runs the bar's command, whose
// variant the key's modifiers pick, Escape closes the bar, and a bar can take standard keys of its
// own. Every other key is the field's.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPair>
#include <QVector>

#include <functional>

class QWidget;

class BarKeys : public QObject {
public:
    using Enter = std::function<void(Qt::KeyboardModifiers modifiers)>;
    // Takes the keys of these fields of a bar, which is the parent.
    BarKeys(const QVector<QWidget *> &fields, Enter enter, std::function<void()> escape, QObject *bar);
    // A standard key the fields take as well, before Return and Escape, and what it does.
    void take(QKeySequence::StandardKey key, std::function<void()> run);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVector<QWidget *> m_fields;
    Enter m_enter;
    std::function<void()> m_escape;
    QVector<QPair<QKeySequence::StandardKey, std::function<void()>>> m_keys;
};
