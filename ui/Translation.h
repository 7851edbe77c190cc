// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Gives Qt's own texts (the file, print and message dialogs' buttons and
// captions) in Russian, as the rest of the interface is, from Qt's
// translations folder. Call once after the application object exists; returns
// whether the translation was found.
bool InstallToolkitTranslation();
