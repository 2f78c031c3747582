/*
 * Lists the available printers, lets the user pick the default or the docket printer in a modal
 * dialog, and fills an empty default at start-up. SelectPrinter sorts the names and gives each one
 * a radio button whose id carries its position; the callback turns the ticked id back into that
 * position, and SelectPrinter stores the name found there. The line shading setting is shared by
 * both dialogs and is saved by the callback itself, not by SelectPrinter.
 */
#include "print/printers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "platform/print.h"
#include "ui/metrics.h"

namespace {

const int kShadingBox = 100;
// The radio buttons follow kShadingBox directly, so option i has the id kShadingBox + i: 101 for
// the first, 103 for the third.
const int kFirstOption = 101;

std::vector<std::string> SortedPrinters() {
  int count = 0;
  std::string list;
  ListPrinters(count, list);
  std::vector<std::string> names;
  size_t start = 0;
  for (int i = 0; i < count; ++i) {
    size_t end = list.find('\0', start);
    if (end == std::string::npos) break;
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  return names;
}

}  // namespace

// Appends without clearing list, while count starts again at zero, so a caller that splits the
// list by count has to pass an empty one.
void ListPrinters(int& count, std::string& list) {
  count = 0;
  for (const std::string& name : plat::ListPrinters()) {
    list += name;
    list += '\0';
    ++count;
  }
}

std::intptr_t PrinterDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg != plat::WM_COMMAND || plat::HiWord(wParam) != plat::BN_CLICKED) return 0;
  int id = (int)plat::LoWord(wParam);
  if (id == 1) {
    WriteSetting("/shd", plat::GetCheck(plat::GetDlgItem(hwnd, kShadingBox)) ? "1" : "0");
    int chosen = 0;
    // Walks the ids from 101 until GetDlgItem finds no control, so the option ids must run without
    // a gap. With none ticked chosen stays 0, which SelectPrinter treats like Cancel.
    for (int i = 1; plat::Hwnd option = plat::GetDlgItem(hwnd, kShadingBox + i); ++i)
      if (plat::GetCheck(option)) chosen = i;
    plat::EndDialog(hwnd, chosen);
    return 1;
  }
  if (id == 2) {
    plat::EndDialog(hwnd, 0);
    return 1;
  }
  return 0;
}

bool SelectPrinter(int docket) {
  const char* key = docket ? "/prd" : "/prn";
  std::string current = ReadSetting(key);
  std::vector<std::string> names = SortedPrinters();
  if (names.empty()) {
    ShowMessage("No Printer found", "o", ProductName);
    return false;
  }
  if (current.empty()) current = plat::SystemDefaultPrinter();

  int n = (int)names.size();
  int width = 220, height = 15 * n + 90;
  plat::Hwnd dlg = plat::CreateDialog(docket ? "Select Docket Printer" : "Select Default Printer", width, height,
                                      PrinterDialogCallback);
  if (!dlg) return false;
  plat::AddControl(dlg, plat::CtlGroupBox, -1, " Available &Printers ", 15, 10, 190, 15 * n + 20);
  int checked = 0;
  for (int i = 1; i <= n; ++i) {
    plat::AddControl(dlg, plat::CtlRadio, kShadingBox + i, names[i - 1], 25, 15 * i + 10, 160, DialogLineHeight,
                     plat::CsNoPrefix);
    if (!checked && names[i - 1] == current) checked = i;
  }
  // A stored printer that is no longer in the list falls back to the first option.
  if (!checked) checked = 1;
  plat::Hwnd shading = plat::AddControl(dlg, plat::CtlCheckBox, kShadingBox, "Turn Line &Shading Off", 20,
                                        15 * n + 40, 100, DialogLineHeight);
  plat::SetCheck(shading, LeadingValue(ReadSetting("/shd")) != 0 ? 1 : 0);
  int buttonY = height - ButtonHeight - 10;
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", width - ButtonPitch - 10, buttonY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", width - 2 * ButtonPitch - 15, buttonY, ButtonWidth,
                   ButtonHeight);
  plat::Hwnd option = plat::GetDlgItem(dlg, kFirstOption + checked - 1);
  plat::SetCheck(option, 1);
  plat::SetFocus(option);

  int chosen = plat::RunModalDialog(dlg);
  plat::DestroyWindow(dlg);
  if (chosen < 1 || chosen > n) return false;
  std::string before = ReadSetting(key);
  WriteSetting(key, names[chosen - 1]);
  // Reads the setting back, so true means that the stored value did change. Picking the same
  // printer again gives false, even if the shading box was altered.
  return ReadSetting(key) != before;
}

void InitDefaultPrinter() {
  if (ReadSetting("/prn").empty()) {
    std::string name = plat::SystemDefaultPrinter();
    if (!name.empty()) WriteSetting("/prn", name);
  }
}
