/*
 * Shows the About or distributor dialog and opens the mail or web address on a line the user
 * clicks. ShowAboutBox reads the lines, lays them out under a fixed head and gives each label an
 * id counted from 101. A click reaches AboutDialogProc, which fetches the label's text by that id,
 * has AboutLinkTarget reduce it to an address and hands the result to OpenMailOrPage. No list of
 * links is kept; the label text is all the click handler needs.
 */
#include "shell/about.h"

#include <regex>
#include <string>
#include <vector>

#include "core/contact.h"
#include "core/datafile.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/pageview.h"
#include "platform/text.h"
#include "shell/mainwindow.h"
#include "ui/maillinks.h"
#include "ui/metrics.h"

namespace {

constexpr int kMaxLines = 20;
constexpr int kFirstLineId = 101;
const char* const kMailMarker = "@";
const char* const kWebMarker = "www.";

bool IsLinkLine(const std::string& line) {
  return line.find(kMailMarker) != std::string::npos || line.find(kWebMarker) != std::string::npos;
}

// Collects at most kMaxLines lines: the callback returns false once the twentieth is stored. If
// About.txt cannot be read, three built-in contact lines stand in, whereas Distrib.txt yields
// whatever was collected, possibly nothing.
std::vector<std::string> ReadAboutLines(int flag) {
  std::vector<std::string> lines;
  RecordsRead read = ForEachTextLine(flag == 1 ? "Distrib.txt" : "About.txt", [&](const std::string& line) {
    lines.push_back(line);
    return (int)lines.size() < kMaxLines;
  });
  if (read != RecordsRead::Read && flag != 1)
    return {ProductName, std::string("Phone: ") + MakerPhone, std::string("Email: ") + MakerEmail};
  return lines;
}

constexpr int kIconId = 99;

std::intptr_t AboutDialogProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_DRAWITEM && plat::LoWord(wParam) == kIconId) {
    // The program's icon, installed beside the main picture; nothing is drawn without it.
    const auto& item = *reinterpret_cast<const plat::DrawItemInfo*>(lParam);
    if (plat::BitmapHandle icon = LoadBitmapCached("BVICON"))
      plat::DrawBitmapScaled(item.dc, icon, item.rect.left, item.rect.top, item.rect.right - item.rect.left,
                             item.rect.bottom - item.rect.top);
    return 1;
  }
  if (msg != plat::WM_COMMAND) return 0;
  int id = (int)plat::LoWord(wParam);
  if (id == 2) {
    plat::EndDialog(hwnd, 2);
    return 1;
  }
  // Ids 101 to 120 belong to the text lines. A click on a line without a usable address counts as
  // handled but opens nothing.
  if (id >= kFirstLineId && id < kFirstLineId + kMaxLines) {
    std::string target = AboutLinkTarget(plat::GetDlgItemText(hwnd, id));
    if (!target.empty()) OpenMailOrPage(target);
    return 1;
  }
  return 0;
}

}  // namespace

// Mail is tried before web: once a line holds an "@", a web address on it is ignored, even if no
// mail address matches.
std::string AboutLinkTarget(const std::string& lineText) {
  std::string text = plat::LowerText(lineText);
  std::smatch m;
  if (text.find(kMailMarker) != std::string::npos) {
    // The local part stops at ":" and "/", so "Email:info@x.com" mails info@x.com, not
    // "email:info@x.com".
    static const std::regex mail("([a-z0-9._+-]+)(@[a-z0-9.-]+)");
    return std::regex_search(text, m, mail) ? m.str(0) : std::string();
  }
  if (text.find(kWebMarker) == std::string::npos) return {};
  // An address may start the line with its "www"; whatever stands before it, only an http or
  // https page is ever opened (a prefix such as "file:" or a drive would start a local program).
  static const std::regex web("([a-z0-9.:_/+-]*)(www\\.[a-z0-9.-]+)");
  if (!std::regex_search(text, m, web)) return {};
  std::string prefix = m.str(1), host = m.str(2);
  size_t scheme = prefix.rfind("https://");
  if (scheme != std::string::npos && scheme + 8 == prefix.size()) return "https://" + host;
  return "http://" + host;
}

void ShowAboutBox(int flag) {
  std::vector<std::string> lines = ReadAboutLines(flag);
  int n = (int)lines.size();
  // The height grows with the number of lines: three lines give h = 200 and a dialog 210 high,
  // with the lines at 129, 140 and 151.
  int h = 10 * n + 170;
  plat::Hwnd dlg = plat::CreateDialog(ProductName, 240, h + 10, AboutDialogProc, plat::kActiveOwner);
  plat::AddControl(dlg, plat::CtlOwnerStatic, kIconId, "", 25, 20, 21, 20);
  plat::AddControl(dlg, plat::CtlStaticCentre, -1, plat::UpperText(ProductName), 70, 10, 100, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStaticCentre, -1, std::string(" v ") + ProgramVersion + " for Linux", 80, 21, 80,
                   DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStaticCentre, -1, "Workshop Management", 80, 32, 80, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStaticCentre, -1, "for Motor Repairers", 80, 43, 80, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlFrame, -1, "", 15, 63, 210, 1);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Licensed to the workshop named in Company Details.", 35, 71, 180,
                   DialogLineHeight, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Keep regular backups of your data.", 35, 83, 180, DialogLineHeight,
                   plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlFrame, -1, "", 15, 114, 210, 1);
  for (int i = 1; i <= n; ++i) {
    bool link = IsLinkLine(lines[i - 1]);
    // The ids 100 + i must stay in step with kFirstLineId, since AboutDialogProc recognises the
    // lines by that range.
    plat::Hwnd label =
        plat::AddControl(dlg, plat::CtlStatic, 100 + i, lines[i - 1], 35, 129 + 11 * (i - 1), 210, DialogLineHeight,
                         plat::CsNoPrefix | (link ? plat::CsNotify : 0u));
    if (link) plat::SetControlColors(label, plat::Rgb(0, 0, 255), plat::kNoColor);
    plat::SetHandCursor(label);
  }
  plat::Hwnd ok = plat::AddControl(dlg, plat::CtlDefButton, 2, "OK", 40, h - ButtonHeight - 5, 160, ButtonHeight);
  plat::SetFocus(ok);
  plat::RunModalDialog(dlg);
  plat::DestroyWindow(dlg);
}
