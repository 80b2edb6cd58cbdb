// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs.
#include "document/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace FileDialogs {

QString askOpenFileName(QWidget *parent, RememberedPlaces *places, const QString &caption,
                        const QString &filter, DialogPlace place)
{
    const QString fileName = QFileDialog::getOpenFileName(parent, caption, places->folder(place), filter);
    if (!fileName.isEmpty())
        places->rememberFolder(place, fileName);
    return fileName;
}

QString askSaveFileName(QWidget *parent, RememberedPlaces *places, const QString &caption,
                        const QString &filter, const QString &suffix, DialogPlace place,
                        const QString &suggested)
{
    const QFileInfo start(suggested);
    QFileDialog dialog(parent, caption, suggested.isEmpty() ? places->folder(place) : start.absolutePath(),
                       filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (!suggested.isEmpty())
        dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString fileName = dialog.selectedFiles().value(0);
    if (!fileName.isEmpty())
        places->rememberFolder(place, fileName);
    return fileName;
}

} // namespace FileDialogs
