/*
 * Builds one client's statement for a month and prints it. The client file's records of that month
 * become sorted text lines, these are laid out page by page as records of print directives, and
 * the records go through a scratch print file to the printer. The dialog gathers the month and
 * notes, then either prints at once or hands the values back for an e-mail. Printing is also run
 * by the statement worker on its own thread, so the scratch file's name comes from the caller and
 * messages are pumped only on the interface thread.
 */
#include "accounts/statements.h"

#include <algorithm>

#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "clients/envelopes.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "core/version.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/thread.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/richeditor.h"

namespace {

// The separator does two jobs here: it introduces each print directive, and inside the notes it
// stands for a line break.
const std::string S(1, FieldSeparator);
std::string D(const std::string& directive) { return S + directive; }

// The heading counts this many lines on every page.
constexpr int kHeadingLines = 17;
// The remittance footer stands this many lines above the page bottom.
constexpr int kFooterLines = 13;

enum StatementControl { MonthField = 100, NotesEditor = 101 };

// The eight characters after the kind letter. A short record gives a shorter date, which then
// fails the month test in BuildStatementLines.
std::string RecordDate(const std::string& record) { return record.size() > 1 ? record.substr(1, 8) : ""; }

// Adds up fields 3 to 7, the amounts of the 'a' and 'p' records.
double PaymentSum(const std::string& record) {
  double s = 0;
  for (int f = 3; f <= 7; ++f) s += GetFieldValue(record, f);
  return s;
}

std::string Ref(const std::string& record) {
  std::string ref = GetField(record, 2);
  return FitTextWithEllipsis(ref, 85);
}

// Field 1 of the aged balance is the total and fields 2 to 6 run from 120 days to current. The
// block is used twice, in the statement's footer and in the section to return.
std::string AgeingBlock(const std::string& aged) {
  std::string block = D("F11") + D("R11") + "120 Days" + D("R28") + "90 Days" + D("R45") + "60 Days" + D("R62") +
                      "30 Days" + D("R79") + "Current" + D("R95") + "Total" + D("/");
  // The formula gives columns 11, 28, 45, 62 and 79 for k from 2 to 6, the same as the captions
  // above; move one and the other must follow.
  for (int k = 2; k <= 6; ++k) block += D("R" + std::to_string(17 * k - 23)) + GetField(aged, k);
  return block + D("R95") + GetField(aged, 1);
}

std::string Heading(const StatementContent& c) {
  // The labels stand far enough left of column 95 for the wider of the two values beside them:
  // a brought forward longer than the month (a long currency symbol, thousands) would otherwise
  // print over "Brought Forward:". The blank counted with it keeps the two apart.
  const size_t month = c.monthCaption.size(), forward = c.broughtForward.size();
  const int widest = static_cast<int>(forward > month ? forward + 1 : month);
  // With a month caption of 8 characters and a brought forward of 10, widest is 11, 5 * 11 / 4 is
  // 13 in whole numbers, and the labels end at column 84.
  int column = 97 - (5 * widest) / 4;
  std::string labelAt = D("R" + std::to_string(column));
  std::string h = D("H") + D("F12") + "STATEMENT" + D("/") + D("-") + D("/") + D("F11") + D("/") + D("L07") +
                  "CUSTOMER DETAILS" + D("L70") + "STATEMENT DETAILS" + D("S3") + D("/") + D("L10") + c.name + labelAt +
                  "Transactions for:" + D("R95") + c.monthCaption + D("/");
  bool broughtForwardShown = false;
  for (const std::string* line : {&c.street, &c.suburb, &c.state}) {
    if (!line->empty()) {
      h += D("L10") + *line + D("S3");
      // The amount goes with the first address line that is filled, so a client without a street
      // gets it at the suburb.
      if (!broughtForwardShown) {
        h += labelAt + "Brought Forward:" + D("R95") + c.broughtForward;
        broughtForwardShown = true;
      }
    }
    h += D("S3");
  }
  // A client without an address still sees what the month starts from.
  if (!broughtForwardShown) h += labelAt + "Brought Forward:" + D("R95") + c.broughtForward + D("/");
  if (!c.businessId.empty()) h += D("L10") + BusinessIdCaption + ": " + c.businessId + D("/");
  return h + D("/") + D("=") + D("/") + D("F10");
}

// These columns have to agree with the directives in the lines of BuildStatementLines and with the
// running total at R97 in StatementPrintRecords.
std::string ColumnHeading() {
  return D("L04") + "Date" + D("R22") + "Ref" + D("R34") + "Rego #" + D("L40") + "Order # / Notes" + D("R85") +
         "Amount" + D("R97") + "Total" + D("/") + D("-") + D("S2") + D("F10");
}

// False means there is nothing to print: the file could not be opened, or its close failed and the
// partial file was deleted after a message.
bool WritePrintRecords(const std::vector<std::string>& records, const std::string& printFile) {
  // Made first: a name that exists is opened at once, where a missing one has the whole
  // directory (a file per client) searched for another spelling of it.
  plat::ReserveExclusive(printFile);
  int f = OpenDataFileForWrite(printFile);
  if (f == 0) return false;
  for (const std::string& r : records) WritePrintLine(f, r);
  if (!CloseDataFile(f)) {
    ShowWriteErrorMessage(printFile);
    plat::DeleteFile(printFile);
    return false;
  }
  return true;
}

}  // namespace

const char* const LatePaymentNote =
    "Payments received after the end of the billing cycle will appear on next month's statement.";

// Returns yyyymm. In January the month comes out as 0 and turns into December of the year before:
// 20240115 gives 202312.
std::string PreviousMonth() {
  std::string today = TodayYmd();
  int year = std::stoi(today.substr(0, 4)), month = std::stoi(today.substr(4, 2)) - 1;
  if (month == 0) {
    month = 12;
    --year;
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d%02d", year, month);
  return buf;
}

// Keeps the first four and last four characters of the formatted date, which drops the made-up day
// 99 from the middle. A result under 8 characters is returned whole.
std::string StatementMonthCaption(const std::string& statementDate) {
  std::string d = statementDate;
  FormatDate(d, 5);
  if (d.size() < 8) return d;
  return d.substr(0, 4) + d.substr(d.size() - 4);
}

// Each line is the raw yyyymmdd date, the printed columns, then a segment separator and the amount
// with the sign it has in the running total. The printed amount can lack that sign, so
// StatementPrintRecords counts only with the hidden part.
void BuildStatementLines(const std::string& clientFile, const std::string& month, std::vector<std::string>& lines) {
  lines.clear();
  if (ProgramCollation.empty()) InitUiMetrics();
  // The statement worker reaches this through PrintStatement on its own thread, where the
  // interface's messages are not its to handle.
  const bool ui = plat::IsUiThread();
  int seen = 0;
  ForEachClientRecord(clientFile, [&](const std::string& whole) {
    // A long client file keeps the interface answering while it is read.
    if (ui && ++seen % 256 == 0) plat::ProcessPendingMessages();
    // An empty record reads as a null character here and is passed over by the kind test.
    char kind = whole[0];
    if (kind != 'a' && kind != 'i' && kind != 'q' && kind != 'p') return;
    std::string date = RecordDate(whole);
    // An empty month would match every date as a prefix, so it is refused and gives no lines.
    if (date.compare(0, month.size(), month) != 0 || month.empty()) return;
    std::string record = MainPart(whole);
    std::string line;
    if (kind == 'a') {
      double s = PaymentSum(record);
      // An opening record that comes to less than half a cent either way gets no line.
      if (s > -0.00499 && s < 0.00499) return;
      std::string m = FormatMoney(s);
      line = date + D("R22") + D("R34") + D("L40") + "Initial Balance" + D("R85") + m + SegmentSeparator + m;
    } else if (kind == 'i') {
      std::string total = GetField(record, 5);
      line = date + D("R22") + Ref(record) + D("R34") + GetField(record, 3) + D("L40") + GetField(record, 9) +
             D("R85") + total + SegmentSeparator + total;
    } else if (kind == 'q') {
      std::string total = GetField(record, 5);
      // An adjustment of 12.50 is printed as 12.50 and lowers the running total by 12.50.
      line = date + D("R22") + Ref(record) + D("R34") + D("L40") + "Tax Adjustment" + D("R85") + total +
             SegmentSeparator + "-" + total;
    } else {
      double s = PaymentSum(record);
      std::string m = FormatMoney(s);
      if (s > 0) {
        line = date + D("R22") + Ref(record) + D("R34") + D("L40") + "Payment - Thank You" + D("R85") + m +
               SegmentSeparator + "-" + m;
      } else {
        // A negative payment raises the balance: -20.00 is printed as 20.00 and added as 20.00. A
        // sum of zero also comes this way.
        if (!m.empty() && m[0] == '-') m.erase(0, 1);
        line = date + D("R22") + Ref(record) + D("R34") + D("L40") + "Reverse Credit" + D("R85") + m +
               SegmentSeparator + m;
      }
    }
    lines.push_back(line);
  });
  // The raw date leads each line, so the order is by day and then by text within a day;
  // StatementPrintRecords formats the date only afterwards. Equal lines keep their order in the
  // file.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
}

// Lays the statement out for pages of L lines, with count holding the lines used so far on the
// page. Every page break must repeat the heading and set count back to kHeadingLines, or the later
// tests for room go wrong. A page length of zero or less gives no records.
std::vector<std::string> StatementPrintRecords(const StatementContent& c, int L) {
  std::vector<std::string> out;
  if (L <= 0) return out;
  const std::string heading = Heading(c);
  out.push_back(heading);
  int count = kHeadingLines;
  double running = c.openingBalance;
  if (!c.lines.empty()) out.push_back(ColumnHeading());
  int onPage = 0;
  // With L at 60, count climbs from 17 to 60 over 43 rows, and a 44th opens a new page. When the
  // 43rd is the last, no break is made here, so no page starts with an empty table.
  for (size_t k = 0; k < c.lines.size(); ++k) {
    const std::string& line = c.lines[k];
    size_t cut = line.find(SegmentSeparator);
    std::string shown = line.substr(0, cut);
    // From an opening balance of 100.00, an invoice of 50.00 shows 150.00 and a payment stored as
    // -30.00 then shows 120.00. A line without the separator is printed but leaves the total
    // alone.
    if (cut != std::string::npos) running += LeadingValue(std::string_view(line).substr(cut + 1));
    std::string date = shown.substr(0, 8);
    FormatDate(date, 3);
    // Every second row carries the D directive, and the pattern starts afresh on each page. The
    // min keeps substr within a line shorter than its date.
    out.push_back((onPage % 2 == 0 ? D("D") : "") + D("L02") + date + shown.substr(std::min<size_t>(8, shown.size())) +
                  D("R97") + FormatMoney(running));
    ++onPage;
    ++count;
    // The page ends on its last printable line: no row is printed below it.
    if (count >= L && k + 1 < c.lines.size()) {
      out.push_back(D("S3") + D("=") + D("P2"));
      out.push_back(heading);
      out.push_back(ColumnHeading());
      count = kHeadingLines;
      onPage = 0;
    }
  }
  if (!c.lines.empty()) {
    out.push_back(D("S3") + D("=") + D("S3"));
    count += 2;
  }
  if (!c.noteLines.empty()) {
    int n = static_cast<int>(c.noteLines.size());
    // The notes move to a new page together when they do not fit, the 3 being the closing records
    // below: with L at 60 and count at 50, 8 notes need 61 lines and move.
    if (n + count + 3 > L) {
      out.push_back(D("P2"));
      out.push_back(heading);
      count = kHeadingLines;
    }
    for (const std::string& note : c.noteLines) {
      // Notes longer than a page go on over the next ones.
      if (count >= L) {
        out.push_back(D("P2"));
        out.push_back(heading);
        count = kHeadingLines;
      }
      out.push_back(D("L02") + note);
      ++count;
    }
    out.push_back(D("/") + D("=") + D("/"));
    count += 3;
  }
  // The footer stands 13 lines above the bottom: whatever reaches into them would lie under it.
  if (count + kFooterLines > L) {
    out.push_back(D("P2"));
    out.push_back(heading);
  }
  const std::string ageing = AgeingBlock(c.agedBalance);
  // The 13 in B13 is kFooterLines; the room test above holds only while the two are the same.
  out.push_back(D("B13") + ageing + D("F10") + D("/"));
  const std::string tear = std::string(12, '-') + "  cut or tear  " + std::string(12, '-');
  out.push_back(tear + D("C49") + "Please return lower section with remittance" + D("R99") + tear);
  std::string address = D("/") + D("L02") + c.name;
  for (const std::string* line : {&c.street, &c.suburb, &c.state})
    if (!line->empty()) address += std::string(10, ' ') + *line;
  out.push_back(address + D("R97") + c.monthCaption + D("/") + D("S3") + ageing);
  std::string company = D("/") + c.companyName;
  for (const std::string& line : c.companyAddress) company += std::string(5, ' ') + line;
  out.push_back(company);
  out.push_back(D("P2"));
  return out;
}

// The aged balance is worked out by the caller for the same statement date. Returns without
// printing when the printer gives no page length or the print file cannot be written.
void PrintStatement(const std::string& clientFile, const std::string& agedBalance, const std::string& statementDate,
                    const std::string& notes, const std::string& printFile) {
  if (ProgramCollation.empty()) InitUiMetrics();
  StatementContent c;
  c.monthCaption = StatementMonthCaption(statementDate);
  int L = 0, width = 0;
  GetPrintPageMetrics(10, L, width);
  if (L <= 0) return;
  std::string client = ReadClientRecord(clientFile);
  c.name = ClientDisplayName(client);
  FitTextWithEllipsis(c.name, 500);
  c.street = TrimBlanks(GetField(client, 6));
  c.suburb = TrimBlanks(GetField(client, 7));
  c.state = TrimBlanks(GetField(client, 8) + " " + GetField(client, 9));
  c.businessId = GetField(client, 15);
  std::string month = statementDate.substr(0, 6);
  // Day 00 comes before every day of the month and 99 after, so for 20240299 the opening is taken
  // at 20240200 and the month's rows lead from one balance to the other. An empty opening leaves
  // the brought forward blank.
  std::string opening = GetField(ClientAgedBalance(clientFile, month + "00"), 1);
  if (!opening.empty()) c.broughtForward = CurrencySymbol + " " + opening;
  // The value of the balance itself, whatever the length of the currency symbol before it.
  c.openingBalance = LeadingValue(opening);
  c.agedBalance = agedBalance;
  BuildStatementLines(clientFile, month, c.lines);
  std::string allNotes = notes;
  // The late payment note goes ahead of the client's notes, with two separators leaving a blank
  // line between them.
  if (ClientPaymentsAfter(clientFile, statementDate) > 0.001)
    allNotes = std::string(LatePaymentNote) + S + S + notes;
  if (!allNotes.empty()) {
    FieldArray wrapped;
    WrapTextForPrinter(allNotes, wrapped, width, 10, false);
    // Fields count from 1, so element 0 is not a line of the notes.
    for (size_t i = 1; i < wrapped.size(); ++i) c.noteLines.push_back(wrapped[i]);
  }
  FieldArray cpy;
  SplitRecord(ReadSetting("cpy"), cpy);
  // Fields up to 5 are read below, and a short or empty company setting would otherwise be read
  // past its end.
  if (cpy.size() < 6) cpy.resize(6);
  c.companyName = cpy[1];
  for (int f = 3; f <= 5; ++f)
    if (!cpy[f].empty()) c.companyAddress.push_back(cpy[f]);
  if (!WritePrintRecords(StatementPrintRecords(c, L), printFile)) return;
  PrintDocumentFile(printFile, "");
  // The worker passes the same name for each statement, so the file is removed before the next one
  // is written.
  plat::DeleteFile(printFile);
}

// On entry "x" asks for the e-mail values and anything else prints. Returns 0 after OK; returns 2
// with inOut emptied when the user cancels or the window goes away.
int StatementDialog(const std::string& clientFile, std::string& inOut) {
  if (ProgramCollation.empty()) InitUiMetrics();
  const bool email = inOut == "x";
  std::string title = std::string(email ? "Email" : "Print") + " Statement - " +
                      ClientDisplayName(ReadClientRecord(clientFile));
  plat::Hwnd owner = plat::GetActiveWindow();
  // The owner is disabled by hand for as long as the loop below runs; each way out of the loop
  // must reach EndHandMadeModal, or the owner stays disabled.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, 310, 190, EntryDialogCallback, owner);
  AddEntryField(dlg, MonthField, "%For &Month", PreviousMonth(), 70, 12, 80);
  plat::AddControl(dlg, plat::CtlStatic, -1, "&Notes", 15, 35, 50, DialogLineHeight);
  AddRichEditor(dlg, NotesEditor, "", 15, 48, 280, 105, RichEditorStyle);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 300 - 2 * ButtonPitch, 180 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 300 - ButtonPitch, 180 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::Hwnd monthField = plat::GetDlgItem(dlg, MonthField);
  plat::ShowDialog(dlg);
  plat::SetFocus(monthField);
  int result = 2;
  std::string aged, statementDate, notes;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd != 1) continue;
    std::string month = GetControlTextTrimmed(dlg, MonthField);
    if (month.empty() || ParseMonthYear(month) != 0) {
      ShowMessage("Invalid month", "O", "Error");
      plat::SetFocus(monthField);
      continue;
    }
    statementDate = month + "99";
    std::string text = TrimBlanks(plat::GetWindowText(plat::GetDlgItem(dlg, NotesEditor)));
    // The queue and the e-mail values keep the notes inside one record.
    for (char& ch : text)
      if (ch == FieldSeparator || ch == SegmentSeparator || ch == InFieldSeparator) ch = ' ';
    notes.clear();
    for (size_t i = 0; i < text.size(); ++i) {
      // A CR LF pair becomes one separator, and the extra step skips the LF. A lone CR or LF stays
      // in the text.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        notes += FieldSeparator;
        ++i;
      } else {
        notes += text[i];
      }
    }
    aged = ClientAgedBalance(clientFile, statementDate);
    result = 0;
    break;
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  if (result != 0) {
    inOut.clear();
    return 2;
  }
  if (email) {
    // Balance, statement date and notes, in this order; the separators were taken out of the typed
    // notes, so they cannot shift the parts.
    inOut = aged + SegmentSeparator + statementDate + SegmentSeparator + notes;
    return 0;
  }
  // This name differs from the worker's ".wkr" file, so a statement printed here does not
  // overwrite one the worker is printing.
  PrintStatement(clientFile, aged, statementDate, notes, TempFileName + "s");
  if (ShowMessage("Print " + LabelOrEnvelopeWord(1) + "?", "yn", "") == 6) PrintEnvelopes(clientFile);
  return 0;
}

void PrintStatementForClient() {
  std::string files, keys;
  if (FindRecord("n", files, keys, "Print Statement", 0, 0) != FinderOk || files.empty()) return;
  // Left empty, it selects printing rather than the e-mail values.
  std::string inOut;
  StatementDialog(files, inOut);
}
