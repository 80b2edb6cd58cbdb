// Whole-file reading and safe whole-file writing, shared by the editor and chipdb. Each returns the
// reason of a failure as the user should read it, or an empty text when all went well.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileIo {

// Reads the file whole. Fails on a missing path, a directory, or an open or read error.
QString readWhole(const QString &path, QByteArray *bytes);

// Writes the bytes to a new file beside the target and puts it in the target's place only once all
// of them are on the disk, so that a failure leaves an existing file as it was.
QString writeWhole(const QString &path, const QByteArray &bytes);

} // namespace FileIo
