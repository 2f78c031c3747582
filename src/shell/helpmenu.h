// The Help menu, built from the installed text "Help.txt" (one "caption = target" per line,
// "-" a separator), its items numbered 1001 upward.
#pragma once
#include "platform/menu.h"

// Appends the Help menu to the menu bar; no "Help.txt": no Help menu.
void BuildHelpMenu(plat::MenuHandle bar);
// Opens the target of Help item n (command 1000 + n).
void OpenHelpTopic(int n);
// The target of item n, "" when there is none.
std::string HelpTarget(int n);
