/*
 * Finds one document through the finder and shows when it was printed and e-mailed.
 * ShowPrintEmailDates reads the client's file once for the client record and the document's
 * header, and BuildPrintEmailDates turns these into a text of labels and a text of values. The two
 * texts stand side by side in separate controls, so their line breaks must stay in step. The
 * builder also works out the box's size from the text, and the window code only places the
 * controls and waits for Ok.
 */
#include "documents/printdates.h"

#include <algorithm>
#include <vector>

#include "clients/clientfile.h"
#include "core/dates.h"
#include "core/layouts.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/finder.h"
#include "ui/metrics.h"

namespace {

// The entries of a comma list, the empty ones left out.
std::vector<std::string> CommaEntries(const std::string& text) {
  std::vector<std::string> parts, out;
  SplitOn(text, ',', parts);
  for (const std::string& p : parts)
    if (!p.empty()) out.push_back(p);
  return out;
}

std::string KindWord(char kind) {
  switch (kind) {
    case InvoiceKind: return "Invoice:";
    case TaxAdjustmentKind: return "Tax Adjust:";
    case QuoteKind: return "Quote:";
    case WorkOrderKind: return "Work Order:";
  }
  return "";
}

}  // namespace

std::string EmailStampText(const std::string& stamp) {
  // The length is tested first, because the loop and the substr calls below read up to the twelfth
  // character.
  if (stamp.size() < 12) return "";
  for (int i = 0; i < 12; ++i)
    if (stamp[i] < '0' || stamp[i] > '9') return "";
  std::string date = stamp.substr(0, 8);
  int hour = (stamp[8] - '0') * 10 + (stamp[9] - '0');
  // The half of the day is taken before the hour is changed to the 12-hour clock. Hour 0 becomes
  // 12 am, 12 stays 12 pm and 14 becomes 2 pm.
  const char* half = hour < 12 ? " am" : " pm";
  if (hour == 0) hour = 12;
  else if (hour > 12) hour -= 12;
  return FormatDate(date, 5) + " at " + std::to_string(hour) + ":" + stamp.substr(10, 2) + half;
}

PrintEmailDatesBox BuildPrintEmailDates(char kind, const std::string& client, const std::string& header) {
  const std::string br = "\r\n";
  std::string name = ClientDisplayName(client);
  std::vector<std::string> printed, emailed;
  for (std::string d : CommaEntries(GetField(header, DocPrintDates))) printed.push_back(FormatDate(d, 5));
  std::vector<std::string> stamps = CommaEntries(GetField(header, DocEmailStamps));
  for (const std::string& s : stamps) {
    std::string line = EmailStampText(s);
    if (!line.empty()) emailed.push_back(line);
  }
  const size_t printLines = printed.empty() ? 1 : printed.size();
  // Counts the stamps, not the readable ones, so "Never" appears only when the header holds no
  // stamp at all. Stamps that cannot be read are left out of the text but keep their room in the
  // height.
  const size_t emailLines = stamps.empty() ? 1 : stamps.size();
  if (printed.empty()) printed.push_back("Never");
  if (stamps.empty()) emailed.push_back("Never");

  PrintEmailDatesBox box;
  box.values = name + br + br + GetField(header, DocNumber) + br + br;
  for (const std::string& p : printed) box.values += p + br;
  box.values += br;
  for (size_t i = 0; i < emailed.size(); ++i) box.values += (i ? br : "") + emailed[i];
  box.labels = "Client:" + br + br + KindWord(kind) + br + br + "Printed:";
  // Brings "Emailed:" level with the first e-mail line. With three print dates the values hold
  // three lines and a blank one, so four breaks follow "Printed:".
  for (size_t i = 0; i < printed.size() + 1; ++i) box.labels += br;
  box.labels += "Emailed:";

  size_t w = name.size() + 4;
  for (const std::string& e : emailed) w = std::max(w, e.size());
  // Allows 4 units a character and 50 for the label column and margins. If the widest text is an
  // e-mail line of 24 characters, the width is 146.
  box.width = 4 * static_cast<int>(w) + 50;
  // One print line and one e-mail line give 100 units; each further line adds 10.
  box.height = 10 * static_cast<int>(printLines + emailLines - 1) + 90;
  return box;
}

void ShowPrintEmailDates(const std::string& kind) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  if (kind.empty()) return;
  std::string files, keys(1, FieldSeparator);
  if (FindRecord(kind, files, keys, "Invoice Print Dates", 0, 0) != FinderOk || files.empty()) return;
  // Only the first entry of each list is used. Without a separator find gives npos, and substr
  // then takes the whole text.
  const std::string clientFile = files.substr(0, files.find(FieldSeparator));
  const std::string number = keys.substr(0, keys.find(FieldSeparator));
  std::string client, header;
  ForEachClientRecord(clientFile, [&](const std::string& r) {
    // The first match is kept. A deleted client's record counts too, so its documents still show a
    // name.
    if (client.empty() && (r[0] == ClientKind || r[0] == DeletedClientKind)) client = r.substr(1);
    if (header.empty() && r[0] == kind[0] && GetField(r, DocNumber) == number) header = MainPart(r);
  });
  PrintEmailDatesBox box = BuildPrintEmailDates(kind[0], client, header);

  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Print / Email Dates", box.width, box.height, EntryDialogCallback, owner);
  // Many print dates need more room than the box's usual 120 units.
  const int textHeight = std::max(120, box.height - 35);
  plat::AddControl(dlg, plat::CtlStatic, -1, box.labels, 10, 10, 40, textHeight, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStatic, -1, box.values, 50, 10, box.width - 60, textHeight, plat::CsNoPrefix);
  plat::Hwnd ok = plat::AddControl(dlg, plat::CtlDefButton, 1, "&Ok", (box.width - ButtonWidth) / 2, box.height - 25,
                                   ButtonWidth, 15);
  plat::ShowDialog(dlg);
  plat::SetFocus(ok);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 1 || cmd == 2) break;
  }
  if (plat::IsWindow(dlg)) plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
