// The printed docket and Print and Save: the printout on the docket printer, the append to
// "Docket.wsd" and the stock movement of a saved docket.
#include <algorithm>
#include <cstdio>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/docket_window.h"
#include "documents/stock.h"
#include "platform/clock.h"
#include "print/printengine.h"

namespace {

const std::string kSep(1, FieldSeparator);

// The header at the top of every page: the company block, the kind of document, phone and fax,
// the business ID, the docket number with its date and time.
std::string DocketHeaderRecord(bool sale, const std::string& number, const std::string& date,
                               const std::string& time) {
  FieldArray cpy;
  SplitRecord(ReadSetting("cpy"), cpy);
  if (cpy.size() < 10) cpy.resize(10);
  std::string h = PdFont(18) + PdCentre(49) + cpy[1] + PdStep(3) + PdFont(11);
  for (int f = 2; f <= 5; ++f)
    if (!cpy[f].empty()) h += PdNewLine() + PdCentre(49) + cpy[f];
  h += PdNewLine() + PdStep(3) + PdCentre(49) + "TAX " + (sale ? "INVOICE" : "ADJUSTMENT");
  if (!cpy[6].empty() || !cpy[7].empty()) {
    h += PdNewLine() + PdCentre(49);
    if (!cpy[6].empty()) h += "  Phone: " + cpy[6] + "  ";
    if (!cpy[7].empty()) h += "  Fax: " + cpy[7] + "  ";
  }
  if (!cpy[9].empty()) h += PdNewLine() + PdStep(3) + PdCentre(49) + BusinessIdCaption + ": " + cpy[9];
  std::string shown = date;
  FormatDate(shown, 5);
  h += PdNewLine() + PdStep(3) + "Docket No. " + number + PdRight(99) + shown + "   " + time;
  return h + PdNewLine() + PdDoubleRule() + PdFont(10);
}

int CountNewLines(const std::string& record) {
  const std::string nl = PdNewLine();
  int n = 0;
  for (size_t at = record.find(nl); at != std::string::npos; at = record.find(nl, at + nl.size())) ++n;
  return n;
}

std::string ClockHoursMinutes() {
  plat::LocalTime t = plat::Now();
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

// Writes the printout into the scratch file and prints it on the docket printer; the scratch
// file is emptied afterwards (its name stays this workstation's).
int PrintDocket(const std::vector<std::string>& records) {
  int out = OpenDataFileForWrite(TempFileName);
  if (out == 0) return PrintNoPrinter;
  for (const std::string& r : records) WritePrintLine(out, r);
  if (!CloseDataFile(out)) {
    CloseDataFile(OpenDataFileForWrite(TempFileName));
    return PrintNoPrinter;
  }
  DocketPrinterFlag = 1;
  int printed = PrintDocumentFile(TempFileName, "");
  DocketPrinterFlag = 0;
  CloseDataFile(OpenDataFileForWrite(TempFileName));
  return printed;
}

void TellNotSaved(const std::string& why, const std::string& whatNext) {
  ShowMessage(why + kSep + "Nothing was printed or stored and no stock has moved" + kSep + whatNext, "o", "Error");
}

}  // namespace

std::vector<std::string> DocketPrintRecords(const DocketLines& lines, const std::string& number,
                                            const std::string& date, const std::string& time,
                                            const std::string& tendered, int linesPerPage) {
  const bool sale = tendered != DocketReturnTendered;
  double total = 0, tax = 0, taxFree = 0;
  ComputeDocketTotals(lines, date, total, tax, taxFree);
  const std::string header = DocketHeaderRecord(sale, number, date, time);
  const int headerLines = CountNewLines(header) + 5;
  // Lines a page holds for items: a page too short for the header still takes one item.
  const int perPage = std::max(1, linesPerPage - 24);

  std::vector<std::string> records;
  int c = headerLines;
  bool anyExempt = false;
  // A docket of no items still begins with its header.
  if (lines.empty()) records.push_back(header);
  for (size_t k = 0; k < lines.size(); ++k) {
    const int i = static_cast<int>(k) + 1;
    const std::string& line = lines[k];
    if ((i - 1) % perPage == 0) {
      if (i > 1) records.push_back(PdDoubleRule() + PdPageEnd(0));
      records.push_back(header);
      c = headerLines;
    }
    const bool exempt = GetField(line, DocketLineTaxExempt) == "x";
    anyExempt = anyExempt || exempt;
    records.push_back(PdStep(1) + (i % 2 == 1 ? PdShade() : "") + PdLeft(2) + GetField(line, DocketLineDescription) +
                      PdRight(79) + (exempt ? "* " : "") + GetField(line, DocketLineQuantity) + " x " +
                      GetField(line, DocketLinePrice) + PdRight(97) + "     " + GetField(line, DocketLineTotal));
    ++c;
  }
  records.push_back(PdDoubleRule());
  if (anyExempt) records.push_back("  * indicates a tax free item");
  if (c + 10 > linesPerPage) {
    records.push_back(PdDoubleRule() + PdPageEnd(0));
    records.push_back(header);
  }
  records.push_back(PdFont(11) + PdStep(1) + PdRight(79) + "SubTotal:" + PdRight(97) +
                    FormatMoneyWithSymbol(DocketSubtotal(total, tax)));
  records.push_back(PdStep(1) + PdRight(79) + TaxName + ":" + PdRight(97) + FormatMoneyWithSymbol(tax));
  records.push_back(PdStep(1) + PdRight(79) + "Total:" + PdRight(97) + FormatMoneyWithSymbol(total));
  if (sale) {
    records.push_back(PdStep(1) + PdRule() + PdNewLine() + PdRight(79) + "Amount tendered:" + PdRight(97) +
                      CurrencySymbol + " " + tendered);
    records.push_back(PdStep(1) + PdRight(79) + "Change:" + PdRight(97) +
                      FormatMoneyWithSymbol(LeadingValue(tendered) - total));
  }
  records.push_back(PdPageEnd(0));
  return records;
}

int PrintAndSaveDocket(DocketLines& lines, const std::string& number, const std::string& givenDate,
                       const std::string& tendered, bool view) {
  const std::string date = givenDate.empty() ? TodayYmd() : givenDate;
  const bool sale = tendered != DocketReturnTendered;
  double total = 0, tax = 0, taxFree = 0;
  ComputeDocketTotals(lines, date, total, tax, taxFree);
  if (sale && LeadingValue(tendered) + 0.001 < total) {
    ShowMessage("Docket total exceeds amount tendered ..." + kSep + "Full payment must be received to finalise a docket",
                "o", "Error");
    return DocketSaveRefused;
  }

  // The page is the docket printer's own: it is the one the docket is printed on.
  int linesPerPage = 0, width = 0;
  DocketPrinterFlag = 1;
  GetPrintPageMetrics(10, linesPerPage, width);
  DocketPrinterFlag = 0;
  if (linesPerPage == 0) {
    // A reprint simply does not happen; a sale must not vanish after it was paid for.
    if (view) return DocketSaveDone;
    TellNotSaved("No docket printer could be opened - the docket has not been saved",
                 "Choose the docket printer (Docket -> Select Printer) and save it again");
    return DocketSaveRefused;
  }

  const std::string time = ClockHoursMinutes();
  if (view) {
    PrintDocket(DocketPrintRecords(lines, number, date, time, tendered, linesPerPage));
    return DocketSaveDone;
  }

  // Stored first, under the number drawn while the append holds the file, so the printout carries
  // the number that was written; a docket that cannot be stored is neither printed nor moves stock.
  std::string drawn = number;
  int appended = AppendDocketRecord(lines, drawn, tendered, date, time);
  if (appended != DocketAppended) {
    TellNotSaved("Error writing file " + std::string(DocketFileName) + " - the docket has not been saved",
                 appended == DocketFileBusy ? "Another workstation is using the file: please save it again"
                                            : "Please save it again");
    return DocketSaveRefused;
  }
  if (PrintDocket(DocketPrintRecords(lines, drawn, date, time, tendered, linesPerPage)) == PrintNoPrinter)
    ShowMessage("Docket " + drawn + " has been saved but could not be printed" + kSep +
                    "Print it again from Docket -> Load Docket",
                "o", "Warning");

  if (!lines.empty()) {
    DocumentLines moved(1);
    for (const std::string& line : lines)
      moved.push_back(GetField(line, DocketLineKind) + kSep + GetField(line, DocketLineCode) + kSep + kSep + kSep +
                      kSep + GetField(line, DocketLineQuantity));
    UpdateStockFromDocument(moved, DocumentLines(), sale ? "" : "q");
  }
  return DocketSaveDone;
}
