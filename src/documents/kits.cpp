/*
 * Stores kits and lets the user choose, edit, save and delete them. A kit record holds model, code
 * and description as 0x86 fields, then a 0x87 segment with the notes and one more segment per
 * item. LoadKit gets a record through SelectKit and passes it to EditKit, which unpacks the items
 * into rows. KitDialogCallback does no editing itself: it leaves command codes that EditKit's loop
 * picks up and turns into changes of those rows. Saving packs the rows again and has SaveKit
 * rewrite the file, where model and code together are the key.
 */
#include "documents/kits.h"

#include <vector>

#include "core/datafile.h"
#include "core/message.h"
#include "core/picklist.h"
#include "core/record.h"
#include "core/rewrite.h"
#include "core/settings.h"
#include "documents/catalogue.h"
#include "documents/docdialogs.h"
#include "documents/textentries.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"
#include "ui/picklist_typeahead.h"
#include "ui/progress.h"

namespace {

// The values are those of the Windows message box answers IDCANCEL, IDYES and IDNO.
enum MessageAnswer { AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// The callback passes these ids on unchanged as commands, so they must stay distinct from
// EntryFocusChanged, EntryTextChanged and 2, which quits.
enum KitDialogIds {
  ModelId = 101,
  CodeId = 102,
  DescriptionId = 103,
  HeaderId = 111,
  ListId = 112,
  NotesId = 113,
  InsertByCodeId = 121,
  InsertByModelId = 122,
  EditQuantityId = 123,
  DeletePartId = 124,
  TextByCodeId = 131,
  TextByModelId = 132,
  ToggleCaseId = 133,
  SaveKitId = 141,
  DeleteKitId = 142,
  QuitId = 143,
};

// The item rows of the dialog: kind 0x86 code 0x86 description 0x86 quantity.
enum KitRowField { RowKind = 1, RowCode = 2, RowDescription = 3, RowQuantity = 4 };

// Both marks of an all-model kit, an empty model and "p", come out as "", so the rest of the code
// handles one form.
std::string ModelOfKit(const std::string& kit) {
  std::string model = GetField(kit, 1);
  return IsAllModelKit(model) ? "" : model;
}

// Both models are brought to the same form first: a stored "p" matches an empty model field when
// the codes agree.
bool SameKey(const std::string& kit, const std::string& model, const std::string& code) {
  return TextsDiffer(ModelOfKit(kit), IsAllModelKit(model) ? "" : model) == 0 &&
         TextsDiffer(GetField(kit, 2), code) == 0;
}

std::string Row(const std::string& kind, const std::string& code, const std::string& description,
                const std::string& quantity) {
  return kind + FieldSeparator + code + FieldSeparator + description + FieldSeparator + quantity;
}

}  // namespace

bool IsAllModelKit(const std::string& model) { return model.empty() || model == "p"; }

int KitExists(const std::string& model, const std::string& code) {
  int f = OpenDataFileForRead(KitFileName);
  std::string record;
  int found = 0;
  while (!found && DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (!record.empty() && SameKey(record, model, code)) found = 1;
  }
  CloseDataFile(f);
  return found;
}

// Mode 1 writes the kit first and then copies the records with other keys, so it replaces a kit of
// the same key. Any other mode skips the write, which makes the same pass a deletion. Records
// under a different key stay, so a kit saved with a changed code stands beside the one it was
// opened from.
int SaveKit(const std::string& kit, int mode) {
  const std::string model = ModelOfKit(kit), code = GetField(kit, 2);
  int r = RewriteRecordFile(KitFileName, false, [&](int in, int out) {
    if (mode == 1) WriteRecord(out, kit);
    std::string read;
    while (DataFileHasMore(in)) {
      ReadRecord(in, read);
      if (read.empty() || SameKey(read, model, code)) continue;
      WriteRecord(out, read);
    }
    return true;
  });
  return r == RewriteDone ? KitWritten : KitNotWritten;
}

// Returns 0 with the chosen record in kit, or 1 with kit untouched when there are no kits or none
// was chosen. Mode "m" puts the model in front, any other mode the code, and the sort follows the
// shown order.
int SelectKit(std::string& kit, const std::string& mode) {
  // The empty element at index 0 makes the picker's positions, which start at 1, usable as
  // indexes; it is also why fewer than two rows means no kits.
  std::vector<std::string> rows(1);
  int f = OpenDataFileForRead(KitFileName);
  std::string record;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (record.empty()) continue;
    std::string m = ModelOfKit(record), c = GetField(record, 2), d = GetField(record, 3);
    std::string shown = mode == "m" ? m + FieldSeparator + c + FieldSeparator + d
                                    : c + FieldSeparator + m + FieldSeparator + d;
    // The whole kit rides behind the shown part.
    rows.push_back(shown + SegmentSeparator + record);
  }
  CloseDataFile(f);
  if (rows.size() < 2) return 1;
  SortRowsCollated(rows, false, 1);
  // The literals are split where a letter from A to F follows \x86, since the compiler would
  // otherwise read it as another hex digit. "Model" needs no split.
  std::string header = mode == "m" ? "Model\x86" "Code\x86" "Description" : "Code\x86Model\x86" "Description";
  std::string widths = mode == "m" ? "150,200,400" : "200,150,400";
  int chosen = PickFromList("Select Kit", header, rows, widths, PickerSearch, 0);
  if (chosen <= 0) return 1;
  const std::string& row = rows[chosen];
  // The first 0x87 ends the shown part; later ones belong to the kit and must come along.
  kit = row.substr(row.find(SegmentSeparator) + 1);
  return 0;
}

std::intptr_t KitDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_DRAWITEM) return DrawListItem(*reinterpret_cast<const plat::DrawItemInfo*>(lParam));
  if (msg != plat::WM_COMMAND) return 0;
  unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
  plat::Hwnd from = static_cast<plat::Hwnd>(lParam);
  // A command can arrive without a control handle, so the control is looked up by id. If there is
  // none, it counts as a button and its id still reaches the loop.
  if (!from) from = plat::GetDlgItem(hwnd, static_cast<int>(id));
  plat::ControlKind kind = from ? plat::GetControlKind(from) : plat::CtlButton;
  if (kind == plat::CtlListBox) {
    // A double click edits the item; a new selection only asks the loop to look again.
    SetDialogCommandCell(hwnd, code == plat::LBN_DBLCLK ? static_cast<int>(EditQuantityId) : static_cast<int>(id));
    return 0;
  }
  if (code == plat::EN_SETFOCUS || code == plat::EN_KILLFOCUS || code == plat::EN_CHANGE) {
    // The control first, so the loop knows which field the following code belongs to.
    SetDialogCommandCell(hwnd, static_cast<int>(id));
    // Entering an edit field by keyboard can select its whole text, and the next key typed would
    // then replace all the notes. Such a selection is collapsed to the start. One character of
    // slack is allowed: with 40 characters, a selection from 0 to 39 or 40 counts as whole.
    if (code == plat::EN_SETFOCUS && id == NotesId && from) {
      int s = 0, e = 0;
      plat::GetEditSelection(from, &s, &e);
      int n = static_cast<int>(plat::GetWindowText(from).size());
      if (n > 0 && s == 0 && e >= n - 1) {
        plat::SetEditSelection(from, 0, 0);
        plat::ScrollCaretIntoView(from);
      }
    }
    SetDialogCommandCell(hwnd, code == plat::EN_CHANGE ? static_cast<int>(EntryTextChanged)
                                                       : static_cast<int>(EntryFocusChanged));
    return 0;
  }
  if (code == plat::BN_CLICKED) SetDialogCommandCell(hwnd, static_cast<int>(id));
  return 0;
}

// A non-empty kit opens as "Edit" with a Delete button, an empty one as "New". In mode 0 the items
// are kind, code and quantity, as stored; in other modes they also carry a description before the
// quantity. After a successful save kit holds the new record.
void EditKit(std::string& kit, int mode) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const bool passedIn = !kit.empty();
  std::string loaded = kit;  // the kit as last loaded or saved
  std::string openedModel = ModelOfKit(kit), openedCode = GetField(kit, 2);
  std::vector<std::string> segments;
  SplitOn(kit, SegmentSeparator, segments);

  // The items as rows; in mode 0 their descriptions come from the catalogue.
  std::vector<std::string> rows;
  std::string missing;
  // Segment 0 is the head and segment 1 the notes, so five segments mean three items. The test
  // keeps the unsigned subtraction from wrapping when there are fewer than two.
  size_t itemCount = segments.size() > 2 ? segments.size() - 2 : 0;
  if (mode == 0 && itemCount > 0) ShowProgress(ProgressOpen, "Kit");
  for (size_t i = 2; i < segments.size(); ++i) {
    const std::string& item = segments[i];
    if (item.empty()) continue;
    if (mode == 0) {
      ShowProgress(static_cast<double>(i - 2) / static_cast<double>(itemCount), "Loading Kit ...");
      std::string kind = GetField(item, 1), code = GetField(item, 2);
      std::string found = FindCatalogueItem(kind, code);
      // An item missing from the catalogue keeps its row with an empty description, so saving does
      // not lose it. The codes are gathered for a single warning once the window is up.
      if (found.empty()) missing += std::string(1, FieldSeparator) + "   " + code;
      rows.push_back(Row(kind, code, GetField(found, ItemDescription), GetField(item, 3)));
    } else {
      rows.push_back(Row(GetField(item, 1), GetField(item, 2), GetField(item, 3), GetField(item, 4)));
    }
  }
  if (mode == 0 && itemCount > 0) ShowProgress(ProgressClose, "");

  const bool tall = ReadSetting("/scr") == "x";
  const int width = 405, height = tall ? 420 : 330;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(std::string(passedIn ? "Edit" : "New") + " Kit", width, height,
                                      KitDialogCallback, owner);
  // The first column, the item's kind, is given no width, and the header below leaves its first
  // field empty to match.
  SetListColumns(dlg, ",200,200,25R");
  AddEntryField(dlg, ModelId, "^&Model", openedModel, 55, 12, 260);
  AddEntryField(dlg, CodeId, "^&Code", openedCode, 55, 28, 260);
  AddEntryField(dlg, DescriptionId, "D&escription", GetField(kit, 3), 55, 44, 260);
  AddHeaderLabel(dlg, HeaderId, "\x86" "Code\x86" "Description\x86Qty", 10, 68, 305);
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  // The blank row at the end can be selected, which gives the user a way to insert behind the last
  // item.
  items.push_back("");
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 10, 80, 305, tall ? 15 : 10);
  const int notesY = tall ? 260 : 210;
  plat::AddControl(dlg, plat::CtlStatic, -1, "&Notes", 10, notesY - 10, 60, DialogLineHeight);
  plat::Hwnd notes = AddLibraryTextEditor(dlg, NotesId, ShownLibraryText(segments.size() > 1 ? segments[1] : ""), 10,
                                          notesY, 305, tall ? 123 : 83);
  const int partsShift = tall ? 52 : 0, textShift = tall ? 90 : 0;
  plat::AddControl(dlg, plat::CtlButton, InsertByCodeId, "Insert &Part / Code", 325, 110 + partsShift, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, InsertByModelId, "&Insert Part / Model", 325, 130 + partsShift, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, EditQuantityId, "Edit Q&uantity", 325, 150 + partsShift, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, DeletePartId, "&Delete Part", 325, 170 + partsShift, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, TextByCodeId, "Insert Te&xt / Code", 325, 235 + textShift, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, TextByModelId, "Insert &Text / Model", 325, 255 + textShift, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, ToggleCaseId, "T&oggle Case", 325, 275 + textShift, ButtonWidth,
                   ButtonHeight);
  const int bottomY = height - ButtonHeight - 10;
  plat::AddControl(dlg, plat::CtlButton, SaveKitId, "&Save Kit", 10, bottomY, ButtonWidth, ButtonHeight);
  if (passedIn)
    plat::AddControl(dlg, plat::CtlButton, DeleteKitId, "Delete Kit", 10 + ButtonPitch, bottomY, ButtonWidth,
                     ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, QuitId, "&Quit", 245, bottomY, ButtonWidth, ButtonHeight);
  // Filling the fields may already have produced change codes. Left in place, they would mark an
  // untouched kit as changed.
  plat::ClearDialogCommands(dlg);
  plat::ShowDialog(dlg);
  if (!passedIn) plat::SetFocus(plat::GetDlgItem(dlg, ModelId));
  else if (openedCode.empty()) plat::SetFocus(plat::GetDlgItem(dlg, CodeId));
  else plat::SetFocus(list);
  if (!missing.empty()) ShowMessage("The following codes were not found" + missing, "", "Warning");

  bool changed = false;
  auto selected = [&] { return plat::ListGetCurSel(list); };
  // False for no selection (-1) and for the blank last row, whose index equals rows.size(); test
  // this before indexing rows.
  auto isItem = [&](int row) { return row >= 0 && row < static_cast<int>(rows.size()); };
  // Rebuilds the list from rows, which hold the real state, and then restores the scroll position
  // and selects the given row. Call it after each change of rows.
  auto refill = [&](int select) {
    int top = plat::ListGetTopIndex(list);
    std::vector<std::string> shown = rows;
    shown.push_back("");
    FillListRows(list, shown);
    plat::ListSetTopIndex(list, top);
    plat::ListSetCurSel(list, select);
  };
  auto refreshButtons = [&] {
    plat::Hwnd focus = plat::GetFocus();
    int id = focus ? plat::GetControlId(focus) : 0;
    // The three text buttons count as being in the notes because clicking one takes the focus from
    // the editor; without them the button would be disabled by its own click.
    bool inNotes = focus == notes || id == TextByCodeId || id == TextByModelId || id == ToggleCaseId;
    plat::EnableWindow(plat::GetDlgItem(dlg, SaveKitId), changed && !GetControlTextTrimmed(dlg, CodeId).empty());
    plat::EnableWindow(plat::GetDlgItem(dlg, TextByCodeId), inNotes);
    plat::EnableWindow(plat::GetDlgItem(dlg, TextByModelId), inNotes);
    plat::EnableWindow(plat::GetDlgItem(dlg, ToggleCaseId), HasLetter(plat::GetWindowText(notes)));
    int row = selected();
    // Items of kind "s" have a fixed quantity of 1, so there is nothing to edit.
    plat::EnableWindow(plat::GetDlgItem(dlg, EditQuantityId), isItem(row) && GetField(rows[row], RowKind) != "s");
    plat::EnableWindow(plat::GetDlgItem(dlg, DeletePartId), isItem(row));
  };
  enum SaveOutcome { Saved, StayInDialog, NothingToSave };
  // Checks, asks, writes, and updates the remembered kit and key last, so a refusal or a failed
  // write leaves them as they were. StayInDialog tells the caller to keep the window open.
  auto save = [&]() -> SaveOutcome {
    std::string storedNotes = StoredLibraryText(plat::GetWindowText(notes));
    if (rows.empty() && TrimBlanks(storedNotes).empty()) return NothingToSave;
    std::string model = GetControlTextTrimmed(dlg, ModelId), code = GetControlTextTrimmed(dlg, CodeId);
    if (code.empty()) {
      ShowMessage("You must enter a Code for this Kit", "", "");
      plat::SetFocus(plat::GetDlgItem(dlg, CodeId));
      return StayInDialog;
    }
    FieldArray head = {"", model, code, GetControlTextTrimmed(dlg, DescriptionId)};
    std::string record = JoinRecord(head) + SegmentSeparator + storedNotes;
    // Descriptions are left out of the stored items; loading in mode 0 looks them up again by kind
    // and code.
    for (const std::string& r : rows)
      record += SegmentSeparator + GetField(r, RowKind) + FieldSeparator + GetField(r, RowCode) + FieldSeparator +
                GetField(r, RowQuantity);
    // Without this test, saving a kit again under its own key would ask about overwriting itself.
    // For a new kit the opened code is empty, so any code entered counts as changed.
    bool keyChanged = TextsDiffer(model, openedModel) != 0 || TextsDiffer(code, openedCode) != 0;
    if (keyChanged && KitExists(model, code) &&
        ShowMessage("A Kit with this Code already exists. Overwrite?", "yn", "") != AnswerYes)
      return StayInDialog;
    if (SaveKit(record, 1) != KitWritten) return StayInDialog;
    if (!model.empty()) AddToPickList("Model.wst", model);
    kit = record;
    loaded = record;
    openedModel = model;
    openedCode = code;
    return Saved;
  };
  // Kind "s" gets quantity 1 without a question, "l" is asked for with an empty suggestion, and
  // other kinds start from "1". Leaving the chooser or the quantity question changes nothing.
  auto insertPart = [&](const std::string& chooserMode) {
    std::string chosen;
    SelectCatalogueItem(chooserMode, chosen, 1);
    if (chosen.empty() || chosen == "x" || chosen == "xx") return;
    std::string kind = GetField(chosen, ItemKind);
    std::string quantity = kind == "l" || kind == "s" ? "" : "1";
    if (kind == "s") {
      quantity = "1";
    } else if (AskQuantityOrCost(quantity, kind) != 1) {
      return;
    }
    // The part goes in front of the selected row, or at the end when nothing or the blank row is
    // selected. Selecting at + 1 keeps the selection on the row that was pushed down: inserting at
    // row 1 selects row 2, so parts inserted one after another keep their order.
    int at = selected();
    if (at < 0 || at > static_cast<int>(rows.size())) at = static_cast<int>(rows.size());
    rows.insert(rows.begin() + at,
                Row(kind, GetField(chosen, ItemCode), GetField(chosen, ItemDescription), quantity));
    refill(at + 1);
    changed = true;
  };

  PickListState models;
  int lastId = 0;
  refreshButtons();
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 0) continue;
    // These two codes don't say which control they come from. The callback sends the control's id
    // just before them, and lastId holds it, so the type-ahead runs for the model field alone.
    if (cmd == EntryFocusChanged || cmd == EntryTextChanged) {
      if (cmd == EntryTextChanged) changed = true;
      if (lastId == ModelId) PickListTypeAhead("Model.wst", models, dlg, ModelId);
      refreshButtons();
      continue;
    }
    lastId = cmd;
    switch (cmd) {
      case InsertByCodeId:
      case InsertByModelId:
        insertPart(cmd == InsertByCodeId ? "c" : "m");
        plat::SetFocus(list);
        break;
      case EditQuantityId: {
        int row = selected();
        if (!isItem(row) || GetField(rows[row], RowKind) == "s") break;
        std::string quantity = GetField(rows[row], RowQuantity);
        if (AskQuantityOrCost(quantity, GetField(rows[row], RowKind)) == 1) {
          FieldArray f;
          SplitRecord(rows[row], f);
          // The row is rebuilt from its own fields with the new quantity, so kind, code and
          // description carry over.
          rows[row] = Row(f[RowKind], f[RowCode], f[RowDescription], quantity);
          refill(row);
          changed = true;
        }
        plat::SetFocus(list);
        break;
      }
      case DeletePartId: {
        int row = selected();
        if (!isItem(row)) break;
        if (ShowMessage("Delete Part " + GetField(rows[row], RowCode) + "?", "yn", "") == AnswerYes) {
          rows.erase(rows.begin() + row);
          // The same index now selects the item that followed the deleted one, or the blank row if
          // it was the last.
          refill(row);
          changed = true;
        }
        plat::SetFocus(list);
        break;
      }
      case TextByCodeId:
      case TextByModelId: {
        std::string m = cmd == TextByCodeId ? "c" : "m", c, d, t;
        // Of the texts filled in by the chooser just t is used; it replaces the selection in the
        // notes or goes in at the caret.
        if (SelectTextEntry(m, c, d, t) > 0) {
          plat::ReplaceEditSelection(notes, t);
          changed = true;
        }
        plat::SetFocus(notes);
        break;
      }
      case ToggleCaseId:
        CycleSelectionCase(notes);
        changed = true;
        plat::SetFocus(notes);
        break;
      case SaveKitId: {
        if (!changed) break;
        SaveOutcome outcome = save();
        if (outcome == StayInDialog) break;
        // Cleared after a save and also when there was nothing to save, which disables the Save
        // button until the next edit.
        changed = false;
        ShowMessage(outcome == Saved ? "Kit saved" : "Nothing to save: this Kit has no items and no notes", "", "");
        break;
      }
      case DeleteKitId:
        if (ShowMessage("Delete this Kit?", "yn", "") == AnswerYes) {
          // Deletes by the key of the kit as last loaded or saved, so a model or code typed since
          // then can't remove a different kit.
          SaveKit(loaded, 0);
          plat::DestroyWindow(dlg);
          EndHandMadeModal(owner);
          return;
        }
        break;
      case QuitId:
      case 2: {
        // With no items and blank notes save would write nothing, so the question is skipped and
        // the window closes even if the head fields were edited.
        bool worthSaving = !rows.empty() || !TrimBlanks(StoredLibraryText(plat::GetWindowText(notes))).empty();
        if (changed && worthSaving) {
          int answer = ShowMessage("Save this Kit before quitting?", "ync", "");
          if (answer == AnswerCancel) break;
          // If saving is refused or fails, the window stays open and the edits are kept.
          if (answer == AnswerYes && save() == StayInDialog) break;
        }
        plat::DestroyWindow(dlg);
        EndHandMadeModal(owner);
        return;
      }
      default:
        break;
    }
    refreshButtons();
  }
}

// An empty mode starts a new kit. Otherwise the mode goes to SelectKit, and leaving the chooser
// opens nothing. The local kit can be dropped afterwards because the editor writes saved changes
// to the file itself.
void LoadKit(const std::string& mode) {
  std::string kit;
  if (!mode.empty() && SelectKit(kit, mode) != 0) return;
  EditKit(kit, 0);
}
