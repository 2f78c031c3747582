/*
 * Lays documents out as print files, sends them to the print engine and records the dates on which
 * invoices and tax adjustments were printed. PrintDocument takes one document from the in-use
 * check through options, page metrics and a scratch file to the printer. WriteDocumentPrintFile
 * builds that file with one DocumentPrintWriter, whose line count passes from notes to line table,
 * totals and footer, so their order matters. PrintInvoices runs PrintDocument for each entry with
 * dating turned off, then gives RecordPrintDates what was printed. DocumentPrintJobOptions carries
 * the confirmed options from one document to the next.
 */
#include "documents/docprint.h"

#include <algorithm>
#include <vector>

#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/inuse.h"
#include "core/layouts.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/rewrite.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/docstore.h"
#include "documents/doctotals.h"
#include "documents/invoicenotes.h"
#include "platform/dialog.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/finder.h"
#include "ui/progress.h"
#include "ui/metrics.h"

PrintOptions DocumentPrintJobOptions;

namespace {

// StorePrintOptions joins its fields with this character and ReadPrintOptions splits them on
// FieldSeparator, so the two constants must stay equal for the options to be read back.
const std::string D(1, PrintDirective);

// A field beyond the end counts as clear, which is needed because StorePrintOptions cuts off
// trailing separators.
bool Flag(const std::vector<std::string>& fields, size_t i) { return i < fields.size() && fields[i] == "x"; }

}  // namespace

PrintOptions ReadPrintOptions() {
  std::vector<std::string> f;
  SplitOn(ReadSetting("/ipo"), FieldSeparator, f);
  PrintOptions o;
  o.showCodes = Flag(f, 0);
  o.showLabourHours = Flag(f, 1);
  o.combineLabour = Flag(f, 2);
  return o;
}

void StorePrintOptions(const PrintOptions& o) {
  // With only showLabourHours set, this gives separator, "x", separator, and the loop below trims
  // it to separator and "x". With nothing set, it trims down to an empty value.
  std::string value = std::string(o.showCodes ? "x" : "") + D + (o.showLabourHours ? "x" : "") + D +
                      (o.combineLabour ? "x" : "");
  while (!value.empty() && value.back() == PrintDirective) value.pop_back();
  WriteSetting("/ipo", value);
}

int PrintOptionsDialog(int& showCodes, int& showLabourHours, int& combineLabour) {
  // A collation table without its 256 entries is taken as the sign that the metrics have yet to be
  // set up, so the dialog can be the first window shown.
  if (ProgramCollation.size() != 256) InitUiMetrics();
  PrintOptions stored = ReadPrintOptions();
  plat::Hwnd owner = plat::GetActiveWindow();
  // Disabling the owner is what makes the dialog modal. Every way out of the loop must therefore
  // reach EndHandMadeModal with this same handle.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Print Options", 165, 120, EntryDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlGroupBox, -1, " Options ", 10, 10, 145, 70);
  const char* captions[] = {"Show &Codes", "Show Labour &Hours", "Combine &Labour"};
  const bool preset[] = {stored.showCodes, stored.showLabourHours, stored.combineLabour};
  // The boxes get the ids 101 to 103 and stand at heights 26, 42 and 58. The OK branch reads them
  // back by those ids, so the order of captions and presets must match it.
  for (int i = 1; i <= 3; ++i) {
    plat::Hwnd box = plat::AddControl(dlg, plat::CtlCheckBox, 100 + i, captions[i - 1], 20, 16 * i + 10, 100,
                                      DialogLineHeight);
    plat::SetCheck(box, preset[i - 1] ? 1 : 0);
  }
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 10, 94, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", ButtonPitch + 10, 94, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, 1));
  int result = PrintOptionsCancelled;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window may have been closed during the wait. Its controls can no longer be read then,
    // and the result stays PrintOptionsCancelled.
    if (!plat::IsWindow(dlg)) break;
    if (cmd == 2) break;
    if (cmd != 1) continue;
    PrintOptions chosen;
    chosen.showCodes = plat::GetCheck(plat::GetDlgItem(dlg, 101)) != 0;
    chosen.showLabourHours = plat::GetCheck(plat::GetDlgItem(dlg, 102)) != 0;
    chosen.combineLabour = plat::GetCheck(plat::GetDlgItem(dlg, 103)) != 0;
    // The caller's arguments are written only on this path, so a cancelled dialog leaves them
    // untouched.
    showCodes = chosen.showCodes;
    showLabourHours = chosen.showLabourHours;
    combineLabour = chosen.combineLabour;
    StorePrintOptions(chosen);
    result = PrintOptionsOk;
    break;
  }
  if (plat::IsWindow(dlg)) plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return result;
}

std::string PrintDatesWithToday(const std::string& printDates) {
  // An empty field first becomes ",today", and the leading comma is cut off; a field holding "d1"
  // becomes "d1,today".
  std::string dates = printDates + "," + TodayYmd();
  size_t a = dates.find_first_not_of(',');
  return a == std::string::npos ? "" : dates.substr(a);
}

namespace {

// The trailing colon and blank lead up to the document number in the page header, and KindWords
// relies on the colon to find where the words end. A quote gets no heading, so its number stands
// alone.
std::string Heading(char kind) {
  switch (kind) {
    case InvoiceKind: return "TAX INVOICE: ";
    case WorkOrderKind: return "WORK ORDER: ";
    case TaxAdjustmentKind: return "TAX ADJUSTMENT: ";
  }
  return "";
}

// What the in-use question and the job title call the document: the heading's words
// capitalised, without its colon; a quote, whose heading is empty, is a "Quote".
std::string KindWords(char kind) {
  std::string h = Heading(kind);
  if (h.empty()) return kind == QuoteKind ? "Quote" : "";
  h = h.substr(0, h.find(':'));
  bool start = true;
  for (char& c : h) {
    if (c == ' ') {
      start = true;
      continue;
    }
    // Only letters that do not start a word are lowered, so "TAX INVOICE" becomes "Tax Invoice".
    if (!start && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    start = false;
  }
  return h;
}

std::string TotalLabel(char kind, const std::string& companyName) {
  const std::string including = "Total including " + TaxName;
  switch (kind) {
    case InvoiceKind: return including + " Payable to " + companyName;
    case WorkOrderKind: return "Work Order " + including;
    case TaxAdjustmentKind: return "Tax Adjustment " + including;
  }
  return including;
}

// The writer of one print file, with the line count that drives the page ends.
struct DocumentPrintWriter {
  int out = 0;
  int capacity = 0;
  // Lines taken up on the current page, compared with capacity to decide when to break.
  int count = 0;
  std::string pageHeader, columnHeading;

  // Leaves count alone, because one record may hold several printed lines or only directives.
  // Whoever writes must add the lines used.
  void Write(const std::string& record) { WritePrintLine(out, record); }
  // The page end and the next page's header, the count as a fresh page leaves it.
  void NewPage(const std::string& before, const std::string& after = "") {
    // The caller's text comes ahead of the page end, so a closing rule still lands on the old
    // page.
    Write(before + PdPageEnd(3));
    Write(pageHeader + after);
    count = 12;
  }
};

// Builds the header once as text, so that every page of the document can repeat it unchanged. The
// vehicle block appears only when the document has a rego. addressRowsBeforeId returns 1 to 3,
// from which the caller sets the first page's line count.
std::string BuildPageHeader(char kind, const FieldArray& h, const std::string& client, const std::string& vehicle,
                            int& addressRowsBeforeId) {
  // A header with fewer fields than asked for reads as empty instead of being indexed past its
  // end.
  auto field = [&](int n) { return n < static_cast<int>(h.size()) ? h[n] : std::string(); };
  const bool withVehicle = !field(DocRego).empty();
  std::vector<std::string> address;
  if (!GetField(client, ClientStreet).empty()) address.push_back(GetField(client, ClientStreet));
  if (!GetField(client, ClientSuburb).empty()) address.push_back(GetField(client, ClientSuburb));
  address.push_back(GetField(client, ClientState) + " " + GetField(client, ClientPostcode));
  // Taken before the business id is added, so that row is not part of the returned count. The
  // state and postcode row is always present, which makes the smallest value 1.
  addressRowsBeforeId = static_cast<int>(address.size());
  if (!GetField(client, ClientBusinessId).empty())
    address.push_back(BusinessIdCaption + ": " + GetField(client, ClientBusinessId));
  auto row = [&](size_t i) { return i < address.size() ? address[i] : std::string(); };

  std::string p = PdLetterhead() + PdFont(12) + Heading(kind) + field(DocNumber);
  if (kind == WorkOrderKind) p += PdCentre(49) + "THIS IS NOT AN INVOICE";
  else if (kind == QuoteKind) p += PdCentre(49) + field(DocOrderNumber);
  else if (!field(DocOrderNumber).empty()) p += PdCentre(49) + "ORDER: " + field(DocOrderNumber);
  // The first character is dropped to leave the date. The emptiness test is needed because
  // substr(1) throws on an empty string.
  std::string date = field(DocKindDate).empty() ? "" : field(DocKindDate).substr(1);
  p += PdRight(99) + FormatDate(date, 6);
  p += PdStep(6) + PdRule() + PdNewLine() + PdFont(11) + PdNewLine() + PdLeft(7) + "CUSTOMER DETAILS";
  if (withVehicle) p += PdLeft(67) + "VEHICLE DETAILS" + PdStep(3);
  const std::string captions[] = {"Make", "Model", "Rego #", "Odo/Hrs"};
  const std::string values[] = {GetField(vehicle, VehMake), GetField(vehicle, VehModel), field(DocRego),
                                field(DocOdometer)};
  // Each pass fills one printed row from both blocks: the client name beside Make, then address
  // rows 0 to 2 beside Model, Rego # and Odo/Hrs. Absent address rows print as blanks, which keeps
  // the vehicle rows in place.
  for (int i = 0; i < 4; ++i) {
    p += PdNewLine() + PdLeft(10) + (i == 0 ? ClientDisplayName(client) : row(i - 1));
    if (withVehicle) p += PdLeft(70) + captions[i] + PdLeft(77) + ":  " + values[i];
  }
  // With street, suburb, state row and business id all present, the id is the fourth address row
  // and finds no room beside the vehicle rows, so it gets a line of its own.
  if (address.size() > 3) p += PdNewLine() + PdLeft(10) + address[3];
  p += PdFont(10) + PdNewLine() + PdNewLine() + PdDoubleRule() + PdNewLine();
  return p;
}

// The column positions here must agree with those WriteLineTable uses for its rows: 2 and 25 on
// the left, 65, 75, 85 and 97 on the right.
std::string BuildColumnHeading(const PrintOptions& o) {
  return PdStep(3) + PdFont(11) + PdLeft(2) + (o.showCodes ? "Code" + PdLeft(25) : "") + "Description" + PdRight(65) +
         "Cost" + PdRight(75) + "Per" + PdRight(85) + "Qty" + PdRight(97) + "Total" + PdNewLine() + PdRule() +
         PdFont(10);
}

// Wrapped 10-point lines at the printable width, each with its paragraph prefix.
std::vector<std::string> WrapTen(const std::string& text, int width) {
  FieldArray wrapped;
  WrapTextForPrinter(text, wrapped, width, 10, false);
  // Element 0 of the wrapped array is not a line of text, so the result starts from element 1.
  return wrapped.size() > 1 ? std::vector<std::string>(wrapped.begin() + 1, wrapped.end()) : std::vector<std::string>();
}

void WriteLineTable(DocumentPrintWriter& w, const DocumentLines& lines, const PrintOptions& o) {
  const int n = static_cast<int>(lines.size()) - 1;
  if (n < 1) return;
  // Moves the table to a new page when it would not fit here but is short enough to fit on a fresh
  // one. With capacity 60 and count 40, 15 lines move, since 55 is over 52 and 15 is under 45. 50
  // lines start here and break inside the loop.
  if (n + w.count > w.capacity - 8 && n < w.capacity - 15) w.NewPage("");
  w.Write(w.columnHeading);
  w.count += 5;
  int rowNumber = 0;
  double labourTotal = 0, labourHours = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string& line = lines[i];
    const bool labour = GetField(line, LineKind) == "l";
    // Combined lines are only added up. They skip the row number and the line count, so the
    // shading and page breaks of the remaining rows are not disturbed.
    if (labour && o.combineLabour) {
      labourTotal += GetFieldValue(line, LineTotal);
      labourHours += GetFieldValue(line, LineQuantity);
      continue;
    }
    // Hides unit price, unit and quantity of a labour line; its total is still printed.
    const bool blankFigures = labour && !o.showLabourHours;
    std::string code = GetField(line, LineCode), description = GetField(line, LineDescription);
    std::string row = PdLeft(2);
    if (o.showCodes) row += FitTextWithEllipsis(code, 160) + PdLeft(25);
    // Without the code column the description starts at 2 instead of 25, so it may be wider before
    // it is cut.
    row += FitTextWithEllipsis(description, o.showCodes ? 280 : 480);
    row += PdRight(65) + (blankFigures ? "" : GetField(line, LineUnitPrice));
    row += PdRight(75) + (blankFigures ? "" : GetField(line, LineUnit));
    row += PdRight(85) + (blankFigures ? "" : GetField(line, LineQuantity));
    row += PdRight(97) + GetField(line, LineTotal) + PdRight(99) + (GetField(line, LineTaxExempt) == "x" ? "*" : "");
    ++rowNumber;
    // Odd rows are shaded. The row number goes back to 0 at a page break, so each page's first row
    // is shaded again.
    w.Write((rowNumber % 2 == 1 ? PdShade() : "") + row);
    ++w.count;
    // The test on i keeps the last line from opening another page when it exactly fills this one.
    if (w.count >= w.capacity && i < n) {
      w.Write(PdRule() + PdPageEnd(3));
      w.Write(w.pageHeader + w.columnHeading);
      w.count = 12;
      rowNumber = 0;
    }
  }
  // The labour row comes after the loop, once all labour lines have been added up, and is left out
  // when their total is not above zero. It continues the row numbering, so the shading still
  // alternates.
  if (o.combineLabour && labourTotal > 0) {
    ++rowNumber;
    std::string row = (rowNumber % 2 == 1 ? PdShade() : "") + (o.showCodes ? PdLeft(25) : PdLeft(2)) + "Labour";
    if (o.showLabourHours) row += PdRight(85) + FormatNumber(labourHours, 2);
    row += PdRight(97) + FormatMoney(labourTotal);
    w.Write(row);
    ++w.count;
  }
  w.Write(PdRule());
}

void WriteTotals(DocumentPrintWriter& w, char kind, const FieldArray& h, const DocumentLines& lines) {
  // Figures come from the header's text fields; a field the header does not reach counts as 0.
  auto value = [&](int n) { return n < static_cast<int>(h.size()) ? LeadingValue(h[n]) : 0.0; };
  double sum = 0;
  bool anyExempt = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    sum += GetFieldValue(lines[i], LineTotal);
    // One exempt line is enough to print the note that explains the "*" set by WriteLineTable.
    if (GetField(lines[i], LineTaxExempt) == "x") anyExempt = true;
  }
  const double d = value(DocDiscountPercent) / 100, amount = value(DocDiscountAmount), tax = value(DocTax);
  // The stored total includes tax, so taking the tax off gives the discounted amount that the
  // lines below must lead to.
  const double net = value(DocTotal) - tax;

  if (w.count + 3 > w.capacity) w.NewPage("");
  w.Write((anyExempt ? PdLeft(2) + "* denotes " + TaxName + " Free Items" : "") + PdRight(85) + "Subtotal" +
          PdRight(97) + FormatMoney(sum) + (d + amount > 0 ? PdStep(3) : ""));
  // The discount lines take what the stored total says was taken off, so that the printed
  // figures always add up to it: the percentage's share first, the amount's the rest.
  const double discounted = sum - net;
  // Example: lines of 200.00, a stored total of 198.00 with 18.00 tax, a 5 % discount and a 10.00
  // amount. The net is 180.00 and 20.00 was taken off: 10.00 prints as the percentage's share and
  // the remaining 10.00 as the amount. With a percentage alone, its line takes the whole
  // difference, rounding included.
  double percentPart = 0;
  if (d > 0) {
    percentPart = amount > 0 ? RoundToCents(d * sum) : discounted;
    w.Write(PdRight(85) + "Discount (" + h[DocDiscountPercent] + " %)" + PdRight(97) + FormatMoney(percentPart));
  }
  if (amount > 0)
    w.Write(PdRight(85) + "Pre" + TaxName + " Discount" + PdRight(97) + FormatMoney(discounted - percentPart));
  if (d + amount > 0) w.Write(PdRight(85) + "Discounted Total" + PdRight(97) + FormatMoney(net));
  w.Write(PdRight(85) + TaxName + PdRight(97) + (tax > 0 ? FormatMoney(tax) : "0.00"));
  std::string company = GetField(ReadSetting("cpy"), 1);
  // Tax plus net is the stored total again, so the printed figure is the document's own and not a
  // new sum of the lines.
  w.Write(PdFont(11) + PdRule() + PdNewLine() + PdRight(85) + TotalLabel(kind, company) + PdRight(97) +
          FormatMoneyWithSymbol(tax + net));
}

void WriteFooterNote(DocumentPrintWriter& w, int width) {
  // The note is kept with field separators in place of line breaks, and they are turned back into
  // CR LF before wrapping. With an empty note neither text nor rules are written.
  std::string note = ReadInvoiceDefaultNote();
  if (note.empty()) return;
  std::string text;
  for (char c : note) {
    if (c == FieldSeparator) text += "\r\n";
    else text += c;
  }
  std::vector<std::string> wrapped = WrapTen(text, width);
  const int c = static_cast<int>(wrapped.size());
  w.count += 5;
  if (c + w.count > w.capacity) w.NewPage(PdNewLine() + PdRule());
  // The placing field holds two characters, a blank before one digit; a longer note starts as
  // high as the field reaches.
  const int above = c + 4 > 99 ? 99 : c + 4;
  // Three wrapped lines give 7, written as a blank and "7"; ten give "14"; 120 are held at "99".
  const std::string place = (above < 10 ? " " : "") + std::to_string(above);
  w.Write(PdFont(10) + D + "B" + place + PdRule());
  for (const std::string& line : wrapped) w.Write(line);
  w.Write(PdRule());
}

}  // namespace

bool WriteDocumentPrintFile(const std::string& fileName, const std::string& header, const std::string& notes,
                            const DocumentLines& lines, const std::string& client, const std::string& vehicle,
                            const PrintOptions& options, int capacity, int width) {
  FieldArray h;
  SplitRecord(header, h);
  const char kind = header.empty() ? 0 : header[0];
  DocumentPrintWriter w;
  w.capacity = capacity;
  // Filled by BuildPageHeader, which must therefore run before the first page's count is set.
  int k = 0;
  w.pageHeader = BuildPageHeader(kind, h, client, vehicle, k);
  w.columnHeading = BuildColumnHeading(options);
  w.out = OpenDataFileForWrite(fileName);
  if (w.out == 0) return false;
  w.Write(w.pageHeader);
  // A client with street, suburb and state row starts at 14, one with only the state row at 12,
  // which is also the count NewPage sets.
  w.count = 11 + k;

  if (!notes.empty()) {
    for (const std::string& line : WrapTen(notes, width)) {
      w.Write(line);
      ++w.count;
      if (w.count >= w.capacity) w.NewPage(PdNewLine() + PdRule());
    }
    // A page break right after the last note line leaves the count at 12. The new page's header
    // already ends in a double rule, so a second one is left out.
    if (w.count > 12) w.Write(PdNewLine() + PdDoubleRule());
  }
  WriteLineTable(w, lines, options);
  WriteTotals(w, kind, h, lines);
  WriteFooterNote(w, width);
  w.Write(PdPageEnd(3));
  // The result of closing the file is the result of the whole function, so callers must not print
  // the file when it is false.
  return CloseDataFile(w.out);
}

int PrintDocument(const std::string& clientFile, const std::string& header, const std::string& notes,
                  const DocumentLines& lines, const std::string& client, const std::string& vehicle, int& askOptions,
                  int dateRule, std::string* savedHeader) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const char kind = header.empty() ? 0 : header[0];
  // Asked before the options dialog, so declining leaves askOptions as it was and PrintInvoices
  // can tell this from a cancelled dialog.
  if (CheckNetworkLock(KindWords(kind), GetField(header, DocNumber)) != 0) return DocumentPrintDeclined;
  if (askOptions > 0) {
    int codes = 0, hours = 0, combine = 0;
    if (PrintOptionsDialog(codes, hours, combine) != PrintOptionsOk) {
      askOptions = 0;
      return DocumentPrintOptionsCancelled;
    }
    // Kept beyond this call because later documents of a batch come with askOptions at 0 and print
    // with these values.
    DocumentPrintJobOptions.showCodes = codes != 0;
    DocumentPrintJobOptions.showLabourHours = hours != 0;
    DocumentPrintJobOptions.combineLabour = combine != 0;
  }
  int capacity = 0, width = 0;
  GetPrintPageMetrics(10, capacity, width);
  // Without a usable page there is nothing to lay out, so the function leaves before the scratch
  // file is written.
  if (capacity <= 0) return DocumentNotPrinted;
  if (!WriteDocumentPrintFile(TempFileName, header, notes, lines, client, vehicle, DocumentPrintJobOptions, capacity,
                              width))
    return DocumentNotPrinted;
  std::string title;
  // A batch passes its size here, so only a single document gets a title. Quotes go without one
  // even then.
  if (askOptions == 1 && kind != QuoteKind) title = KindWords(kind) + ": " + GetField(header, DocNumber);
  int printed = PrintDocumentFile(TempFileName, title);
  // The scratch name stays this process's; only its content goes.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
  // The scratch file has already been emptied, whether or not the job succeeded. Only a finished
  // job goes on to the dating below.
  if (printed != PrintDone) return DocumentNotPrinted;

  if ((kind != InvoiceKind && kind != TaxAdjustmentKind) || dateRule == NoPrintDate) return DocumentPrinted;
  FieldArray h;
  SplitRecord(header, h);
  // Older or shorter headers may end before the print dates field, so the array is lengthened
  // before that element is used.
  if (static_cast<int>(h.size()) <= DocPrintDates) h.resize(DocPrintDates + 1);
  h[DocPrintDates] = PrintDatesWithToday(h[DocPrintDates]);
  std::string stored = JoinRecord(h);
  if (SaveDocument(clientFile, stored, notes, lines, SaveWrite) != DocumentSaved) return DocumentPrintedNotSaved;
  // Copied after the save because SaveDocument may have put a new tax adjustment's number into
  // stored. A failed save leaves the caller's string untouched.
  if (savedHeader) *savedHeader = stored;
  return DocumentPrinted;
}

bool RecordPrintDates(const std::string& clientFile, const std::vector<std::string>& numbers) {
  if (numbers.empty()) return true;
  int r = RewriteRecordFile(clientFile, true, [&](int in, int out) {
    // One mark per list entry, not per number, so a number listed twice is counted twice.
    std::vector<bool> done(numbers.size(), false);
    std::string line, record;
    bool changed = false;
    while (DataFileHasMore(in)) {
      ReadTextLine(in, line);
      if (line.empty()) continue;
      // Only the kind letter is unscrambled here, and records of other kinds are copied as they
      // are stored.
      const std::string kind = UnscrambledPrefix(line, 1);
      if (kind != std::string(1, InvoiceKind) && kind != std::string(1, TaxAdjustmentKind)) {
        WriteTextLine(out, line);
        continue;
      }
      UnscrambleRecordFrom(line.data(), line.size(), record);
      const std::string number = GetField(record, DocNumber);
      // The first record of each number is the document, as loading finds it; each printing
      // of it adds one date.
      std::string dates;
      bool dated = false;
      for (size_t i = 0; i < numbers.size(); ++i) {
        // For a number listed twice and a field holding "d1", the first match makes "d1,today" and
        // the second "d1,today,today". Both entries are then marked done, so a later duplicate
        // record with that number is copied unchanged.
        if (done[i] || numbers[i] != number) continue;
        done[i] = true;
        dated = true;
        dates = dates.empty() ? GetField(record, DocPrintDates) : dates;
        dates = PrintDatesWithToday(dates);
      }
      if (!dated) {
        WriteTextLine(out, line);
        continue;
      }
      // The text up to the first segment separator is the header, the only part that is split and
      // joined again. Everything from the separator on is reattached exactly as it was.
      size_t mainEnd = record.find(SegmentSeparator);
      FieldArray h;
      SplitRecord(record.substr(0, mainEnd), h);
      if (static_cast<int>(h.size()) <= DocPrintDates) h.resize(DocPrintDates + 1);
      h[DocPrintDates] = dates;
      WriteRecord(out, JoinRecord(h) + (mainEnd == std::string::npos ? "" : record.substr(mainEnd)));
      changed = true;
    }
    // False when no listed number was found; the abandoned rewrite then counts as success below.
    return changed;
  });
  return r == RewriteDone || r == RewriteAbandoned;
}

int PrintInvoices(const std::string& clientFilesIn, const std::string& numbersIn) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::string clientFiles = clientFilesIn, numbers = numbersIn;
  if (clientFiles.empty()) {
    numbers = std::string(1, FieldSeparator);
    if (FindRecord("i", clientFiles, numbers, "Print Invoice", 1, 0) != FinderOk || clientFiles.empty())
      return InvoicesNotPrinted;
  }
  std::vector<std::string> files, keys;
  SplitOn(clientFiles, FieldSeparator, files);
  SplitOn(numbers, FieldSeparator, keys);
  const int n = static_cast<int>(files.size());
  // Starts at the batch size, so the first document shows the options dialog, and only a batch of
  // one equals 1 and gets a job title.
  int askOptions = n;
  bool progress = false, allPrinted = true;
  int result = InvoicesPrinted;
  // The print dates of what printed, by client file. They are written when the batch ends
  // (cancelled or not), each file once, and only the dates: the documents are not written back
  // from the copies loaded for printing, which another workstation may have changed meanwhile.
  std::vector<std::pair<std::string, std::vector<std::string>>> printed;
  for (int i = 1; i <= n; ++i) {
    std::string header = i <= static_cast<int>(keys.size()) ? keys[i - 1] : "", notes, client, vehicle;
    // OpenDocument receives the number in header and returns the full header there, so the number
    // is kept apart for the progress text.
    const std::string number = header;
    DocumentLines lines;
    // An entry without a number is not opened. It counts as not printed, but the batch goes on to
    // the next one.
    bool opened = !number.empty() && OpenDocument(files[i - 1], header, notes, lines, client, vehicle) == DocumentOpened;
    // An answer of 2 is Cancel. It is checked before printing, so the document named in the window
    // is not printed.
    if (progress &&
        ShowProgress(static_cast<double>(i) / n, "Printing " + ClientDisplayName(client) + " / " + number) == 2) {
      result = InvoicesNotPrinted;
      break;
    }
    int outcome =
        opened ? PrintDocument(files[i - 1], header, notes, lines, client, vehicle, askOptions, NoPrintDate)
               : DocumentNotPrinted;
    // askOptions began at n, so 0 after the first document means that its options dialog was
    // cancelled. Later documents always run with 0, hence the test on i.
    if (i == 1 && askOptions == 0) {
      result = InvoicesNotPrinted;
      break;
    }
    if (outcome == DocumentPrinted && (header[0] == InvoiceKind || header[0] == TaxAdjustmentKind)) {
      // Grouping by client file lets RecordPrintDates rewrite each file once, however many of its
      // invoices were printed.
      auto it = std::find_if(printed.begin(), printed.end(), [&](const auto& p) { return p.first == files[i - 1]; });
      if (it == printed.end()) it = printed.insert(printed.end(), {files[i - 1], {}});
      it->second.push_back(GetField(header, DocNumber));
    }
    if (outcome != DocumentPrinted) allPrinted = false;
    // A printer that fails fails again for every invoice after it: the batch stops with it.
    if (opened && outcome == DocumentNotPrinted) {
      result = InvoicesNotPrinted;
      break;
    }
    // The window opens only after the first document, so it does not stand over the options
    // dialog.
    if (n > 1 && i == 1) {
      ShowProgress(ProgressOpenWithCancel, "Print Invoice");
      progress = true;
    }
    askOptions = 0;
  }
  if (progress) ShowProgress(ProgressClose, "");
  for (const auto& [file, dated] : printed) RecordPrintDates(file, dated);
  // Only a batch that ran to its end is lowered to partly printed; one that was stopped keeps
  // InvoicesNotPrinted.
  if (result == InvoicesPrinted && !allPrinted) result = InvoicesPartlyPrinted;
  return result;
}
