/*
 * Prints the job sheet for a vehicle, from a booking's request or from a rego typed into a dialog.
 * The request is split into fields, the stored client and vehicle records are looked up by rego,
 * and the request's own details stand in when no client file is found. The form is then built as
 * lines of text with print directives, written once per copy to a scratch file and printed from
 * there. The page size is measured before the form is built, because the number of repair-detail
 * lines depends on it.
 */
#include "clients/jobsheet.h"

#include <algorithm>
#include <cmath>

#include "clients/bookingstore.h"
#include "clients/clientfile.h"
#include "clients/vehicles.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"
#include "ui/metrics.h"

namespace {

// Introduces each print directive in the form's lines, and is also the separator between a
// record's fields.
const std::string P(1, FieldSeparator);

// Records may hold fewer fields than the form asks for; a missing one prints as empty.
std::string Field(const FieldArray& f, size_t i) { return i < f.size() ? f[i] : std::string(); }
// Values print in 11 points, captions in 10.
std::string Value(const FieldArray& f, size_t i) { return P + "F11" + Field(f, i) + P + "F10"; }

// Leaves at least one character, so "03" gives "3" and "00" gives "0".
std::string WithoutLeadingZeros(std::string s) {
  while (s.size() > 1 && s[0] == '0') s.erase(0, 1);
  return s;
}

// The menu's dialog: copies and a rego. False after Cancel.
bool AskCopiesAndRego(int& copies, std::string& rego) {
  // The layout below uses ButtonHeight and its companions; an empty ProgramCollation is taken as
  // the sign that they have not been set up yet.
  if (ProgramCollation.empty()) InitUiMetrics();
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Print Job Sheet", 165, 85, EntryDialogCallback, owner);
  AddEntryField(dlg, 101, "#&Copies", "1", 35, 15, 120);
  AddEntryField(dlg, 102, "^&Rego", "", 35, 35, 70);
  plat::AddControl(dlg, plat::CtlButton, 103, "Get &Vehicle", 105, 35, 50, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 10, 85 - ButtonHeight - 10, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", ButtonWidth + 15, 85 - ButtonHeight - 10, ButtonWidth,
                   ButtonHeight);
  plat::SetFocus(plat::GetDlgItem(dlg, 101));
  plat::ShowDialog(dlg);
  bool ok = false;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // A dialog destroyed from outside counts as Cancel; copies and rego then keep the caller's
    // values.
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == 103) {
      std::string file, keys = P;
      FindRecord("r", file, keys, "Load Vehicle", 0, 0);
      // Only a completed search changes the fields: it sets one copy and takes the rego from the
      // first key.
      if (!file.empty() && !keys.empty()) {
        plat::SetDlgItemText(dlg, 101, "1");
        plat::SetDlgItemText(dlg, 102, GetField(keys, 1));
      }
    } else if (cmd == 1) {
      // Halves round to the even number, so 2.5 gives 2. Values below 1 are let through here and
      // stop the printing in PrintJobSheet.
      copies = static_cast<int>(std::nearbyint(LeadingValue(GetControlTextTrimmed(dlg, 101))));
      rego = GetControlTextTrimmed(dlg, 102);
      ok = true;
      break;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return ok;
}

}  // namespace

std::string JobSheetInspectionDay(const std::string& field19) {
  // Without a comma the whole field is used. The month is its first two characters and the day its
  // last two, so "1205,..." gives "5 / 12".
  std::string md = field19.substr(0, field19.find(','));
  if (md.size() < 4) return "";
  return WithoutLeadingZeros(md.substr(md.size() - 2)) + " / " + WithoutLeadingZeros(md.substr(0, 2));
}

std::vector<std::string> JobSheetLines(const std::string& date, const FieldArray& client, const FieldArray& vehicle,
                                       const std::string& notes, int pageLines, int width, const std::string& company) {
  std::vector<std::string> form;
  std::string shown = date;
  // FormatDate changes its argument in place, hence the copy of the caller's date.
  FormatDate(shown, 6);
  form.push_back(P + "F16" + P + "C49" + company);
  form.push_back(P + "F12" + P + "S3" + P + "C49INTERNAL WORK ORDER");
  // The row of stars is at least 41 long and grows with the company's name: 20 characters still
  // give 41, and 40 give 46.
  form.push_back(P + "F10" + P + "S3" + P + "C49" + std::string(std::max<size_t>(41, company.size() + 6), '*'));
  // The AC entry shows "Y / N" when the vehicle's field 9 is empty, in the way that an empty field
  // 8 gives "Man / Auto" further down.
  form.push_back(P + "/" + P + "R10Order No:" + P + "L10" + P + "U36" + P + "/" + P + "/" + P + "R10Date:" + P + "L10" +
                 P + "U36" + P + "L11" + P + "F11" + shown + P + "F10" + P + "R55Rego:" + P + "L55" + P + "U15" + P +
                 "L56" + Value(vehicle, 1) + P + "R75Date:" + P + "L75" + P + "U09" + P + "L76" +
                 JobSheetInspectionDay(Field(vehicle, 19)) + P + "R89AC:" + P + "L89" + P + "U05" + P + "L90" +
                 (Field(vehicle, 9).empty() ? std::string("Y / N") : Value(vehicle, 9)));
  form.push_back(P + "/" + P + "R10Name:" + P + "L10" + P + "U36" + P + "L11" + Value(client, 1) + P + "R55Make:" + P +
                 "L55" + P + "U39" + P + "L56" + Value(vehicle, 2));
  form.push_back(P + "/" + P + "R10Address:" + P + "L10" + P + "U36" + P + "L11" + Value(client, 6) + P + "R55Model:" +
                 P + "L55" + P + "U18" + P + "R80Des:" + P + "L80" + P + "U14" + P + "L56" + Value(vehicle, 3) + P +
                 "L81" + Value(vehicle, 4));
  form.push_back(P + "/" + P + "R10Suburb:" + P + "L10" + P + "U36" + P + "L11" + Value(client, 7) + P + "R55Colour:" +
                 P + "L55" + P + "U18" + P + "L56" + Value(vehicle, 12) + P + "R80Trans:" + P + "L80" + P + "U14" + P +
                 "L81" + (Field(vehicle, 8).empty() ? std::string("Man / Auto") : Value(vehicle, 8) + "   "));
  form.push_back(P + "S6" + P + "R10Post Code:" + P + "L10" + P + "U36" + P + "L11" + Value(client, 9) + P + "R55Year:" +
                 P + "L55" + P + "U18" + P + "L56" + Value(vehicle, 11) + P + "R80Odo/Hrs:" + P + "L80" + P + "U14");
  form.push_back(P + "S6" + P + "R10Ph Mobile:" + P + "L10" + P + "U36" + P + "R55Chassis:" + P + "L55" + P + "U39" +
                 P + "L11" + Value(client, 12) + P + "L56" + Value(vehicle, 10));
  form.push_back(P + "S6" + P + "R10Ph Work:" + P + "L10" + P + "U36" + P + "R55Engine:" + P + "L55" + P + "U39" + P +
                 "L11" + Value(client, 11) + P + "L56" + Value(vehicle, 6));
  form.push_back(P + "S6" + P + "C29* Repair Instructions *" + P + "R78Labour  On" + P + "C80|" + P + "L82Off");
  FieldArray wrapped;
  // The notes are wrapped to 55 percent of the printable width, leaving the right-hand part of
  // each line to the labour columns: a width of 4800 wraps at 2640.
  if (!notes.empty()) WrapTextForPrinter(notes, wrapped, static_cast<int>(std::nearbyint(width * 0.55)), 10, false);
  const std::string T = P + "R79" + P + "U19" + P + "C80|" + P + "L81" + P + "U18";
  // There is room for exactly five lines of notes, counted from wrapped[1]; later ones are not
  // printed and missing ones stay blank for handwriting. Each takes two form lines, which is the
  // 10 * line10 in the sum below.
  for (int k = 1; k <= 5; ++k) {
    std::string line = k < static_cast<int>(wrapped.size()) ? wrapped[k] : std::string();
    // The replaced lengths, 2 and 4, are those of the two directives with their separator.
    // Swapping them for L01 starts every line of notes in the same column.
    if (line.rfind(P + "J", 0) == 0) line.replace(0, 2, P + "L01");
    else if (line.rfind(P + "L02", 0) == 0) line.replace(0, 4, P + "L01");
    form.push_back(T);
    form.push_back(P + "U57" + P + "L01" + line + T);
  }
  form.push_back(P + "S6" + P + "C25* Repair Details *" + P + "C60Quantity" + P + "C80* Parts Fitted *");
  // The repair-detail lines run down to the foot of the page, whatever the paper. The page's
  // lines are counted in 11 points; the form's lines are not all one line of 11 points each (the
  // headings are larger, the small steps add sixths, the fill-in lines are in 10 points), so the
  // pairs are counted by the room they take, and the signature line stays on the page.
  const std::string D = P + "C60[                ]" + P + "C60" + P + "U06" + P + "R99" + P + "U33";
  const double line10 = 10.0 / 11.0;
  // Comes to 349/11, about 31.7 lines of 11 points. A line added to or taken from the form above
  // must be reflected here, or the signature can slip off the page.
  double used = 16.0 / 11 + 1.5 * 12 / 11 + 1.5 * line10  // the three heading lines
                + 4 * line10 + 3 * 2 * line10 + 4 * 2 * line10  // the details with their new lines and steps
                + 10 * line10 + 2 * line10;                    // the instructions and the details' heading
  const double signature = 3.5 * line10;
  while (used + 2 * line10 + signature <= pageLines) {
    form.push_back(D);
    form.push_back(P + "U54" + D);
    used += 2 * line10;
  }
  form.push_back(P + "S9" + P + "S6" + P + "R15Authorised by:" + P + "L15" + P + "U25" + P + "R48Signed:" + P + "L48" +
                 P + "U25" + P + "R80Date:" + P + "L80" + P + "U15");
  form.push_back(P + "P0");
  return form;
}

void PrintJobSheet(const std::string& requestIn) {
  int pageLines = 0, width = 0;
  // Measured at 11 points, the unit in which JobSheetLines counts. Without a usable page the user
  // isn't even asked.
  GetPrintPageMetrics(11, pageLines, width);
  if (pageLines <= 0) return;
  std::string request = requestIn;
  int copies = 1;
  if (request.empty()) {
    std::string rego;
    if (!AskCopiesAndRego(copies, rego)) return;
    // Puts today's date in field 1 and the rego in field 5, where a booking's request has them, so
    // both ways continue alike.
    if (!rego.empty()) request = TodayYmd() + P + P + P + P + rego;
  }
  if (copies < 1) return;
  FieldArray req;
  SplitRecord(request, req);
  std::string rego = req[5];
  std::string file = rego.empty() ? std::string() : FindClientFileByRego(rego);
  FieldArray client, vehicle;
  if (!file.empty()) {
    SplitRecord(ReadClientRecord(file), client);
    // The form has a single Name line, so fields 1 and 2 are combined before it is built.
    client[1] = BookingName(client[1], client[2]);
    SplitRecord(ReadVehicleRecord(file, rego), vehicle);
  } else {
    // No client file was found: 21 slots give empty fields 1 to 20, and the request supplies what
    // it knows.
    client.assign(21, std::string());
    client[1] = req[2];
    client[11] = req[3];
    vehicle.assign(21, std::string());
    vehicle[2] = req[6];
    vehicle[3] = req[7];
  }
  // Set after both branches, so the sheet shows the rego as it was asked for, whatever the stored
  // record holds.
  vehicle[1] = rego;
  std::string notes;
  // The booking's text keeps its line breaks as InFieldSeparator; JobSheetLines expects CR LF. A
  // request made from the dialog has no second segment and so no notes.
  for (char c : GetField(GetSegment(request, 2), 9)) {
    if (c == InFieldSeparator) notes += "\r\n";
    else notes += c;
  }
  std::vector<std::string> form =
      JobSheetLines(req[1], client, vehicle, notes, pageLines, width, GetField(ReadSetting("cpy"), 1));
  int out = OpenDataFileForWrite(TempFileName);
  if (out == 0) return;
  // The copies follow one another in one file and so print as a single document.
  for (int c = 0; c < copies; ++c)
    for (const std::string& line : form) WriteRecord(out, line);
  // Closed before printing, because PrintDocumentFile is given the file by name.
  CloseDataFile(out);
  PrintDocumentFile(TempFileName, "Job Sheet");
  // Emptied rather than deleted: the scratch name stays reserved for this workstation.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
}
