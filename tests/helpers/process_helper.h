// SPDX-License-Identifier: GPL-3.0-or-later
// Running the built chipdb, or another program, as a separate process in tests.
#pragma once

#include "wait_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace ProcessHelper {

struct Run {
    bool finished = false;
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The chipdb the tests were built with.
inline QString chipdbPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../../src/chipdb/chipdb"));
}

// Runs the program to its end, with no input, in workDir when one is given; its standard output
// goes to stdoutFile when one is given; env, when given, is its whole environment.
inline Run runProgramIn(const QString &workDir, const QString &program, const QStringList &args,
                        const QString &stdoutFile = QString(),
                        const QProcessEnvironment &env = QProcessEnvironment())
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(program, args);
    Run r;
    if (!p.waitForStarted())
        return r;
    p.closeWriteChannel();
    // A guard against a hanging process, not a measurement.
    r.finished = p.waitForFinished(WaitGuard::Ms) && p.exitStatus() == QProcess::NormalExit;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline Run runProgram(const QString &program, const QStringList &args, const QString &stdoutFile = QString())
{
    return runProgramIn(QString(), program, args, stdoutFile);
}

inline Run chipdb(const QStringList &args, const QString &stdoutFile = QString())
{
    return runProgram(chipdbPath(), args, stdoutFile);
}

} // namespace ProcessHelper
