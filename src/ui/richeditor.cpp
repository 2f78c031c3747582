/*
 * Runs the multi-line text editors of the dialogs by putting a window procedure of its own in
 * front of the rich edit control's. AddRichEditor creates the control and, if it is writable,
 * prepares the spelling session. From then on EditorProc sees each message first: typed characters
 * go to EditorChar, which collects "+code" abbreviations and corrects finished words, and mouse
 * clicks open the popup menus. Menu choices come back as WM_COMMAND to EditorCommand. The code
 * buffer, the misspelt word and its suggestions are globals shared by all editors, so they must be
 * set or cleared before another step reads them.
 */
#include "ui/richeditor.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/message.h"
#include "core/record.h"
#include "core/version.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/richedit.h"
#include "ui/entrydialog.h"
#include "ui/fasttext.h"
#include "ui/spelling.h"

namespace {
#include "../../resources/edmenus.inc"
}  // namespace

// When false, AddRichEditor makes a plain multi-line edit control instead, without menus, spelling
// or FastText.
bool RichEditLibrary = true;
// The control's procedure from before EditorProc was put in its place; Pass needs it, so
// AddRichEditor stores it as soon as the control exists.
plat::WndProc RichEditClassProc = nullptr;
int SpellSessionId = 0;
int UserLexiconId = 0;
// The "+" and the characters typed since, or empty when no code is pending.
std::string FastTextCodeBuffer;
// The word last taken by SpellingPopup; AutoCorrectCommand reads it after the menu has closed.
std::string MisspeltWord;
// Suggestions joined by FieldSeparator in menu order, so that a command id can be turned back into
// its text.
std::string SpellSuggestions;
int EditorMenuOpen = 0;

const char* const UserDictionaryFile = "UserDic.tlx";
const char* const AutoCorrectLexiconFile = "Correct.tlx";

namespace {

// The editor the FastText code is being typed in: the code belongs to that editor's text only.
plat::Hwnd g_fastTextEditor = 0;

// Going past EditorProc keeps characters sent from here from being taken for a new code or
// autocorrected again.
plat::LResult Pass(plat::Hwnd h, unsigned msg, plat::WParam w, plat::LParam l) {
  return plat::CallWindowProc(RichEditClassProc, h, msg, w, l);
}

void ResetFastTextBuffer() {
  FastTextCodeBuffer.clear();
  g_fastTextEditor = 0;
}

// Text typed in as if by the user, past the editor's own handling (CR starts a new paragraph).
void TypeThroughClass(plat::Hwnd h, const std::string& text) {
  // A CR LF pair gives one paragraph because the LF is skipped, and characters from 128 up are
  // dropped just as EditorChar drops typed ones. The window is tested for each character, since
  // handling one may close the dialog.
  for (unsigned char c : text) {
    if (!plat::IsWindow(h)) return;
    if (c == '\n' || c >= 128) continue;
    Pass(h, plat::WM_CHAR, c, 0);
  }
}

// The selection offsets index straight into the window text, so both must count characters alike.
// No selection gives "".
std::string SelectedText(plat::Hwnd h) {
  int s = 0, e = 0;
  plat::GetEditSelection(h, &s, &e);
  if (e <= s) return "";
  return plat::GetWindowText(h).substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// k counts from 1, as the menu ids do; a number outside the list gives "", which the callers take
// as nothing to do.
std::string Suggestion(int k) {
  std::vector<std::string> all;
  SplitOn(SpellSuggestions, FieldSeparator, all);
  return k >= 1 && k <= static_cast<int>(all.size()) && !SpellSuggestions.empty() ? all[k - 1] : "";
}

bool SpellingActive(plat::Hwnd h) { return SpellCheckingInBackground(h); }

// The casts to short keep the sign of each half: a low word of 0xFFFF is x = -1, not 65535.
void ClientPointToScreen(plat::Hwnd h, plat::LParam l, int* x, int* y) {
  *x = static_cast<short>(plat::LoWord(static_cast<std::uintptr_t>(l)));
  *y = static_cast<short>(plat::HiWord(static_cast<std::uintptr_t>(l)));
  plat::RichEditClientToScreen(h, x, y);
}

// EditorMenuOpen is 1 just while the menu is tracked. The window may be gone when the menu
// returns, so callers test it again before using the result; 0 means nothing was chosen.
int ShowEditorPopup(plat::Hwnd h, plat::MenuHandle popup, int x, int y) {
  EditorMenuOpen = 1;
  plat::RichEditSetArrowCursor(h, true);
  int cmd = plat::TrackPopupMenuReturnCmd(popup, x, y, h);
  EditorMenuOpen = 0;
  if (plat::IsWindow(h)) plat::RichEditSetArrowCursor(h, false);
  return cmd;
}

void EditMenuPopup(plat::Hwnd h, plat::LParam l) {
  plat::MenuHandle bar = plat::LoadMenuFromTable(EditorMenuTable);
  plat::MenuHandle popup = plat::GetSubMenu(bar, 0);
  UpdateEditMenu(h, popup);
  int x = 0, y = 0;
  ClientPointToScreen(h, l, &x, &y);
  int cmd = ShowEditorPopup(h, popup, x, y);
  // The popup belongs to the bar and goes with it; cmd is a plain number and outlives both.
  plat::DestroyMenu(bar);
  if (cmd && plat::IsWindow(h)) plat::SendMessage(h, plat::WM_COMMAND, plat::MakeWParam(cmd, 0), 0);
}

void AddToUserDictionary(plat::Hwnd h, std::string word) {
  // The cut to 99 characters comes before the trimming, so blanks at the front count towards the
  // limit.
  if (word.size() > 99) word.resize(99);
  word = TrimBlanks(word);
  if (!word.empty()) SSCE_AddToLex(SpellSessionId, UserLexiconId, word, SpellActionAccept, "");
}

void SpellingPopup(plat::Hwnd h, plat::LParam l) {
  if (!SpellingActive(h)) return;
  int s = 0, e = 0;
  plat::GetEditSelection(h, &s, &e);
  // The length still includes blanks taken by the double click: "teh" alone is 3 and is passed
  // over, "teh " is 4 and goes on.
  if (e - s <= 3) return;
  std::string word = SelectedText(h);
  // The double click took the blanks after the word; the word is the word alone.
  size_t keep = word.find_last_not_of(' ');
  if (keep == std::string::npos) return;
  if (keep + 1 < word.size()) {
    word.resize(keep + 1);
    // Selecting the word without its blanks lets a later replacement leave the spacing as it was.
    plat::SetEditSelection(h, s, s + static_cast<int>(word.size()));
  }
  MisspeltWord = word;
  if (SSCE_CheckWord(SpellSessionId, word, 0, 0) == 0) return;
  std::vector<SpellSuggestion> found;
  if (SSCE_Suggest(SpellSessionId, word, 75, found, 11) < 0) return;
  std::vector<std::string> kept;
  // At most ten are kept because the ids 201 to 210 and 401 to 410 have room for ten; an eleventh
  // would fall outside the ranges EditorCommand accepts. Words that differ from the typed one in
  // case alone are left out.
  for (const SpellSuggestion& f : found) {
    if (kept.size() >= 10) break;
    if (f.score > 78 && Lower(f.text) != Lower(word)) kept.push_back(f.text);
  }
  SpellSuggestions.clear();
  for (size_t i = 0; i < kept.size(); ++i) SpellSuggestions += (i ? std::string(1, FieldSeparator) : "") + kept[i];
  if (kept.empty()) {
    if (ShowMessage("No alternative spellings found for " + word + "." + FieldSeparator + " Add to Dictionary?", "yn",
                    "Spell Checker") == 6)
      AddToUserDictionary(h, word);
    return;
  }
  plat::MenuHandle bar = plat::LoadMenuFromTable(SpellMenuTable);
  plat::MenuHandle popup = plat::GetSubMenu(bar, 0);
  plat::MenuHandle autocorrect = 0;
  // The submenu's handle is fetched before the suggestions go in, as each insertion shifts the
  // positions in the popup.
  for (int p = 0; p < plat::MenuItemCount(popup); ++p)
    if (plat::GetSubMenu(popup, p)) autocorrect = plat::GetSubMenu(popup, p);
  // Each suggestion gets two ids: the third is 203 in the popup, which replaces the word, and 403
  // in the submenu, which also records it as an autocorrection.
  for (size_t k = 1; k <= kept.size(); ++k) {
    plat::InsertMenuItemAt(popup, static_cast<int>(k) - 1, 200 + static_cast<int>(k), kept[k - 1]);
    if (autocorrect) plat::InsertMenuItemAt(autocorrect, static_cast<int>(k) - 1, 400 + static_cast<int>(k), kept[k - 1]);
  }
  int x = 0, y = 0;
  ClientPointToScreen(h, l, &x, &y);
  int cmd = ShowEditorPopup(h, popup, x, y);
  plat::DestroyMenu(bar);
  if (cmd && plat::IsWindow(h)) plat::SendMessage(h, plat::WM_COMMAND, plat::MakeWParam(cmd, 0), 0);
}

void InteractiveCheck(plat::Hwnd h) {
  if (!SpellingActive(h)) return;
  int result = SSCE_CheckCtrlDlgTmplt(plat::GetParentDialog(h), h, 0, 0, "CHECKSPELLINGDLG", 0, "OPTIONSDLG", 0);
  // Each correction the check made has already told the dialog of the change (a blank and a
  // backspace typed over the selection left by the check would delete a word instead).
  if (result != SpellCheckNotCompleted) ShowMessage("Spell Check completed", "o", ProductName);
  if (plat::IsWindow(h)) plat::SetFocus(h);
}

// Id 400 asks the user for the correction, while 401 to 410 take a suggestion, so 403 gives
// Suggestion(3). An empty word or correction stores nothing.
void AutoCorrectCommand(plat::Hwnd h, int id) {
  std::string correction;
  if (id == 400) {
    std::string values = MisspeltWord;
    if (EditRecordInDialog("AutoCorrect - " + MisspeltWord, "", values, 0) != 1) return;
    correction = TrimBlanks(GetField(values, 1));
  } else {
    correction = Suggestion(id - 400);
  }
  if (correction.empty() || MisspeltWord.empty()) return;
  // The lexicon must exist before it is opened below, so it is created on first use.
  if (!plat::FileExists(plat::ResolveName(AutoCorrectLexiconFile)))
    SSCE_CreateLex(SpellSessionId, AutoCorrectLexiconFile, SpellLanguageBritish);
  SSCE_AddToLex(SpellSessionId, SSCE_OpenLex(SpellSessionId, AutoCorrectLexiconFile, 0), MisspeltWord,
                SpellActionAutoCorrect, correction);
  if (!plat::IsWindow(h)) return;
  // The background check is started again after the lexicon has gained an entry.
  SSCE_CheckCtrlBackground(h, 41, 255);
  // The word still selected is corrected at once, as the list will correct it from now on.
  if (SelectedText(h) == MisspeltWord) plat::ReplaceEditSelection(h, correction);
  plat::SetFocus(h);
}

void FastTextViewCommand(plat::Hwnd h) {
  int s = 0, e = 0;
  plat::GetEditSelection(h, &s, &e);
  std::string code;
  FastTextView(code);
  if (!plat::IsWindow(h)) return;
  // The selection is collapsed to its end first; otherwise the typed text would replace the
  // selected words.
  plat::SetEditSelection(h, e, e);
  if (!code.empty()) {
    plat::RichEditBeginUndoGroup(h);
    TypeThroughClass(h, code);
    plat::RichEditEndUndoGroup(h);
  }
  plat::SetFocus(h);
}

// Ids arrive from both popup menus, from F1 and F2, and from the message posted for Ctrl+S. Those
// not handled here fall through without effect. Many of the commands open dialogs, hence the
// window tests before the focus is set.
void EditorCommand(plat::Hwnd h, int id) {
  switch (id) {
    case 101: plat::RichEditUndo(h); return;
    case 102: plat::RichEditCut(h); return;
    case 103: plat::RichEditCopy(h); return;
    case 104: plat::RichEditPaste(h); return;
    case 105: plat::RichEditClear(h); return;
    case 107: {
      std::string text = SelectedText(h);
      if (text.empty()) return;
      std::string code;
      FastTextSaveDialog(code, text);
      if (plat::IsWindow(h)) plat::SetFocus(h);
      return;
    }
    case 108: FastTextViewCommand(h); return;
    case 109:
    case 299: InteractiveCheck(h); return;
    case 298:
      AddToUserDictionary(h, SelectedText(h));
      plat::SetFocus(h);
      return;
    case 300:
      SSCE_OptionsDlgTmplt(plat::GetParentDialog(h), 0, "OPTIONSDLG");
      if (plat::IsWindow(h)) plat::SetFocus(h);
      return;
  }
  if (id >= 201 && id <= 210) {
    std::string s = Suggestion(id - 200);
    if (s.empty()) return;
    plat::ReplaceEditSelection(h, s);
    int a = 0, e = 0;
    plat::GetEditSelection(h, &a, &e);
    // The caret steps over the character after the replaced word, usually a blank: with the word
    // ending at 5 in a text of 12 it goes to 6. At the end of the text it stays.
    if (e < plat::RichEditTextLength(h)) plat::SetEditSelection(h, e + 1, e + 1);
    plat::SetFocus(h);
    return;
  }
  if (id >= 400 && id <= 410) AutoCorrectCommand(h, id);
}

// A word of the autocorrect list just finished at the caret is replaced by its correction.
void AutoCorrectTypedWord(plat::Hwnd h) {
  if (!SpellingActive(h)) return;
  int s = 0, e = 0;
  plat::GetEditSelection(h, &s, &e);
  if (s != e || e == 0) return;
  std::string text = plat::GetWindowText(h);
  if (e > static_cast<int>(text.size())) return;
  int b = e;
  while (b > 0 && plat::IsSpellWordChar(text, b - 1)) --b;
  if (b == e) return;
  std::string correction = AutoCorrection(text.substr(b, e - b));
  if (correction.empty()) return;
  plat::SetEditSelection(h, b, e);
  plat::ReplaceEditSelection(h, correction);
}

// FastTextView receives the code and hands back the text to insert in the same string. If that is
// empty, the typed code stays and the blank is entered as usual.
plat::LResult FastTextExpansion(plat::Hwnd h, const std::string& code, plat::WParam w, plat::LParam l) {
  int s = 0, caret = 0;
  plat::GetEditSelection(h, &s, &caret);
  std::string snippet = code;
  FastTextView(snippet);
  if (!plat::IsWindow(h)) return 0;
  plat::SetEditSelection(h, caret, caret);
  if (snippet.empty()) return Pass(h, plat::WM_CHAR, w, l);
  // The code, the snippet and the blank come and go as one step of undo.
  plat::RichEditBeginUndoGroup(h);
  int n = static_cast<int>(code.size());
  // One more than the code's length takes in the "+": for "+inv" with the caret at 10, n is 3 and
  // 6 to 10 is selected. This relies on the code standing directly before the caret, which is why
  // EditorProc drops the buffer when the caret moves.
  plat::SetEditSelection(h, std::max(0, caret - (n + 1)), caret);
  plat::RichEditClear(h);
  TypeThroughClass(h, snippet);
  Pass(h, plat::WM_CHAR, w, l);
  // The backspace takes the blank away again, so the text ends with the snippet itself.
  Pass(h, plat::WM_CHAR, 8, 0);
  plat::RichEditEndUndoGroup(h);
  plat::SetFocus(h);
  return 0;
}

plat::LResult EditorChar(plat::Hwnd h, plat::WParam w, plat::LParam l) {
  unsigned c = static_cast<unsigned>(w);
  if (c >= 128) return 0;
  if (c == '+') {
    // Each "+" starts afresh: "+a+b" followed by a blank looks up "b" and leaves "+a" in the text.
    FastTextCodeBuffer = "+";
    g_fastTextEditor = h;
    return Pass(h, plat::WM_CHAR, w, l);
  }
  if (c == 8) {
    // The buffer shrinks along with the text; once the "+" itself is gone no code is pending.
    if (!FastTextCodeBuffer.empty()) FastTextCodeBuffer.pop_back();
    if (FastTextCodeBuffer.empty()) g_fastTextEditor = 0;
    return Pass(h, plat::WM_CHAR, w, l);
  }
  if (c == ' ') {
    if (!FastTextCodeBuffer.empty()) {
      std::string code = FastTextCodeBuffer.substr(1);
      bool mine = g_fastTextEditor == h;
      ResetFastTextBuffer();
      // "+" and a blank with no code between ("1 + 2") is ordinary text.
      if (code.empty() || !mine) return Pass(h, plat::WM_CHAR, w, l);
      return FastTextExpansion(h, code, w, l);
    }
    // The correction and the blank share one undo group, and the word is corrected before the
    // blank moves the caret on.
    plat::RichEditBeginUndoGroup(h);
    AutoCorrectTypedWord(h);
    plat::LResult r = Pass(h, plat::WM_CHAR, w, l);
    plat::RichEditEndUndoGroup(h);
    return r;
  }
  // Enter and Tab are let through because, with no code pending, they end a word like punctuation.
  if (c < 32 && c != 13 && c != 9) {
    // A control key (undo, cut, the menu keys) is no typing: the code typed so far is gone.
    ResetFastTextBuffer();
    return Pass(h, plat::WM_CHAR, w, l);
  }
  // While a code is pending its characters are just collected, so punctuation in it starts no
  // autocorrection.
  if (!FastTextCodeBuffer.empty()) {
    FastTextCodeBuffer += static_cast<char>(c);
    return Pass(h, plat::WM_CHAR, w, l);
  }
  // An apostrophe does not end a word, so "don't" is looked up whole.
  if (!std::isalnum(c) && c != '\'') {
    plat::RichEditBeginUndoGroup(h);
    AutoCorrectTypedWord(h);
    plat::LResult r = Pass(h, plat::WM_CHAR, w, l);
    plat::RichEditEndUndoGroup(h);
    return r;
  }
  return Pass(h, plat::WM_CHAR, w, l);
}

// After these keys the text before the caret may no longer be the code, and FastTextExpansion,
// counting back from the caret, would delete other text.
bool MovesCaret(unsigned vk) {
  switch (vk) {
    case plat::VK_LEFT: case plat::VK_RIGHT: case plat::VK_UP: case plat::VK_DOWN: case plat::VK_HOME:
    case plat::VK_END: case plat::VK_PRIOR: case plat::VK_NEXT: case plat::VK_DELETE:
      return true;
  }
  return false;
}

}  // namespace

void AddRichEditor(plat::Hwnd dialog, int id, const std::string& text, int x, int y, int width, int height,
                   unsigned style) {
  if (!RichEditLibrary) {
    plat::Hwnd e = plat::AddControl(dialog, plat::CtlMultiEdit, id, text, x, y, width, height, style);
    if (e) plat::SetWindowProc(e, PlainEditCharFilter);
    return;
  }
  plat::Hwnd e = plat::AddControl(dialog, plat::CtlRichEdit, id, text, x, y, width, height, style | RichEditorStyle);
  if (!e) return;
  RichEditClassProc = plat::SetWindowProc(e, EditorProc);
  // A read-only editor keeps EditorProc and its menus but gets no spelling set up here.
  if (style & plat::CsReadOnly) return;
  SpellSessionId = SSCE_GetSid();
  // The user dictionary has to exist before it is selected and its lexicon id fetched; that id is
  // where AddToUserDictionary puts new words.
  if (!plat::FileExists(plat::ResolveName(UserDictionaryFile)))
    SSCE_CreateLex(SpellSessionId, UserDictionaryFile, SpellLanguageBritish);
  SSCE_SetSelUserLexFile(UserDictionaryFile);
  UserLexiconId = SSCE_GetLexId(UserDictionaryFile);
  SSCE_CheckCtrlBackground(e, 41, 255);
}

plat::LResult EditorProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  switch (msg) {
    case plat::WM_COMMAND:
      EditorCommand(hwnd, static_cast<int>(plat::LoWord(wParam)));
      // A command can end with the dialog closed, and the message must then not be passed on to a
      // destroyed window.
      if (!plat::IsWindow(hwnd)) return 0;
      break;
    case plat::WM_KEYDOWN:
      if (wParam == plat::VK_F1) EditorCommand(hwnd, 107);
      else if (wParam == plat::VK_F2) EditorCommand(hwnd, 108);
      else if (wParam == 'S' && plat::IsKeyHeld(plat::VK_CONTROL))
        plat::PostMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(109, 0), 0);
      else if (MovesCaret(static_cast<unsigned>(wParam))) ResetFastTextBuffer();
      if (!plat::IsWindow(hwnd)) return 0;
      break;
    case plat::WM_SETFOCUS: {
      int s = 0, e = 0;
      plat::GetEditSelection(hwnd, &s, &e);
      // Gaining focus collapses a selection to its end, so the next key typed does not overwrite
      // it. A pending code survives if it was typed in this same editor.
      if (s != e) plat::SetEditSelection(hwnd, e, e);
      if (g_fastTextEditor != hwnd) ResetFastTextBuffer();
      break;
    }
    case plat::WM_LBUTTONDOWN:
      ResetFastTextBuffer();
      break;
    case plat::WM_CHAR:
      return EditorChar(hwnd, wParam, lParam);
    case plat::WM_LBUTTONDBLCLK:
      ResetFastTextBuffer();
      // The control handles the double click first, because SpellingPopup works on the word this
      // selects.
      Pass(hwnd, msg, wParam, lParam);
      SpellingPopup(hwnd, lParam);
      return 0;
    case plat::WM_RBUTTONUP:
      EditMenuPopup(hwnd, lParam);
      return 0;
  }
  return Pass(hwnd, msg, wParam, lParam);
}

// Stands in for EditorProc on the plain edit control: characters above 127 are swallowed here too,
// and the rest goes to the standard edit procedure.
plat::LResult PlainEditCharFilter(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_CHAR && wParam > 127) return 0;
  return plat::CallWindowProc(plat::EditClassProc(), hwnd, msg, wParam, lParam);
}

// The ids are those EditorCommand carries out. Cut, copy, clear and saving as FastText need a
// selection, the spelling check needs some text, and viewing FastText is possible at any time.
void UpdateEditMenu(plat::Hwnd editor, int menu) {
  int s = 0, e = 0;
  plat::GetEditSelection(editor, &s, &e);
  bool selection = e > s;
  plat::EnableMenuItem(menu, 101, plat::RichEditCanUndo(editor));
  plat::EnableMenuItem(menu, 102, selection);
  plat::EnableMenuItem(menu, 103, selection);
  plat::EnableMenuItem(menu, 105, selection);
  plat::EnableMenuItem(menu, 107, selection);
  plat::EnableMenuItem(menu, 104, plat::RichEditCanPaste(editor));
  plat::EnableMenuItem(menu, 109, plat::RichEditTextLength(editor) > 0);
  plat::EnableMenuItem(menu, 108, true);
}
