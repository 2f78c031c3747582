// Data-entry dialogs generated from field labels. A label is an optional ">" (initial focus), an
// optional kind prefix and the caption ("&" before the Alt letter):
//   none text, "#" number, "^" upper case, "$" money, "*" password, "/" date (d / m / yyyy),
//   "%" month (m / yyyy), "!" read-only ("!/" a stored date shown formatted).
// No field takes characters of code 128 and above, however the text comes in (typing, paste,
// drop, input method): those codes are structural in record strings.
#pragma once
#include <string>
#include <vector>

#include "platform/window.h"

// Adds the caption (right-aligned, ending 5 units before the field) and the field with its kind's
// procedure. x is the field's left edge; sizes in dialog units.
void AddEntryField(plat::Hwnd dialog, int id, const std::string& label, const std::string& value, int x, int y,
                   int width);

// Builds and runs a dialog of one row per label (label i: field id 100 + i; label 0 takes part only
// when it is not empty). values must be at least as long as labels (it is lengthened when not).
// Returns EntryOk after OK (values replaced: trimmed texts, dates as yyyymmdd, months as yyyymm),
// EntryCancelled after Cancel or Escape (values untouched), EntryExtra after the extra button
// (id 199, shown when extraCaption is not empty; values replaced, dates converted where they
// parse, nothing checked). Read-only fields give back the value they were given. An empty title
// means the product name.
enum EntryDialogResult { EntryOk = 1, EntryCancelled = 2, EntryExtra = -1 };
EntryDialogResult RunEntryDialog(const std::vector<std::string>& labels, std::vector<std::string>& values,
                   const std::string& title, int width, const std::string& extraCaption = "");

// The same for labels and values held as record strings (fields joined by 0x86). After OK values
// becomes the entered values joined (trailing empty fields dropped). width 0 means 150.
int EditRecordInDialog(const std::string& title, const std::string& labels, std::string& values, int width);

// The field procedures, one per kind; each passes what it does not handle to the edit class.
plat::LResult TextFieldProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
plat::LResult NumberFieldProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
plat::LResult UpperCaseFieldProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
plat::LResult MoneyFieldProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
plat::LResult DateFieldProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
plat::LResult MonthYearFieldProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
plat::LResult ReadOnlyFieldProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);

// "View Text": a long text field's text word-wrapped in a message box (right button on the field).
void ViewFieldText(plat::Hwnd edit);
// Gives the field the focus back with the caret at its start (after "View Text").
void ReturnFocusAfterViewing(plat::Hwnd edit);
