#include "shell/calculator.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/launch.h"
#include "platform/pageview.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

// Started by their full path from the search path's absolute folders only, never from the data
// directory, so no file planted there is ever run.
const std::vector<std::string> kCalculators = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk",
                                               "xcalc"};
const char* const kPictureExtensions = ".bmp .gif .jpg";

constexpr int kList = 101, kFitHeight = 102, kFitWidth = 103;
constexpr int kPageWidth = 760, kPageHeight = 500;

std::string LogoFileName() {
  std::string path = GetField(ReadSetting("/lgo"), 1);
  size_t slash = path.find_last_of("\\/");
  return plat::LowerText(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool IsPicture(const std::string& lowerName) {
  if (lowerName.size() < 4) return false;
  return std::string(kPictureExtensions).find(lowerName.substr(lowerName.size() - 4)) != std::string::npos;
}

// The name goes into a page attribute: everything but plain name characters is written as a
// %-escape, so no quote or bracket in a file name can add markup to the page.
std::string PageSafeName(const std::string& name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                 c == '-' || c == '_' || c >= 0x80;
    if (plain) out += char(c);
    else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The page is this process's own, so two workstations showing pictures never overwrite or delete
// each other's.
std::string PageFileName() {
  std::string stem = TempFileName;
  size_t dot = stem.rfind('.');
  if (dot != std::string::npos) stem.erase(dot);
  return "Graphics" + stem + ".htm";
}

bool WritePage(const std::string& page, const std::string& text) {
  int out = OpenDataFileForWrite(page);
  if (!out) return false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    WriteTextLine(out, text.substr(start, end - start));
    start = end + 2;
  }
  CloseDataFile(out);
  return true;
}

// Selections and check boxes report through the command queue; the list's rows are painted by
// the toolkit.
std::intptr_t GraphicsDialogProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_COMMAND) {
    unsigned code = plat::HiWord(wParam);
    if (code == 0 || code == 1) SetDialogCommandCell(hwnd, (int)plat::LoWord(wParam));
    return 0;
  }
  if (msg == plat::WM_DRAWITEM && plat::LoWord(wParam) == kList) {
    DrawListItem(*reinterpret_cast<const plat::DrawItemInfo*>(lParam));
    return 1;
  }
  return 0;
}

}  // namespace

bool CalculatorAvailable() { return !plat::FindProgram(kCalculators).empty(); }

void RunCalculator() {
  // The desktop calculators keep one window and raise it when started again, which brings a
  // running calculator to the front instead of opening a second one.
  std::string path = plat::FindProgram(kCalculators);
  if (path.empty() || !plat::StartProgram(path)) ShowMessage("Calculator executable is corrupted", "o", "Error");
}

std::vector<std::string> GraphicsPictureNames() {
  std::string logo = LogoFileName();
  std::vector<std::string> names;
  for (const std::string& name : plat::ListFiles(plat::CurrentDirectory(), "*.*")) {
    std::string lower = plat::LowerText(name);
    if (lower == logo || !IsPicture(lower)) continue;
    names.push_back(lower);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string GraphicsDisplayName(const std::string& name) {
  std::string shown = name.substr(0, name.find('.'));
  bool start = true;
  for (char& c : shown) {
    if (start && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    start = c == ' ';
  }
  return shown;
}

std::string GraphicsPageText(const std::string& fileName, bool fitWidth, bool fitHeight) {
  std::string img = "<IMG SRC=\"" + PageSafeName(fileName) + "\"";
  if (fitWidth) img += " WIDTH=\"" + std::to_string(kPageWidth) + "\"";
  if (fitHeight) img += " HEIGHT=\"" + std::to_string(kPageHeight) + "\"";
  img += ">";
  return "<HTML>\r\n<BODY>\r\n<CENTER>\r\n" + img + "\r\n</CENTER>\r\n</BODY>\r\n</HTML>\r\n";
}

int ShowGraphics(int mode) {
  std::vector<std::string> names = GraphicsPictureNames();
  if (mode == 1) return names.empty() ? 0 : 1;

  plat::Hwnd owner = plat::GetActiveWindow();
  plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(std::string(ProductName) + " - Graphics", 632, 339, GraphicsDialogProc, owner);
  plat::Hwnd view = plat::AddPageView(dlg, 100, 10, 10, 800, 530);
  std::vector<std::string> shown(1);  // the list's rows count from 1
  for (const std::string& n : names) shown.push_back(GraphicsDisplayName(n));
  plat::Hwnd list = AddOwnerDrawList(dlg, kList, shown, 632 - 87, 6, 82, 25);
  plat::AddControl(dlg, plat::CtlCheckBox, kFitHeight, "Fit to &Height", 632 - 80, 339 - ButtonHeight - 40, 60,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlCheckBox, kFitWidth, "Fit to &Width", 632 - 80, 339 - ButtonHeight - 25, 60,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", 632 - 87, 339 - ButtonHeight - 7, 82, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  if (!names.empty() && plat::ListGetCurSel(list) < 0) plat::ListSetCurSel(list, 0);
  plat::PostMessage(dlg, plat::WM_COMMAND, plat::MakeWParam(kList, 0), 0);

  std::string page = PageFileName();
  bool wrote = false;
  int lastSelection = 0, lastHeight = -1, lastWidth = -1;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) break;
    if (cmd != kList && cmd != kFitHeight && cmd != kFitWidth) continue;
    int selection = plat::ListGetCurSel(list) + 1;
    int height = plat::GetCheck(plat::GetDlgItem(dlg, kFitHeight));
    int width = plat::GetCheck(plat::GetDlgItem(dlg, kFitWidth));
    if (selection == lastSelection && height == lastHeight && width == lastWidth) continue;
    lastSelection = selection;
    lastHeight = height;
    lastWidth = width;
    if (selection >= 1 && selection <= (int)names.size()) {
      // The page names the file as it is spelt on disk: this file system tells case apart.
      std::string onDisk = plat::ResolveName(names[selection - 1]);
      size_t slash = onDisk.find_last_of('/');
      if (slash != std::string::npos) onDisk.erase(0, slash + 1);
      if (WritePage(page, GraphicsPageText(onDisk, width == 1, height == 1))) {
        wrote = true;
        plat::ShowPageFile(view, plat::JoinPath(plat::CurrentDirectory(), page));
      }
    }
    plat::SetFocus(list);
  }
  if (wrote) plat::DeleteFile(plat::ResolveName(page));
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return 0;
}
