// SPDX-License-Identifier: GPL-3.0-or-later
// The step of the table's file name.
#include "commands/file_name_command.h"

#include <utility>

FileNameCommand::FileNameCommand(SetFileName setFileName, const QString &before, const QString &after)
    : m_setFileName(std::move(setFileName)), m_before(before), m_after(after)
{
}

void FileNameCommand::undo()
{
    m_setFileName(m_before);
}

void FileNameCommand::redo()
{
    m_setFileName(m_after);
}
