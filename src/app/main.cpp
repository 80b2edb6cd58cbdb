// SPDX-License-Identifier: GPL-3.0-or-later
// The entry function: one application object, one main window, the event loop. A database named
// on the command line opens at start as if chosen in the Open dialog; --merge makes the window
// git's merge tool, and the exit status tells git whether the merge was saved. The texts are in the
// desktop's language where a translation exists. --help and --version answer without a display,
// as command-line programs do, so they work over a plain terminal too.
#include "file_io.h"
#include "mergetool/merge_tool.h"
#include "qt_compat.h"
#include "window/chip_editor.h"
#include "window/editor_main.h"
#include "window/translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

QCommandLineOption mergeOption()
{
    return QCommandLineOption(
        QStringLiteral("merge"),
        QCoreApplication::translate("main",
                                    "Merges BASE LOCAL REMOTE MERGED, the four files git "
                                    "mergetool names: opens the three-way merge as a table "
                                    "of MERGED, to resolve its conflicts and save; the exit "
                                    "status is 0 once it was saved."));
}

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Editor for the chip database (.Dat) of a device programmer."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(mergeOption());
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QCoreApplication::translate(
            "main", "A database (.Dat) to open, or a CSV file, whose rows then make a table of no file."),
        QStringLiteral("[FILE]"));
}

// True when the command line asks for help or the version, which need no window system.
bool asksHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--")
            break;
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v"
            || arg == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QtCompat::useHighDpiPixmaps();
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // At the end of the desktop session the window keeps its recovery copy and asks nothing, so
    // that no question holds up the logout; Qt 5 would otherwise close the window, which asks.
    QGuiApplication::setFallbackSessionManagementEnabled(false);
#endif
    std::unique_ptr<QCoreApplication> app;
    if (asksHelpOrVersion(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    // A save stopped by a signal leaves no partial file beside the database.
    FileIo::removeTemporaryFilesOnSignals();
    installTranslations(QLocale::system());
    QCoreApplication::setApplicationVersion(QStringLiteral(CHIP_EDITOR_VERSION));

    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(*app);

    const QStringList files = parser.positionalArguments();
    const bool merging = parser.isSet(mergeOption());
    if (merging && files.size() != 4) {
        std::fputs(qPrintable(QCoreApplication::translate(
                                  "main", "--merge takes four files: BASE LOCAL REMOTE MERGED")
                              + QLatin1Char('\n')),
                   stderr);
        return 2;
    }
    if (!merging)
        return runEditor(files);
    MainWindow w;
    w.show();
    auto *tool = new MergeTool(&w);
    // MERGED, which git names relative to the work tree, is the table's file by its whole path.
    if (!tool->start(files.at(0), files.at(1), files.at(2), QFileInfo(files.at(3)).absoluteFilePath()))
        return 2;
    app->exec();
    return tool->exitStatus();
}
