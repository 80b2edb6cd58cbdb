// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a high-DPI screen (twice as many device pixels as logical ones, as
// QT_SCALE_FACTOR=2 gives): the tool bar icons have images for it.
#include "dialog_helper.h"
#include "qt_compat.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QToolBar>
#include <QtTest>

class TestHighDpi : public QObject {
    Q_OBJECT

private slots:
    // An icon with no image at least twice its shown size would be enlarged, and blurred, here.
    void everyToolBarIconHasAnImageForTwiceItsSize()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        MainWindow w;
        w.show();
        auto *bar = w.findChild<QToolBar *>(QStringLiteral("mainToolBar"));
        QVERIFY(bar);
        const int needed = 2 * bar->iconSize().width();
        int icons = 0;
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            int largest = 0;
            for (const QSize &size : a->icon().availableSizes())
                largest = std::max(largest, size.width());
            QVERIFY2(largest >= needed,
                     qPrintable(QStringLiteral("%1: largest image %2 px, %3 px needed")
                                    .arg(a->objectName())
                                    .arg(largest)
                                    .arg(needed)));
            ++icons;
        }
        QVERIFY(icons >= 9);
    }
};

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QtCompat::useHighDpiPixmaps();
    QApplication app(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_high_dpi.moc"
