// SPDX-License-Identifier: GPL-3.0-or-later
// The editor speaks the user's language: its own translation and Qt's, chosen by a locale.
#pragma once

class QLocale;

// Installs the editor's translation and Qt's own (qtbase) for the locale, replacing those an
// earlier call installed. English needs none: the texts are written in it. Call before the window
// is built; returns whether the editor's own translation was found.
bool installTranslations(const QLocale &locale);
