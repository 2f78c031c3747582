// The dialog runtime: the command cell through which dialog callbacks report to the loop that
// runs the dialog, the wait step of every hand-made modal loop, the two standard callbacks, the
// option chooser, the notes editor and the small control helpers.
//
// The hand-made modal pattern:
//   plat::Hwnd owner = plat::GetActiveWindow();
//   plat::EnableWindow(owner, false);
//   plat::Hwnd dlg = plat::CreateDialog(title, w, h, EntryDialogCallback, owner);
//   ... plat::AddControl(dlg, ...) ...; plat::SetFocus(first); plat::ShowDialog(dlg);
//   for (;;) { int cmd; WaitDialogCommand(dlg, cmd); if (cmd == 1 || cmd == 2) break; }
//   plat::DestroyWindow(dlg); EndHandMadeModal(owner);
#pragma once
#include <string>

#include "platform/dialog.h"
#include "platform/window.h"

// Codes of the command cell besides control ids.
enum ListDialogCode { ListEditChanged = 998, ListDoubleClick = 999 };
enum EntryDialogCode { EntryFocusChanged = 998, EntryTextChanged = 999 };

// Stores a code for the dialog that hwnd (the dialog or one of its controls) belongs to. Every
// callback that "sets the command cell" calls this; each dialog keeps its codes in order.
void SetDialogCommandCell(plat::Hwnd hwnd, int value);

// One wait step over the dialog being run: delivers pending messages, sleeps 1 ms when none,
// and gives the oldest code the dialog's callbacks stored (0 when none).
void WaitDialogCommand(plat::Hwnd dlg, int& command);
// The same over the innermost dialog.
void WaitDialogCommand(int& command);

// Ends the hand-made modal pattern: enables the owner again and gives it the focus.
void EndHandMadeModal(plat::Hwnd owner);

// Stores control ids for code 0, 999 for a list double click, 998 for an edit change; paints
// owner-drawn rows with DrawListItem; returns TRUE only for an owner-draw request.
std::intptr_t ListDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
// Stores the control id of every command; an edit's focus gained or lost stores 998 (a gained
// focus with the whole text selected puts the caret at the start), a text change 999.
std::intptr_t EntryDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
// Ends a modal dialog with the id of the button (code 0: click, Enter, Escape).
std::intptr_t MessageBoxCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
// OK ends with the number of the selected radio (ids 101 up); Cancel with 0.
std::intptr_t ChoiceDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);

// options: texts joined by 0x86; def: 1-based, 0 or beyond the last means the first.
// Returns the chosen option (1-based), 0 on Cancel or Escape.
int ChooseOption(const std::string& title, const std::string& options, int def);
// Notes (lines joined by 0x86). 0 after OK (text replaced, trimmed of blanks), 2 after Cancel.
int EditNotesDialog(std::string& text, const std::string& subject, int readOnly);

// The control's text without leading and trailing blanks (tabs and line breaks stay); returns it.
std::string& GetControlTextTrimmed(plat::Hwnd dlg, int id, std::string& text);
std::string GetControlTextTrimmed(plat::Hwnd dlg, int id);
// Sends the control one WM_CHAR per byte (line feeds skipped, carriage returns sent), through
// its current procedure, so its input rules apply.
void TypeIntoControl(plat::Hwnd dlg, int id, const std::string& text);
plat::DlgProc GetDialogProc(plat::Hwnd dlg);
void SetDialogProc(plat::Hwnd dlg, plat::DlgProc proc);
