/*
 * Keeps text snippets under short codes in a data file and runs the dialogs to pick, add, change
 * and delete them. A record is the code, SegmentSeparator and the snippet, whose line breaks are
 * stored as FieldSeparator; a list item has FieldSeparator behind the code as well. FastTextView
 * loads the matches and either returns a single hit at once or shows the list, which opens
 * FastTextSaveDialog for new and edited entries. Saving and deleting both go through SaveFastText,
 * which rewrites the file.
 */
#include "ui/fasttext.h"

#include <algorithm>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/richeditor.h"

const char* const FastTextFile = "Macro.wsd";

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(plat::UpperChar(static_cast<unsigned char>(c)));
  return s;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  size_t p = 0;
  while ((p = s.find(from, p)) != std::string::npos) {
    s.replace(p, from.size(), to);
    // Going on behind the inserted text keeps it from being searched again, so the loop ends even
    // when to contains from. from must not be empty, since an empty text is found at every
    // position.
    p += to.size();
  }
  return s;
}

// A record without SegmentSeparator is all code, as substr then runs to the end.
std::string CodeOf(const std::string& record) { return record.substr(0, record.find(SegmentSeparator)); }

// The snippet of a list item (everything after its code) with the line breaks given.
std::string SnippetOf(const std::string& item, const std::string& lineBreak) {
  size_t p = item.find(FieldSeparator);
  if (p == std::string::npos) return "";
  return ReplaceAll(item.substr(p + 1), std::string(1, FieldSeparator), lineBreak);
}

bool HasVisibleText(const std::string& text) { return text.find_first_not_of(" \r\n") != std::string::npos; }

}  // namespace

void LoadFastTextMatches(std::vector<std::string>& items, const std::string& prefix) {
  // Without the file, or when it cannot be opened, items stays as it was passed in, so callers
  // start with an empty vector.
  if (!plat::FileExists(plat::ResolveName(FastTextFile))) return;
  int f = OpenDataFileForRead(FastTextFile);
  if (!f) return;
  std::string want = Upper(prefix), record;
  std::vector<std::string> found;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    // The prefix is compared in capitals because SaveFastText stores codes that way; an empty
    // prefix matches every record that is not empty.
    if (record.empty() || record.compare(0, want.size(), want) != 0) continue;
    std::replace(record.begin(), record.end(), SegmentSeparator, FieldSeparator);
    found.push_back(record);
  }
  CloseDataFile(f);
  if (ProgramCollation.empty()) InitUiMetrics();
  std::stable_sort(found.begin(), found.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  // Item 0 is an empty entry, so matches start at index 1 and their number is the size less one.
  items.assign(1, "");
  items.insert(items.end(), found.begin(), found.end());
}

int SaveFastText(const std::string& code, const std::string& text) {
  // The pair goes first so that it becomes one separator; replacing the single characters first
  // would make two, an extra empty line.
  std::string stored = ReplaceAll(text, "\r\n", std::string(1, FieldSeparator));
  // A bare line feed or carriage return would end the record's line.
  std::replace(stored.begin(), stored.end(), '\r', FieldSeparator);
  std::replace(stored.begin(), stored.end(), '\n', FieldSeparator);
  // Another workstation's save in between is read again and kept.
  int r = RewriteDataFile(FastTextFile, false, [&](int in, int out) {
    int written = 0;
    std::string record;
    while (in && DataFileHasMore(in)) {
      ReadRecord(in, record);
      // Leaves out the old record of this code. With the write below this replaces a snippet; with
      // an empty text it deletes it.
      if (record.empty() || !TextsDiffer(CodeOf(record), code)) continue;
      WriteRecord(out, record);
      ++written;
    }
    if (!stored.empty()) {
      WriteRecord(out, Upper(code) + SegmentSeparator + stored);
      ++written;
    }
    // When no record is left, an existing file is deleted rather than replaced by an empty one.
    if (written > 0) return CommitCopy;
    return in ? DeleteTarget : NothingToChange;
  });
  return r == RewriteDone || r == RewriteAbandoned ? 0 : 1;
}

int FastTextSaveDialog(std::string& code, const std::string& text) {
  if (ProgramCollation.empty()) InitUiMetrics();
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("FastText Save", 260, 150, EntryDialogCallback, owner);
  AddEntryField(dlg, 101, "^&Code", code, 38, 10, 207);
  AddRichEditor(dlg, 102, text, 15, 30, 230, 85, RichEditorStyle);
  int buttonY = 150 - ButtonHeight - 10;
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 250 - 2 * ButtonPitch, buttonY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", 250 - ButtonPitch, buttonY, ButtonWidth, ButtonHeight);
  plat::SetFocus(plat::GetDlgItem(dlg, 101));
  plat::ShowDialog(dlg);
  // Stays 1 until a save succeeds, so Quit and a closed window both report that nothing was saved,
  // and code keeps its old value.
  int result = 1;
  for (;;) {
    std::string c = GetControlTextTrimmed(dlg, 101);
    std::string t = plat::GetDlgItemText(dlg, 102);
    // An empty text would make SaveFastText delete the code, so OK needs both a code and a visible
    // text.
    bool ok = !c.empty() && HasVisibleText(t);
    plat::EnableWindow(plat::GetDlgItem(dlg, 1), ok);
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg)) break;
    if (cmd == 1 && ok) {
      // Read again, because the fields may have changed during the wait, after ok was worked out.
      c = GetControlTextTrimmed(dlg, 101);
      t = plat::GetDlgItemText(dlg, 102);
      if (c.empty() || !HasVisibleText(t)) continue;
      if (SaveFastText(c, t) != 0) continue;  // told already; the dialog stays for another try
      code = c;
      result = 0;
      break;
    }
    if (cmd == 2) break;
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return result;
}

// code comes in as the prefix to look for and goes out as the chosen snippet with "\r" line
// breaks, or empty when none was chosen.
void FastTextView(std::string& code) {
  std::vector<std::string> items;
  LoadFastTextMatches(items, code);
  int count = items.empty() ? 0 : static_cast<int>(items.size()) - 1;
  if (count == 0) {
    ShowMessage("No FastText matches Code: " + code, "o", ProductName);
    code = "";
    return;
  }
  // A single match is taken without asking only when a prefix was given; with an empty code the
  // list opens even for one entry.
  if (count == 1 && !code.empty()) {
    code = SnippetOf(items[1], "\r");
    return;
  }
  int W = count > 20 ? 315 : 300, H = 280;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("FastText View", W + 10, H + 10, ListDialogCallback, owner);
  SetListColumns(dlg, "100,400");
  AddHeaderLabel(dlg, 101, "Code\x86" "FastText", 15, 10, W - 20);
  plat::Hwnd list = AddOwnerDrawList(dlg, 102, items, 15, DialogLineHeight + 10, W - 20, 20);
  plat::AddControl(dlg, plat::CtlDefButton, 114, "&New", 15, H - 2 * ButtonHeight - 5, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 111, "&Edit", 15, H - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 113, "&Insert Text", ButtonPitch + 15, H - 2 * ButtonHeight - 5,
                   ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 112, "Delete", ButtonPitch + 15, H - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", W - ButtonPitch, H - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::SetFocus(list);
  plat::ShowDialog(dlg);
  std::string chosen;
  for (;;) {
    // Edit, Delete and Insert need a row; New stays enabled when the last one has been deleted.
    bool any = plat::ListCount(list) > 0;
    for (int id : {111, 112, 113}) plat::EnableWindow(plat::GetDlgItem(dlg, id), any);
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg)) break;
    int row = plat::ListGetCurSel(list);
    std::string item = any && row >= 0 ? plat::ListItemText(list, row) : "";
    if (cmd == 2) break;
    if (cmd == 111 || cmd == 114) {
      if (cmd == 111 && item.empty()) continue;
      std::string c = cmd == 111 ? GetField(item, 1) : "";
      std::string t = cmd == 111 ? SnippetOf(item, "\r\n") : "";
      if (FastTextSaveDialog(c, t) == 0) {
        std::vector<std::string> all;
        // Loaded without a prefix, as the saved code need not match the one the list was opened
        // with; from here on the list shows all snippets.
        LoadFastTextMatches(all, "");
        // Drops the empty first entry. all has no entries when the file could not be read, and
        // begin() + 1 would then be invalid.
        std::vector<std::string> rows(all.empty() ? all.begin() : all.begin() + 1, all.end());
        FillListRows(list, rows);
        // The code comes back as entered while the rows hold capitals, hence Upper in the
        // comparison.
        int select = -1;
        for (size_t i = 0; i < rows.size(); ++i)
          if (GetField(rows[i], 1) == Upper(c)) select = static_cast<int>(i);
        if (select >= 0) plat::ListSetCurSel(list, select);
      }
      plat::SetFocus(list);
      continue;
    }
    if (cmd == 112 && !item.empty()) {
      std::string c = GetField(item, 1);
      if (ShowMessage("Delete FastText " + c + "?", "yn", ProductName) == 6 && SaveFastText(c, "") == 0) {
        plat::ListDeleteItem(list, row);
        // The row goes only after the file was rewritten. The selection moves to the row that took
        // its place or to the last one: deleting row 4 of rows 0 to 4 leaves n = 4 and selects row
        // 3.
        int n = plat::ListCount(list);
        plat::ListSetCurSel(list, row < n ? row : n - 1);
      }
      plat::SetFocus(list);
      continue;
    }
    if ((cmd == 113 || cmd == ListDoubleClick) && !item.empty()) {
      chosen = SnippetOf(item, "\r");
      break;
    }
  }
  // After Quit or a closed window chosen is still empty, so the caller does not get its prefix
  // back as text.
  code = chosen;
  plat::DestroyWindow(dlg);
  ForgetListColumns(dlg);
  EndHandMadeModal(owner);
}
