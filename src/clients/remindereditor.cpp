// The reminder dialog, and the next-service estimate of its Options button: a number of months
// from the last service, or a distance at the rate the vehicle's invoices show.
#include "clients/remindereditor.h"

#include <algorithm>
#include <cmath>

#include "clients/clientfile.h"
#include "clients/reminders.h"
#include "clients/vehicles.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

// Carries the chosen item's id from PopupMenuHostProc to NextServiceOptions, which clears it
// before each menu; 0 means nothing was chosen.
int PopupMenuChoice = 0;

namespace {

enum ReminderDialogIds { DateId = 191, DescriptionId = 192, OptionsId = 193 };
// The ids are used in arithmetic: 101 to 104 stand for 3 to 12 months as 3 * (id - 100), and 105
// to 112 for 2500 to 20000 km as KmStep * (id - 104). They must stay consecutive.
enum EstimateIds { FirstMonthsId = 101, TwelveMonthsId = 104, FirstDistanceId = 105, LastDistanceId = 112 };
constexpr int KmStep = 2500;

const std::string Sep(1, FieldSeparator);

// 12500 as "12,500".
std::string WithThousands(long value) {
  std::string digits = std::to_string(value), out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in where the number of digits still to come is a multiple of three: in 12500
    // that is at i = 2, with three left.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Text without digits counts as 0, but at must not lie past the end of ymd, since substr would
// throw.
int Part(const std::string& ymd, size_t at, size_t len) { return std::atoi(ymd.substr(at, len).c_str()); }

}  // namespace

ServiceBasis ReadServiceBasis(const std::string& clientFile, const std::string& rego) {
  ServiceBasis basis;
  std::string vn = VehicleNumberOfRego(clientFile, rego);
  // Without its number the vehicle owns no invoice: an empty field 7 is no match.
  if (vn.empty()) return basis;
  ForEachClientRecord(clientFile, [&](const std::string& record) {
    if (record[0] != InvoiceKind) return;
    std::string main = MainPart(record);
    if (GetField(main, DocVehicleNumber) != vn) return;
    // The eight characters after the kind letter are the date as yyyymmdd, so the plain string
    // comparison below finds the latest service.
    std::string date = main.substr(1, 8);
    std::string reading;
    for (char c : GetField(main, DocOdometer))
      if (c != ' ' && c != ',') reading += c;
    // Each row starts with its date, so sorting puts the oldest first, which
    // DistanceEstimateEnabled relies on when it takes front and back. A reading of "45,200" is
    // kept as 45200, and one without a positive value is left out.
    if (LeadingValue(reading) > 0) basis.readings.push_back(date + Sep + reading);
    std::string description = GetField(main, DocDescription);
    std::transform(description.begin(), description.end(), description.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The word counts in upper or lower case, and also inside a longer word such as "Serviced".
    if (description.find("SERVICE") != std::string::npos && date > basis.lastService) basis.lastService = date;
  });
  SortRowsCollated(basis.readings, false);
  return basis;
}

bool DistanceEstimateEnabled(const ServiceBasis& basis, double* km, int* months) {
  if (basis.readings.size() < 2) return false;
  const std::string& first = basis.readings.front();
  const std::string& last = basis.readings.back();
  // Only the oldest and newest readings count, and days are ignored in the months. 40000 on
  // 20230110 and 62500 on 20240215 give 22500 km over 13 months.
  double e = std::nearbyint(LeadingValue(GetField(last, 2)) - LeadingValue(GetField(first, 2)));
  int d = (Part(last, 0, 4) - Part(first, 0, 4)) * 12 + Part(last, 4, 2) - Part(first, 4, 2);
  if (km) *km = e;
  if (months) *months = d;
  // The minimum distance also keeps NextServiceEstimate from dividing by zero. Both outputs are
  // already set when this turns out false; with fewer than two readings they are untouched.
  return e >= 1 && d >= 1;
}

// The empty fifth caption marks the separator, so from there on a caption's index runs one ahead
// of its id; NextServiceOptions allows for that.
std::vector<std::string> NextServiceCaptions(const ServiceBasis& basis) {
  std::vector<std::string> captions = {"  &3 months", "  &6 months", "  &9 months",
                                       std::string("&12 months ") + (basis.lastService.empty() ? "from today"
                                                                                               : "since last service"),
                                       ""};
  for (int id = FirstDistanceId; id <= LastDistanceId; ++id) {
    std::string c = (id <= 107 ? "  " : "") + WithThousands(static_cast<long>(KmStep) * (id - 104)) + " km";
    if (id == LastDistanceId) c += " since last service";
    captions.push_back(c);
  }
  return captions;
}

bool NextServiceEstimate(const ServiceBasis& basis, int choice, const std::string& today, std::string& date,
                         std::string& description) {
  long months = 0, km = 0;
  if (choice >= FirstMonthsId && choice <= TwelveMonthsId) {
    months = 3 * (choice - 100);
  } else if (choice >= FirstDistanceId && choice <= LastDistanceId) {
    double e = 0;
    int d = 0;
    // The items are greyed then; a caller that passes one anyway gets nothing.
    if (!DistanceEstimateEnabled(basis, &e, &d)) return false;
    km = static_cast<long>(KmStep) * (choice - 104);
    // Time follows from the past rate: with 22500 km in 13 months, 10000 km take about 5.8 months,
    // rounded to 6.
    months = static_cast<long>(std::nearbyint(d * static_cast<double>(km) / e));
  } else {
    return false;
  }
  std::string base = basis.lastService.empty() ? today : basis.lastService;
  // Adding the months to the base month first lets the division carry them over the year end. From
  // 20241130, 3 months give m = 14, so year 2025 and month 2, and the day drops from 30 to 28.
  // February stops at 28 in every year, so no leap year test is needed.
  long m = months + Part(base, 4, 2);
  long year = Part(base, 0, 4) + (m - 1) / 12;
  int month = static_cast<int>((m - 1) % 12 + 1);
  int day = Part(base, 6, 2);
  if (month == 2 && day > 28) day = 28;
  if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) day = 30;
  char ymd[16];
  std::snprintf(ymd, sizeof ymd, "%04ld%02d%02d", year, month, day);
  date = ymd;
  description = (km == 0 ? std::to_string(months) + " month" : "Estimated " + WithThousands(km) + " km") +
                " service due";
  return true;
}

std::intptr_t PopupMenuHostProc(plat::Hwnd, unsigned msg, plat::WParam wParam, plat::LParam) {
  if (msg == plat::WM_COMMAND) {
    PopupMenuChoice = plat::LoWord(wParam);
    return 1;
  }
  return 0;
}

int NextServiceOptions(plat::Hwnd dialog, const std::string& clientFile, const std::string& rego) {
  ServiceBasis basis = ReadServiceBasis(clientFile, rego);
  bool distance = DistanceEstimateEnabled(basis);
  std::vector<std::string> captions = NextServiceCaptions(basis);
  plat::MenuHandle popup = plat::CreateMenu();
  for (size_t i = 0; i < captions.size(); ++i) {
    int id = FirstMonthsId + static_cast<int>(i) - (i > 4 ? 1 : 0);
    if (i == 4) {
      plat::AppendMenuSeparator(popup);
      continue;
    }
    plat::AppendMenuItem(popup, id, captions[i]);
    if (id >= FirstDistanceId && !distance) plat::EnableMenuItem(popup, id, false);
  }

  // Must be cleared before the menu opens: when the menu is dismissed no command is sent, and an
  // old choice would otherwise be applied again.
  PopupMenuChoice = 0;
  plat::Hwnd host = plat::CreateDialog("", 10, 10, PopupMenuHostProc, dialog);
  plat::Rect button = plat::GetControlRect(plat::GetDlgItem(dialog, OptionsId));
  plat::Rect frame = plat::GetWindowRect(dialog);
  int x = frame.left + plat::DuToPixelsX(button.left), y = frame.top + plat::DuToPixelsY(button.bottom);
  int chosen = plat::TrackPopupMenuReturnCmd(popup, x, y, host);
  // The choice comes back from the popup's own loop; the host records it as its command.
  if (chosen != 0) plat::SendMessage(host, plat::WM_COMMAND, plat::MakeWParam(chosen, 0), 0);
  plat::DestroyWindow(host);
  plat::DestroyMenu(popup);

  std::string date, description;
  // 0 is no item id, so a dismissed menu fails here and both fields keep their text.
  if (!NextServiceEstimate(basis, PopupMenuChoice, TodayYmd(), date, description)) return 1;
  plat::SetDlgItemText(dialog, DateId, FormatDate(date, 2));
  plat::SetDlgItemText(dialog, DescriptionId, description);
  return 0;
}

int EditReminder(const std::string& clientFile, std::string& reminder) {
  std::string date = GetField(reminder, RemDueDate), rego = GetField(reminder, RemRego);
  std::string description = GetField(reminder, RemDescription);
  std::string title = "Reminder for " + ClientDisplayName(ReadClientRecord(clientFile)) + " / Rego " + rego;

  plat::Hwnd owner = plat::GetActiveWindow();
  plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, 260, 80, EntryDialogCallback, owner);
  AddEntryField(dlg, DateId, "/&Date", date, 60, 15, 144);
  AddEntryField(dlg, DescriptionId, "De&scription", description, 60, 15 + DialogLineHeight, 185);
  plat::AddControl(dlg, plat::CtlButton, OptionsId, "&Options", 205, 15, 40, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 250 - 2 * ButtonPitch, 70 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 250 - ButtonPitch, 70 - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::SetFocus(plat::GetDlgItem(dlg, DateId));
  plat::ShowDialog(dlg);

  int result = 1;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) break;
    if (cmd == OptionsId) {
      int r = NextServiceOptions(dlg, clientFile, rego);
      plat::SetFocus(plat::GetDlgItem(dlg, r == 0 ? DescriptionId : DateId));
    } else if (cmd == 1) {
      std::string text = GetControlTextTrimmed(dlg, DateId);
      if (text.empty()) {
        ShowMessage("You must enter a date", "o", "");
        plat::SetFocus(plat::GetDlgItem(dlg, DateId));
        continue;
      }
      // Must come before the comparison and the save, which both take text as yyyymmdd; in that
      // form string order is date order.
      if (ParseDate(text) != DateOk) {
        ShowMessage("Invalid Date", "o", "Error");
        plat::SetFocus(plat::GetDlgItem(dlg, DateId));
        continue;
      }
      // A past date needs a Yes, returned as 6; today's date passes without a question.
      if (text < TodayYmd() && ShowMessage("Entered date has already passed. Save anyway?", "yn", "Warning") != 6) {
        plat::SetFocus(plat::GetDlgItem(dlg, DateId));
        continue;
      }
      // The rego is carried over from the old reminder, as the dialog has no field for it.
      std::string saved = text + Sep + rego + Sep + GetControlTextTrimmed(dlg, DescriptionId);
      if (SaveReminder(clientFile, reminder, saved) != 0) continue;  // told; the dialog stays
      // Replaced only after a successful save, so a second try still hands SaveReminder the old
      // record.
      reminder = saved;
      result = 0;
      break;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return result;
}
