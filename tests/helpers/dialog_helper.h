// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the real modal dialogs of the editor from a timer, in the order they are expected, and
// records what each one showed. A modal dialog that nobody expected, or one still open a moment
// after it was answered, fails the running test at once and is closed, so a test never hangs.
#pragma once

#include "settings_helper.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVector>
#include <QtTest>

#include <functional>

struct SeenDialog {
    QString kind; // "file", "message" or "other"
    QString title;
    QString text;
    QString informative;
    QStringList filters;
    // A message box's buttons by their text ("&" marks dropped), its default and its Escape button.
    QStringList buttons;
    QStringList buttonLabels; // the same as shown, "&" marks and all
    QString defaultButton;
    QString escapeButton;
    QString directory;
    QString fileName; // the name the dialog's file-name field held when it opened
    bool saveDialog = false;
    bool confirmsOverwrite = false; // a save dialog that asks itself before replacing a file

    // One line for a failure message: what the dialog showed.
    QString describe() const
    {
        QString s = kind + QStringLiteral(" dialog \"") + title + QLatin1Char('"');
        if (!text.isEmpty())
            s += QStringLiteral(", text \"") + text + QLatin1Char('"');
        if (!informative.isEmpty())
            s += QStringLiteral(", details \"") + informative + QLatin1Char('"');
        if (!directory.isEmpty())
            s += QStringLiteral(", directory \"") + directory + QLatin1Char('"');
        if (!fileName.isEmpty())
            s += QStringLiteral(", file name \"") + fileName + QLatin1Char('"');
        return s;
    }
};

class Dialogs : public QObject {
public:
    enum Kind { AcceptFile, CancelFile, PressButton, Custom };

    // How many looks (each a turn of the event loop, 5 ms apart on an idle machine) an answered
    // dialog may stay open before the test fails. Counted in turns, not in time: an answer closes
    // its dialog within a turn or two however loaded the machine is, and a dialog that stays fails
    // at once instead of hanging the test.
    static constexpr int stuckAfterLooks = 600;

    Dialogs()
    {
        // The editor keeps the desktop's native dialogs; the tests answer Qt's own widget dialog,
        // which looks and behaves the same on every machine.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &Dialogs::poll);
        m_timer.start();
    }

    // The next file dialog gets this path and is accepted.
    Dialogs &acceptFile(const QString &path) { return queue({ AcceptFile, path, QMessageBox::NoButton }); }
    // The next file dialog is cancelled.
    Dialogs &cancelFile() { return queue({ CancelFile, QString(), QMessageBox::NoButton }); }
    // The next message box gets this button pressed (Ok for a plain warning).
    Dialogs &press(QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        return queue({ PressButton, QString(), button });
    }
    // The next message box gets the button of this text pressed ("Save anyway"; "&" marks aside).
    Dialogs &pressText(const QString &buttonText)
    {
        return queue({ PressButton, buttonText, QMessageBox::NoButton });
    }

    // The next dialog must be the editor's own dialog of this object name; the function answers it
    // (it must close it, by accepting or rejecting it, or the dialog counts as stuck).
    Dialogs &answer(const QString &objectName, const std::function<void(QDialog *)> &how)
    {
        Answer a { Custom, objectName, QMessageBox::NoButton };
        a.custom = how;
        return queue(a);
    }

    QVector<SeenDialog> seen;
    // Dialogs that nobody expected, and answered dialogs that did not close.
    int unexpected = 0;
    int stuck = 0;
    bool allAnswered() const { return m_pending.isEmpty(); }
    // The messages shown, for short checks.
    // The message boxes among the dialogs seen, in order.
    QVector<SeenDialog> messages() const
    {
        QVector<SeenDialog> boxes;
        for (const SeenDialog &d : seen)
            if (d.kind == QLatin1String("message"))
                boxes << d;
        return boxes;
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const SeenDialog &d : messages())
            texts << d.text;
        return texts;
    }

private:
    struct Answer {
        Kind kind;
        QString path; // the file to give, the object name of the editor's own dialog, or the text
                      // of the button to press
        QMessageBox::StandardButton button;
        std::function<void(QDialog *)> custom = {};
    };

    Dialogs &queue(const Answer &a)
    {
        m_pending.append(a);
        return *this;
    }

    static SeenDialog look(QWidget *w)
    {
        SeenDialog d;
        d.kind = QStringLiteral("other");
        d.title = w->windowTitle();
        if (auto *fd = qobject_cast<QFileDialog *>(w)) {
            d.kind = QStringLiteral("file");
            d.filters = fd->nameFilters();
            d.directory = fd->directory().absolutePath();
            if (auto *nameEdit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                d.fileName = nameEdit->text();
            d.saveDialog = fd->acceptMode() == QFileDialog::AcceptSave;
            d.confirmsOverwrite = d.saveDialog && !fd->testOption(QFileDialog::DontConfirmOverwrite);
        } else if (auto *mb = qobject_cast<QMessageBox *>(w)) {
            d.kind = QStringLiteral("message");
            d.text = mb->text();
            d.informative = mb->informativeText();
            for (QAbstractButton *b : mb->buttons()) {
                d.buttons << buttonText(b);
                d.buttonLabels << b->text();
            }
            d.defaultButton = buttonText(mb->defaultButton());
            d.escapeButton = buttonText(mb->escapeButton());
        }
        return d;
    }

    static QString buttonText(const QAbstractButton *b)
    {
        return b ? b->text().remove(QLatin1Char('&')) : QString();
    }

    void fail(const QString &why) { QTest::qFail(qPrintable(why), __FILE__, __LINE__); }

    // Closes a dialog that must not stay, whatever kind it is.
    static void close(QWidget *w)
    {
        if (auto *dialog = qobject_cast<QDialog *>(w))
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
    }

    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        for (Answered &a : m_answered) {
            if (a.dialog != w)
                continue;
            // Answered already: it closes within a few event-loop turns unless the answer failed.
            if (++a.looks > stuckAfterLooks) {
                ++stuck;
                fail(QStringLiteral("%1 was answered but is still open after %2 turns of the event loop")
                         .arg(look(w).describe())
                         .arg(stuckAfterLooks));
                close(w);
                a.looks = 0;
            }
            return;
        }
        m_answered.append({ w, 0 });
        const SeenDialog d = look(w);
        seen.append(d);
        const Kind next = m_pending.isEmpty() ? Custom : m_pending.first().kind;
        const bool fits = !m_pending.isEmpty()
            && ((d.kind == QLatin1String("file") && (next == AcceptFile || next == CancelFile))
                || (d.kind == QLatin1String("message") && next == PressButton)
                || (d.kind == QLatin1String("other") && next == Custom && qobject_cast<QDialog *>(w)
                    && w->objectName() == m_pending.first().path));
        if (!fits) {
            ++unexpected;
            fail(QStringLiteral("unexpected %1").arg(d.describe()));
            close(w);
            return;
        }
        const Answer a = m_pending.takeFirst();
        if (auto *fd = qobject_cast<QFileDialog *>(w)) {
            if (a.kind == CancelFile)
                QMetaObject::invokeMethod(fd, "reject", Qt::QueuedConnection);
            else
                answerFile(fd, a.path);
        } else if (auto *mb = qobject_cast<QMessageBox *>(w)) {
            QAbstractButton *b = a.path.isEmpty() ? mb->button(a.button) : nullptr;
            for (QAbstractButton *candidate : mb->buttons()) {
                if (!a.path.isEmpty() && buttonText(candidate) == a.path)
                    b = candidate;
            }
            if (b) {
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
            } else {
                fail(QStringLiteral("%1 has no button %2")
                         .arg(d.describe(), a.path.isEmpty() ? QString::number(int(a.button)) : a.path));
                QMetaObject::invokeMethod(mb, "reject", Qt::QueuedConnection);
            }
        } else if (a.kind == Custom) {
            a.custom(qobject_cast<QDialog *>(w));
        }
    }

    // Writes the path into the dialog's own file-name field, as a person types it, and accepts.
    // selectFile() is not enough: it leaves that field alone while the field has focus, which
    // depends on the window manager and the timing.
    void answerFile(QFileDialog *fd, const QString &path)
    {
        fd->setOption(QFileDialog::DontConfirmOverwrite, true);
        // The dialog takes a path inside a missing folder relative to its own folder, so it is
        // first pointed at the deepest folder of the path that exists.
        QString existing = QFileInfo(path).absolutePath();
        while (!QDir(existing).exists() && existing != QFileInfo(existing).path())
            existing = QFileInfo(existing).path();
        fd->setDirectory(existing);
        // A file picked in the list wins over the typed name, so nothing may stay picked there.
        if (auto *list = fd->findChild<QAbstractItemView *>(QStringLiteral("listView")))
            list->selectionModel()->clearSelection();
        auto *nameEdit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!nameEdit) {
            fail(QStringLiteral("file dialog \"%1\" has no file-name field").arg(fd->windowTitle()));
            QMetaObject::invokeMethod(fd, "reject", Qt::QueuedConnection);
            return;
        }
        nameEdit->setText(QFileInfo(path).absoluteFilePath());
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    }

    struct Answered {
        QPointer<QWidget> dialog;
        int looks; // since it was answered
    };

    QTimer m_timer;
    QVector<Answered> m_answered;
    QVector<Answer> m_pending;
};
