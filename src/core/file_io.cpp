// Whole-file reading and safe whole-file writing with the reason of a failure.
#include "file_io.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace FileIo {

QString readWhole(const QString &path, QByteArray *bytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("FileIo", "No such file or directory");
    if (info.isDir())
        return QCoreApplication::translate("FileIo", "It is a directory, not a file.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    *bytes = file.readAll();
    return file.error() != QFileDevice::NoError ? file.errorString() : QString();
}

QString writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write sets no error; only writing the rest tells why the disk took no more.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0)
            break;
        written += chunk;
    }
    if (written != bytes.size()) {
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QCoreApplication::translate("FileIo", "Only %1 of %2 bytes could be written.")
                  .arg(written)
                  .arg(bytes.size());
        file.cancelWriting();
        return reason;
    }
    return file.commit() ? QString() : file.errorString();
}

} // namespace FileIo
