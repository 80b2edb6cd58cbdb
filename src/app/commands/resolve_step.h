// SPDX-License-Identifier: GPL-3.0-or-later
// The undo step that resolves one conflict of a three-way merge: the table's change, made by the
// table's own steps, and the conflict's resolution, which whoever keeps the conflicts records.
#pragma once

#include <QUndoCommand>

#include <functional>
#include <memory>
#include <vector>

class ResolveStep : public QUndoCommand {
public:
    using Steps = std::vector<std::unique_ptr<QUndoCommand>>;
    // The step runs the table's steps in order, then calls settle(true), which records the
    // resolution; undone, it runs them backwards, then calls settle(false), which takes it back.
    // A conflict resolved without a change of the table has no steps.
    ResolveStep(const QString &text, Steps steps, std::function<void(bool resolved)> settle);
    void undo() override;
    void redo() override;

private:
    Steps m_steps;
    std::function<void(bool resolved)> m_settle;
};
