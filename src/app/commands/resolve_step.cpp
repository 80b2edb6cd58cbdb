// SPDX-License-Identifier: GPL-3.0-or-later
// The step of one resolved merge conflict.
#include "commands/resolve_step.h"

#include <utility>

// Plays the table steps it owns as one, calling settle only after the table has changed.
ResolveStep::ResolveStep(const QString &text, Steps steps, std::function<void(bool resolved)> settle)
    : m_steps(std::move(steps)), m_settle(std::move(settle))
{
    setText(text);
}

void ResolveStep::redo()
{
    for (const auto &s : m_steps)
        s->redo();
    m_settle(true);
}

void ResolveStep::undo()
{
    // Each step must find the table as its own redo left it.
    for (auto s = m_steps.rbegin(); s != m_steps.rend(); ++s)
        (*s)->undo();
    m_settle(false);
}
