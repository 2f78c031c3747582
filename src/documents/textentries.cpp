/*
 * Finds, saves, picks and edits reusable texts in a library file where model and code, compared
 * without blanks, form the key. FindTextEntry and SaveTextEntry convert between editor line breaks
 * and the stored separator, so their callers handle editor text. SelectTextEntry lists the entries
 * that its mode lets through and reloads the chosen one by key. EditTextEntry runs its own modal
 * loop: it disables the owner, handles queued command codes until the entry is saved, deleted or
 * left, then destroys the dialog and releases the owner. Its insert buttons call the same chooser.
 */
#include "documents/textentries.h"

#include <vector>

#include "clients/modelmatch.h"
#include "core/datafile.h"
#include "core/message.h"
#include "core/picklist.h"
#include "core/record.h"
#include "core/rewrite.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"
#include "ui/picklist_typeahead.h"
#include "ui/richeditor.h"

namespace {

enum MessageAnswer { AnswerCancel = 2, AnswerRetry = 4, AnswerYes = 6, AnswerNo = 7 };

std::string WithoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Only the blank character is dropped, so "AB 1" and "AB1" are one code. The separator stays
// between the parts, which keeps model "A" with code "BC" apart from model "AB" with code "C".
std::string EntryKey(const std::string& model, const std::string& code) {
  return WithoutBlanks(model) + FieldSeparator + WithoutBlanks(code);
}

std::string KeyOfRecord(const std::string& record) {
  return EntryKey(GetField(record, 1), GetField(record, 2));
}

std::string ReplaceCommas(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ',') out += " / ";
    else out += c;
  }
  return out;
}

}  // namespace

// Looks one character ahead so that CR LF gives one separator, not two: "a", CR, LF, "b" becomes
// "a", 0x86, "b". Separators already in the text turn into blanks, as they would otherwise split
// the record or read back as line breaks.
std::string StoredLibraryText(const std::string& editorText) {
  std::string out;
  out.reserve(editorText.size());
  for (size_t i = 0; i < editorText.size(); ++i) {
    char c = editorText[i];
    if (c == '\r' && i + 1 < editorText.size() && editorText[i + 1] == '\n') {
      out += FieldSeparator;
      ++i;
    } else if (c == '\r' || c == '\n') {
      out += FieldSeparator;
    } else if (c == FieldSeparator || c == SegmentSeparator || c == InFieldSeparator) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string ShownLibraryText(const std::string& stored) {
  std::string out;
  out.reserve(stored.size() + 16);
  for (char c : stored) {
    if (c == FieldSeparator) out += "\r\n";
    else out += c;
  }
  return out;
}

plat::Hwnd AddLibraryTextEditor(plat::Hwnd dlg, int id, const std::string& text, int x, int y, int width, int height) {
  AddRichEditor(dlg, id, text, x, y, width, height, RichEditorStyle);
  return plat::GetDlgItem(dlg, id);
}

// A letter is a character whose upper and lower case differ, so digits and signs alone give false.
bool HasLetter(const std::string& text) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (plat::UpperChar(u) != plat::LowerChar(u)) return true;
  }
  return false;
}

// The first record with the key wins. Without a match, description and text keep what the caller
// passed in.
int FindTextEntry(const std::string& model, const std::string& code, std::string& description, std::string& text) {
  const std::string key = EntryKey(model, code);
  int f = OpenDataFileForRead(TextLibraryFileName);
  std::string record;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (record.empty() || KeyOfRecord(record) != key) continue;
    description = GetField(record, 3);
    text = ShownLibraryText(GetSegment(record, 2));
    CloseDataFile(f);
    return 1;
  }
  CloseDataFile(f);
  return 0;
}

int SaveTextEntry(const std::string& model, const std::string& code, const std::string& description,
                  const std::string& text) {
  const std::string key = EntryKey(model, code);
  // An entry left empty here is the signal for a delete: the rewrite then drops the key's records
  // and adds nothing.
  std::string entry;
  if (!description.empty() || !text.empty()) {
    FieldArray f = {"", model, code, description};
    entry = JoinRecord(f);
    std::string stored = StoredLibraryText(text);
    if (!stored.empty()) entry += SegmentSeparator + stored;
  }
  int r = RewriteRecordFile(TextLibraryFileName, false, [&](int in, int out) {
    std::string read;
    while (DataFileHasMore(in)) {
      ReadRecord(in, read);
      // Every record with the key goes, so earlier duplicates collapse into the one written at the
      // end.
      if (read.empty() || KeyOfRecord(read) == key) continue;
      WriteRecord(out, read);
    }
    if (!entry.empty()) WriteRecord(out, entry);
    return true;
  });
  return r == RewriteDone ? TextEntryWritten : TextEntryNotWritten;
}

int SelectTextEntry(std::string& modelOrMode, std::string& code, std::string& description, std::string& text) {
  text.clear();
  const std::string mode = modelOrMode;
  std::string models = mode;
  MatchModelList(models);
  std::vector<std::string> names = ModelNamesOfLine(models);
  const bool byModel = mode != "m" && mode != "c" && mode != "g";

  // Row 0 is unused, so the result of PickFromList indexes rows directly, and a size under 2 means
  // nothing was kept.
  std::vector<std::string> rows(1);
  int f = OpenDataFileForRead(TextLibraryFileName);
  std::string record;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (record.empty()) continue;
    std::string m = GetField(record, 1), c = GetField(record, 2), d = GetField(record, 3);
    bool keep = false;
    if (mode == "m") keep = !m.empty();
    else if (mode == "c") keep = true;
    else if (mode == "g") keep = m.empty();
    else
      for (const std::string& name : names)
        if (TextsDiffer(m, name) == 0) keep = true;
    if (!keep) continue;
    std::string shown;
    if (mode == "m") shown = m + FieldSeparator + c + FieldSeparator + d;
    else if (mode == "c") shown = c + FieldSeparator + m + FieldSeparator + d;
    else shown = c + FieldSeparator + d;
    // The entry's own key rides along hidden: under a model the row does not show which of the
    // equivalent models the entry is filed under.
    rows.push_back(shown + SegmentSeparator + m + FieldSeparator + c);
  }
  CloseDataFile(f);
  if (rows.size() < 2) {
    ShowMessage("No Text Entries found", "", "");
    return 0;
  }
  SortRowsCollated(rows, false, 1);
  std::string header, widths;
  if (mode == "m") {
    // The literals are split before "Code" and "Description" because a hex escape takes every hex
    // digit that follows: C and D would be read as part of \x86. "Model" can follow directly, as M
    // is no hex digit.
    header = "Model\x86" "Code\x86" "Description";
    widths = "100,150,400";
  } else if (mode == "c") {
    header = "Code\x86Model\x86" "Description";
    widths = "150,100,400";
  } else {
    header = "Code\x86" "Description";
    widths = "150,400";
  }
  std::string title = "Select Text Entry";
  if (byModel) title += " - " + ReplaceCommas(models);
  int chosen = PickFromList(title, header, rows, widths, PickerSearch, 0);
  if (chosen <= 0) return 0;
  std::string key = GetSegment(rows[chosen], 2);
  modelOrMode = mode == "g" ? "" : GetField(key, 1);
  code = GetField(key, 2);
  // Looks the entry up again by its key, since the rows hold no text.
  FindTextEntry(modelOrMode, code, description, text);
  return chosen;
}

namespace {

enum TextEntryIds {
  // These ids stay clear of 1 and 2, the ids of OK and Quit, which Enter and Escape also send.
  ModelId = 101,
  CodeId = 102,
  DescId = 103,
  TextId = 104,
  InsertByCodeId = 105,
  InsertByModelId = 106,
  ToggleCaseId = 107,
  DeleteId = 108,
};

}  // namespace

void EditTextEntry(const std::string& model, const std::string& code, const std::string& description,
                   const std::string& text) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const bool existing = !code.empty();
  const bool tall = ReadSetting("/scr") == "x";
  // The editor grows by the same 80 units as the dialog, so 60 units stay free for the buttons:
  // 285 - (60 + 165) and 365 - (60 + 245).
  const int width = 360, height = tall ? 365 : 285;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(std::string(existing ? "Edit" : "New") + " Text Entry", width, height,
                                      EntryDialogCallback, owner);
  AddEntryField(dlg, ModelId, "^&Model", model, 40, 10, 305);
  AddEntryField(dlg, CodeId, "^&Code", code, 40, 25, 305);
  AddEntryField(dlg, DescId, "&Desc", description, 40, 40, 305);
  plat::Hwnd editor = AddLibraryTextEditor(dlg, TextId, text, 15, 60, 330, tall ? 245 : 165);
  const int bottomY = height - ButtonHeight - 10, upperY = height - 2 * ButtonHeight - 15;
  plat::AddControl(dlg, plat::CtlButton, InsertByCodeId, "Insert by &Code", 15, upperY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, InsertByModelId, "Insert by &Model", 15, bottomY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, ToggleCaseId, "&Toggle Case", 15 + ButtonPitch, bottomY, ButtonWidth,
                   ButtonHeight);
  if (existing)
    plat::AddControl(dlg, plat::CtlButton, DeleteId, "Delete", width - ButtonPitch - 10, upperY, ButtonWidth,
                     ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", width - 2 * ButtonPitch - 10, bottomY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", width - ButtonPitch - 10, bottomY, ButtonWidth, ButtonHeight);
  // A text change queued while the controls were being filled would set changed in the loop below,
  // as if the user had typed.
  plat::ClearDialogCommands(dlg);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, existing ? TextId : ModelId));

  auto refreshButtons = [&] {
    plat::Hwnd focus = plat::GetFocus();
    int id = focus ? plat::GetControlId(focus) : 0;
    // The three tool buttons count as being in the text, because a click moves the focus to them;
    // otherwise the inserts would be disabled by their own click.
    bool inText = focus == editor || id == InsertByCodeId || id == InsertByModelId || id == ToggleCaseId;
    plat::EnableWindow(plat::GetDlgItem(dlg, InsertByCodeId), inText);
    plat::EnableWindow(plat::GetDlgItem(dlg, InsertByModelId), inText);
    plat::EnableWindow(plat::GetDlgItem(dlg, ToggleCaseId), HasLetter(plat::GetWindowText(editor)));
  };
  // The save of OK and of Yes to the quit question. Returns true when the dialog is to close.
  auto save = [&]() -> bool {
    std::string m = GetControlTextTrimmed(dlg, ModelId), c = GetControlTextTrimmed(dlg, CodeId);
    if (c.empty()) {
      ShowMessage("You must enter a code", "", "");
      plat::SetFocus(plat::GetDlgItem(dlg, CodeId));
      return false;
    }
    std::string d, t;
    // Asks only when the key has moved: changing "AB 1" to "AB1" gives the same key and replaces
    // the entry without a question. A new entry was opened with an empty code, so its key differs
    // from any that gets this far.
    if (EntryKey(m, c) != EntryKey(model, code) && FindTextEntry(m, c, d, t)) {
      int answer = ShowMessage("Text Entry already exists. Overwrite?", "ynr", "Warning");
      // No closes the dialog with nothing written; Retry returns to the fields.
      if (answer == AnswerNo) return true;
      if (answer != AnswerYes) return false;
    }
    SaveTextEntry(m, c, GetControlTextTrimmed(dlg, DescId), plat::GetWindowText(editor));
    if (!m.empty()) AddToPickList("Model.wst", m);
    return true;
  };

  PickListState models;
  // Set by what changes the entry: typing, the inserts and Toggle Case. A focus that only moves
  // changes nothing, so OK on an entry merely looked at writes nothing and Quit asks nothing.
  bool changed = false;
  // The last code that was neither a focus nor a text change; type-ahead runs only while that is
  // the Model field's.
  int lastId = 0;
  refreshButtons();
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 0) continue;
    if (cmd == EntryFocusChanged || cmd == EntryTextChanged) {
      if (cmd == EntryTextChanged) changed = true;
      if (lastId == ModelId) PickListTypeAhead("Model.wst", models, dlg, ModelId);
      refreshButtons();
      continue;
    }
    lastId = cmd;
    if (cmd == InsertByCodeId || cmd == InsertByModelId) {
      changed = true;
      // Locals receive the choice, so an insert changes the text and leaves the entry's own model,
      // code and description alone.
      std::string m = cmd == InsertByCodeId ? "c" : "m", c, d, t;
      if (SelectTextEntry(m, c, d, t) > 0) plat::ReplaceEditSelection(editor, t);
      plat::SetFocus(editor);
      refreshButtons();
      continue;
    }
    if (cmd == ToggleCaseId) {
      changed = true;
      CycleSelectionCase(editor);
      plat::SetFocus(editor);
      refreshButtons();
      continue;
    }
    if (cmd == DeleteId && existing) {
      // Always the entry that was opened, whatever the fields hold now.
      std::string which = code + (model.empty() ? "" : " (" + model + ")");
      if (ShowMessage("Delete this Text Entry?" + std::string(1, FieldSeparator) + which, "yn", "") == AnswerYes) {
        SaveTextEntry(model, code, "", "");
        // Closed here, ahead of the message, and left by return, since the common ending would
        // destroy the dialog again.
        plat::DestroyWindow(dlg);
        EndHandMadeModal(owner);
        ShowMessage("Text Entry deleted" + std::string(1, FieldSeparator) + which, "", "");
        return;
      }
      continue;
    }
    if (cmd == 1) {
      if (!changed || save()) break;
      continue;
    }
    if (cmd == 2) {
      // An emptied text closes without a question, even after changes. A save that returns false
      // keeps the dialog open; No falls through to the close.
      if (changed && !plat::GetWindowText(editor).empty()) {
        int answer = ShowMessage("Save Text Entry?", "ync", "");
        if (answer == AnswerCancel) continue;
        if (answer == AnswerYes && !save()) continue;
      }
      break;
    }
    if (plat::GetDlgItem(dlg, cmd)) refreshButtons();
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

namespace {

void LoadTextEntry(const std::string& mode) {
  // model carries the mode in and the chosen entry's model out.
  std::string model = mode, code, description, text;
  if (SelectTextEntry(model, code, description, text) > 0) EditTextEntry(model, code, description, text);
}

}  // namespace

void LoadTextEntryByCode() { LoadTextEntry("c"); }
void LoadTextEntryByModel() { LoadTextEntry("m"); }
