// The entry function: one application object, one main window, the event loop. A database named
// on the command line opens at start as if chosen in the Open dialog. The texts are in the
// desktop's language where a translation exists.
#include "chip_editor.h"
#include "translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication a(argc, argv);
    installTranslations(QLocale::system());
    QApplication::setApplicationVersion(QStringLiteral(CHIP_EDITOR_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Editor for the chip database (.Dat) of a device programmer."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QCoreApplication::translate("main", "A .Dat database to open."),
                                 QStringLiteral("[FILE]"));
    parser.process(a);

    MainWindow w;
    w.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        w.openDatabase(files.first());
    return a.exec();
}
