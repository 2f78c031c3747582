/*
 * Builds entry dialogs from marked label texts and runs them until they are answered.
 * ParseEntryLabel turns a label into a kind; AddEntryField creates the edit, notes the kind in
 * FieldKinds and installs the matching window procedure. Those procedures lead to FieldProc, which
 * filters keys, characters, clicks and focus before the edit class sees them. RunEntryDialog lays
 * out one field per label, waits for command codes, checks dates and copies the texts into values;
 * EditRecordInDialog wraps it for a joined record. FieldKinds and CaretAtStartOnce are shared by
 * all dialogs and keyed by window handle.
 */
#include "ui/entrydialog.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/version.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entryfields.h"
#include "ui/metrics.h"

using namespace plat;

namespace {

// Which kind each field is, for the procedures shared by two kinds (text and password).
std::map<Hwnd, EntryFieldKind>& FieldKinds() {
  static std::map<Hwnd, EntryFieldKind> kinds;
  return kinds;
}

bool IsTypedKind(EntryFieldKind k) {
  return k == EntryNumber || k == EntryMoney || k == EntryDate || k == EntryMonth;
}

FieldEditState ReadState(Hwnd h) {
  FieldEditState st;
  st.text = GetWindowText(h);
  GetEditSelection(h, &st.selStart, &st.selEnd);
  return st;
}

void WriteState(Hwnd h, const FieldEditState& st) {
  // A pure caret move must not set the text again, which would count as an edit. The selection
  // comes last because setting a text resets it.
  if (GetWindowText(h) != st.text) SetWindowText(h, st.text);
  SetEditSelection(h, st.selStart, st.selEnd);
  ScrollCaretIntoView(h);
}

void SelectAll(Hwnd h) { SetEditSelection(h, 0, static_cast<int>(GetWindowText(h).size())); }

// Fields that get the focus back after "View Text": the caret goes to the start instead of the
// whole text being selected.
std::set<Hwnd>& CaretAtStartOnce() {
  static std::set<Hwnd> fields;
  return fields;
}

EntryFieldKind KindOfField(Hwnd h) {
  // An unknown window counts as text. That lets PassFocusOn accept buttons and other controls that
  // were never entered in the map.
  auto it = FieldKinds().find(h);
  return it == FieldKinds().end() ? EntryText : it->second;
}

// A read-only field takes no focus: it goes to the next control by id (at most 100 further),
// else to OK, else (a dialog for viewing only) to Cancel, so the keyboard still reaches the dialog.
void PassFocusOn(Hwnd field) {
  Hwnd dlg = GetParentDialog(field);
  int id = GetControlId(field);
  // From field 101 this tries 102 to 201, so an extra button with id 199 is reached before OK.
  for (int k = 1; k <= 100; ++k) {
    Hwnd next = GetDlgItem(dlg, id + k);
    // A read-only field further on would only pass it on again.
    if (next && KindOfField(next) != EntryReadOnly) {
      SetFocus(next);
      return;
    }
  }
  if (Hwnd ok = GetDlgItem(dlg, 1)) {
    SetFocus(ok);
  } else if (Hwnd cancel = GetDlgItem(dlg, 2)) {
    SetFocus(cancel);
  }
}

int FieldKeyOf(WParam vk) {
  switch (vk) {
    case VK_DELETE: return FieldKeyDelete;
    case VK_HOME: return FieldKeyHome;
    case VK_LEFT: return FieldKeyLeft;
    case VK_RIGHT: return FieldKeyRight;
    case VK_SPACE: return FieldKeySpace;
    default: return 0;
  }
}

LResult FieldProc(EntryFieldKind kind, Hwnd h, unsigned msg, WParam wParam, LParam lParam) {
  WndProc base = plat::EditClassProc();
  if (kind == EntryReadOnly) {
    switch (msg) {
      case WM_SETFOCUS:
        PassFocusOn(h);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
      case WM_CHAR:
      case WM_KEYDOWN:
      case WM_PASTE:
        return 0;
      default:
        return CallWindowProc(base, h, msg, wParam, lParam);
    }
  }
  if (msg == WM_KILLFOCUS || msg == WM_CHAR || msg == WM_KEYDOWN || msg == WM_PASTE) CaretAtStartOnce().erase(h);
  switch (msg) {
    case WM_SETFOCUS: {
      // The edit class goes first, or its own handling of the focus could undo the selection made
      // here.
      LResult r = CallWindowProc(base, h, msg, wParam, lParam);
      if (CaretAtStartOnce().erase(h))
        SetEditSelection(h, 0, 0);
      else
        SelectAll(h);
      return r;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // In number, money, date and month fields a click selects everything instead of placing the
      // caret. The edit class does not see the click, so the focus is set by hand.
      if (!IsTypedKind(kind)) break;
      if (GetFocus() != h) SetFocus(h);
      SelectAll(h);
      return 0;
    case WM_RBUTTONDOWN:
      // A password field uses the same procedure as a text field; the kind test keeps its text
      // from being shown. The right click goes no further, whatever the kind.
      if (kind == EntryText && GetWindowText(h).size() >= 46) ViewFieldText(h);
      return 0;
    case WM_KEYDOWN: {
      int key = FieldKeyOf(wParam);
      if (!key || !IsTypedKind(kind)) break;
      FieldEditState st = ReadState(h);
      if (!ApplyFieldKey(kind, st, key)) break;
      WriteState(h, st);
      return 0;
    }
    case WM_CHAR: {
      unsigned int ch = static_cast<unsigned int>(wParam & 0xFF);
      FieldEditState st = ReadState(h);
      switch (ApplyFieldChar(kind, st, ch)) {
        case FieldCharDefault:
          return CallWindowProc(base, h, msg, ch, lParam);
        case FieldCharHandled:
          WriteState(h, st);
          return 0;
        case FieldCharBeep:
          Beep();
          return 0;
        default:
          return 0;
      }
    }
    default:
      break;
  }
  return CallWindowProc(base, h, msg, wParam, lParam);
}

WndProc ProcOfKind(EntryFieldKind kind) {
  switch (kind) {
    case EntryNumber: return NumberFieldProc;
    case EntryUpper: return UpperCaseFieldProc;
    case EntryMoney: return MoneyFieldProc;
    case EntryDate: return DateFieldProc;
    case EntryMonth: return MonthYearFieldProc;
    case EntryReadOnly: return ReadOnlyFieldProc;
    default: return TextFieldProc;
  }
}

}  // namespace

void ReturnFocusAfterViewing(Hwnd edit) {
  // The focus may come back only when the window system re-activates the dialog after the box.
  // When the field has the focus already no gain follows; its next loss or key ends the wait.
  CaretAtStartOnce().insert(edit);
  // The mark must be set before this call: the focus message it causes is what looks for it.
  SetFocus(edit);
  SetEditSelection(edit, 0, 0);
  ScrollCaretIntoView(edit);
}

// Text and password fields share this one, so their kind is looked up; the other procedures have
// theirs fixed.
LResult TextFieldProc(Hwnd h, unsigned msg, WParam w, LParam l) { return FieldProc(KindOfField(h), h, msg, w, l); }
LResult NumberFieldProc(Hwnd h, unsigned msg, WParam w, LParam l) { return FieldProc(EntryNumber, h, msg, w, l); }
LResult UpperCaseFieldProc(Hwnd h, unsigned msg, WParam w, LParam l) { return FieldProc(EntryUpper, h, msg, w, l); }
LResult MoneyFieldProc(Hwnd h, unsigned msg, WParam w, LParam l) { return FieldProc(EntryMoney, h, msg, w, l); }
LResult DateFieldProc(Hwnd h, unsigned msg, WParam w, LParam l) { return FieldProc(EntryDate, h, msg, w, l); }
LResult MonthYearFieldProc(Hwnd h, unsigned msg, WParam w, LParam l) { return FieldProc(EntryMonth, h, msg, w, l); }
LResult ReadOnlyFieldProc(Hwnd h, unsigned msg, WParam w, LParam l) { return FieldProc(EntryReadOnly, h, msg, w, l); }

void AddEntryField(Hwnd dialog, int id, const std::string& label, const std::string& value, int x, int y,
                   int width) {
  EntryLabelInfo info = ParseEntryLabel(label);
  if (!info.caption.empty()) {
    int labelWidth = TextWidthInDialogUnits(CaptionWithoutAmpersand(info.caption)) + 4;
    // The label ends 5 units left of the field: with x 90 and a caption 40 wide it is 44 wide and
    // runs from 41 to 85.
    AddControl(dialog, CtlStaticRight, -1, info.caption, x - labelWidth - 5, y + 2, labelWidth, DialogLineHeight);
  }
  unsigned style = 0;
  if (info.kind == EntryPassword) style |= CsPassword;
  if (info.kind == EntryReadOnly) style |= CsReadOnly | CsNoTabStop;
  Hwnd edit = AddControl(dialog, CtlEdit, id, EntryShownValue(info, value), x, y, width, DialogLineHeight, style);
  if (!edit) return;
  // The kind is entered before the procedure is installed, since TextFieldProc takes a missing
  // entry for plain text.
  FieldKinds()[edit] = info.kind;
  SetWindowProc(edit, ProcOfKind(info.kind));
}

int RunEntryDialog(const std::vector<std::string>& labels, std::vector<std::string>& values,
                   const std::string& title, int width, const std::string& extraCaption) {
  if (labels.empty()) return 2;
  if (values.size() < labels.size()) values.resize(labels.size());
  // An empty labels[0] is a placeholder for callers that count from 1. Field i has the id 100 + i
  // either way.
  int first = labels[0].empty() ? 1 : 0;
  int last = static_cast<int>(labels.size()) - 1;
  if (last < first) return 2;
  int rows = last - first + 1;

  std::vector<EntryLabelInfo> info(labels.size());
  int focusIndex = -1, labelColumn = 0;
  bool anyEditable = false;
  for (int i = first; i <= last; ++i) {
    info[i] = ParseEntryLabel(labels[i]);
    if (info[i].initialFocus) focusIndex = i;
    if (labels[i].find('!') == std::string::npos) anyEditable = true;
    labelColumn = std::max(labelColumn, TextWidthInDialogUnits(CaptionWithoutAmpersand(info[i].caption)));
  }
  if (focusIndex < 0) focusIndex = last >= 1 ? 1 : first;

  int w = std::max(width, ButtonPitch + ButtonWidth + 30);
  int height = rows * DialogLineHeight + ButtonHeight + 40;
  // A caption wider than the dialog would leave no field at all.
  int fieldWidth = std::max(w - labelColumn - 35, 20);
  int buttonY = height - ButtonHeight - 10;

  Hwnd owner = GetActiveWindow();
  if (owner) EnableWindow(owner, false);
  Hwnd dlg = CreateDialog(title.empty() ? ProductName : title, w, height, EntryDialogCallback, owner);
  // Field 99 would also have the id 199, so with an extra button the indexes must stay below that.
  if (!extraCaption.empty()) AddControl(dlg, CtlButton, 199, extraCaption, 15, buttonY, ButtonWidth, ButtonHeight);
  if (anyEditable)
    AddControl(dlg, CtlDefButton, 1, "OK", w - 2 * ButtonPitch - 10, buttonY, ButtonWidth, ButtonHeight);
  AddControl(dlg, CtlButton, 2, "Cancel", w - ButtonPitch - 10, buttonY, ButtonWidth, ButtonHeight);
  for (int i = first, y = 15; i <= last; ++i, y += DialogLineHeight)
    AddEntryField(dlg, 100 + i, labels[i], values[i], w - fieldWidth - 15, y, fieldWidth);

  ShowDialog(dlg);
  Hwnd start = GetDlgItem(dlg, 100 + focusIndex);
  if (info[focusIndex].kind == EntryReadOnly)
    PassFocusOn(start);
  else
    SetFocus(start);

  // The value of every field as it stands; a read-only field gives back what it was given (its
  // shown form may be a formatted date that must not replace the stored one).
  auto collect = [&](bool convertOnlyWhenValid) {
    for (int i = first; i <= last; ++i) {
      if (info[i].kind == EntryReadOnly) continue;
      std::string text = GetControlTextTrimmed(dlg, 100 + i);
      std::string converted = text;
      int bad = 0;
      if (info[i].kind == EntryDate) bad = ParseDate(converted);
      if (info[i].kind == EntryMonth) bad = ParseMonthYear(converted);
      // For the extra button a date that does not parse comes back as typed; a valid one comes
      // back converted, "30/6/1999" as "19990630".
      values[i] = bad && convertOnlyWhenValid ? text : converted;
    }
  };

  // 0 means still open; 1 is OK, 2 Cancel and -1 the extra button, which skips the date check.
  int result = 0;
  while (result == 0) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) {
      result = 2;
    } else if (cmd == 199 && !extraCaption.empty()) {
      collect(true);
      result = -1;
    } else if (cmd == 1 && anyEditable) {
      // The fields are checked before collect changes values, so a refused OK leaves them as they
      // were. The first bad field is pointed out by the focus and its selected text.
      int badField = -1;
      for (int i = first; i <= last && badField < 0; ++i) {
        std::string text = GetControlTextTrimmed(dlg, 100 + i);
        std::string body = EntryLabelBody(labels[i]);
        if (!body.empty() && body[0] == '/' && ParseDate(text) != 0) badField = i;
        if (!body.empty() && body[0] == '%' && ParseMonthYear(text) != 0) badField = i;
      }
      if (badField >= 0) {
        ShowMessage("Invalid date", "O", "Error");
        Hwnd field = GetDlgItem(dlg, 100 + badField);
        SetFocus(field);
        SelectAll(field);
        continue;
      }
      collect(false);
      result = 1;
    }
  }
  // Handles can be used again by later windows, so the kinds are removed, and before
  // DestroyWindow, while the controls can still be listed.
  for (Hwnd c : DialogControls(dlg)) FieldKinds().erase(c);
  DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return result;
}

int EditRecordInDialog(const std::string& title, const std::string& labels, std::string& values, int width) {
  int n = static_cast<int>(std::count(labels.begin(), labels.end(), FieldSeparator)) + 1;
  // Index 0 stays empty, so RunEntryDialog starts at 1 and the indexes match GetField's count from
  // 1.
  std::vector<std::string> l(n + 1), v(n + 1);
  for (int i = 1; i <= n; ++i) {
    l[i] = GetField(labels, i);
    v[i] = GetField(values, i);
  }
  int r = RunEntryDialog(l, v, title, width == 0 ? 150 : width, "");
  // Cancel leaves values alone. On OK it is rebuilt from the n labelled fields, so the labels must
  // cover the whole record.
  if (r == 1) {
    FieldArray fields(v.begin(), v.end());
    values = JoinRecord(fields);
  }
  return r;
}
