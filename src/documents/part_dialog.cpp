// The part dialog, the dialog of labour, sublet and other-revenue items, and the two Load Part
// commands of the Parts menu.
#include "core/dates.h"
#include "core/message.h"
#include "core/picklist.h"
#include "core/record.h"
#include "core/tax.h"
#include "documents/catalogue.h"
#include "documents/parthistory.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"
#include "ui/picklist_typeahead.h"

namespace {

// The ids double as command codes in EditPart's loop, so a new one must differ from 1 (OK), 2
// (Cancel) and the callback's 998 and 999.
enum PartDialogIds {
  ModelId = 101,
  CodeId = 102,
  DescriptionId = 103,
  ExcludedId = 104,
  UnitId = 105,
  NotesId = 106,
  CostId = 107,
  InclusiveId = 108,
  LocationId = 109,
  ExemptId = 111,
  PartHistoryId = 121,
  DeletePartId = 122,
  EditId = 123,
};

// These numbers overlap PartDialogIds with other meanings: 104 is the notes box here and the
// tax-excluded price there. An id makes sense only together with its own dialog.
enum ServiceDialogIds {
  ServiceCodeId = 101,
  ServiceField3Id = 102,
  ServicePriceId = 103,
  ServiceNotesId = 104,
  ServiceHistoryId = 111,
  ServiceDeleteId = 112,
};

enum MessageAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// An entry field with its caption; returns the caption (AddEntryField makes it just before the
// field), so that the two can be hidden and shown together.
plat::Hwnd AddFieldWithCaption(plat::Hwnd dlg, int id, const std::string& label, const std::string& value, int x,
                               int y, int width) {
  // The controls are counted before and after, because AddEntryField hands back no caption. With
  // fewer than two new controls the result is 0, which the loops that hide and show captions test
  // for.
  size_t before = plat::DialogControls(dlg).size();
  AddEntryField(dlg, id, label, value, x, y, width);
  std::vector<plat::Hwnd> controls = plat::DialogControls(dlg);
  return controls.size() >= before + 2 ? controls[controls.size() - 2] : 0;
}

double ValueOfText(const std::string& text) { return GetFieldValue(TrimBlanks(text), 1); }

// The "!" goes in front of the other label marks, so "^&Model" becomes "!^&Model" in the read-only
// mode -1.
std::string ReadOnlyIf(int mode, const std::string& label) { return mode == -1 ? "!" + label : label; }

// The dialog loop's view of the entry callback's codes: the control id comes first, then 998
// (focus) or 999 (text); this keeps the id the following code belongs to.
struct CommandSource {
  int lastId = 0;
  // Returns the command unchanged and remembers it when it is an id. Typing in box 104 arrives as
  // 104 and then 999; the 999 leaves lastId at 104, which tells EditPart whose text changed.
  int Take(plat::Hwnd dlg) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd != 0 && cmd != EntryFocusChanged && cmd != EntryTextChanged) lastId = cmd;
    return cmd;
  }
};

// The overwrite question for a new key that names another item. Returns AnswerYes to go on,
// AnswerNo to stay in the dialog, AnswerCancel to close without saving.
int AskOverwrite(const std::string& oldModel, const std::string& oldCode, const std::string& model,
                 const std::string& code) {
  // A new item has an empty old code, so its typed code counts as changed. An item saved under its
  // own key skips the catalogue lookup and the question.
  bool keyChanged = TextsDiffer(model, oldModel) != 0 || TextsDiffer(code, oldCode) != 0;
  if (!keyChanged || FindCatalogueItem(model, code).empty()) return AnswerYes;
  int answer = ShowMessage("Part already exists. Overwrite?", "ync", "Warning");
  if (answer == AnswerYes) return AnswerYes;
  // Any answer besides Yes and No counts as Cancel.
  return answer == AnswerNo ? AnswerNo : AnswerCancel;
}

// Closes the dialog and hands back an empty record (Cancel, and Delete once done).
void CloseWithNothing(plat::Hwnd dlg, plat::Hwnd owner, std::string& record) {
  // The owner was disabled when the dialog opened, so a way out of either dialog must call
  // EndHandMadeModal as well as destroy the window.
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  record.clear();
}

// The Delete button of both dialogs: after Yes the dialog closes and the item as it was opened
// goes; after No the focus goes to Cancel and the dialog stays.
bool DeleteWhenConfirmed(const std::string& question, plat::Hwnd dlg, plat::Hwnd owner, const std::string& opened,
                         std::string& record) {
  if (ShowMessage(question, "yn", "") != AnswerYes) {
    plat::SetFocus(plat::GetDlgItem(dlg, 2));
    return false;
  }
  // Clears record before the deletion, so opened has to be a separate copy, as both callers make
  // it; a reference to record itself would reach DeleteCatalogueItem empty.
  CloseWithNothing(dlg, owner, record);
  DeleteCatalogueItem(opened);
  return true;
}

// Empty and "p" name no particular model and stay out of the pick list.
void AddModelToPickList(const std::string& model) {
  if (model.empty() || model == "p") return;
  AddToPickList("Model.wst", model);
}

}  // namespace

// Runs the dialog until it is closed and answers through record: empty after Cancel or Delete, the
// record as opened when the overwrite question is cancelled, otherwise the saved item. Mode -1 is
// read-only and has no OK button; the Delete button appears only for an existing part in mode 0.
void EditPart(std::string& record, int mode) {
  // A collation table of 256 entries is taken as the sign that the metrics are set up; the layout
  // below depends on them.
  if (ProgramCollation.size() != 256) InitUiMetrics();
  // Kept untouched for history, deletion and renaming, which must name the part as it was opened
  // and not as the boxes now read.
  const std::string opened = record;
  FieldArray f;
  SplitRecord(MainPart(record), f);
  const std::string openedModel = f[ItemKind], openedCode = f[ItemCode];
  // The code alone decides this: a record with just a model opens as a new part with the model
  // filled in, and the focus then starts on the code box.
  bool existing = !openedCode.empty();
  // A global part shows an empty model box.
  std::string shownModel = !f[ItemKind].empty() && f[ItemKind][0] == 'p' ? "" : f[ItemKind];
  // Notes and location share one record field, split at the first InFieldSeparator. "Left side",
  // the separator and "B4" show as notes "Left side" and location "B4"; without a separator the
  // location box is empty.
  std::string notes = f[ItemPartNotes], location;
  size_t mark = notes.find(InFieldSeparator);
  if (mark != std::string::npos) {
    location = notes.substr(mark + 1);
    notes.resize(mark);
  }
  // The tax rate is a fraction: at 0.1 the factor is 1.1, so 100 excluded shows as 110 included,
  // and 55 typed as included gives 50 excluded.
  const double rate = 1 + GetTaxRateForDate("");

  const int width = 250;
  const int height = 170 + (existing && mode == 0 ? 20 : 0);
  plat::Hwnd owner = plat::GetActiveWindow();
  // Disabling the owner is what makes this window modal.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(std::string(existing ? "Edit" : "New") + " Part", width, height,
                                      EntryDialogCallback, owner);
  const int lh = DialogLineHeight;
  AddFieldWithCaption(dlg, ModelId, ReadOnlyIf(mode, "^&Model"), shownModel, 60, 10, 175);
  AddFieldWithCaption(dlg, CodeId, ReadOnlyIf(mode, "^&Code"), f[ItemCode], 60, 10 + lh, 175);
  AddFieldWithCaption(dlg, DescriptionId, ReadOnlyIf(mode, "&Description"), f[ItemDescription], 60, 10 + 2 * lh, 175);
  AddFieldWithCaption(dlg, ExcludedId, ReadOnlyIf(mode, "$" + TaxName + " E&xcluded"), f[ItemPrice], 60, 10 + 3 * lh,
                      175);
  AddFieldWithCaption(dlg, UnitId, ReadOnlyIf(mode, "&Unit"), f[ItemUnit], 60, 10 + 4 * lh, 175);
  const int inclusiveY = 15 + 5 * lh;
  AddFieldWithCaption(dlg, InclusiveId, ReadOnlyIf(mode, "$" + TaxName + " &Inclusive"),
                      FormatMoney(rate * ValueOfText(f[ItemPrice])), 60, inclusiveY, 110);
  AddFieldWithCaption(dlg, LocationId, ReadOnlyIf(mode, "&Location"), location, 60, 6 * lh + 20, 175);
  plat::Hwnd notesCaption =
      AddFieldWithCaption(dlg, NotesId, ReadOnlyIf(mode, "&Notes"), notes, 60, 7 * lh + 20, 175);
  plat::Hwnd costCaption =
      AddFieldWithCaption(dlg, CostId, ReadOnlyIf(mode, "$Cost &Price"), f[ItemCostPrice], 60, 8 * lh + 20, 175);
  plat::Hwnd exempt = plat::AddControl(dlg, plat::CtlCheckBox, ExemptId, TaxName + " Exe&mpt", 180, inclusiveY, 60,
                                       lh, mode == -1 ? plat::CsDisabled : 0u);
  plat::SetCheck(exempt, f[ItemTaxExempt] == "x" ? 1 : 0);

  const int rowY = height - 2 * ButtonHeight - 15, bottomY = height - ButtonHeight - 10;
  if (existing) {
    // Notes and cost stay hidden until Edit: the part is shown to the counter first.
    for (plat::Hwnd h : {notesCaption, costCaption, plat::GetDlgItem(dlg, NotesId), plat::GetDlgItem(dlg, CostId)})
      if (h) plat::ShowWindow(h, false);
    if (mode == 0) {
      plat::AddControl(dlg, plat::CtlButton, DeletePartId, "Delete Part", 12, rowY, ButtonWidth, ButtonHeight);
      plat::AddControl(dlg, plat::CtlButton, EditId, "&Edit", 240 - 2 * ButtonPitch, rowY, ButtonWidth, ButtonHeight);
    } else {
      plat::AddControl(dlg, plat::CtlButton, EditId, "&Edit", 12, rowY, ButtonWidth, ButtonHeight);
    }
    plat::AddControl(dlg, plat::CtlButton, PartHistoryId, "Part &History", 12, bottomY, ButtonWidth, ButtonHeight);
  }
  if (mode != -1)
    plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 240 - 2 * ButtonPitch, bottomY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 240 - ButtonPitch, bottomY, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  if (existing) plat::SetFocus(plat::GetDlgItem(dlg, EditId));
  else plat::SetFocus(plat::GetDlgItem(dlg, f[ItemKind].empty() ? ModelId : CodeId));

  PickListState models;
  CommandSource source;
  // A branch that goes on with continue keeps the dialog open; one that returns has already
  // destroyed it and released the owner.
  for (;;) {
    int cmd = source.Take(dlg);
    if (cmd == 0) continue;
    if (cmd == EntryFocusChanged || cmd == EntryTextChanged) {
      // The type-ahead runs on focus changes as well as text changes of the model box, so it has
      // to come before the test that drops focus changes.
      if (source.lastId == ModelId && mode != -1) PickListTypeAhead("Model.wst", models, dlg, ModelId);
      if (cmd != EntryTextChanged) continue;
      // The price the user is typing drives the other one; the one set here does not answer back.
      plat::Hwnd focus = plat::GetFocus();
      if (source.lastId == ExcludedId && focus == plat::GetDlgItem(dlg, ExcludedId)) {
        // At a factor of 1.1, typing 100 here writes 110 into the other box. That write raises its
        // own text change with InclusiveId as the source, but the focus is still here, so neither
        // branch runs and the typed text is not rewritten.
        plat::SetDlgItemText(dlg, InclusiveId, FormatMoney(rate * ValueOfText(plat::GetDlgItemText(dlg, ExcludedId))));
      } else if (source.lastId == InclusiveId && focus == plat::GetDlgItem(dlg, InclusiveId)) {
        plat::SetDlgItemText(dlg, ExcludedId, FormatMoney(ValueOfText(plat::GetDlgItemText(dlg, InclusiveId)) / rate));
      }
      continue;
    }
    if (cmd == EditId) {
      // The button goes for good, so the notes and cost boxes are revealed once and stay visible.
      plat::DestroyWindow(plat::GetDlgItem(dlg, EditId));
      for (plat::Hwnd h : {notesCaption, costCaption, plat::GetDlgItem(dlg, NotesId), plat::GetDlgItem(dlg, CostId)})
        if (h) plat::ShowWindow(h, true);
      // In read-only mode the focus goes to Cancel, as there is no price to type.
      plat::SetFocus(plat::GetDlgItem(dlg, mode == -1 ? 2 : ExcludedId));
      continue;
    }
    if (cmd == DeletePartId) {
      if (DeleteWhenConfirmed("Delete this Part?", dlg, owner, opened, record)) return;
      continue;
    }
    if (cmd == PartHistoryId) {
      ShowPartHistory(opened);
      plat::SetFocus(plat::GetDlgItem(dlg, 2));
      continue;
    }
    if (cmd == 2) {
      CloseWithNothing(dlg, owner, record);
      return;
    }
    // Mode -1 has no OK button, and a command 1 that still arrives is ignored, so nothing can be
    // saved from it.
    if (cmd != 1 || mode == -1) continue;

    // The record is built afresh from the boxes, not from f, so a field added to the dialog needs
    // its own line here.
    FieldArray n(9);
    n[ItemKind] = GetControlTextTrimmed(dlg, ModelId);
    n[ItemCode] = GetControlTextTrimmed(dlg, CodeId);
    n[ItemDescription] = GetControlTextTrimmed(dlg, DescriptionId);
    n[ItemPrice] = GetControlTextTrimmed(dlg, ExcludedId);
    n[ItemUnit] = GetControlTextTrimmed(dlg, UnitId);
    // The code is the one required field. It is checked while the dialog is still open, so the
    // user can go back and fill it in.
    if (n[ItemCode].empty()) {
      ShowMessage("You must enter a Code", "", "");
      plat::SetFocus(plat::GetDlgItem(dlg, CodeId));
      continue;
    }
    std::string typedLocation = GetControlTextTrimmed(dlg, LocationId);
    n[ItemPartNotes] = GetControlTextTrimmed(dlg, NotesId);
    // The separator is written only with a location, so notes alone are stored without a trailing
    // mark. This is the reverse of the split on opening.
    if (!typedLocation.empty()) n[ItemPartNotes] += InFieldSeparator + typedLocation;
    n[ItemCostPrice] = GetControlTextTrimmed(dlg, CostId);
    // Must come before AskOverwrite: a global part opened as "p" shows an empty box, and without
    // this step its unchanged key would look like a new one.
    if (n[ItemKind].empty() || n[ItemKind] == "GLOBAL") n[ItemKind] = "p";
    n[ItemTaxExempt] = plat::GetCheck(exempt) ? "x" : "";
    // Asked before the window is destroyed, because No returns to the dialog with the typed text
    // still in place.
    int go = AskOverwrite(openedModel, openedCode, n[ItemKind], n[ItemCode]);
    if (go == AnswerNo) continue;
    plat::DestroyWindow(dlg);
    EndHandMadeModal(owner);
    if (go == AnswerCancel) {
      record = opened;
      return;
    }
    std::string item = JoinRecord(n);
    // A changed code raises the question about the original; a change of model alone does not.
    // After No, the item is saved under its new code and the original is not touched here.
    bool renamed = existing && TextsDiffer(n[ItemCode], openedCode) != 0;
    if (renamed && ShowMessage("Delete original Code " + openedCode + " ?", "yn", "") == AnswerYes)
      RenameCatalogueItem(opened, item);
    else
      SaveCatalogueItem(item);
    AddModelToPickList(n[ItemKind]);
    record = item;
    return;
  }
}

// The dialog for the other item kinds, with the same answers through record as EditPart. It has no
// read-only mode and no hidden boxes; mode decides just whether an existing item gets a Delete
// button.
void EditServiceItem(std::string& record, int mode) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const std::string opened = record;
  // The record's first character is the kind: 's' sublet, 'o' other revenue, anything else
  // labelled as labour. An empty record starts a new labour item.
  const char kind = record.empty() ? 'l' : record[0];
  const std::string kindText(1, kind);
  const std::string code = GetField(record, ItemCode);
  const bool existing = !code.empty();
  std::string name = kind == 's' ? "Sublet Work" : kind == 'o' ? "Other Revenue" : "Labour";
  const int width = 250;
  // Sublet work has no price line and needs less height; an existing item gets extra room for its
  // button row.
  const int height = (kind == 's' ? 85 : 95) + (existing ? 20 : 0);

  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog((existing ? "Edit " : "New ") + name, width, height, EntryDialogCallback, owner);
  const int lh = DialogLineHeight;
  int y = 10;
  AddEntryField(dlg, ServiceCodeId, "^&Code", code, 60, y, 175);
  y += lh;
  // One record field serves two purposes: it holds the employee id for labour and the description
  // for the other kinds.
  AddEntryField(dlg, ServiceField3Id, kind == 'l' ? "&Employee Id" : "&Description", GetField(record, ItemDescription),
                60, y, 175);
  y += lh;
  if (kind != 's') {
    AddEntryField(dlg, ServicePriceId, kind == 'l' ? "$&Hourly Rate" : "$&Cost", GetField(record, ItemPrice), 60, y,
                  175);
    y += lh;
  }
  AddEntryField(dlg, ServiceNotesId, "&Notes", GetField(record, ServiceItemNotes), 60, y, 175);
  const int bottomY = height - ButtonHeight - 10;
  if (existing && mode == 0)
    plat::AddControl(dlg, plat::CtlButton, ServiceDeleteId, "Delete Part", 12, height - 2 * ButtonHeight - 15,
                     ButtonWidth, ButtonHeight);
  if (existing)
    plat::AddControl(dlg, plat::CtlButton, ServiceHistoryId, "Part &History", 12, bottomY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 240 - 2 * ButtonPitch, bottomY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 240 - ButtonPitch, bottomY, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, existing ? 1 : ServiceCodeId));

  // Focus and text codes need no handling here, so the loop reads commands directly without a
  // CommandSource; they fall through at the test for OK.
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == ServiceHistoryId) {
      ShowPartHistory(opened);
      plat::SetFocus(plat::GetDlgItem(dlg, 2));
      continue;
    }
    if (cmd == ServiceDeleteId) {
      // Callers take the empty record for nothing to insert or update, as after the part dialog.
      if (DeleteWhenConfirmed("Delete this " + name + "?", dlg, owner, opened, record)) return;
      continue;
    }
    if (cmd == 2) {
      CloseWithNothing(dlg, owner, record);
      return;
    }
    if (cmd != 1) continue;
    FieldArray n(6);
    n[ItemKind] = kindText;
    n[ItemCode] = GetControlTextTrimmed(dlg, ServiceCodeId);
    if (n[ItemCode].empty()) {
      ShowMessage("You must enter a Code", "", "");
      plat::SetFocus(plat::GetDlgItem(dlg, ServiceCodeId));
      continue;
    }
    n[ItemDescription] = GetControlTextTrimmed(dlg, ServiceField3Id);
    // Sublet work has no price box to read, so its price field stays empty.
    if (kind != 's') n[ItemPrice] = GetControlTextTrimmed(dlg, ServicePriceId);
    n[ServiceItemNotes] = GetControlTextTrimmed(dlg, ServiceNotesId);
    // The kind is fixed for the life of the dialog, so only a changed code can raise the question.
    int go = AskOverwrite(kindText, code, kindText, n[ItemCode]);
    if (go == AnswerNo) continue;
    plat::DestroyWindow(dlg);
    EndHandMadeModal(owner);
    if (go == AnswerCancel) {
      record = opened;
      return;
    }
    // record is set before saving so that the caller receives exactly what went to the catalogue.
    // A changed code raises no question about the original, unlike in EditPart.
    record = JoinRecord(n);
    SaveCatalogueItem(record);
    return;
  }
}

namespace {

// Chooses and edits in turn until the chooser hands back an empty text. Cancelling an edit leads
// back to the chooser, since the edited record is not looked at afterwards.
void LoadPartsRepeatedly(const std::string& mode) {
  for (;;) {
    // "x" is a marker, not an item: if it is still there after the call, New Part was asked for.
    // It must be set anew on each round, because editing overwrites chosen.
    std::string chosen = "x";
    bool shown = ChooseCatalogueItem(mode, chosen, 0);
    if (chosen.empty()) return;
    if (chosen == "x") {
      std::string item;
      EditPart(item, 0);
      // With nothing to choose from the chooser answers New Part at once: a cancelled new part
      // ends the command instead of opening the dialog again and again.
      if (!shown && item.empty()) return;
    } else if (IsServiceLineType(chosen)) {
      EditServiceItem(chosen, 0);
    } else {
      EditPart(chosen, 0);
    }
  }
}

}  // namespace

void LoadPartByCode() { LoadPartsRepeatedly("c"); }
void LoadPartByModel() { LoadPartsRepeatedly("m"); }
