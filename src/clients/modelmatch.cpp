/*
 * Looks a model name up in a text file of equivalent names and lets the user edit that file in a
 * multi-line box. MatchModelList reads the file afresh at each call and splits its lines with
 * ModelNamesOfLine, so an edit counts from the next lookup on. EditMatchModels joins the lines for
 * the box, then splits the typed text with MatchTextLines and rewrites the whole file.
 */
#include "clients/modelmatch.h"

#include <algorithm>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"

namespace {

std::vector<std::string> ReadMatchLines() {
  std::vector<std::string> lines;
  ForEachTextLine(MatchFileName, [&](const std::string& line) {
    lines.push_back(line);
    return true;
  });
  return lines;
}

}  // namespace

std::vector<std::string> ModelNamesOfLine(const std::string& line) {
  std::vector<std::string> names;
  size_t p = 0, n = line.size();
  // p may equal n, so a line ending in a comma yields a last empty name, and an empty line yields
  // one empty name. The line "A, B" x, C with its quotes gives two names: A, B and C.
  while (p <= n) {
    while (p < n && line[p] == ' ') ++p;
    std::string name;
    size_t comma;
    if (p < n && line[p] == '"') {
      size_t close = line.find('"', p + 1);
      // A quote left open takes the rest of the line, commas included; the search from n then
      // finds no comma and ends the loop.
      if (close == std::string::npos) close = n;
      name = line.substr(p + 1, close - p - 1);
      // Whatever follows the closing quote up to the next comma is no part of the name.
      comma = line.find(',', close);
    } else {
      comma = line.find(',', p);
      name = TrimBlanks(line.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
    }
    names.push_back(name);
    if (comma == std::string::npos) break;
    p = comma + 1;
  }
  return names;
}

void MatchModelList(std::string& model) {
  int f = OpenDataFileForReadQuiet("Match.wst");
  if (!f) return;
  std::string line;
  while (DataFileHasMore(f)) {
    ReadTextLine(f, line);
    for (const std::string& name : ModelNamesOfLine(line)) {
      if (TextsDiffer(name, model) == 0) {
        model = line;
        CloseDataFile(f);
        return;
      }
    }
  }
  CloseDataFile(f);
}

std::vector<std::string> MatchTextLines(const std::string& text) {
  // Line breaks inside the text stay: "A, B\r\n\r\nC\r\n" gives "A, B", "" and "C". The result has
  // at least one element, so an emptied box is saved as one empty line, which EditMatchModels
  // skips when it loads the list.
  std::string t = TrimBlanks(text);
  while (t.compare(0, 2, "\r\n") == 0) t.erase(0, 2);
  while (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.erase(t.size() - 2);
  std::vector<std::string> lines;
  size_t p = 0;
  for (;;) {
    size_t q = t.find("\r\n", p);
    lines.push_back(t.substr(p, q == std::string::npos ? std::string::npos : q - p));
    if (q == std::string::npos) break;
    p = q + 2;
  }
  return lines;
}

int EditMatchModels() {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::string text;
  for (const std::string& line : ReadMatchLines())
    if (!line.empty()) text += line + "\r\n";

  const int W = 300, H = 250;
  plat::Hwnd owner = plat::GetActiveWindow();
  // The owner is disabled by hand, so every way out has to pass EndHandMadeModal at the end; a
  // return inside the loop would leave it disabled.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Match Models", W + 10, H + 10, EntryDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Matching Models on one line each, separated by commas ...", 15, 10, 280,
                   DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStatic, -1, "   Commodore, Lexcen\r\n   Apollo, Camry", 15, 22, 280, 2 * DialogLineHeight);
  plat::Hwnd box = plat::AddControl(dlg, plat::CtlMultiEdit, 101, text, 15, 50, 280, 170, plat::CsWantReturn);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", W - 2 * ButtonPitch, H - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", W - ButtonPitch, H - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(box);
  int caret = std::min<int>(1000, static_cast<int>(text.size()));
  plat::SetEditSelection(box, caret, caret);

  int result = -1;
  while (result < 0) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) {
      result = 2;
    } else if (cmd == 1) {
      std::string typed = plat::GetWindowText(box);
      // A lone line feed counts as a line break too, whatever the text box hands back.
      std::string normal;
      for (size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') continue;
        if (typed[i] == '\n' || typed[i] == '\r') normal += "\r\n";
        else normal += typed[i];
      }
      // Through the scratch file, so a failed write leaves the list as it was.
      int in = 0, out = 0;
      if (OpenRewrite(MatchFileName, false, in, out) != 0) {
        result = 2;
        break;
      }
      // The box holds the whole list, so nothing is copied from the old file. A failed commit
      // gives 2, the same result as Cancel.
      CloseDataFile(in);
      for (const std::string& line : MatchTextLines(normal)) WriteTextLine(out, line);
      CloseDataFile(out);
      result = CommitTempFile(MatchFileName) == 0 ? 0 : 2;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return result;
}
