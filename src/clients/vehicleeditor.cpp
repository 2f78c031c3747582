/*
 * Runs the vehicle dialog as a new-vehicle form, an edit form or a view. Run decides on the form
 * from the rego argument and the mode, reads the client file, builds the controls and then handles
 * commands until a result is set. The vehicle is held in one field array, which ReadFile fills,
 * Build shows and Ok collects from the controls again for SaveVehicle. The rego argument is also
 * an output: Cancel empties it, and saving a new vehicle sets it to the new rego.
 */
#include "clients/vehicleeditor.h"

#include "clients/remindereditor.h"

#include <vector>

#include "clients/clienteditor.h"
#include "clients/clientfile.h"
#include "clients/clienthooks.h"
#include "clients/vehiclehistory.h"
#include "clients/vehicles.h"
#include "clients/vehiclesave.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/layouts.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"
#include "ui/picklist_typeahead.h"

namespace {

// Most rows need no name, because control 101 + i shows field i of the vehicle for i from 1 to 14.
// Make, for example, is control 103 and field 2.
enum VehicleDialogIds {
  MakeId = 103,
  ModelId = 104,
  LastSeenId = 116,
  RegoDateId = 119,
  LeasedById = 120,
  LoadLessorId = 121,
  ViewLessorId = 122,
  HistoryId = 131,
  DeleteId = 132,
  NextServiceId = 133,
  ServiceNotesId = 134
};

// The fixed table of rows 101 to 116 (index = id - 100).
const char* const kVehicleLabels[17] = {"",
                                        "!Owner",
                                        "!Rego Number",
                                        "&Make",
                                        "M&odel",
                                        "Model Desi&gnation",
                                        "&Body Type",
                                        "&Engine",
                                        "&Fuel",
                                        "&Transmission",
                                        "&Air Conditioned",
                                        "^Chassis &Number",
                                        "Compliance &Date",
                                        "&Colour",
                                        "&Radio Code",
                                        "Note&s",
                                        "!Last Seen"};

// "07" becomes "7"; "10" stays as it is.
std::string WithoutLeadingZero(const std::string& two) { return two.size() == 2 && two[0] == '0' ? two.substr(1) : two; }

// Turns each CR LF pair into one field separator. A CR or LF standing alone is kept.
std::string NoteText(const std::string& crlf) {
  std::string out;
  for (size_t i = 0; i < crlf.size(); ++i) {
    if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') {
      out += FieldSeparator;
      ++i;
    } else {
      out += crlf[i];
    }
  }
  return out;
}

struct VehicleDialog {
  std::string clientFile;
  // A reference to the caller's string, which must outlive the dialog: it is read at the start of
  // Run and written on Cancel or after a new vehicle is saved.
  std::string& regoArg;
  int mode;
  bool isNew = false;       // asked for its rego: the new-vehicle form
  bool onFile = false;      // a record of this rego was found
  // Fields count from 1, as in the record. SplitRecord may leave fewer than 21, so each split is
  // followed by a resize that keeps the high field numbers valid.
  FieldArray fields = FieldArray(21);
  std::string rego;         // the vehicle's rego as the side buttons and look-ups use it
  std::string owner, lastSeen, lessorFile;
  // owner_ is the window disabled while the dialog is up; owner, without the underscore, is the
  // client's name.
  plat::Hwnd dlg = 0, owner_ = 0;
  PickListState make, model;

  VehicleDialog(const std::string& file, std::string& r, int m) : clientFile(file), regoArg(r), mode(m) {}

  bool View() const { return mode == 1; }
  // isNew is set only when the rego argument was empty, so a pre-filled vehicle that is not yet on
  // file gets the edit form.
  bool EditForm() const { return !isNew && !View(); }

  // The new-rego question; false when cancelled.
  bool AskNewRego() {
    std::vector<std::string> labels = {"", "^New Rego Number"}, values(2);
    for (;;) {
      values[1].clear();
      if (RunEntryDialog(labels, values, "New Vehicle - " + owner, 200) != 1) return false;
      if (values[1].empty()) continue;
      if (RegoInUse(values[1])) continue;
      // Set in both places: side buttons and look-ups read rego, while the form shows fields[1].
      fields[1] = values[1];
      rego = values[1];
      return true;
    }
  }

  void ReadFile() {
    bool found = false;
    std::string latest;
    // One pass collects the owner's name, the vehicle and its latest invoice. An owner name that
    // is already known is kept, which matters when Run calls this a second time.
    ForEachClientRecord(clientFile, [&](const std::string& record) {
      char kind = record[0];
      if ((kind == 'n' || kind == 'N') && owner.empty()) {
        owner = ClientDisplayName(record.substr(1));
      } else if (kind == 'r' && !found && !rego.empty() && GetField(record, 1) == "r" + rego) {
        // The kind letter is dropped before the split, so field 1 is the bare rego. A record found
        // on file replaces whatever fields were pre-filled.
        SplitRecord(record.substr(1), fields);
        if (fields.size() < 21) fields.resize(21);
        found = true;
      } else if (kind == InvoiceKind && !rego.empty() && GetField(record, DocRego) == rego) {
        std::string date = DocumentDate(record);
        // On equal dates the invoice found first stays. latest keeps the date in comparable form,
        // while lastSeen holds only the text for the row.
        if (latest.empty() || date > latest) {
          latest = date;
          std::string shown = date;
          lastSeen = FormatDate(shown, 6) + std::string(10, ' ') + "Invoice: " + GetField(record, DocNumber);
        }
      }
    });
    onFile = found;
    std::string lessor = fields[18];
    // Field 18 is the lessor's name, optionally followed by InFieldSeparator and a client number.
    // That number plus the extension is the lessor's file name; without the mark there is no
    // linked client. Ok puts the field together again in the same form.
    size_t mark = lessor.find(InFieldSeparator);
    if (mark != std::string::npos) lessorFile = lessor.substr(mark + 1) + ClientFileExtension;
  }

  // The new-vehicle form has no Last Seen row, and only the edit form has two rows of buttons.
  int Height() const { return isNew ? 262 : (View() ? 272 : 292); }

  void Build() {
    int W = 275, H = Height(), LH = DialogLineHeight, BW = ButtonWidth, BH = ButtonHeight, P = ButtonPitch;
    std::string title = isNew ? "New Vehicle" : (View() ? "Vehicle" : "Edit Vehicle");
    owner_ = plat::GetActiveWindow();
    if (owner_) plat::EnableWindow(owner_, false);
    dlg = plat::CreateDialog(title, W, H, EntryDialogCallback, owner_);
    // A leading "!" makes a row read-only, so the view adds it to the labels passed through here
    // that lack it.
    auto label = [&](const std::string& l) { return View() && l[0] != '!' ? "!" + l : l; };
    // A copy of the table, because the caption of row 112 can differ from the fixed one.
    std::string rows[17];
    for (int i = 0; i < 17; ++i) rows[i] = kVehicleLabels[i];
    if (!BusinessIdCaptionIsAbn()) rows[12] = "B&uild Date";
    int y = 10;
    auto row = [&](int id, const std::string& l, const std::string& value) {
      AddEntryField(dlg, id, l, value, 85, y, 175);
      y += LH;
    };
    row(101, rows[1], owner);
    // Labels are indexed by id - 100 and fields by id - 101: row 103 takes label 3 and field 2.
    for (int id = 102; id <= 112; ++id) row(id, label(rows[id - 100]), fields[id - 101]);
    std::string regoDate = RegoDateShown(fields[19]);
    row(RegoDateId, "Rego Date (d/m)", regoDate);
    for (int id = 113; id <= 115; ++id) row(id, label(rows[id - 100]), fields[id - 101]);
    if (!isNew) row(LastSeenId, rows[16], lastSeen);
    // y already points past the last row, so one line is taken off before the gap of 18 is added.
    int leasedY = y - LH + 18;
    // Without the mark find returns npos, and substr then gives the whole field.
    std::string lessorName = fields[18].substr(0, fields[18].find(InFieldSeparator));
    // Outside the view the box is 50 narrower to make room for Load and View: 85 + 125 = 210, and
    // two buttons of 25 end at 260, level with the other rows.
    AddEntryField(dlg, LeasedById, label("&Leased By"), lessorName, 85, leasedY, View() ? 175 : 125);
    if (!View()) {
      plat::AddControl(dlg, plat::CtlButton, LoadLessorId, "Load", 210, leasedY, 25, 12);
      plat::AddControl(dlg, plat::CtlButton, ViewLessorId, "View", 235, leasedY, 25, 12);
    }
    int B = H - 10, lower = B - BH, upper = B - 2 * BH - 5;
    auto button = [&](int id, const char* caption, int x, int by) {
      return plat::AddControl(dlg, id == 1 ? plat::CtlDefButton : plat::CtlButton, id, caption, x, by, BW, BH);
    };
    if (EditForm()) {
      plat::Hwnd history = button(HistoryId, "&History", 20, upper);
      button(DeleteId, "Delete Vehicle", 20, lower);
      button(NextServiceId, "Next &Service", P + 20, upper);
      button(ServiceNotesId, "Ser&vice Notes", P + 20, lower);
      button(1, "OK", 265 - P, upper);
      button(2, "Cancel", 265 - P, lower);
      if (VehicleHasWorkOrder(clientFile, rego)) plat::EnableWindow(history, false);
    } else if (isNew) {
      button(1, "OK", 265 - 2 * P, lower);
      button(2, "Cancel", 265 - P, lower);
    } else {
      button(2, "Cancel", 265 - P, lower);
    }
    plat::ShowDialog(dlg);
    plat::SetFocus(plat::GetDlgItem(dlg, 101));  // a read-only row passes it on
    if (!isNew) plat::SetFocus(plat::GetDlgItem(dlg, 2));
    // The texts the form opens with are recorded as already seen, so that the type-ahead has
    // something to compare typing with.
    make.lastText = plat::GetDlgItemText(dlg, MakeId);
    model.lastText = plat::GetDlgItemText(dlg, ModelId);
    UpdateViewButton();
  }

  void UpdateViewButton() {
    // The view has no such button, so the handle is tested first.
    if (plat::Hwnd view = plat::GetDlgItem(dlg, ViewLessorId)) plat::EnableWindow(view, !lessorFile.empty());
  }

  void Close() {
    // Makes a second call harmless: Ok and the delete close the dialog early, and Run calls Close
    // once more at its end.
    if (!dlg) return;
    plat::DestroyWindow(dlg);
    EndHandMadeModal(owner_);
    dlg = 0;
  }

  void FocusCancel() { plat::SetFocus(plat::GetDlgItem(dlg, 2)); }

  void LoadLessor() {
    std::string file, keys;
    FindRecord("n", file, keys, "Load Client", 0, 0);
    // A cancelled search leaves the present lessor and its link alone.
    if (!file.empty()) {
      lessorFile = file;
      plat::SetDlgItemText(dlg, LeasedById, ClientDisplayName(ReadClientRecord(file)));
    }
    FocusCancel();
  }

  void ServiceNotes() {
    std::string before = NoteText(ReadServiceNotes(clientFile, rego)), notes = before;
    // Changed notes are written here and not on OK, so a later Cancel of the vehicle dialog does
    // not take them back.
    if (EditNotesDialog(notes, "Rego " + rego, 0) == 0 && notes != before) WriteServiceNotes(clientFile, rego, notes);
    FocusCancel();
  }

  // 0 saved and closed; 1 the dialog stays.
  int Ok() {
    for (int i = 1; i <= 14; ++i) GetControlTextTrimmed(dlg, 101 + i, fields[i]);
    fields[1] = rego;  // the read-only row shows it; the pre-fill's other fields are no rego
    std::string typedDate = GetControlTextTrimmed(dlg, RegoDateId), field19;
    // The result goes to a separate variable: fields[19] must keep its old value while the dialog
    // stays open, because the next try takes the part after the comma from it.
    if (!RegoDateField(typedDate, fields[19], field19)) {
      ShowMessage("Invalid Date for Rego Inspection", "o", "Error");
      plat::SetFocus(plat::GetDlgItem(dlg, RegoDateId));
      return 1;
    }
    std::string lessorName = GetControlTextTrimmed(dlg, LeasedById);
    // A cleared name unlinks the lessor too.
    if (lessorName.empty()) lessorFile.clear();
    fields[18] = lessorName;
    // The link follows lessorFile and not the typed name, so rewording the name keeps the same
    // client linked.
    if (!lessorFile.empty()) fields[18] += InFieldSeparator + ClientNumberOfFile(lessorFile);
    fields[19] = field19;
    // Every control has to be read before this point. From here on the dialog is gone, so a failed
    // save also returns 0, but leaves the caller's rego unchanged.
    Close();
    // The empty old rego tells SaveVehicle that there is no record to replace.
    if (SaveVehicle(clientFile, onFile ? rego : "", fields) != 0) return 0;
    if (!onFile) {
      ShowMessage("New Vehicle saved - Rego: " + rego, "o", "");
      regoArg = rego;
    }
    return 0;
  }

  int Run() {
    if (regoArg.empty()) {
      isNew = true;
      owner = ClientDisplayName(ReadClientRecord(clientFile));
      if (!AskNewRego()) {
        regoArg.clear();
        return 0;
      }
    } else {
      // The argument may be a bare rego or a whole pre-filled vehicle with field separators;
      // either way the rego lands in field 1.
      SplitRecord(regoArg, fields);
      if (fields.size() < 21) fields.resize(21);
      rego = fields[1];
    }
    if (!isNew) {
      ReadFile();
      // A pre-filled vehicle that is not on file is a new one: its rego must be free too.
      if (!onFile && regoArg.find(FieldSeparator) != std::string::npos && mode == 0 && RegoInUse(rego)) {
        if (!AskNewRego()) {
          regoArg.clear();
          return 0;
        }
        // Read again for the rego just entered, so that the on-file state and Last Seen belong to
        // it and not to the pre-filled one.
        ReadFile();
      }
    } else {
      ReadFile();
    }
    Build();
    int result = -1;
    while (result < 0) {
      int cmd = 0;
      WaitDialogCommand(dlg, cmd);
      // The window can disappear without a command of its own; the loop then ends before any
      // control is used.
      if (!plat::IsWindow(dlg)) {
        result = 1;
        break;
      }
      switch (cmd) {
        case EntryFocusChanged:
        case EntryTextChanged:
          if (!View()) {
            PickListTypeAhead("Make.wst", make, dlg, MakeId);
            PickListTypeAhead("Model.wst", model, dlg, ModelId);
          }
          break;
        case LoadLessorId:
          if (!View()) LoadLessor();
          break;
        case ViewLessorId:
          if (!lessorFile.empty()) {
            // EditClient is given a copy, so the lessor link cannot change through its argument.
            std::string file = lessorFile;
            EditClient(file, ClientEditView);
            FocusCancel();
          }
          break;
        case HistoryId:
          if (EditForm()) {
            ShowVehicleHistory(clientFile, rego);
            FocusCancel();
          }
          break;
        case DeleteId:
          if (!EditForm()) break;
          if (ConfirmRecordDelete()) {
            // The dialog closes before the records go, and the Close at the end of Run then has
            // nothing left to do.
            Close();
            DeleteVehicle(clientFile, rego);
            result = 0;
          } else {
            FocusCancel();
          }
          break;
        case NextServiceId:
          if (EditForm()) {
            // The empty date before 0x86 makes it a new reminder. EditReminder saves it itself,
            // whatever button later closes this dialog.
            std::string reminder = "\x86" + rego;  // a new reminder for this vehicle
            EditReminder(clientFile, reminder);
            FocusCancel();
          }
          break;
        case ServiceNotesId:
          if (EditForm()) ServiceNotes();
          break;
        case 2:
          regoArg.clear();
          result = 1;
          break;
        case 1:
          // Ok returns 1 for an invalid date; result then stays at -1 and the loop goes on.
          if (!View() && Ok() == 0) result = 0;
          break;
        default:
          break;
      }
      // Load or a failed OK may have changed lessorFile. Once a result is set the dialog may be
      // closed already, so it is not touched.
      if (result < 0) UpdateViewButton();
    }
    Close();
    return result;
  }
};

}  // namespace

std::string RegoDateShown(const std::string& field19) {
  // Only the part before the comma is the date, as mmdd: "0307,X" is shown as "7/3". Anything but
  // four characters there gives an empty text.
  std::string mmdd = field19.substr(0, field19.find(','));
  if (mmdd.size() != 4) return "";
  return WithoutLeadingZero(mmdd.substr(2, 2)) + "/" + WithoutLeadingZero(mmdd.substr(0, 2));
}

bool RegoDateField(const std::string& typed, const std::string& oldField19, std::string& field19) {
  // An emptied date clears the whole field, including what followed the comma.
  if (typed.empty()) {
    field19.clear();
    return true;
  }
  // The year only completes the date for ParseDate and is dropped again. With "7/3" typed and
  // "0512,X" stored, the parsed date is 19990307, its last four digits give "0307", and the old
  // tail makes it "0307,X".
  std::string date = typed + "/1999";
  if (ParseDate(date) != 0 || date.size() != 8) return false;
  field19 = date.substr(4, 4);
  size_t comma = oldField19.find(',');
  if (comma != std::string::npos) field19 += oldField19.substr(comma);
  return true;
}

int EditVehicle(const std::string& clientFile, std::string& rego, int mode) {
  // Build takes its button and line sizes from the UI metrics, so they are set up before the
  // dialog runs.
  if (ProgramCollation.empty()) InitUiMetrics();
  VehicleDialog d(clientFile, rego, mode);
  return d.Run();
}

int NewVehicle(const std::string& prefill) {
  std::string file, keys;
  FindRecord("n", file, keys, "Select Client for New Vehicle", 0, 0);
  if (file.empty()) return 1;
  // A copy, because EditVehicle writes to its rego argument. Its outcome is not passed on: 0 here
  // says only that a client was chosen.
  std::string rego = prefill;
  EditVehicle(file, rego, 0);
  return 0;
}

void LoadVehicle() {
  std::string file, rego;
  FindRecord("r", file, rego, "Load Vehicle", 0, 0);
  if (!file.empty() && !rego.empty()) EditVehicle(file, rego, 0);
}
