// The main window's remembered places: the window title, the file dialogs (each starting in the
// folder it was last used in, Save at the database itself), the recent databases of the File menu
// and the window's size and layout, kept in the user's settings between runs.
#include "chip_editor.h"

#include "ui_chip_editor.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>
#include <QUndoStack>

namespace {

const char *const kDialogCaption = QT_TRANSLATE_NOOP("MainWindow", "Открыть файл");
constexpr int kRecentFiles = 8;

QString recentKey()
{
    return QStringLiteral("recentFiles");
}

} // namespace

// The settings live under the program's own name wherever the window runs (the tests point the
// whole settings location elsewhere before a window is built).
void MainWindow::setUpPlaces()
{
    QGuiApplication::setApplicationDisplayName(tr("Chip Editor"));
    m_settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("chip-editor"),
                               QStringLiteral("chip-editor"), this);
    connect(m_undo, &QUndoStack::cleanChanged, this, &MainWindow::updateTitle);
    updateTitle();

    QMenu *recent = ui->menuRecent_files;
    connect(recent, &QMenu::triggered, this, [this](QAction *picked) {
        const QString path = picked->data().toString();
        if (!path.isEmpty())
            openRecentFile(path);
    });
    showRecentFiles();

    // The first start keeps the form's size. The tool bar's place comes back; the comparison dock is
    // made later and so does not: it shows only with a comparison of this run.
    restoreGeometry(m_settings->value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(m_settings->value(QStringLiteral("window/state")).toByteArray());
}

void MainWindow::savePlaces()
{
    m_settings->setValue(QStringLiteral("window/geometry"), saveGeometry());
    m_settings->setValue(QStringLiteral("window/state"), saveState());
    m_settings->sync();
}

void MainWindow::setCurrentFile(const QString &fileName)
{
    m_currentFile = fileName;
    updateTitle();
}

// "chips.Dat[*] - Chip Editor": the file's name, the mark of unsaved changes and the program's
// name, which the toolkit adds; with no file, the program's name alone.
void MainWindow::updateTitle()
{
    setWindowFilePath(m_currentFile);
    setWindowModified(!m_currentFile.isEmpty() && isModified());
}

// ---- File dialogs --------------------------------------------------------------------------

static QString placeKey(int place)
{
    static const char *const keys[] = { "open", "save", "export", "import" };
    return QStringLiteral("folders/") + QLatin1String(keys[place]);
}

QString MainWindow::dialogFolder(Place place) const
{
    const QString folder = m_settings->value(placeKey(int(place))).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::currentPath();
}

void MainWindow::rememberFolder(Place place, const QString &fileName)
{
    m_settings->setValue(placeKey(int(place)), QFileInfo(fileName).absolutePath());
}

QString MainWindow::askOpenFileName(const QString &filter, Place place)
{
    const QString fileName
        = QFileDialog::getOpenFileName(this, tr(kDialogCaption), dialogFolder(place), filter);
    if (!fileName.isEmpty())
        rememberFolder(place, fileName);
    return fileName;
}

// A save dialog that starts at the suggested file (its folder and name) or else in the folder this
// dialog was last used in; a name typed without a suffix gets the given one.
QString MainWindow::askSaveFileName(const QString &filter, const QString &suffix, Place place,
                                    const QString &suggested)
{
    const QFileInfo start(suggested);
    QFileDialog dialog(this, tr(kDialogCaption),
                       suggested.isEmpty() ? dialogFolder(place) : start.absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (!suggested.isEmpty())
        dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString fileName = dialog.selectedFiles().value(0);
    if (!fileName.isEmpty())
        rememberFolder(place, fileName);
    return fileName;
}

// ---- Recent files --------------------------------------------------------------------------

void MainWindow::addRecentFile(const QString &fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList files = m_settings->value(recentKey()).toStringList();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFiles)
        files.removeLast();
    m_settings->setValue(recentKey(), files);
    showRecentFiles();
}

void MainWindow::removeRecentFile(const QString &fileName)
{
    QStringList files = m_settings->value(recentKey()).toStringList();
    files.removeAll(fileName);
    m_settings->setValue(recentKey(), files);
    showRecentFiles();
}

// One entry a database, most recent first, numbered 1 to 8 for the keyboard, then Clear. The
// entries are made once and only change their texts, since the list changes while one of them
// is being triggered.
void MainWindow::showRecentFiles()
{
    QMenu *menu = ui->menuRecent_files;
    if (menu->isEmpty()) {
        for (int i = 0; i < kRecentFiles; ++i) {
            QAction *entry = menu->addAction(QString());
            entry->setObjectName(QStringLiteral("actionRecent_file_%1").arg(i + 1));
        }
        menu->addSeparator();
        QAction *clear = menu->addAction(tr("&Clear list"));
        clear->setObjectName(QStringLiteral("actionClear_recent_files"));
        connect(clear, &QAction::triggered, this, [this] {
            m_settings->remove(recentKey());
            showRecentFiles();
        });
    }
    const QStringList files = m_settings->value(recentKey()).toStringList();
    const QList<QAction *> entries = menu->actions();
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction *entry = entries.at(i);
        const QString path = files.value(i);
        entry->setVisible(!path.isEmpty());
        entry->setData(path);
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        QString name = info.fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QString folder = QDir::toNativeSeparators(info.absolutePath());
        folder.replace(QLatin1Char('&'), QLatin1String("&&"));
        entry->setText(QStringLiteral("&%1 %2 [%3]").arg(i + 1).arg(name, folder));
        entry->setToolTip(QDir::toNativeSeparators(path));
    }
    menu->menuAction()->setEnabled(!files.isEmpty());
}

void MainWindow::openRecentFile(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) {
        removeRecentFile(fileName);
        warn(tr("The file \"%1\" no longer exists.").arg(QDir::toNativeSeparators(fileName)),
             tr("It was removed from the recent files."));
        return;
    }
    if (!maybeSave())
        return;
    openDatabase(fileName);
}
