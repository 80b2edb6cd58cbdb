// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and safe whole-file writing, shared by the editor and chipdb. Each returns the
// reason of a failure as the user should read it, or an empty text when all went well.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileIo {

// The most a byte array can hold, and so the most any file can be read whole.
constexpr qint64 MaxReadBytes = 0x7fffffffLL - 64;

// A file name as the system holds it (bytes in no particular encoding) and back. Under a UTF-8
// locale every name comes back as the same bytes: a byte that is not part of valid UTF-8 stands for
// itself as one of the code points U+DC80..U+DCFF. Other locales convert as QFile does.
QString decodeName(const QByteArray &native);
QByteArray encodeName(const QString &name);

// Reads the file whole. Fails on a missing path, a directory, an open or read error, or a file of
// more than `limit` bytes (the reason is then `tooLarge`, or a sentence giving the limit when that
// is empty). Devices and pipes are read up to the limit, so an endless one is refused as well.
QString readWhole(const QString &path, QByteArray *bytes, qint64 limit = MaxReadBytes,
                  const QString &tooLarge = QString());
// The same for a path in the file system's own bytes, which need not be valid in any encoding.
QString readWholeNative(const QByteArray &path, QByteArray *bytes, qint64 limit = MaxReadBytes,
                        const QString &tooLarge = QString());

// Reads a regular file of this user whole, without waiting on anything else: a symbolic link is
// not followed, a pipe or a device is opened without waiting and refused unread, a file of another
// user is refused, and so is one of more than `limit` bytes (the reason names the limit).
QString readOwnRegularFile(const QString &path, QByteArray *bytes, qint64 limit);

// Who may read the file a write leaves: as the old file let them (a new file: as the umask says),
// or its owner alone (mode 0600), whatever the old file's permissions were.
enum class Access { AsBefore, OwnerOnly };

// Writes the bytes so that a failure leaves an existing file as it was: into a new file beside the
// target, every write checked and the data synced to the disk, and only then renamed into the
// target's place. A symbolic link keeps pointing where it did: the file it points to is replaced.
// A target that is not a regular file (a device, a pipe, the standard output) is written straight
// through and never replaced.
// The new file takes the old one's group and permissions (and its owner when the writer is root);
// when the group or the permissions cannot be given, the old file is left as it was. A folder that
// cannot be synced after the rename is reported too: the new file is in place, but a power cut
// might still bring back the old one.
// The new file's name has the same length whatever the target's, so a target with a 255-byte name
// or a 4,095-byte path is written like any other. A write first removes the temporary files that an
// earlier run left behind for the same target (a run that was killed while it wrote), and no
// other file: not those of a write still running, nor another user's.
QString writeWhole(const QString &path, const QByteArray &bytes, Access access = Access::AsBefore);
QString writeWholeNative(const QByteArray &path, const QByteArray &bytes, Access access = Access::AsBefore);

// Makes SIGTERM, SIGINT, SIGHUP and SIGQUIT remove the temporary file of every write in progress
// before the program ends as the signal says (a handler the program had is called after). A
// signal the program ignores stays ignored. SIGKILL cannot be caught: its leftovers go at the next
// write of the same target.
void removeTemporaryFilesOnSignals();

// The start of the name of every temporary file that a write of a target of this name makes in
// the target's folder; the rest is 8 letters or digits.
QByteArray temporaryNamePrefix(const QByteArray &targetName);

} // namespace FileIo
