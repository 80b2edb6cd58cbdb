// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs.
#include "document/file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace FileDialogs {

// The pick is remembered only when there is one, so a cancelled dialog leaves the folder of this
// kind of dialog as it was.
QString askOpenFileName(QWidget *parent, RememberedPlaces *places, const QString &caption,
                        const QString &filter, DialogPlace place)
{
    const QString fileName = QFileDialog::getOpenFileName(parent, caption, places->folder(place), filter);
    if (!fileName.isEmpty())
        places->rememberFolder(place, fileName);
    return fileName;
}

// Each turn of the loop builds a new dialog. A cancel ends it with an empty name, an accepted name
// ends it with that name, and only a refused replacement goes round again, with start and folder
// moved to the file just chosen.
QString askSaveFileName(QWidget *parent, RememberedPlaces *places, const QString &caption,
                        const QString &filter, const QString &suffix, DialogPlace place,
                        const QString &suggested, const QString &replaceable)
{
    const QFileInfo own(replaceable);
    QFileInfo start(suggested);
    // A suggested /data/a.bin gives the folder /data here and the name a.bin for selectFile below.
    // With no suggestion start has no file name, so nothing is preselected.
    QString folder = suggested.isEmpty() ? places->folder(place) : start.absolutePath();
    for (;;) {
        QFileDialog dialog(parent, caption, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The suffix is already added in selectedFiles, so the check for an existing file below
        // sees the name that will be written, not the one typed.
        dialog.setDefaultSuffix(suffix);
        // The dialog's own question would come for the table's own file too, at every Save: the
        // question is asked here instead, for every other file that exists.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!start.fileName().isEmpty())
            dialog.selectFile(start.fileName());
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QString fileName = dialog.selectedFiles().value(0);
        if (fileName.isEmpty())
            return QString();
        const QFileInfo chosen(fileName);
        // Canonical paths resolve links and dots, so the table's own file is known by whatever
        // path it was reached. They are empty for a file that does not exist, hence both exists()
        // tests: without them two missing files would compare as equal.
        const bool isOwn = !replaceable.isEmpty() && chosen.exists() && own.exists()
            && chosen.canonicalFilePath() == own.canonicalFilePath();
        if (chosen.exists() && !isOwn) {
            QMessageBox box(
                QMessageBox::Question, caption,
                QCoreApplication::translate("MainWindow", "%1 already exists.\nDo you want to replace it?")
                    .arg(chosen.fileName()),
                QMessageBox::Yes | QMessageBox::No, parent);
            box.setObjectName(QStringLiteral("replaceQuestion"));
            // Enter and Escape both mean No, so a file is replaced only on a deliberate Yes.
            box.setDefaultButton(QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            if (box.exec() != QMessageBox::Yes) {
                // Back to the dialog, at the file chosen, as its own question does.
                start = chosen;
                folder = chosen.absolutePath();
                continue;
            }
        }
        places->rememberFolder(place, fileName);
        return fileName;
    }
}

} // namespace FileDialogs
