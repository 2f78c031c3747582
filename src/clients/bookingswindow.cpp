/*
 * Runs the Bookings window: a day's list of bookings, a month calendar and the buttons that work
 * on them. ShowBookings keeps the state in a local object reached through g and loops until the
 * window closes; the window and list procedures mostly just store command numbers, which the loop
 * passes to Act. AfterMessage then applies the day-mark boxes and enables the buttons. A saved
 * change is patched into both the list and g->rows, while a booking changed elsewhere causes a
 * full Reload. On leaving, the months box decides which old entries are purged.
 */
#include "clients/bookingswindow.h"

#include "clients/vehiclehistory.h"

#include <cmath>
#include <map>
#include <vector>

#include "clients/bookingcalendar.h"
#include "clients/bookingdialog.h"
#include "clients/bookingstore.h"
#include "clients/clienteditor.h"
#include "clients/clientfile.h"
#include "clients/clienthooks.h"
#include "clients/jobsheet.h"
#include "clients/vehicleeditor.h"
#include "clients/vehicles.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

// Nonzero while the window is open; ShowBookings then brings that window forward and doesn't build
// a second one.
plat::Hwnd BookingsWindowHandle = 0;
std::string BookingsSelectedDate;
// The command last stored by BookingsCalendarProc, set back to 0 after the loop has handled a
// command.
int BookingsCommandCell = 0;

namespace {

// Not all of these are controls: 196 and 197 are stored by the list's arrow keys, and 198 and 1001
// are posted by this code as WM_COMMAND messages. Their notification code 0 is that of a button
// click, so BookingsCalendarProc passes them on like one.
enum BookingsIds {
  HeaderId = 101, ListId = 102, DateLabelId = 103, NewId = 111, EditId = 112, MoveId = 113, ChangeDateId = 115,
  WorkOrderId = 116, MonthLabelId = 117, PrevId = 118, NextId = 119, AddClientId = 120, HistoryId = 121,
  JobSheetId = 122, PrintId = 123, BookedUpId = 131, ModerateId = 132, DayBeforeId = 196, DayAfterId = 197,
  ClickedDayId = 198, CalendarId = 199, MonthsId = 201, ReloadRestoreId = 1000, ReloadId = 1001
};

const char* const kColumns = "60,160,90,140,90,100,100";
const std::string P(1, FieldSeparator);

// What the window keeps while it is open.
struct BookingsState {
  plat::Hwnd dlg = 0, list = 0, calendar = 0;
  FieldArray rows;          // the day rows: list row i shows element i + 1
  bool placeholder = false; // the one empty row of a day without bookings is shown
  int mark = 0;             // 0 none, 1 booked up, 2 moderate; -1 after a Restore
  std::string months;       // the months-to-keep text last read from the box
  std::string monthsStored; // as the file held it when the window opened
  std::string bookedUp, moderate;  // the day marks of the shown month
  std::string clickedDate;  // the day a calendar click chose (command 198)
  // The client fetched in the booking dialog that saved each booking, so that Work Order gives a
  // new vehicle to the client of the booking worked on.
  std::map<std::string, std::string> clientOfBooking;
  plat::DlgProc previousProc = nullptr;
  plat::WndProc listProc = nullptr;
  bool quit = false;
};
// Points into ShowBookings' stack frame and is null when no window is open. The procedures that
// can be called by the system test it before use.
BookingsState* g = nullptr;

// The highest index in rows, 3n - 1 for n bookings and -1 for none.
int Upper() { return g->rows.empty() ? -1 : static_cast<int>(g->rows.size()) - 1; }
bool HasBookings() { return !g->placeholder && !g->rows.empty(); }

// The record behind a booking row: everything after the first SegmentSeparator. A separator or
// notes element without one gives "".
std::string BookingOf(const std::string& element) {
  size_t p = element.find(SegmentSeparator);
  return p == std::string::npos ? std::string() : element.substr(p + 1);
}

std::string BookingRowElement(const std::string& booking) {
  return FormatBookingRow(booking) + SegmentSeparator + booking;
}
std::string NotesRowElement(const std::string& booking) { return P + ":" + BookingNotesText(booking); }

// Must round as PurgeBookings does, so that the dates refused here are the ones the purge would
// drop.
int MonthsValue(const std::string& months) { return static_cast<int>(std::nearbyint(LeadingValue(months))); }
bool Beyond(const std::string& date, const std::string& months) {
  int k = MonthsValue(months);
  // An empty or zero months text sets no limit.
  return k > 0 && MonthsBetween(TodayYmd(), date) > k;
}

// The list and the array change together: list row j is element j + 1.
void DeleteRow(int j) {
  plat::ListDeleteItem(g->list, j);
  if (j + 1 < static_cast<int>(g->rows.size())) g->rows.erase(g->rows.begin() + j + 1);
  // Once only the leading empty element is left, the array is cleared. Upper() is then -1, and the
  // main loop puts the placeholder row back.
  if (g->rows.size() == 1) g->rows.clear();
}
void InsertRow(int j, const std::string& element) {
  // Restores the leading empty element that DeleteRow removed with the last booking; without it
  // list rows and elements would be off by one.
  if (g->rows.empty()) g->rows.push_back("");
  plat::ListInsertItem(g->list, j, element);
  g->rows.insert(g->rows.begin() + j + 1, element);
}

void FocusList() { plat::SetFocus(g->list); }

// The selected booking: e and whether the notes row is the selected one; false on a separator,
// the placeholder or no row.
bool SelectedBooking(int& e, bool& onNotes) {
  int r = plat::ListGetCurSel(g->list);
  if (!HasBookings() || r < 0 || r % 3 == 2 || r + 1 > Upper()) return false;
  // Rows come in threes: booking, notes, separator. List row 3 is the second booking's row and
  // gives e = 4; row 4 is its notes row and also gives e = 4. So e is the element of the booking
  // row in either case.
  onNotes = r % 3 == 1;
  e = onNotes ? r : r + 1;
  return true;
}

void SetMarkBoxes() {
  plat::SetCheck(plat::GetDlgItem(g->dlg, BookedUpId), g->mark == 1);
  plat::SetCheck(plat::GetDlgItem(g->dlg, ModerateId), g->mark == 2);
}

void Reload(bool afterRestore) {
  int mark = 0;
  // LoadBookingDay leaves this text alone when the file has no months entry. An ordinary reload
  // ignores the result and keeps what is typed in the box; only a Restore takes it over.
  std::string keep = g->months;
  // The loader appends to these lists, so the old month's days must go first.
  g->bookedUp.clear();
  g->moderate.clear();
  LoadBookingDay(BookingsSelectedDate, g->rows, mark, keep, g->bookedUp, g->moderate);
  g->placeholder = false;
  std::vector<std::string> items = g->rows.empty() ? std::vector<std::string>{""} : g->rows;
  // Element 0 has no list row. An empty day gives an empty list here, and the main loop adds the
  // placeholder afterwards.
  FillListRows(g->list, std::vector<std::string>(items.begin() + 1, items.end()));
  if (plat::ListCount(g->list) > 0) plat::ListSetCurSel(g->list, 0);
  g->mark = mark;
  SetMarkBoxes();
  if (afterRestore) {
    g->monthsStored = keep;
    g->months = keep == "0" ? "" : keep;
    plat::SetDlgItemText(g->dlg, MonthsId, g->months);
    // The next step writes the day's mark again (nothing when the file holds it) and repaints.
    g->mark = -1;
  }
  plat::InvalidateWindow(g->calendar);
}

// Removes the booking at element e from the list, as for a deleted booking, and selects the one
// that took its place (or the new last one).
void RemoveBooking(int e) {
  // The second call has the same index because the notes row moved up into the booking row's
  // place.
  DeleteRow(e - 1);
  DeleteRow(e - 1);
  if (g->rows.empty()) return;
  int n = Upper() - 1;  // the upper index once the separator has gone too
  // With two bookings and e = 4, the deletions leave an upper index of 3, so n = 2. As 2 < 4, e
  // becomes 3 and the separator before the removed block goes; then 2 < 3 gives e = 1, the first
  // booking. With e = 1 neither test holds: the separator after the block goes, and the second
  // booking takes its place.
  if (n < e) e = e - 1;
  DeleteRow(e - 1);
  if (n < e) e = e - 2;
  plat::ListSetCurSel(g->list, e - 1);
}

void PlaceBooking(int e, const std::string& result, bool isNew, bool onNotes) {
  if (isNew) {
    if (g->rows.empty() || g->placeholder) {
      g->placeholder = false;
      plat::ListReset(g->list);
      g->rows.clear();
      g->rows.push_back("");
      e = 1;
    } else {
      // Upper() equals the number of list rows, so this appends. With one booking it is 2: the
      // separator becomes element 3, and the new booking starts at e = 4.
      InsertRow(Upper(), "");  // the separator before the new block
      e = Upper() + 1;
    }
  } else {
    // An edited booking keeps its place even if its time changed, and a new one goes to the end;
    // the next load sorts them.
    DeleteRow(e - 1);
    DeleteRow(e - 1);
  }
  InsertRow(e - 1, BookingRowElement(result));
  InsertRow(e, NotesRowElement(result));
  // Selecting the notes row first scrolls it into view, so both rows of the booking show before
  // the selection returns to the first.
  plat::ListSetCurSel(g->list, e);
  if (!onNotes) plat::ListSetCurSel(g->list, e - 1);
}

void Remember(const std::string& booking, const std::string& clientFile) {
  // An empty file name or booking adds no entry and leaves an existing one as it was.
  if (!clientFile.empty() && !booking.empty()) g->clientOfBooking[booking] = clientFile;
}
// The map is keyed by the whole booking text, so an entry must move when the text changes. An
// empty replacement just drops it.
void Forget(const std::string& booking, const std::string& replacement) {
  auto it = g->clientOfBooking.find(booking);
  if (it == g->clientOfBooking.end()) return;
  std::string file = it->second;
  g->clientOfBooking.erase(it);
  Remember(replacement, file);
}

void NewOrEdit(int command) {
  int e = 0;
  bool onNotes = false;
  std::string booking;
  bool isNew = command == NewId;
  if (isNew) {
    booking = BookingsSelectedDate;
  } else {
    if (!SelectedBooking(e, onNotes)) return;
    booking = BookingOf(g->rows[e]);
  }
  std::string fetched;
  // Stays at this value when the dialog is cancelled, since nothing is saved then.
  int saved = BookingSaved;
  std::string result = EditBooking(booking, fetched, &saved);
  // Must be tested first: in this case the dialog returns the old booking, just as after Cancel,
  // and only saved tells them apart. A booking that couldn't be written matches no branch, so the
  // list stays as it is.
  if (saved == BookingChangedElsewhere) {
    Reload(false);
  } else if (result.empty()) {
    Forget(booking, "");
    RemoveBooking(e);
  } else if (result != booking) {
    Forget(booking, result);
    // Follows Forget so that a client fetched just now replaces the one carried over from the old
    // text.
    Remember(result, fetched);
    PlaceBooking(e, result, isNew, onNotes);
  }
  FocusList();
}

bool AskMoveDate(std::string& date, const std::string& original) {
  for (;;) {
    std::string typed = date;
    if (EditRecordInDialog("Booking Entry Date", "/Date", typed, 0) != 1) return false;
    // The unchanged date ends the move, while an empty entry means today. That can give the
    // original date again, which is why Move compares the texts once more before saving.
    if (typed == original) return false;
    if (typed.empty()) typed = TodayYmd();
    // Kept before the checks, so that a refused date is offered again for correction.
    date = typed;
    if (CheckBookingTargetDay(typed) == 1) continue;
    if (Beyond(typed, g->months)) {
      ShowMessage("This is beyond the automatic deletion date", "o", "Error");
      continue;
    }
    // Dates as yyyymmdd sort as text in calendar order.
    if (typed < TodayYmd()) {
      int answer = ShowMessage("This Date has already passed. Move Booking anyway?", "yNc", "Warning");
      // 7 is No and asks for another date, 6 is Yes and accepts this one; any other answer gives
      // up the move.
      if (answer == 7) continue;
      if (answer != 6) return false;
    }
    return true;
  }
}

void Move() {
  int e = 0;
  bool onNotes = false;
  if (!SelectedBooking(e, onNotes)) return;
  std::string old = BookingOf(g->rows[e]);
  std::string date = old.substr(0, 8);
  if (AskMoveDate(date, old.substr(0, 8))) {
    // Only the first eight characters, the date, are exchanged; the time, notes and remaining
    // fields go along unchanged.
    std::string moved = date + old.substr(8);
    if (moved != old) {
      int r = SaveBooking(old, moved);
      if (r == BookingChangedElsewhere) {
        Reload(false);
      } else if (r == BookingSaved) {
        Forget(old, moved);
        // The booking now belongs to another day, so it leaves this list. If the notes row was
        // selected before, the selection moves to the notes row of the booking RemoveBooking
        // chose.
        RemoveBooking(e);
        int sel = plat::ListGetCurSel(g->list);
        if (onNotes && HasBookings() && sel >= 0) plat::ListSetCurSel(g->list, sel + 1);
      }
    }
  }
  FocusList();
}

// The vehicle dialog preset with the booking's rego, make and model, for the client of the
// booking or, when no client is known for it, for the client the user chooses. 1 when cancelled.
int AddVehicle(const std::string& ownerFile, std::string& preset) {
  return ownerFile.empty() ? NewVehicle(preset) : EditVehicle(ownerFile, preset, 0);
}

void WorkOrder() {
  int e = 0;
  bool onNotes = false;
  if (!SelectedBooking(e, onNotes)) return;
  std::string booking = BookingOf(g->rows[e]);
  FieldArray b;
  SplitRecord(booking, b);
  std::string rego = b[6];
  if (rego.empty()) {
    ShowMessage("A Rego is required before starting a Work Order", "o", "");
    FocusList();
    return;
  }
  std::string file;
  // After a vehicle has been added the index is searched again, so the work order starts only from
  // a file found by rego. Declining or cancelling ends the loop.
  for (;;) {
    file = FindClientFileByRego(rego);
    if (!file.empty()) break;
    if (ShowMessage("Vehicle " + rego + " is not currently in the system ..." + P + "Would you like to add it now?", "yn",
                    "") != 6) {
      FocusList();
      return;
    }
    std::string preset = b[6] + P + b[7] + P + b[8];
    auto owner = g->clientOfBooking.find(booking);
    // A remembered client file may have been deleted since; it is used only if it still exists,
    // otherwise the user chooses the client.
    std::string ownerFile =
        owner != g->clientOfBooking.end() && plat::FileExists(plat::ResolveName(owner->second)) ? owner->second : "";
    int r = AddVehicle(ownerFile, preset);
    if (r == 1) {
      FocusList();
      return;
    }
  }
  std::string client = ReadClientRecord(file);
  std::string vehicle = ReadVehicleRecord(file, rego);
  // Takes off the leading character, so that field 1 is the bare rego.
  if (!vehicle.empty()) vehicle.erase(0, 1);
  // Date, notes and time stay as booked; name, phones and vehicle come from the client file.
  // Element 0 is unused and the order is that of a booking's fields 1 to 10.
  FieldArray refreshed{"", b[1], GetField(client, 1), GetField(client, 2), GetField(client, 11), GetField(client, 12),
                       GetField(vehicle, 1), GetField(vehicle, 2), GetField(vehicle, 3), b[9], b[10]};
  std::string text = JoinRecord(refreshed);
  // An index that names a file no longer holding the vehicle leaves the booking as it is.
  if (!vehicle.empty() && text != booking) {
    int r = SaveBooking(booking, text);
    if (r == BookingChangedElsewhere) {
      Reload(false);
      FocusList();
      return;
    }
    if (r == BookingSaved) {
      Forget(booking, text);
      Remember(text, file);
      // The notes haven't changed, so the booking row alone is replaced. The new text must go into
      // rows as well, since later commands take their old record from there.
      g->rows[e] = BookingRowElement(text);
      plat::ListSetItemText(g->list, e - 1, g->rows[e]);
      plat::ListSetCurSel(g->list, e - 1);
    }
  }
  // Also reached when the refreshed booking couldn't be written; the work order then starts with
  // the list row unchanged.
  if (ClientHooks().newWorkOrder) ClientHooks().newWorkOrder(file, client, rego);
  else FeatureNotAvailableYet();
  FocusList();
}

void AddClient() {
  int e = 0;
  bool onNotes = false;
  if (!SelectedBooking(e, onNotes)) return;
  std::string booking = BookingOf(g->rows[e]);
  FieldArray b;
  SplitRecord(booking, b);
  if (CheckDuplicateClient(b[2] + P + b[3]) == 1) {
    FocusList();
    return;
  }
  // Client fields 1, 2, 11 and 12 are surname, first name, work phone and mobile phone, as
  // FetchClient in the booking dialog reads them.
  FieldArray client(18), alt(6), account(9);
  client[1] = b[2];
  client[2] = b[3];
  client[11] = b[4];
  client[12] = b[5];
  account[1] = TodayYmd();
  std::string file;
  // The file is written and indexed before the editor opens on it. A result of 1 from the editor
  // takes this back: the file is deleted first, and then the indexes are updated for the same
  // name.
  if (WriteNewClientFile(file, client, alt, account, "", "") == 0) {
    UpdateClientIndexes(file);
    std::string edited = file;
    if (EditClient(edited, ClientEditBookings) == 1) {
      plat::DeleteFile(plat::ResolveName(file));
      UpdateClientIndexes(file);
    } else {
      Remember(booking, file);
    }
  }
  FocusList();
}

void History() {
  int e = 0;
  bool onNotes = false;
  if (SelectedBooking(e, onNotes)) {
    // Field 5 of the list row is the rego.
    std::string rego = GetField(g->rows[e], 5);
    std::string file = FindClientFileByRego(rego);
    if (!file.empty()) ShowVehicleHistory(file, rego);
    else ShowMessage("Vehicle not found ... No History exists", "o", "");
  }
  FocusList();
}

void JobSheet() {
  int e = 0;
  bool onNotes = false;
  if (SelectedBooking(e, onNotes)) {
    const std::string& element = g->rows[e];
    size_t p = element.find(FieldSeparator);
    // Replaces the row's first field, the time, with the date. Everything after it goes along,
    // including the booking text behind the SegmentSeparator.
    PrintJobSheet(BookingsSelectedDate + P + (p == std::string::npos ? std::string() : element.substr(p + 1)));
  }
  FocusList();
}

void PrintBookings() {
  int pageLines = 0, width = 0;
  GetPrintPageMetrics(11, pageLines, width);
  // Without usable page metrics, or on a day showing the placeholder, nothing is written or
  // printed.
  if (pageLines <= 0 || !HasBookings()) return;
  std::vector<std::string> bookings;
  // Booking rows stand at elements 1, 4, 7 and so on.
  for (int e = 1; e <= Upper(); e += 3) bookings.push_back(BookingOf(g->rows[e]));
  int out = OpenDataFileForWrite(TempFileName);
  if (out == 0) return;
  WriteBookingsPrintFile(out, BookingsSelectedDate, bookings, pageLines, width);
  // Closed before printing, because the print step opens the file by name.
  CloseDataFile(out);
  PrintDocumentFile(TempFileName, "");
  // Emptied rather than deleted: the scratch name stays reserved for this workstation.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
  FocusList();
}

void ChangeDate(const std::string& date) {
  if (date.empty() || date == BookingsSelectedDate) {
    FocusList();
    return;
  }
  // Compares year and month, so the label is written only when the month changes.
  if (date.substr(0, 6) != BookingsSelectedDate.substr(0, 6))
    plat::SetDlgItemText(g->dlg, MonthLabelId, CalendarMonthLabel(date));
  BookingsSelectedDate = date;
  plat::InvalidateWindow(g->calendar);
  std::string shown = date;
  plat::SetDlgItemText(g->dlg, DateLabelId, FormatDate(shown, 6));
  // The rows aren't loaded here but when the main loop takes the posted command, so the new date
  // is already in place by then.
  plat::PostMessage(g->dlg, plat::WM_COMMAND, plat::MakeWParam(ReloadId, 0), 0);
  FocusList();
}

void Act(int command) {
  switch (command) {
    case NewId:
    case EditId:
    case ListDoubleClick:
      NewOrEdit(command);
      break;
    case MoveId:
      Move();
      break;
    case WorkOrderId:
      WorkOrder();
      break;
    case AddClientId:
      AddClient();
      break;
    case HistoryId:
      History();
      break;
    case JobSheetId:
      JobSheet();
      break;
    case PrintId:
      PrintBookings();
      break;
    case ChangeDateId: {
      std::string date = BookingsSelectedDate;
      if (EditRecordInDialog("Booking Date", "/Date", date, 0) == 1) ChangeDate(date);
      else FocusList();
      break;
    }
    case PrevId:
    case NextId:
    case DayBeforeId:
    case DayAfterId:
      ChangeDate(ShiftedBookingDate(BookingsSelectedDate, command));
      break;
    case CalendarId: {
      int x = 0, y = 0;
      plat::GetControlClickPoint(g->calendar, x, y);
      std::string date = CalendarClickDate(BookingsSelectedDate, x, y);
      // A click that hits no day gives an empty date and is ignored. Otherwise the day is kept in
      // g->clickedDate, because the posted command carries just a number.
      if (!date.empty()) {
        g->clickedDate = date;
        plat::PostMessage(g->dlg, plat::WM_COMMAND, plat::MakeWParam(ClickedDayId, 0), 0);
      }
      break;
    }
    case ClickedDayId:
      ChangeDate(g->clickedDate);
      break;
    case ReloadRestoreId:
    case ReloadId:
      Reload(command == ReloadRestoreId);
      break;
    case 2:
      g->quit = true;
      break;
    default:
      break;
  }
}

void Enable(int id, bool on) {
  plat::Hwnd h = plat::GetDlgItem(g->dlg, id);
  // Runs for many controls after each command, so EnableWindow is called only where the state
  // really changes.
  if (h && plat::IsWindowEnabled(h) != on) plat::EnableWindow(h, on);
}

// Applies the day-mark boxes and sets which buttons may be used.
void AfterMessage() {
  // The two boxes make one number: 1 booked up, 2 moderate, 3 both. From mark 1, ticking the
  // second box gives 3 and then 3 - 1 = 2; from mark 2 it gives 1.
  int v = plat::GetCheck(plat::GetDlgItem(g->dlg, BookedUpId)) + 2 * plat::GetCheck(plat::GetDlgItem(g->dlg, ModerateId));
  if (v == 3) v = 3 - g->mark;  // the box just ticked wins
  // The -1 left by a Restore differs from any box state, so the mark is then always handed to
  // SetDayMark, which compares it with the file.
  if (v != g->mark) {
    g->mark = v;
    SetMarkBoxes();
    SetDayMark(BookingsSelectedDate, g->mark);
    int day = std::atoi(BookingsSelectedDate.substr(6, 2).c_str());
    std::string key = "," + std::to_string(day) + ",";
    for (std::string* list : {&g->bookedUp, &g->moderate}) {
      size_t p = list->find(key);
      // One comma is left behind for the neighbouring day: taking 5 out of ",4,5,6," erases ",5"
      // and leaves ",4,6,".
      if (p != std::string::npos) list->erase(p, key.size() - 1);
    }
    // Put in front, so the existing first comma closes the new day: "," becomes ",5,".
    if (v == 1) g->bookedUp.insert(0, "," + std::to_string(day));
    if (v == 2) g->moderate.insert(0, "," + std::to_string(day));
    plat::InvalidateWindow(g->calendar);
  }
  // Read on each pass, so the latest text is at hand for the purge even after the window has gone.
  g->months = plat::GetDlgItemText(g->dlg, MonthsId);
  bool beyond = Beyond(BookingsSelectedDate, g->months);
  // A booked-up day takes no new bookings, and neither does a day past the deletion limit.
  Enable(NewId, !beyond && g->mark != 1);
  Enable(ListId, !beyond);
  int e = 0;
  bool onNotes = false;
  bool selected = SelectedBooking(e, onNotes);
  for (int id : {EditId, MoveId, WorkOrderId, AddClientId, JobSheetId}) Enable(id, selected);
  Enable(PrintId, HasBookings());
  // e is valid only when selected is true, so that test must come first.
  Enable(HistoryId, selected && !GetField(g->rows[e], 5).empty());
}

// Keys of the day list: Left and Right change the day, Up and Down move by whole bookings.
plat::LResult DayListKeyProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_KEYDOWN && g) {
    int r = plat::ListGetCurSel(hwnd);
    switch (wParam) {
      case plat::VK_LEFT:
        // Stored for the main loop to act on. Returning 0 keeps the list box from also moving its
        // own selection.
        plat::StoreDialogCommand(g->dlg, DayBeforeId);
        return 0;
      case plat::VK_RIGHT:
        plat::StoreDialogCommand(g->dlg, DayAfterId);
        return 0;
      case plat::VK_UP: {
        // From a notes row this goes to its own booking, from a booking row to the one before: r =
        // 4 gives 3, and r = 3 gives 0. Row 0 gives -3 and stays where it is.
        int target = r - r % 3 - (r % 3 == 0 ? 3 : 0);
        if (r >= 0 && target >= 0) plat::ListSetCurSel(hwnd, target);
        // -1 stands for no command: Act is skipped, but AfterMessage still runs and adjusts the
        // buttons to the new selection.
        plat::StoreDialogCommand(g->dlg, -1);
        return 0;
      }
      case plat::VK_DOWN: {
        // Rows 0 and 1 both lead to row 3. The notes row is selected for a moment first, so that
        // it is scrolled into view along with its booking.
        int target = r + 3 - r % 3;
        if (r >= 0 && target < plat::ListCount(hwnd)) {
          plat::ListSetCurSel(hwnd, target + 1 < plat::ListCount(hwnd) ? target + 1 : target);
          plat::ListSetCurSel(hwnd, target);
        }
        plat::StoreDialogCommand(g->dlg, -1);
        return 0;
      }
      default:
        break;
    }
  }
  return plat::CallWindowProc(g ? g->listProc : nullptr, hwnd, msg, wParam, lParam);
}

// Only digits go into the months box.
plat::WndProc g_monthsEditProc = nullptr;
plat::LResult MonthsBoxProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  // Codes below 32 pass through, which keeps Backspace and the control keys working.
  if (msg == plat::WM_CHAR && wParam >= 32 && (wParam < '0' || wParam > '9')) return 0;
  // A paste doesn't arrive as single characters, so it is filtered here: "6 months" puts in "6".
  if (msg == plat::WM_PASTE) {
    std::string text = plat::GetClipboardText(), digits;
    for (char c : text)
      if (c >= '0' && c <= '9') digits += c;
    plat::ReplaceEditSelection(hwnd, digits);
    return 0;
  }
  return plat::CallWindowProc(g_monthsEditProc, hwnd, msg, wParam, lParam);
}

// Handles nothing; it serves only until BookingsCalendarProc is installed right after the dialog
// is created.
std::intptr_t BookingsStartProc(plat::Hwnd, unsigned, plat::WParam, plat::LParam) { return 0; }

void Build() {
  const int W = 540, H = 320, BW = ButtonWidth, BH = ButtonHeight, BP = ButtonPitch, LH = DialogLineHeight;
  plat::Hwnd dlg = plat::CreateDialog("Bookings", 540, 330, BookingsStartProc, 0);
  g->dlg = dlg;
  BookingsWindowHandle = dlg;
  // The procedure replaced here is kept, to be put back before the window is destroyed.
  g->previousProc = plat::SetDialogProcedure(dlg, BookingsCalendarProc);
  SetListColumns(dlg, kColumns);
  plat::SetDialogUserData(dlg, reinterpret_cast<std::intptr_t>(kColumns));
  std::string shown = BookingsSelectedDate;
  plat::AddControl(dlg, plat::CtlStatic, DateLabelId, FormatDate(shown, 6), 15, 12, 70, LH, plat::CsNoPrefix);
  AddHeaderLabel(dlg, HeaderId, "    Time" + P + "Name" + P + "Phone Work" + P + "Phone Mobile" + P + "Rego" + P + "Make" +
                                    P + "Model",
                 15, 30, 510);
  // Element 0 must exist even on an empty day, as it is the one without a list row.
  std::vector<std::string> items = g->rows.empty() ? std::vector<std::string>{""} : g->rows;
  g->list = AddOwnerDrawList(dlg, ListId, items, 15, LH + 30, 510, 17);
  g->listProc = plat::SetWindowProc(g->list, DayListKeyProc);
  plat::AddControl(dlg, plat::CtlStatic, MonthLabelId, CalendarMonthLabel(BookingsSelectedDate), 150, H - 88, 60, LH,
                   plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlButton, PrevId, "&Prev", 150, H - 71, 35, BH);
  plat::AddControl(dlg, plat::CtlButton, NextId, "&Next", 185, H - 71, 35, BH);
  plat::AddControl(dlg, plat::CtlButton, ChangeDateId, "Change &Date", 150, H - 55, BW, BH);
  plat::AddControl(dlg, plat::CtlCheckBox, BookedUpId, "Booked &Up (Red)", 150, H - 30, 70, LH);
  plat::AddControl(dlg, plat::CtlCheckBox, ModerateId, "M&oderate (Gray)", 150, H - 15, 70, LH);
  g->calendar = plat::AddControl(dlg, plat::CtlOwnerStatic, CalendarId, "", 15, H - 88, 125, 88, plat::CsNotify);
  plat::AddControl(dlg, plat::CtlFrame, -1, "", 232, H - 85, 1, 85);
  plat::AddControl(dlg, plat::CtlButton, NewId, "New &Booking", W - 3 * BP - 20, H - 3 * BH - 10, BW, BH);
  plat::AddControl(dlg, plat::CtlDefButton, EditId, "&Edit Booking", W - 3 * BP - 20, H - 2 * BH - 5, BW, BH);
  plat::AddControl(dlg, plat::CtlButton, MoveId, "&Move Booking", W - 3 * BP - 20, H - BH, BW, BH);
  plat::AddControl(dlg, plat::CtlButton, AddClientId, "Add &Client", W - 2 * BP - 15, H - 3 * BH - 10, BW, BH);
  plat::AddControl(dlg, plat::CtlButton, WorkOrderId, "&Work Order", W - 2 * BP - 15, H - 2 * BH - 5, BW, BH);
  plat::AddControl(dlg, plat::CtlButton, HistoryId, "Vehicle &History", W - 2 * BP - 15, H - BH, BW, BH);
  plat::AddControl(dlg, plat::CtlButton, PrintId, "P&rint Bookings", W - BP - 10, H - 3 * BH - 10, BW, BH);
  plat::AddControl(dlg, plat::CtlButton, JobSheetId, "Print &Job Sheet", W - BP - 10, H - 2 * BH - 5, BW, BH);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", W - BP - 10, H - BH, BW, BH);
  plat::AddControl(dlg, plat::CtlStaticRight, -1, "Months to &keep Booking entries", W - 162, H - 78, 120, 12);
  plat::Hwnd months = plat::AddControl(dlg, plat::CtlEdit, MonthsId, g->months, W - 36, H - 80, 20, LH, plat::CsRightAlign);
  g_monthsEditProc = plat::SetWindowProc(months, MonthsBoxProc);
  SetMarkBoxes();
  if (g->mark == 1) Enable(NewId, false);
  // The cells are sized from the calendar control's real client area, before the dialog is first
  // shown.
  SetCalendarCellSize(plat::ClientWidth(g->calendar), plat::ClientHeight(g->calendar));
  CalendarDayFrame = plat::Rect();
  FocusList();
  plat::ShowDialog(dlg);
}

}  // namespace

std::intptr_t BookingsCalendarProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_COMMAND) {
    unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
    plat::Hwnd from = static_cast<plat::Hwnd>(lParam);
    // List box messages are kept out of this branch, so that a list notification whose code equals
    // a click isn't taken for a command.
    if (code == plat::BN_CLICKED && !(from && plat::GetControlKind(from) == plat::CtlListBox)) {
      BookingsCommandCell = static_cast<int>(id);
      plat::StoreDialogCommand(hwnd, static_cast<int>(id));
    } else if (code == plat::LBN_DBLCLK && id == ListId) {
      BookingsCommandCell = ListDoubleClick;
      plat::StoreDialogCommand(hwnd, ListDoubleClick);
    } else {
      // A change the loop does not act on still refreshes the buttons.
      plat::StoreDialogCommand(hwnd, -1);
    }
    return 0;
  }
  if (msg == plat::WM_DRAWITEM) {
    const auto& item = *reinterpret_cast<const plat::DrawItemInfo*>(lParam);
    if (item.controlId == CalendarId) {
      // A repaint can arrive when there is no state, and then the calendar isn't drawn.
      if (g) PaintBookingCalendar(item.dc, item.rect, BookingsSelectedDate, g->bookedUp, g->moderate);
    } else {
      DrawListItem(item);
    }
    return 1;
  }
  return 0;
}

void ShowBookings() {
  if (BookingsWindowHandle) {
    plat::BringWindowToFront(BookingsWindowHandle);
    return;
  }
  if (ProgramCollation.empty()) InitUiMetrics();
  BookingsState state;
  g = &state;
  BookingsSelectedDate = TodayYmd();
  LoadBookingDay(BookingsSelectedDate, state.rows, state.mark, state.monthsStored, state.bookedUp, state.moderate);
  // A stored "0" is shown as an empty box; monthsStored keeps the original text for comparison on
  // closing.
  state.months = state.monthsStored == "0" ? "" : state.monthsStored;
  Build();
  AfterMessage();
  while (plat::MainWindowHandle() && !state.quit && !plat::QuitRequested() && plat::IsWindow(state.dlg)) {
    if (state.rows.empty() && !state.placeholder) {
      // A day without bookings shows exactly one empty, selected row.
      plat::ListReset(state.list);
      plat::ListAddItem(state.list, "");
      plat::ListSetCurSel(state.list, 0);
      state.placeholder = true;
    }
    bool any = plat::ProcessProgramLoopStep(state.dlg, 50);
    if (!plat::IsWindow(state.dlg)) break;
    int command = 0;
    bool took = false;
    // Takes all waiting commands in order. The window is tested each time because a command may
    // have closed it or asked to quit.
    while (!state.quit && plat::IsWindow(state.dlg) && (command = plat::TakeDialogCommand(state.dlg)) != 0) {
      took = true;
      if (command > 0) Act(command);
      BookingsCommandCell = 0;
      if (plat::IsWindow(state.dlg)) AfterMessage();
    }
    // Input that stored no command, such as typing in the months box, still has to reach the marks
    // and buttons.
    if (any && !took && plat::IsWindow(state.dlg)) AfterMessage();
  }
  // The months text as stored stands for an empty box when it means the same ("0").
  std::string months = state.months;
  if (months.empty() && MonthsValue(state.monthsStored) == 0) months = state.monthsStored;
  // Runs once on leaving, also when the window was closed from outside, since the text comes from
  // state.
  PurgeBookings(months);
  if (plat::IsWindow(state.dlg)) {
    // With the earlier procedure back in place, messages sent during destruction no longer reach
    // the code that uses g.
    plat::SetDialogProcedure(state.dlg, state.previousProc);
    ForgetListColumns(state.dlg);
    plat::DestroyWindow(state.dlg);
  }
  BookingsWindowHandle = 0;
  // state ends with this function, so the pointer must not outlive it.
  g = nullptr;
}

void WriteBookingsPrintFile(int out, const std::string& date, const std::vector<std::string>& bookings, int pageLines,
                            int width) {
  std::string company = GetField(ReadSetting("cpy"), 1);
  std::string shown = date;
  FormatDate(shown, 6);
  const std::string heading = P + "F16" + P + "C49" + company + P + "F12" + P + "/" + P + "/" + P + "C49" +
                              "Bookings for Date: " + shown + P + "F11" + P + "S9" + P + "=" + P + "/" + P + "S3" + P +
                              "R08" + "Time  " + P + "L11" + "Name" + P + "L35" + "Phone Work" + P + "L50" +
                              "Phone Mobile" + P + "L65" + "Rego" + P + "L75" + "Make" + P + "L85" + "Model";
  // The heading's own lines: its first line (16 points, counted as two), three new lines and
  // twelve sixths of steps.
  const int headingLines = 7;
  const std::string pageEnd = P + "S3" + P + "=";
  int used = headingLines;
  WriteRecord(out, heading);
  // Ends the current page and starts the next with the heading, whose lines are counted as used at
  // once.
  auto newPage = [&] {
    WriteRecord(out, pageEnd);
    WriteRecord(out, P + "P3");
    WriteRecord(out, heading);
    used = headingLines;
  };
  for (const std::string& booking : bookings) {
    FieldArray f;
    SplitRecord(booking, f);
    // Shortens each text to its column's width so that it doesn't run into the next column.
    auto fit = [](std::string text, int px) { return FitTextWithEllipsis(text, px); };
    std::string line = P + "S2" + P + "-" + P + "/" + P + "S2" + P + "R08" + f[10] + P + "L11" +
                       fit(TrimBlanks(f[2] + " " + f[3]), 160) + P + "L35" + fit(f[4], 100) + P + "L50" +
                       fit(f[5], 100) + P + "L65" + fit(f[6], 80) + P + "L75" + fit(f[7], 80) + P + "L85" +
                       fit(f[8], 105);
    FieldArray notes;
    int notesLines = 0;
    if (!f[9].empty()) {
      std::string text = f[9];
      // Breaks inside the notes become field separators before the text is wrapped.
      for (char& c : text)
        if (c == InFieldSeparator) c = FieldSeparator;
      WrapTextForPrinter(text, notes, width, 11, false);
      // Element 0 of the wrapped text is not a line, so the count is one less than the size.
      notesLines = static_cast<int>(notes.size()) - 1;
    }
    // A booking goes to the next page when it does not fit on this one, unless it stands first
    // on its page; notes longer than what is left go on over the following pages.
    if (used > headingLines && used + 3 + notesLines > pageLines) newPage();
    WriteRecord(out, line + P + "S3");
    used += 3;
    for (int i = 1; i <= notesLines; ++i) {
      // Checked for each line, so long notes can cross several pages, each with its heading.
      if (used + 1 > pageLines) newPage();
      WriteRecord(out, notes[i]);
      ++used;
    }
  }
  // The last page is closed here, because newPage ends a page only when another follows.
  WriteRecord(out, pageEnd);
  WriteRecord(out, P + "P3");
}
