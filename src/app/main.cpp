// The entry function: one application object, one main window, the event loop. A database named
// on the command line opens at start as if chosen in the Open dialog. The texts are in the
// desktop's language where a translation exists. --help and --version answer without a display,
// as command-line programs do, so they work over a plain terminal too.
#include "chip_editor.h"
#include "file_io.h"
#include "translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QStringList>

#include <memory>

namespace {

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Editor for the chip database (.Dat) of a device programmer."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QCoreApplication::translate("main", "A .Dat database to open."),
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

    MainWindow w;
    w.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        w.openDatabase(files.first());
    return app->exec();
}
