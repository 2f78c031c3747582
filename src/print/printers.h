// The printer list, the printer dialogs (default printer: command 709 and a double click on the
// status strip; docket printer: command 904) and the default printer settled at start-up.
// Settings: "/prn" default printer, "/prd" docket printer, "/shd" "1" = no line shading.
#pragma once
#include <cstdint>
#include <string>

#include "platform/window.h"

// Appends each printer's name and a NUL byte to list; count receives the number of names.
void ListPrinters(int& count, std::string& list);
// The dialog "Select Default Printer" (docket 0) or "Select Docket Printer" (docket 1). True when
// the chosen printer differs from the one stored before: the caller repaints what shows it (the
// main window's status strip shows the default printer).
bool SelectPrinter(int docket);
std::intptr_t PrinterDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
// Once at start-up, before the main window is first painted: stores the system default in an
// empty "/prn".
void InitDefaultPrinter();
