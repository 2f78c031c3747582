/*
 * Shows one booking in a modal dialog and, on OK or Delete, hands the change to SaveBooking.
 * EditBooking splits the booking text into fields, lays them out in controls whose ids follow the
 * field numbers, and then handles commands until OK, Delete, Cancel or the loss of the window ends
 * the loop. FetchClient copies a chosen client or vehicle into the controls, so nothing fetched
 * reaches the bookings file before OK. The text passed in stays unchanged throughout, because
 * SaveBooking needs it to find the old record.
 */
#include "clients/bookingdialog.h"

#include <vector>

#include "clients/bookingstore.h"
#include "clients/clientfile.h"
#include "clients/vehicles.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/richeditor.h"

namespace {

// Ids 101 to 107 hold booking fields 2 to 8, so a control's id is its field number plus 99; the
// notes at 108 are field 9. EditBooking computes ids from this, so the numbers can't be changed
// one at a time.
enum BookingDialogIds { TimeId = 100, SurnameId = 101, RegoId = 105, NotesId = 108, GetVehicleId = 201,
                        DeleteId = 203, GetClientId = 204 };

const char* const kLabels[8] = {"", "Surname/&Company", "&First Name", "Phone &Work", "&Phone Mobile",
                                "^&Rego", "&Make", "Mo&del"};

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// Both separators become line breaks in the editor. StoredBookingNotes turns each break back into
// InFieldSeparator on OK, so a FieldSeparator in fetched notes never returns to the record as
// such.
std::string NotesForEditor(const std::string& stored) {
  std::string out;
  for (char c : stored) {
    if (c == InFieldSeparator || c == FieldSeparator) out += "\r\n";
    else out += c;
  }
  return out;
}

// Get Vehicle (201) and Get Client (204): fills the name, phones and vehicle from the chosen
// records; false when the finder was cancelled.
bool FetchClient(plat::Hwnd dlg, int command, std::string& clientFile) {
  std::string file, keys;
  if (command == GetVehicleId) FindRecord("r", file, keys, "Select Vehicle", 0, 1);
  else FindRecord("n", file, keys, "Select Client", 0, 0);
  // Leaves before any control or clientFile is touched, so a cancelled finder keeps what was
  // typed.
  if (file.empty()) return false;
  // Get Client has no rego: the Rego box is then emptied, and make and model are taken from an
  // empty vehicle text.
  std::string rego = command == GetVehicleId ? GetField(keys, 1) : std::string();
  std::string client = ReadClientRecord(file);
  if (!rego.empty()) {
    std::string notes = ReadServiceNotes(file, rego);
    // Notes already typed are replaced only when the vehicle has notes of its own.
    if (!notes.empty()) plat::SetDlgItemText(dlg, NotesId, NotesForEditor(notes));
  }
  std::string vehicle = rego.empty() ? std::string() : ReadVehicleRecord(file, rego);
  plat::SetDlgItemText(dlg, 101, GetField(client, 1));
  plat::SetDlgItemText(dlg, 102, GetField(client, 2));
  plat::SetDlgItemText(dlg, 103, GetField(client, 11));
  plat::SetDlgItemText(dlg, 104, GetField(client, 12));
  plat::SetDlgItemText(dlg, RegoId, rego);
  plat::SetDlgItemText(dlg, 106, GetField(vehicle, 2));
  plat::SetDlgItemText(dlg, 107, GetField(vehicle, 3));
  clientFile = file;
  plat::SetFocus(plat::GetDlgItem(dlg, NotesId));
  return true;
}

}  // namespace

std::string EditBooking(const std::string& booking, std::string& clientFile, int* saveResult) {
  if (ProgramCollation.empty()) InitUiMetrics();
  FieldArray f;
  SplitRecord(booking, f);
  // A new booking is passed as its eight-character date, yyyymmdd. This decides the title, the
  // Delete button and whether Delete may run.
  bool isNew = booking.size() == 8;
  const int W = 340, H = 240, BW = ButtonWidth, BH = ButtonHeight, BP = ButtonPitch, LH = DialogLineHeight;

  // Slot i stands at element i + 1 and therefore at combo index i. A stored "  9:30 AM" is slot 4,
  // sets selected to 5 and selects index 4; on OK index 4 gives slot 4 again. A stored time that
  // equals no slot text leaves the empty entry selected.
  std::vector<std::string> times(2);  // element 0 unused, element 1 the empty entry
  int selected = 1;
  for (int i = 1; i <= 29; ++i) {
    times.push_back(" " + BookingTimeSlot(i));
    if (!f[10].empty() && BookingTimeSlot(i) == f[10]) selected = i + 1;
  }

  // Taken before CreateDialog, while the calling window is still the active one. The main window
  // is disabled separately only when it isn't the owner, and the same test guards enabling it
  // again at the end.
  plat::Hwnd owner = plat::GetActiveWindow();
  plat::Hwnd mainWindow = plat::MainWindowHandle();
  if (owner) plat::EnableWindow(owner, false);
  if (mainWindow && mainWindow != owner) plat::EnableWindow(mainWindow, false);
  plat::Hwnd dlg =
      plat::CreateDialog(std::string(isNew ? "New" : "Edit") + " Booking", W + 10, H + 10, EntryDialogCallback, owner);
  // FormatDate rewrites its argument, so it gets a copy: f[1] must stay yyyymmdd for the record
  // built on OK.
  std::string date = f[1];
  plat::AddControl(dlg, plat::CtlStatic, -1, FormatDate(date, 6), 15, 12, 100, LH, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStatic, -1, "&Time", 255, 12, 20, LH);
  plat::Hwnd timeList = AddComboList(dlg, TimeId, times, 275, 10, 55, 30);
  plat::ComboSetCurSel(timeList, selected - 1);
  for (int i = 1; i <= 7; ++i) AddEntryField(dlg, 100 + i, kLabels[i], f[i + 1], 80, 30 + (i - 1) * LH, 250);
  plat::AddControl(dlg, plat::CtlStaticRight, -1, "&Notes", 30, 7 * LH + 36, 45, LH);
  AddRichEditor(dlg, NotesId, NotesForEditor(f[9]), 80, 7 * LH + 35, 250, 70, RichEditorStyle);
  if (!isNew) plat::AddControl(dlg, plat::CtlButton, DeleteId, "Delete", 15, H - BH, BW, BH);
  // The finder buttons depend on the same index letters, "n" and "r", that FetchClient passes to
  // FindRecord.
  std::string present = IndexKindsPresent();
  plat::AddControl(dlg, plat::CtlButton, GetClientId, "&Get Client", W - 2 * BP - 5, H - 2 * BH - 5, BW, BH,
                   present.find('n') == std::string::npos ? plat::CsDisabled : 0u);
  plat::AddControl(dlg, plat::CtlButton, GetVehicleId, "Get &Vehicle", W - 2 * BP - 5, H - BH, BW, BH,
                   present.find('r') == std::string::npos ? plat::CsDisabled : 0u);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", W - BP - 5, H - 2 * BH - 5, BW, BH);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", W - BP - 5, H - BH, BW, BH);
  plat::SetFocus(plat::GetDlgItem(dlg, f[2].empty() ? SurnameId : NotesId));
  plat::ShowDialog(dlg);

  std::string result = booking;
  for (bool done = false; !done;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window may have gone while waiting. The result is then still the booking passed in, as
    // after Cancel.
    if (!plat::IsWindow(dlg)) break;
    switch (cmd) {
      case GetVehicleId:
      case GetClientId:
        FetchClient(dlg, cmd, clientFile);
        break;
      case DeleteId: {
        if (isNew) break;
        std::string name = GetControlTextTrimmed(dlg, SurnameId);
        if (ShowMessage("Delete Booking" + (name.empty() ? "" : " for " + name) + "?", "yN", "") != 6) break;
        int r = SaveBooking(booking, "");
        if (saveResult) *saveResult = r;
        // When the deletion isn't written the dialog closes all the same, and the caller gets the
        // old booking back.
        if (r == BookingSaved) result = "";
        done = true;
        break;
      }
      case 1: {
        FieldArray n(11);
        n[1] = f[1];
        n[2] = GetControlTextTrimmed(dlg, SurnameId);
        if (n[2].empty()) {
          ShowMessage("You must enter a Name", "o", "Error");
          plat::SetFocus(plat::GetDlgItem(dlg, SurnameId));
          break;
        }
        // Field 3 comes from control 102 and field 8 from control 107.
        for (int i = 3; i <= 8; ++i) n[i] = GetControlTextTrimmed(dlg, 99 + i);
        n[9] = StoredBookingNotes(plat::GetDlgItemText(dlg, NotesId));
        int sel = plat::ComboGetCurSel(timeList);
        // Index 0 is the empty entry and a negative index means no selection; both store an empty
        // time.
        n[10] = sel >= 1 ? BookingTimeSlot(sel) : std::string();
        std::string typed = JoinRecord(n);
        done = true;
        // OK without a change writes nothing.
        if (typed == booking) break;
        int r = SaveBooking(booking, typed);
        if (saveResult) *saveResult = r;
        if (r == BookingSaved) result = typed;
        break;
      }
      case 2:
        done = true;
        break;
      default:
        break;
    }
  }
  plat::DestroyWindow(dlg);
  if (mainWindow && mainWindow != owner && plat::IsWindow(mainWindow)) plat::EnableWindow(mainWindow, true);
  EndHandMadeModal(owner);
  return result;
}
