// The reminder list: the reminders due at start-up and after a change of day, the menu's lists,
// one vehicle's reminders; editing, adding, deleting, dismissing an inspection, the rego search.
#include "clients/reminderlist.h"

#include "clients/vehiclehistory.h"

#include "clients/clientfile.h"
#include "clients/clienthooks.h"
#include "clients/letters.h"
#include "clients/remindereditor.h"
#include "clients/reminders.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/finder.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

// The list loop receives these values as commands, so an id given to a control here is also the
// number tested there. Quit has no name: it is plain 2.
enum ReminderListIds {
  SearchId = 101,
  HeaderId = 102,
  ListId = 103,
  ShowActiveId = 109,
  GetVehicleId = 110,
  EditId = 111,
  PrintLetterId = 112,
  HistoryId = 113,
  DeleteId = 114,
  AddId = 115,
  ReturnToListId = 116
};
// Belongs to no control. SearchEditF12Proc reports it on F12, and the loop needs it to be distinct
// from ListEditChanged, because a text change searches from the first row and F12 from the row
// after the selected one.
constexpr int NextMatchCommand = 997;

// A string and not a char, so that a literal such as "Date" can be joined to it with +.
const std::string Sep(1, FieldSeparator);

// What the user asked for when the list closed: another mode to open, or nothing.
struct ReopenRequest {
  // RunReminderList resets this on entry, so a list closed with Quit leaves it false and ends the
  // loop in ShowVehicleReminders.
  bool reopen = false;
  int mode = 0;
  std::string clientFile, rego, asOf;
};

void SelectRow(plat::Hwnd list, int row) {
  plat::ListSetCurSel(list, row);
}

// The rego search over the rows, from the row after the selected one (F12) or from the first.
void SearchRego(plat::Hwnd dlg, plat::Hwnd list, bool next) {
  std::string t = plat::GetDlgItemText(dlg, SearchId);
  int n = plat::ListCount(list);
  if (n == 0) return;
  // An emptied search box goes back to the first row, for F12 as well as for typing.
  if (t.empty()) {
    SelectRow(list, 0);
    return;
  }
  int start = next ? plat::ListGetCurSel(list) + 1 : 0;
  for (int i = 0; i < n; ++i) {
    // Wraps round the end of the list. With 5 rows and row 3 selected, F12 starts at 4 and tries
    // 4, 0, 1, 2, 3, so the selected row comes last and stays selected when it is the sole match.
    // The return on an empty list above keeps n from being 0 here.
    int row = (start + i) % n;
    // Matches the start of the rego with case counting: "AB" finds "ABC123". This is why
    // SearchEditF12Proc turns typed letters into capitals.
    if (GetField(plat::ListItemText(list, row), RowRego).compare(0, t.size(), t) == 0) {
      plat::ListSetTopIndex(list, row);
      SelectRow(list, row);
      return;
    }
  }
}

// Edit is off for an inspection row, which has no reminder text to edit, while Delete stays on
// because it dismisses the inspection. Print Letter and History are left alone in a vehicle's own
// list: there they can work from the list's own client file and rego even with no rows.
void UpdateButtons(plat::Hwnd dlg, plat::Hwnd list, bool menuModes) {
  int n = plat::ListCount(list);
  int cur = plat::ListGetCurSel(list);
  bool inspection = n > 0 && cur >= 0 && IsInspectionRow(plat::ListItemText(list, cur));
  plat::EnableWindow(plat::GetDlgItem(dlg, EditId), n > 0 && !inspection);
  plat::EnableWindow(plat::GetDlgItem(dlg, DeleteId), n > 0);
  if (menuModes) {
    plat::EnableWindow(plat::GetDlgItem(dlg, PrintLetterId), n > 0);
    plat::EnableWindow(plat::GetDlgItem(dlg, HistoryId), n > 0);
  }
}

// Edit on a reminder row: a saved change takes the row's place, unsorted.
void EditRow(plat::Hwnd list, int cur) {
  if (cur < 0) return;
  std::string row = plat::ListItemText(list, cur);
  // Needed although the Edit button is disabled for such rows: a double click comes here too.
  if (IsInspectionRow(row)) return;
  std::string reminder = RowReminderText(row);
  std::string clientFile = GetField(row, RowClientFile);
  if (EditReminder(clientFile, reminder) != 0) return;
  // EditReminder has already saved the change, so only the row is rebuilt. The client name and
  // file come from the old row, and the date, rego and description from the new text.
  plat::ListSetItemText(list, cur, ReminderRow(reminder, GetField(row, RowClient), clientFile));
  SelectRow(list, cur);
}

// The delete question and the deletion (of a reminder) or dismissal (of an inspection).
void DeleteRow(plat::Hwnd list, int cur, bool afterLetter) {
  if (cur < 0) return;
  std::string row = plat::ListItemText(list, cur);
  bool inspection = IsInspectionRow(row);
  // The two kinds of question answer with different numbers: "yn" gives 6 for Yes, while the named
  // buttons give 100 for Edit and 101 for Delete. An inspection gets "yn" even after a letter, as
  // it cannot be edited.
  int answer = afterLetter ? ShowMessage("Would you like to Delete this Reminder?", inspection ? "yn" : "c,Edit,Delete", "")
                           : ShowMessage("Delete this Reminder?", "yn", "");
  if (afterLetter && !inspection && answer == 100) {
    EditRow(list, cur);
    return;
  }
  if (answer != 6 && answer != 101) return;
  std::string clientFile = GetField(row, RowClientFile);
  // An empty new text turns SaveReminder into a pure removal: it drops the reminder with this date
  // and rego and appends nothing.
  int r = inspection ? DismissRegoInspection(clientFile, GetField(row, RowRego))
                     : SaveReminder(clientFile, RowReminderText(row), "");
  if (r == 1) return;  // not rewritten: the row stays, as the file does
  plat::ListDeleteItem(list, cur);
  int n = plat::ListCount(list);
  // Keeps the selection in place. Deleting row 2 of 5 selects the row that moved up to 2; deleting
  // the last row, 4, selects 3.
  if (n > 0) SelectRow(list, cur < n ? cur : n - 1);
}

// Runs the list once; fills request when the user asked for another mode.
void RunReminderList(int mode, const std::string& clientFile, const std::string& rego, const std::string& asOf,
                     ReopenRequest& request) {
  // Cleared before anything can return, so the early exit below also reads as no further list
  // wanted.
  request = ReopenRequest();
  std::vector<std::string> rows = BuildReminderRows(mode, clientFile, rego, asOf);
  // Has to come before the owner is disabled and the dialog created. In the other modes an empty
  // list is still shown.
  if (mode == RemindersDueAlone && rows.empty()) return;
  bool menuModes = mode == RemindersDueAlone || mode == RemindersFromMenu;
  int L = menuModes ? 415 : 315;
  // A vehicle's list may carry the asOf of the list it was opened from, so asOf alone does not
  // decide the title.
  std::string title =
      asOf.empty() || mode == VehicleReminders ? "Vehicle Reminders" : "Reminders Due for the following Vehicles";

  // The dialog is made modal by hand: the window active at this moment is disabled for the run and
  // handed to EndHandMadeModal at the end. It must be read before the new dialog exists.
  plat::Hwnd owner = plat::GetActiveWindow();
  plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, L + 30, 275, ListDialogCallback, owner);
  std::string columns = menuModes ? "65C,150,60R,300" : "65C,,,500";
  SetListColumns(dlg, columns);
  if (menuModes) {
    plat::AddControl(dlg, plat::CtlStatic, -1, "&Search for Rego  (F12 for next match)", 15, 10, 180, DialogLineHeight);
    plat::Hwnd box = plat::AddControl(dlg, plat::CtlEdit, SearchId, "", 15, 22, 180, 12);
    plat::SetWindowProc(box, SearchEditF12Proc);
    AddHeaderLabel(dlg, HeaderId, "Date" + Sep + "Client" + Sep + "Rego" + Sep + "Description", 15, 45, L);
  } else {
    std::string name = ClientDisplayName(ReadClientRecord(clientFile));
    plat::AddControl(dlg, plat::CtlStatic, -1, "Active list of Service Reminders", 15, 8, L, DialogLineHeight);
    plat::AddControl(dlg, plat::CtlStatic, -1, "  Client:  " + name, 15, 20, L, DialogLineHeight, plat::CsNoPrefix);
    plat::AddControl(dlg, plat::CtlStatic, -1, "  Rego:  " + rego, 15, 30, L, DialogLineHeight, plat::CsNoPrefix);
    AddHeaderLabel(dlg, HeaderId, "Date" + Sep + Sep + Sep + "Description", 15, 45, L);
  }
  // Entry 0 is an empty placeholder and the rows follow from 1. Row numbers asked of the list
  // control itself count from 0.
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, 57, L, 15);

  // The lower row of buttons ends 10 above the bottom edge, and the upper row ends 5 above the
  // lower one.
  int upper = 275 - 2 * ButtonHeight - 15, lower = 275 - ButtonHeight - 10;
  auto button = [&](int id, const char* caption, int x, int y, bool def = false) {
    plat::AddControl(dlg, def ? plat::CtlDefButton : plat::CtlButton, id, caption, x, y, ButtonWidth, ButtonHeight);
  };
  if (menuModes)
    button(ShowActiveId, "Show &Active", 15, upper);
  else
    button(AddId, "&Add", 15, upper);
  button(PrintLetterId, "&Print Letter", ButtonWidth + 20, upper);
  if (menuModes) button(GetVehicleId, "Get &Vehicle", L - ButtonPitch + 20, upper);
  button(EditId, "&Edit", 15, lower, true);
  button(HistoryId, "&History", ButtonWidth + 20, lower);
  button(DeleteId, "Delete", 2 * ButtonWidth + 25, lower);
  if (mode == VehicleReminders)
    button(ReturnToListId, "Return to &List", L - ButtonPitch + 20, lower);
  else
    button(2, "&Quit", L - ButtonPitch + 20, lower);

  plat::SetFocus(menuModes ? plat::GetDlgItem(dlg, SearchId) : list);
  UpdateButtons(dlg, list, menuModes);
  plat::ShowDialog(dlg);

  // In the menu modes every row names its own vehicle; a vehicle's list uses the one it was opened
  // for.
  auto rowFile = [&](int cur) { return menuModes ? GetField(plat::ListItemText(list, cur), RowClientFile) : clientFile; };
  auto rowRego = [&](int cur) { return menuModes ? GetField(plat::ListItemText(list, cur), RowRego) : rego; };
  // The selection and count the buttons were last set for. The idle branch of the loop compares
  // against them, so the buttons are not set again on each pass.
  int shownSel = plat::ListGetCurSel(list), shownCount = plat::ListCount(list);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd <= 0) {
      // A selection moved by keys or clicks sends no command: Edit follows it all the same.
      if (plat::ListGetCurSel(list) != shownSel || plat::ListCount(list) != shownCount) {
        shownSel = plat::ListGetCurSel(list);
        shownCount = plat::ListCount(list);
        UpdateButtons(dlg, list, menuModes);
      }
      continue;
    }
    int cur = plat::ListGetCurSel(list);
    bool haveRow = plat::ListCount(list) > 0 && cur >= 0;
    if (cmd == 2) break;
    if (cmd == EditId || cmd == ListDoubleClick) {
      if (haveRow) EditRow(list, cur);
    } else if (cmd == AddId && !menuModes) {
      // An empty date in front of the separator makes this a new reminder. EditReminder saves it,
      // which leaves only the row to be added here.
      std::string reminder = Sep + rego;
      if (EditReminder(clientFile, reminder) == 0) {
        std::string name = ClientDisplayName(ReadClientRecord(clientFile));
        int at = plat::ListAddItem(list, ReminderRow(reminder, name, clientFile));
        SelectRow(list, at);
      }
    } else if (cmd == ShowActiveId && menuModes) {
      if (haveRow) {
        // asOf goes along although the vehicle's list is not titled by it, so that Return to List
        // can build the same list again.
        request = {true, VehicleReminders, rowFile(cur), rowRego(cur), asOf};
        break;
      }
    } else if (cmd == GetVehicleId && menuModes) {
      std::string files, keys;
      if (FindRecord("r", files, keys, "Select Vehicle for Reminder", 0, 0) == FinderOk && !files.empty()) {
        request = {true, VehicleReminders, files, keys, asOf};
        break;
      }
    } else if (cmd == ReturnToListId && mode == VehicleReminders) {
      request = {true, RemindersFromMenu, "", "", asOf};
      break;
    } else if (cmd == HistoryId) {
      if (haveRow || !menuModes) ShowVehicleHistory(haveRow ? rowFile(cur) : clientFile, haveRow ? rowRego(cur) : rego);
    } else if (cmd == PrintLetterId) {
      // A letter printed for the reminder usually settles it: the delete question follows, with
      // Edit offered instead for a reminder that stays.
      if ((haveRow || !menuModes) && LoadLetter(haveRow ? rowFile(cur) : clientFile, haveRow ? rowRego(cur) : rego) == 0 &&
          haveRow && plat::IsWindow(list))
        DeleteRow(list, cur, true);
    } else if (cmd == DeleteId) {
      if (haveRow) DeleteRow(list, cur, false);
    } else if ((cmd == ListEditChanged || cmd == NextMatchCommand) && menuModes) {
      SearchRego(dlg, list, cmd == NextMatchCommand);
    }
    UpdateButtons(dlg, list, menuModes);
    shownSel = plat::ListGetCurSel(list);
    shownCount = plat::ListCount(list);
  }
  // The columns were registered under this dialog's handle, so they are given up while the handle
  // still exists.
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

}  // namespace

plat::LResult SearchEditF12Proc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_KEYDOWN && wParam == plat::VK_F12) {
    SetDialogCommandCell(hwnd, NextMatchCommand);
    return 0;
  }
  // The regos are upper case, and so is what the box searches for.
  if (msg == plat::WM_CHAR && wParam >= 'a' && wParam <= 'z') wParam -= 'a' - 'A';
  // wParam may have been changed above, so the edit control receives the capital letter. A saved
  // EditClassProc goes before the platform's own.
  return plat::CallWindowProc(EditClassProc ? EditClassProc : plat::EditClassProc(), hwnd, msg, wParam, lParam);
}

void ShowVehicleReminders(int mode, const std::string& clientFile, const std::string& rego, const std::string& asOf) {
  ReopenRequest request;
  RunReminderList(mode, clientFile, rego, asOf, request);
  bool fromDue = mode == RemindersDueAlone;
  // Each list is closed before the next one opens, so moving between the lists nests neither
  // windows nor calls.
  while (request.reopen) {
    // The copy is needed: RunReminderList takes its strings by reference and clears request first,
    // which would empty its own arguments.
    ReopenRequest r = request;
    // From the reminders due, Return to List shows the menu's list of the reminders due today.
    if (r.mode == RemindersFromMenu && fromDue) r.asOf = TodayYmd();
    // Only the first return switches to today's date. Later returns carry the asOf of the list
    // they came from, which is then already that date.
    if (r.mode == RemindersFromMenu) fromDue = false;
    RunReminderList(r.mode, r.clientFile, r.rego, r.asOf, request);
  }
}

int NewReminder() {
  std::string files, keys;
  if (FindRecord("r", files, keys, "Select Vehicle for New Reminder", 0, 0) != FinderOk || files.empty()) return 1;
  std::string reminder = Sep + keys;
  // The empty asOf means that Return to List from here shows every reminder. After Cancel no list
  // opens, yet the result is still 0, because a vehicle was chosen.
  if (EditReminder(files, reminder) == 0) ShowVehicleReminders(VehicleReminders, files, keys, "");
  return 0;
}
