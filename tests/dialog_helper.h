// Answers the real modal dialogs of the editor from a timer, in the order they are expected, and
// records what each one showed. A modal dialog that nobody expected is recorded and closed, so a
// test never hangs on it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

struct SeenDialog {
    QString kind; // "file" or "message"
    QString title;
    QString text;
    QString informative;
    QStringList filters;
    QString directory;
    bool saveDialog = false;
};

class Dialogs : public QObject {
public:
    enum Kind { AcceptFile, CancelFile, PressButton };

    Dialogs()
    {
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

    QVector<SeenDialog> seen;
    int unexpected = 0;
    bool allAnswered() const { return m_pending.isEmpty(); }
    // The messages shown, for short checks.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const SeenDialog &d : seen)
            if (d.kind == QLatin1String("message"))
                texts << d.text;
        return texts;
    }

private:
    struct Answer {
        Kind kind;
        QString path;
        QMessageBox::StandardButton button;
    };

    Dialogs &queue(const Answer &a)
    {
        m_pending.append(a);
        return *this;
    }

    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == m_last || !w->isVisible())
            return;
        m_last = w;
        SeenDialog d;
        d.title = w->windowTitle();
        if (auto *fd = qobject_cast<QFileDialog *>(w)) {
            d.kind = QStringLiteral("file");
            d.filters = fd->nameFilters();
            d.directory = fd->directory().absolutePath();
            d.saveDialog = fd->acceptMode() == QFileDialog::AcceptSave;
        } else if (auto *mb = qobject_cast<QMessageBox *>(w)) {
            d.kind = QStringLiteral("message");
            d.text = mb->text();
            d.informative = mb->informativeText();
        }
        seen.append(d);
        const bool fits = !m_pending.isEmpty()
            && ((d.kind == QLatin1String("file") && m_pending.first().kind != PressButton)
                || (d.kind == QLatin1String("message") && m_pending.first().kind == PressButton));
        if (!fits) {
            ++unexpected;
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            return;
        }
        const Answer a = m_pending.takeFirst();
        if (auto *fd = qobject_cast<QFileDialog *>(w)) {
            if (a.kind == CancelFile) {
                QMetaObject::invokeMethod(fd, "reject", Qt::QueuedConnection);
            } else {
                fd->setOption(QFileDialog::DontConfirmOverwrite, true);
                // The dialog takes a path inside a missing folder relative to its own folder, so
                // it is first pointed at the deepest folder of the path that exists.
                QString existing = QFileInfo(a.path).absolutePath();
                while (!QDir(existing).exists() && existing != QFileInfo(existing).path())
                    existing = QFileInfo(existing).path();
                fd->setDirectory(existing);
                fd->selectFile(a.path);
                QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
            }
        } else if (auto *mb = qobject_cast<QMessageBox *>(w)) {
            QAbstractButton *b = mb->button(a.button);
            if (b)
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(mb, "reject", Qt::QueuedConnection);
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
    QVector<Answer> m_pending;
};
