// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;
class QWidget;

// Adds to the menu the submenu "Язык интерфейса": each language by its own
// name, the one the next start speaks checked. Choosing one keeps it in the
// settings and says that it holds from the next start.
void AddLanguageMenu(QMenu *menu, QWidget *parent);
