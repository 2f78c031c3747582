/*
 * Connects dialog callbacks with the code waiting for an answer, in two ways. Hand-made modal
 * dialogs have a callback that stores codes; the caller's loop takes them out one at a time
 * through WaitDialogCommand and finishes with DestroyWindow and EndHandMadeModal, as
 * EditNotesDialog does. The message box and option callbacks end their dialog with EndDialog
 * instead, and ChooseOption gets that value back from RunModalDialog.
 */
#include "ui/dialogs.h"

#include "core/record.h"
#include "core/version.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/richeditor.h"

void SetDialogCommandCell(plat::Hwnd hwnd, int value) { plat::StoreDialogCommand(hwnd, value); }

// Codes wait in the dialog's queue until its loop reads them, so clearing loses nothing.
void ClearDialogCommandCell(plat::Hwnd) {}

void WaitDialogCommand(plat::Hwnd dlg, int& command) { command = plat::WaitDialogStep(dlg); }

void WaitDialogCommand(int& command) { command = plat::WaitDialogStep(plat::InnermostDialog()); }

void EndHandMadeModal(plat::Hwnd owner) {
  // Callers pass 0 when no window was active, and the owner may have gone meanwhile; both end
  // here. Enabling comes first, since a disabled window cannot take the focus.
  if (!plat::IsWindow(owner)) return;
  plat::EnableWindow(owner, true);
  plat::BringWindowToFront(owner);
  plat::SetFocus(owner);
}

std::intptr_t ListDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_COMMAND) {
    unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
    plat::Hwnd from = static_cast<plat::Hwnd>(lParam);
    // Win32 notification numbers overlap between control classes, so a code means something only
    // together with the control's kind. A command without a control handle is taken as a button's.
    plat::ControlKind kind = from ? plat::GetControlKind(from) : plat::CtlButton;
    if (code == plat::BN_CLICKED && kind != plat::CtlListBox) SetDialogCommandCell(hwnd, static_cast<int>(id));
    else if (code == plat::LBN_DBLCLK && kind == plat::CtlListBox) SetDialogCommandCell(hwnd, ListDoubleClick);
    else if (code == plat::EN_CHANGE) SetDialogCommandCell(hwnd, ListEditChanged);
    return 0;
  }
  if (msg == plat::WM_DRAWITEM) {
    DrawListItem(*reinterpret_cast<const plat::DrawItemInfo*>(lParam));
    return 1;
  }
  return 0;
}

std::intptr_t EntryDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg != plat::WM_COMMAND) return 0;
  unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
  // The id goes in for every notification, before any code below: an edit in field 101 gives the
  // loop 101 and then 999. Ids 1 and 2 must therefore belong to the OK and Cancel buttons alone,
  // or a mere focus change would end the dialog.
  SetDialogCommandCell(hwnd, static_cast<int>(id));
  plat::Hwnd from = static_cast<plat::Hwnd>(lParam);
  if (code == plat::EN_SETFOCUS) {
    if (!from) from = plat::GetDlgItem(hwnd, static_cast<int>(id));
    int s = 0, e = 0;
    plat::GetEditSelection(from, &s, &e);
    int n = static_cast<int>(plat::GetWindowText(from).size());
    if (n > 0 && s == 0 && e == n) {
      plat::SetEditSelection(from, 0, 0);
      plat::ScrollCaretIntoView(from);
    }
    SetDialogCommandCell(hwnd, EntryFocusChanged);
  } else if (code == plat::EN_KILLFOCUS) {
    SetDialogCommandCell(hwnd, EntryFocusChanged);
  } else if (code == plat::EN_CHANGE) {
    SetDialogCommandCell(hwnd, EntryTextChanged);
  }
  return 0;
}

std::intptr_t MessageBoxCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam) {
  if (msg == plat::WM_COMMAND && plat::HiWord(wParam) == plat::BN_CLICKED) {
    plat::EndDialog(hwnd, static_cast<int>(plat::LoWord(wParam)));
    return 1;
  }
  return 0;
}

std::intptr_t ChoiceDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam) {
  if (msg != plat::WM_COMMAND || plat::HiWord(wParam) != plat::BN_CLICKED) return 0;
  unsigned id = plat::LoWord(wParam);
  if (id == 1) {
    // The radios must be numbered from 101 without a gap, as the first missing id ends the search.
    // With none checked OK is swallowed and the dialog stays open.
    for (int k = 1;; ++k) {
      plat::Hwnd radio = plat::GetDlgItem(hwnd, 100 + k);
      if (!radio) break;
      if (plat::GetCheck(radio)) {
        plat::EndDialog(hwnd, k);
        break;
      }
    }
    return 1;
  }
  if (id == 2) {
    plat::EndDialog(hwnd, 0);
    return 1;
  }
  return 0;
}

namespace {

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  size_t p = 0;
  while ((p = s.find(from, p)) != std::string::npos) {
    s.replace(p, from.size(), to);
    // Steps past the inserted text so that it is not searched again. An empty from would match
    // forever; the callers here pass one separator or a line break.
    p += to.size();
  }
  return s;
}

}  // namespace

int ChooseOption(const std::string& title, const std::string& options, int def) {
  // An empty ProgramCollation is taken as the sign that the metrics are not set up yet; the sizes
  // below depend on them.
  if (ProgramCollation.empty()) InitUiMetrics();
  std::vector<std::string> items;
  SplitOn(options, FieldSeparator, items);
  int n = static_cast<int>(items.size());
  plat::Dc dc = plat::GetWindowDc(plat::MainWindowHandle());
  int widest = 0;
  for (const std::string& s : items) widest = std::max(widest, plat::MeasureText(dc, s).cx);
  plat::ReleaseDc(dc);
  int w = widest * 5 / 8;
  // From left to right: the frame from 10 to w + 35, the buttons from w + 45, and 10 left over.
  // Three options give a height of 75, with radios at 18, 33 and 48.
  int width = ButtonWidth + w + 55, height = n * 15 + 30;
  plat::Hwnd dlg = plat::CreateDialog(title.empty() ? ProductName : title, width, height, ChoiceDialogCallback);
  plat::AddControl(dlg, plat::CtlFrame, -1, "", 10, 10, w + 25, height - 20);
  // The search on OK needs a checked radio, so an unusable default becomes the first.
  if (def < 1 || def > n) def = 1;
  plat::Hwnd focus = 0;
  for (int i = 1; i <= n; ++i) {
    plat::Hwnd r = plat::AddControl(dlg, plat::CtlRadio, 100 + i, items[i - 1], 18, 15 * i + 3, w + 15,
                                    DialogLineHeight, i == 1 ? plat::CsGroup : 0);
    if (i == def) {
      plat::SetCheck(r, 1);
      focus = r;
    }
  }
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", w + 45, height - 2 * ButtonHeight - 15, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", w + 45, height - ButtonHeight - 10, ButtonWidth, ButtonHeight);
  if (focus) plat::SetFocus(focus);
  int result = plat::RunModalDialog(dlg);
  plat::DestroyWindow(dlg);
  return result;
}

int EditNotesDialog(std::string& text, const std::string& subject, int readOnly) {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::string shown = ReplaceAll(text, std::string(1, FieldSeparator), "\r\n");
  std::string title = "Notes";
  if (!subject.empty()) title += " - " + subject;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, 310, 160, EntryDialogCallback, owner);
  AddRichEditor(dlg, 101, shown, 15, 15, 280, 105,
                RichEditorStyle | (readOnly ? static_cast<unsigned>(plat::CsReadOnly) : 0u));
  plat::Hwnd editor = plat::GetDlgItem(dlg, 101);
  if (!readOnly)
    plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 300 - 2 * ButtonPitch, 150 - ButtonHeight, ButtonWidth,
                     ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 300 - ButtonPitch, 150 - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::SetFocus(editor);
  plat::ShowDialog(dlg);
  // Whatever way the loop ends without OK, 2 is returned and text keeps its value.
  int result = 2;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window may have been destroyed while messages were delivered; its controls cannot be
    // read then.
    if (!plat::IsWindow(dlg)) break;
    if (cmd == 1 && !readOnly) {
      std::string edited = TrimBlanks(plat::GetWindowText(editor));
      // The record separators may not come in with typed or pasted text: they would split the
      // record that holds the notes.
      for (char& c : edited)
        if (c == FieldSeparator || c == InFieldSeparator || c == '\x87') c = ' ';
      // Must follow the loop above, which would otherwise blank these separators too: "a", line
      // break, "b" is stored as two lines joined by one 0x86.
      text = ReplaceAll(edited, "\r\n", std::string(1, FieldSeparator));
      result = 0;
      break;
    }
    if (cmd == 2) break;
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return result;
}

std::string& GetControlTextTrimmed(plat::Hwnd dlg, int id, std::string& text) {
  text = TrimBlanks(plat::GetDlgItemText(dlg, id));
  return text;
}

std::string GetControlTextTrimmed(plat::Hwnd dlg, int id) {
  std::string t;
  GetControlTextTrimmed(dlg, id, t);
  return t;
}

void TypeIntoControl(plat::Hwnd dlg, int id, const std::string& text) {
  plat::Hwnd c = plat::GetDlgItem(dlg, id);
  for (unsigned char ch : text) {
    if (ch == '\n') continue;
    // A character's handler may close the dialog; the rest of the text is then dropped.
    if (!plat::IsWindow(c)) return;
    plat::SendMessage(c, plat::WM_CHAR, ch, 0);
  }
}

plat::DlgProc GetDialogProc(plat::Hwnd dlg) { return plat::GetDialogProcedure(dlg); }

void SetDialogProc(plat::Hwnd dlg, plat::DlgProc proc) { plat::SetDialogProcedure(dlg, proc); }
