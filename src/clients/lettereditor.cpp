// The letter editor and the letter picker.
#include <algorithm>
#include <string>
#include <vector>

#include "clients/envelopes.h"
#include "clients/letters.h"
#include "core/message.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"
#include "ui/richeditor.h"

namespace {

constexpr int kCode = 101, kDescription = 102, kText = 103, kDelete = 111, kPrint = 112, kSave = 113;

// openedCode is the code the letter had when the editor opened, empty for a new one; the overwrite
// question and Delete depend on it. changed is set by every edit and cleared by a successful save.
struct LetterState {
  std::string openedCode;
  bool changed = false;
};

std::string Trimmed(plat::Hwnd dlg, int id) { return GetControlTextTrimmed(dlg, id); }

// false when the save was refused (the editor then stays open).
bool SaveFromEditor(plat::Hwnd dlg, LetterState& s) {
  std::string code = Trimmed(dlg, kCode), description = Trimmed(dlg, kDescription), text = Trimmed(dlg, kText);
  // An entirely empty letter counts as dealt with: nothing is written, and the caller may close
  // the editor.
  if (code.empty() && description.empty() && text.empty()) return true;
  if (code.empty()) {
    ShowMessage("Missing Code", "o", "");
    plat::SetFocus(plat::GetDlgItem(dlg, kCode));
    return false;
  }
  // Saving under the opened code overwrites without asking; the question comes only when a
  // different code would hit an existing letter. 6 is the answer Yes.
  if (TextsDiffer(code, s.openedCode) && LetterCodeExists(code) &&
      ShowMessage("A Letter with this code already exists. Overwrite?", "yn", "Warning") != 6) {
    plat::SetFocus(plat::GetDlgItem(dlg, kCode));
    return false;
  }
  // A failed save leaves changed set, so Quit still offers to save.
  if (!SaveLetter(code, description, text)) return false;
  s.changed = false;
  return true;
}

// true when the editor is to close.
bool PrintFromEditor(plat::Hwnd dlg, LetterState& s, const std::string& recipients, const std::string& rego) {
  std::string text = Trimmed(dlg, kText);
  std::vector<std::string> parts;
  SplitOn(recipients, '\x86', parts);
  // Without recipients the letter is still printed once, with an empty file name.
  int n = recipients.empty() ? 1 : (int)parts.size();
  // The separator, not the number of names, makes it a list: "a" with 0x86 after it is a list of
  // one, "a" alone is not.
  bool list = recipients.find('\x86') != std::string::npos;
  int mode = 0;
  if (list) {
    // A list carries clients but no vehicle for each of them, so these variables could not be
    // filled. The check precedes the loop, so no letter is printed before the refusal.
    if (text.find("%v") != std::string::npos || text.find("%m") != std::string::npos ||
        text.find("%r") != std::string::npos) {
      ShowMessage("Vehicle reference variables are not allowed here", "o", "");
      plat::SetFocus(plat::GetDlgItem(dlg, kText));
      return false;
    }
    // The 0x86 after the last name leaves an empty part, which would otherwise count as one more
    // recipient.
    if (!parts.empty() && parts.back().empty()) parts.pop_back();
    n = (int)parts.size();
    // Mode is 0 for a single letter; in a list it is 1 for the first call and 2 for the later
    // ones, so three clients run as 1, 2, 2.
    mode = 1;
  }
  int last = 0;
  bool anyPrinted = false;
  for (int i = 0; i < n; ++i) {
    std::string file = i < (int)parts.size() ? parts[i] : std::string();
    bool printed = false;
    last = SubstituteLetterFields(file, rego, text, mode, &printed);
    anyPrinted = anyPrinted || printed;
    // A result of 1 ends the whole run, and the envelope question, which needs 0, is then skipped
    // too.
    if (last == 1) break;
    if (mode == 1) mode = 2;
  }
  // Envelopes only follow letters that were printed.
  if (!recipients.empty() && last == 0 && anyPrinted && ShowMessage("Print Envelope?", "yn", "") == 6)
    PrintEnvelopes(recipients);
  if (list && n >= 2) {
    // After a list the editor is meant to close, but unsaved text first has to pass the save
    // question. A posted Quit lets the loop in EditLetter ask it, and the false returned here
    // keeps the window open until then.
    if (s.changed) plat::PostMessage(dlg, plat::WM_COMMAND, plat::MakeWParam(2, plat::BN_CLICKED), 0);
    return !s.changed;
  }
  plat::SetFocus(plat::GetDlgItem(dlg, 2));
  return false;
}

}  // namespace

void EditLetter(const std::string& recipients, const std::string& rego, const std::string& letter) {
  // A letter is its code, 0x86, its description, 0x87 and its text; an empty string opens a new
  // letter. The description is looked up in the part before 0x87 so that it can't reach into the
  // text.
  std::string code = GetField(letter, 1), description = GetField(MainPart(letter), 2), text = GetSegment(letter, 2);
  bool list = recipients.find('\x86') != std::string::npos;
  plat::Hwnd owner = plat::GetActiveWindow();
  plat::EnableWindow(owner, false);
  const int W = 350, H = 360, BH = ButtonHeight, BP = ButtonPitch;
  plat::Hwnd dlg = plat::CreateDialog("New Letter", 360, 360, EntryDialogCallback, owner);
  AddEntryField(dlg, kCode, "^&Code", code, 40, 10, 305);
  AddEntryField(dlg, kDescription, "&Desc", description, 40, 25, 305);
  AddRichEditor(dlg, kText, text, 15, 45, 330, 255, RichEditorStyle);
  // A new letter has nothing stored, so it gets no Delete button.
  if (!code.empty()) plat::AddControl(dlg, plat::CtlButton, kDelete, "Delete", W - 2 * BP, H - 2 * BH - 15, ButtonWidth, BH);
  plat::AddControl(dlg, plat::CtlButton, kPrint, "&Print", W - 2 * BP, H - BH - 10, ButtonWidth, BH);
  plat::AddControl(dlg, plat::CtlDefButton, kSave, "&Save Letter", W - BP, H - 2 * BH - 15, ButtonWidth, BH);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", W - BP, H - BH - 10, ButtonWidth, BH);
  plat::AddControl(dlg, plat::CtlGroupBox, -1, " Reference Variables ", 15, H - 51, list ? 85 : 170, 40);
  plat::AddControl(dlg, plat::CtlStatic, -1, "%n", 25, H - 40, 15, 8, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStatic, -1, "%f", 25, H - 32, 15, 8, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStatic, -1, "%a", 25, H - 24, 15, 8, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStatic, -1, "=   Client Name", 40, H - 40, 55, 8, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStatic, -1, "=   Friendly", 40, H - 32, 55, 8, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStatic, -1, "=   Address", 40, H - 24, 55, 8, plat::CsNoPrefix);
  // For a list the vehicle variables are not offered, matching their refusal in PrintFromEditor.
  if (!list) {
    plat::AddControl(dlg, plat::CtlStatic, -1, "%v", 105, H - 40, 15, 8, plat::CsNoPrefix);
    plat::AddControl(dlg, plat::CtlStatic, -1, "%m", 105, H - 32, 15, 8, plat::CsNoPrefix);
    plat::AddControl(dlg, plat::CtlStatic, -1, "%r", 105, H - 24, 15, 8, plat::CsNoPrefix);
    plat::AddControl(dlg, plat::CtlStatic, -1, "=   Vehicle Make", 120, H - 40, 55, 8, plat::CsNoPrefix);
    plat::AddControl(dlg, plat::CtlStatic, -1, "=   Model", 120, H - 32, 55, 8, plat::CsNoPrefix);
    plat::AddControl(dlg, plat::CtlStatic, -1, "=   Rego", 120, H - 24, 55, 8, plat::CsNoPrefix);
  }
  plat::SetFocus(plat::GetDlgItem(dlg, code.empty() ? kCode : kText));
  plat::ShowDialog(dlg);
  LetterState s{code, false};
  // Filling the fields can leave change commands waiting; dropping them keeps a letter that was
  // merely opened from counting as changed.
  plat::ClearDialogCommands(dlg);
  for (bool done = false; !done;) {
    // Both states are renewed before each wait: Print needs some text, Save needs a code and an
    // unsaved change.
    plat::EnableWindow(plat::GetDlgItem(dlg, kPrint), !Trimmed(dlg, kText).empty());
    plat::EnableWindow(plat::GetDlgItem(dlg, kSave), !Trimmed(dlg, kCode).empty() && s.changed);
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    switch (cmd) {
      case EntryTextChanged:
        s.changed = true;
        break;
      case kDelete:
        if (ShowMessage("Delete this Letter", "yn", "Warning") == 6) {
          // Deleting goes through SaveLetter with a lone separator as description and no text. It
          // uses the opened code, so an edited Code box doesn't redirect it to another letter.
          SaveLetter(s.openedCode, "\x86", "");
          done = true;
        } else {
          plat::SetFocus(plat::GetDlgItem(dlg, kText));
        }
        break;
      case kPrint:
        done = PrintFromEditor(dlg, s, recipients, rego);
        break;
      case kSave:
        // Repeats the button's own condition. The editor stays open whether or not the save
        // succeeds.
        if (s.changed && !Trimmed(dlg, kCode).empty()) SaveFromEditor(dlg, s);
        break;
      case 2: {
        bool empty = Trimmed(dlg, kCode).empty() && Trimmed(dlg, kDescription).empty() && Trimmed(dlg, kText).empty();
        if (empty || !s.changed) {
          done = true;
          break;
        }
        // 6 is Yes and closes only if the save is accepted; 7 is No and drops the changes; any
        // other answer returns to the text.
        int a = ShowMessage("Save Letter?", "ync", "");
        if (a == 6) done = SaveFromEditor(dlg, s);
        else if (a == 7) done = true;
        else plat::SetFocus(plat::GetDlgItem(dlg, kText));
        break;
      }
      default:
        break;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

// Returns 0 once an editor was shown and 1 when the picker was left without a choice. With no
// letters stored the picker is skipped and a new letter opened.
int LoadLetter(const std::string& recipients, const std::string& rego) {
  std::vector<std::string> letters = ReadAllLetters();
  if (letters.empty()) {
    EditLetter(recipients, rego, "");
    return 0;
  }
  // Sorted before the items are made, because the picker's answer is used as a position in
  // letters.
  std::sort(letters.begin(), letters.end(),
            [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  // The empty first item makes the rows count from 1, hence the chosen - 1 below.
  std::vector<std::string> items(1);
  for (const std::string& l : letters) items.push_back(GetField(l, 1) + "\x86" + GetField(MainPart(l), 2));
  int chosen = PickFromList("Load Letter", "Code\x86" "Description", items, "150,350", PickerNewLetter, 0);
  // Tested first, since this value stands for the New button and is not a row number.
  if (chosen == PickedNew) {
    EditLetter(recipients, rego, "");
    return 0;
  }
  if (chosen <= 0) return 1;
  std::string code = GetField(letters[chosen - 1], 1), description, text;
  // Fetched again by its code, then joined in the form that EditLetter takes apart.
  ReadLetter(code, description, text);
  EditLetter(recipients, rego, code + "\x86" + description + "\x87" + text);
  return 0;
}
