// SPDX-License-Identifier: GPL-3.0-or-later
// The file the table belongs to, as a step of its own: New forgets it, and undoing New brings it
// back with the rows.
#pragma once

#include <QString>
#include <QUndoCommand>

#include <functional>

class FileNameCommand : public QUndoCommand {
public:
    // setFileName names the table's file: the document's own setter.
    using SetFileName = std::function<void(const QString &fileName)>;
    FileNameCommand(SetFileName setFileName, const QString &before, const QString &after);
    void undo() override;
    void redo() override;

private:
    SetFileName m_setFileName;
    QString m_before;
    QString m_after;
};
