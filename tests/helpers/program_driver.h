// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real editor program as a user does: on an X server of its own (Xvfb), with keys
// typed through the XTEST extension (xdotool) and windows found by their titles. The program
// runs with its own settings and data folders, kept for as long as the driver lives, so that a
// second start finds what the first one left.
#pragma once

#include "wait_guard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class ProgramDriver {
public:
    ProgramDriver()
    {
        m_xvfb.setProgram(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
        // -displayfd: Xvfb picks a free display and writes its number once it takes clients.
        m_xvfb.setArguments({ QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    }
    ~ProgramDriver()
    {
        stop();
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }

    // Why the driver cannot run here, or an empty text when it can.
    static QString missingTools()
    {
        for (const char *tool : { "Xvfb", "xdotool" })
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (Debian packages xvfb and xdotool)").arg(tool);
        return QString();
    }

    // The folder the program's settings and recovery copies live in.
    QString home() const { return m_home.path(); }
    // The folder of the program's recovery copies.
    QString recoveryFolder() const { return m_home.filePath(QStringLiteral("data/chip-editor/recovery")); }

    // Starts the program with at most this much address space (ulimit -v), so that reading far more
    // than it should ends it instead of the machine's memory.
    void limitAddressSpace(qint64 bytes) { m_addressSpaceKiB = bytes / 1024; }

    // Starts the program with these arguments in folder dir; false when it could not start.
    bool start(const QString &program, const QStringList &arguments, const QString &dir)
    {
        if (!startServer())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("LANGUAGE"));
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(dir);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A program that cannot reach the X server ends at once with status 1: on a loaded machine
        // that happens now and then though the server took a client just before. Such a start is
        // tried again on a new server, up to three times; any other end is the test's to see.
        QString command = program;
        QStringList commandArguments = arguments;
        if (m_addressSpaceKiB > 0) {
            command = QStringLiteral("/bin/sh");
            commandArguments = QStringList {
                QStringLiteral("-c"),
                QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(m_addressSpaceKiB), program
            } + arguments;
        }
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_program.start(command, commandArguments);
            if (!m_program.waitForStarted(WaitGuard::Ms))
                return false;
            if (m_program.waitForFinished(1500) && m_program.exitCode() != 0 && !m_sawWindow) {
                m_xvfb.terminate();
                m_xvfb.waitForFinished(5000);
                if (!startServer())
                    return false;
                env.insert(QStringLiteral("DISPLAY"), m_display);
                m_program.setProcessEnvironment(env);
                continue;
            }
            return true;
        }
        return m_program.state() == QProcess::Running;
    }

    QProcess &process() { return m_program; }

    // The id of a shown window whose title matches pattern, waiting up to ms (or until the program
    // ends); empty when none comes.
    QString waitForWindow(const QString &pattern, int ms = WaitGuard::Ms)
    {
        const QRegularExpression re(pattern);
        QElapsedTimer timer;
        timer.start();
        do {
            for (const QString &id : windows()) {
                m_sawWindow = true;
                if (re.match(windowName(id)).hasMatch())
                    return id;
            }
            QTest::qWait(100);
        } while (timer.elapsed() < ms && m_program.state() == QProcess::Running);
        return QString();
    }

    // The titles of every shown window, for the message of a failed wait.
    QStringList windowNames()
    {
        QStringList names;
        for (const QString &id : windows())
            names << windowName(id);
        return names;
    }

    QString windowName(const QString &id)
    {
        return xdotool({ QStringLiteral("getwindowname"), id }).trimmed();
    }

    // Gives the window the keyboard, then presses each key (xdotool's names: ctrl+s, Return, Down).
    void keys(const QString &id, const QStringList &keyNames)
    {
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), id });
        for (const QString &key : keyNames) {
            xdotool({ QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), key });
            QTest::qWait(30);
        }
    }

    void type(const QString &id, const QString &text)
    {
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), id });
        xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
    }

    // Waits until the title of window id matches pattern; false when it does not within ms.
    bool waitForTitle(const QString &id, const QString &pattern, int ms = WaitGuard::Ms)
    {
        const QRegularExpression re(pattern);
        QElapsedTimer timer;
        timer.start();
        while (!re.match(windowName(id)).hasMatch()) {
            if (timer.elapsed() > ms)
                return false;
            QTest::qWait(100);
        }
        return true;
    }

    // Ends the program as a crash or a power cut would: no chance to clean up.
    void kill()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_program.processId()), SIGKILL);
        m_program.waitForFinished(WaitGuard::Ms);
    }

    // Waits for the program to end by itself; its exit status, or -1 when it did not end.
    int waitForExit(int ms = WaitGuard::Ms)
    {
        if (!m_program.waitForFinished(ms) && m_program.state() != QProcess::NotRunning)
            return -1;
        return m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
    }

    void stop()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        m_program.terminate();
        if (!m_program.waitForFinished(5000))
            kill();
    }

private:
    bool startServer()
    {
        if (m_xvfb.state() == QProcess::Running)
            return true;
        m_xvfb.start();
        if (!m_xvfb.waitForStarted(WaitGuard::Ms))
            return false;
        QElapsedTimer timer;
        timer.start();
        QByteArray out;
        while (!out.contains('\n') && timer.elapsed() < WaitGuard::Ms
               && m_xvfb.state() == QProcess::Running) {
            m_xvfb.waitForReadyRead(200);
            out += m_xvfb.readAllStandardOutput();
        }
        if (!out.contains('\n'))
            return false;
        m_display = QLatin1Char(':') + QString::fromLatin1(out.trimmed());
        // The server takes clients once it printed its number; a client is let in before the
        // program starts all the same, so that a server that died or is still busy with another
        // test's start shows here and not as a program that cannot open its window.
        while (timer.elapsed() < WaitGuard::Ms) {
            if (m_xvfb.state() != QProcess::Running)
                return false;
            QProcess probe;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), m_display);
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("xdotool"), { QStringLiteral("getdisplaygeometry") });
            if (probe.waitForFinished(WaitGuard::Ms) && probe.exitStatus() == QProcess::NormalExit
                && probe.exitCode() == 0)
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    QString runtimeDir()
    {
        const QString dir = m_home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return dir;
    }

    QStringList windows()
    {
        // By class, not by name: a window whose title Qt keeps only in _NET_WM_NAME has an empty
        // WM_NAME, which a search by name does not see.
        return xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                         QStringLiteral("chip-editor") })
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString xdotool(const QStringList &arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), arguments);
        p.waitForFinished(WaitGuard::Ms);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir m_home;
    QProcess m_xvfb;
    QProcess m_program;
    QString m_display;
    qint64 m_addressSpaceKiB = 0;
    bool m_sawWindow = false;
};
