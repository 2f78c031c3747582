// The spelling engine's two dialogs: the interactive check of a whole editor ("Check Spelling",
// the template "CHECKSPELLINGDLG") and its options ("Spelling Options", "OPTIONSDLG").
#include <set>

#include "platform/dialog.h"
#include "platform/richedit.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"
#include "ui/spelling.h"

namespace {

// Set to zero when a check starts and left standing after it, so SSCE_GetStatistics can be asked
// once the dialog is gone.
int g_checked = 0, g_changed = 0, g_ignored = 0;

enum CheckIds {
  IdWord = 101,
  IdChangeTo = 102,
  IdSuggestions = 103,
  IdIgnore = 110,
  IdIgnoreAll = 111,
  IdChange = 112,
  IdChangeAll = 113,
  IdAdd = 114,
  IdOptions = 115,
};

// Serves both dialogs. It does no work itself but leaves a command number for the loop that waits
// in WaitDialogCommand; a double click on a suggestion counts as pressing Change.
std::intptr_t SpellDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg != plat::WM_COMMAND) return 0;
  unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
  plat::Hwnd from = static_cast<plat::Hwnd>(lParam);
  // List boxes and buttons number their notification codes separately, so the kind of the sender
  // must be known before the code means anything.
  bool list = from && plat::GetControlKind(from) == plat::CtlListBox;
  if (list && code == plat::LBN_SELCHANGE) SetDialogCommandCell(hwnd, IdSuggestions);
  else if (list && code == plat::LBN_DBLCLK) SetDialogCommandCell(hwnd, IdChange);
  else if (!list && code == plat::BN_CLICKED) SetDialogCommandCell(hwnd, static_cast<int>(id));
  return 0;
}

// A start of -1 means that no word was found.
struct Word {
  int start = -1, length = 0;
};

// The next word from pos on that the check stops at.
Word NextMisspelt(const std::string& text, int pos, const std::set<std::string>& ignored) {
  int n = static_cast<int>(text.size());
  // In "See teh cat" from 0, "See" passes and "teh" gives start 4, length 3. The caller must give
  // a pos at the start of a word or between words, or the rest of a word would be checked as a
  // word.
  int i = pos;
  while (i < n) {
    if (!plat::IsSpellWordChar(text, i)) {
      ++i;
      continue;
    }
    int s = i;
    while (i < n && plat::IsSpellWordChar(text, i)) ++i;
    std::string w = text.substr(s, i - s);
    ++g_checked;
    // Compared in exact case: ignoring "Smiht" does not cover "smiht". Ignored words are counted
    // but do not stop the check.
    if (ignored.count(w)) {
      ++g_ignored;
      continue;
    }
    if (WordMisspelt(w)) return {s, i - s};
  }
  return {};
}

// Fills the dialog for one word. Going through SSCE_GetSid also reads lexicons changed by other
// workstations while the check is running.
void ShowWord(plat::Hwnd dlg, const std::string& word) {
  plat::SetDlgItemText(dlg, IdWord, word);
  std::vector<SpellSuggestion> found;
  SSCE_Suggest(SSCE_GetSid(), word, 75, found, 10);
  plat::Hwnd list = plat::GetDlgItem(dlg, IdSuggestions);
  plat::ListReset(list);
  for (const SpellSuggestion& s : found) plat::ListAddItem(list, s.text);
  if (!found.empty()) plat::ListSetCurSel(list, 0);
  // Without suggestions the word itself is offered, so the user can edit it; pressing Change on it
  // as it stands just moves on.
  plat::SetDlgItemText(dlg, IdChangeTo, found.empty() ? word : found.front().text);
  plat::EnableWindow(plat::GetDlgItem(dlg, IdChange), true);
}

plat::Hwnd BuildCheckDialog(plat::Hwnd owner) {
  plat::Hwnd dlg = plat::CreateDialog("Check Spelling", 260, 150, SpellDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Not in dictionary:", 10, 10, 70, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlEdit, IdWord, "", 80, 8, 95, 12, plat::CsReadOnly);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Change &to:", 10, 26, 70, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlEdit, IdChangeTo, "", 80, 24, 95, 12);
  plat::AddControl(dlg, plat::CtlStatic, -1, "&Suggestions:", 10, 42, 70, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlListBox, IdSuggestions, "", 80, 42, 95, 95, plat::CsPlainList);
  // The order here is the order down the right side. Each id comes back as the command number, so
  // it must have its case in SSCE_CheckCtrlDlgTmplt; 2 ends the check.
  const struct {
    int id;
    const char* caption;
  } buttons[] = {{IdIgnore, "&Ignore"},         {IdIgnoreAll, "I&gnore All"}, {IdChange, "&Change"},
                 {IdChangeAll, "Change A&ll"}, {IdAdd, "&Add"},              {IdOptions, "&Options..."},
                 {2, "Close"}};
  int y = 8;
  for (const auto& b : buttons) {
    // Change is the default button, the one Enter presses.
    plat::AddControl(dlg, b.id == IdChange ? plat::CtlDefButton : plat::CtlButton, b.id, b.caption, 185, y, 65,
                     ButtonHeight);
    y += ButtonHeight + 3;
  }
  return dlg;
}

// Replaces every later whole-word occurrence of word from pos on; the count replaced.
int ChangeLater(plat::Hwnd editor, int pos, const std::string& word, const std::string& by) {
  int count = 0;
  for (;;) {
    // Read again each time round, since every replacement can shift the text behind it.
    std::string text = plat::GetWindowText(editor);
    size_t at = text.find(word, pos);
    if (at == std::string::npos) return count;
    int s = static_cast<int>(at), e = s + static_cast<int>(word.size());
    // Both neighbours must be outside a word or beyond the text: "cat" is not replaced inside
    // "concat".
    bool whole = (s == 0 || !plat::IsSpellWordChar(text, s - 1)) &&
                 (e >= static_cast<int>(text.size()) || !plat::IsSpellWordChar(text, e));
    if (whole) {
      plat::SetEditSelection(editor, s, e);
      plat::ReplaceEditSelection(editor, by);
      ++count;
      // Goes on behind the new text. Changing "lot" to "a lot" would otherwise find "lot" in its
      // own replacement and not end.
      pos = s + static_cast<int>(by.size());
    } else {
      pos = e;
    }
  }
}

}  // namespace

// Walks through the text with pos and stops at each misspelt word until a button moves it on. The
// dialog is built only at the first such word, so a text without any gives 0 and no window
// appears. The template names are not used, as the dialog is built in code.
int SSCE_CheckCtrlDlgTmplt(plat::Hwnd parent, plat::Hwnd editor, int, int, const std::string&, int, const std::string&,
                           int) {
  g_checked = g_changed = g_ignored = 0;
  if (!plat::IsWindow(editor)) return SpellCheckNotCompleted;
  if (ProgramCollation.empty()) InitUiMetrics();
  SSCE_GetSid();  // words another workstation added count
  std::set<std::string> ignored;
  plat::Hwnd dlg = 0;
  int result = 0;
  int pos = 0;
  for (;;) {
    // Read afresh for each word, because a change moves everything behind it and w must fit the
    // text as it is now.
    std::string text = plat::GetWindowText(editor);
    Word w = NextMisspelt(text, pos, ignored);
    if (w.start < 0) break;
    std::string word = text.substr(w.start, w.length);
    plat::SetEditSelection(editor, w.start, w.start + w.length);
    plat::ScrollCaretIntoView(editor);
    if (!dlg) {
      // Disabling the parent makes the dialog modal; EndHandMadeModal at the end is the
      // counterpart.
      if (parent) plat::EnableWindow(parent, false);
      dlg = BuildCheckDialog(parent);
      ShowWord(dlg, word);
      plat::SetFocus(plat::GetDlgItem(dlg, IdChange));
      plat::ShowDialog(dlg);
    } else {
      ShowWord(dlg, word);
    }
    bool next = false;
    while (!next) {
      int cmd = 0;
      WaitDialogCommand(dlg, cmd);
      // Either window can go away during the wait, so both are tested before the command is acted
      // on.
      if (!plat::IsWindow(dlg) || !plat::IsWindow(editor)) {
        result = SpellCheckNotCompleted;
        break;
      }
      switch (cmd) {
        case IdSuggestions: {
          plat::Hwnd list = plat::GetDlgItem(dlg, IdSuggestions);
          int row = plat::ListGetCurSel(list);
          if (row >= 0) plat::SetDlgItemText(dlg, IdChangeTo, plat::ListItemText(list, row));
          break;
        }
        case IdIgnore:
          pos = w.start + w.length;
          next = true;
          break;
        case IdIgnoreAll:
          // Holds for this check only; the set is gone when the function returns.
          ignored.insert(word);
          pos = w.start + w.length;
          next = true;
          break;
        case IdChange:
        case IdChangeAll: {
          std::string by = GetControlTextTrimmed(dlg, IdChangeTo);
          // An empty box does not delete the word: it is left as it is and not counted as changed.
          if (by.empty() || by == word) {
            pos = w.start + w.length;
            next = true;
            break;
          }
          plat::SetEditSelection(editor, w.start, w.start + w.length);
          plat::ReplaceEditSelection(editor, by);
          ++g_changed;
          // The new text is not checked itself. With "alot" at 4 changed to "a lot", pos becomes 4
          // + 5 = 9, and ChangeLater starts there too.
          pos = w.start + static_cast<int>(by.size());
          if (cmd == IdChangeAll) g_changed += ChangeLater(editor, pos, word, by);
          next = true;
          break;
        }
        case IdAdd:
          // Adding the word clears the cached verdicts, so the check no longer stops at its later
          // occurrences.
          SSCE_AddToLex(SSCE_GetSid(), SSCE_GetLexId("UserDic.tlx"), word, SpellActionAccept, "");
          pos = w.start + w.length;
          next = true;
          break;
        case IdOptions:
          // The check dialog is the parent here, so it is disabled while the options are open.
          SSCE_OptionsDlgTmplt(dlg, 0, "OPTIONSDLG");
          // The word may now be passed over: look again from its start.
          pos = w.start;
          next = true;
          break;
        case 2:
          result = SpellCheckNotCompleted;
          next = true;
          break;
      }
      // A break inside the switch leaves only the switch; the result carries the closing out
      // through both loops.
      if (result == SpellCheckNotCompleted) break;
    }
    if (result == SpellCheckNotCompleted) break;
  }
  if (dlg) {
    plat::DestroyWindow(dlg);
    EndHandMadeModal(parent);
  }
  return result;
}

// Gives 1 when OK stored the options, 2 when the dialog was cancelled or closed. Clicks on the
// check boxes arrive as commands 101 to 103 and are passed by, as the boxes are read only on OK.
int SSCE_OptionsDlgTmplt(plat::Hwnd parent, int, const std::string&) {
  if (ProgramCollation.empty()) InitUiMetrics();
  // A copy, so Cancel leaves the options in force untouched.
  SpellOptions o = GetSpellOptions();
  if (parent) plat::EnableWindow(parent, false);
  plat::Hwnd dlg = plat::CreateDialog("Spelling Options", 200, 90, SpellDialogCallback, parent);
  plat::Hwnd first = plat::AddControl(dlg, plat::CtlCheckBox, 101, "Ignore words in &capitals", 15, 10, 170, 12);
  plat::AddControl(dlg, plat::CtlCheckBox, 102, "Ignore words with &numbers", 15, 25, 170, 12);
  plat::AddControl(dlg, plat::CtlCheckBox, 103, "Ignore words in &mixed case", 15, 40, 170, 12);
  plat::SetCheck(plat::GetDlgItem(dlg, 101), o.ignoreCapitals);
  plat::SetCheck(plat::GetDlgItem(dlg, 102), o.ignoreWithDigits);
  plat::SetCheck(plat::GetDlgItem(dlg, 103), o.ignoreMixedCase);
  // Placed from the right and bottom edges of the 200 by 90 dialog, so a change of its size must
  // be made here as well.
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 200 - 2 * ButtonPitch, 90 - ButtonHeight - 8, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 200 - ButtonPitch, 90 - ButtonHeight - 8, ButtonWidth,
                   ButtonHeight);
  plat::SetFocus(first);
  plat::ShowDialog(dlg);
  int result = 2;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg)) break;
    if (cmd == 1) {
      o.ignoreCapitals = plat::GetCheck(plat::GetDlgItem(dlg, 101)) != 0;
      o.ignoreWithDigits = plat::GetCheck(plat::GetDlgItem(dlg, 102)) != 0;
      o.ignoreMixedCase = plat::GetCheck(plat::GetDlgItem(dlg, 103)) != 0;
      // Also clears the verdicts and rechecks the marked editors, so a running check follows the
      // new options at once.
      SetSpellOptions(o);
      result = 1;
      break;
    }
    if (cmd == 2) break;
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(parent);
  return result;
}

// A null pointer skips that count.
void SSCE_GetStatistics(int* wordsChecked, int* wordsChanged, int* wordsIgnored) {
  if (wordsChecked) *wordsChecked = g_checked;
  if (wordsChanged) *wordsChanged = g_changed;
  if (wordsIgnored) *wordsIgnored = g_ignored;
}
