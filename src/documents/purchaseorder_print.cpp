// The printed purchase order, "REQUISITION ORDER": the supplier's address, the notes, one line
// per item (lines of one item merged), the total without tax when prices are printed, and the
// signature lines.
#include <vector>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/tax.h"
#include "documents/purchaseorders.h"
#include "documents/stock.h"
#include "documents/suppliers.h"
#include "platform/product.h"
#include "print/printengine.h"
#include "ui/metrics.h"

namespace {

enum MessageAnswer { AnswerCancel = 2, AnswerYes = 6 };

// Directives as the print engine reads them: 0x86 and the directive's letters.
std::string D(const char* letters) { return std::string(1, PrintDirective) + letters; }

// The result is printed again at the top of later pages, so the caller keeps it. addressLines
// returns how many address lines were not empty, which the caller needs for its line count.
std::string HeaderRecord(const PurchaseOrder& order, const std::string& supplierBody, int& addressLines) {
  std::string date = order.date;
  std::string h = D("H") + D("F12") + "REQUISITION ORDER: " + order.number + D("R99") + FormatDate(date, 6) + D("S6") +
                  D("-") + D("/") + D("F11");
  const std::string lines[] = {
      GetField(supplierBody, SupplierCompany), SupplierAddressLine(supplierBody),
      GetField(supplierBody, SupplierSuburb),
      TrimBlanks(GetField(supplierBody, SupplierState) + " " + GetField(supplierBody, SupplierPostcode))};
  addressLines = 0;
  for (const std::string& l : lines) {
    if (l.empty()) continue;
    h += D("/") + D("L05") + l;
    ++addressLines;
  }
  return h + D("F10") + D("/") + D("/") + D("=") + D("/");
}

// Without prices the Cost column goes, and Qty and Unit move right to 87 and 97. The item rows
// must use the same positions.
std::string ColumnHeader(bool prices) {
  std::string h = D("S3") + D("F11") + D("L02") + "Code" + D("L32") + "Description";
  if (prices) h += D("R75") + "Qty" + D("R85") + "Unit" + D("R97") + "Cost";
  else h += D("R87") + "Qty" + D("R97") + "Unit";
  return h + D("/") + D("-") + D("F10");
}

// Lines of one item (model, code and description alike, blanks and case ignored) as one line
// with their quantities and costs summed.
std::vector<std::string> MergedLines(const PurchaseOrder& order) {
  std::vector<FieldArray> merged;
  std::vector<double> quantities, costs;
  // Items start at index 1; element 0 is not an item.
  for (size_t i = 1; i < order.lines.size(); ++i) {
    FieldArray f;
    SplitRecord(order.lines[i], f);
    // A short record is padded so that the fields up to the mark can be indexed.
    f.resize(OrderLineMark + 1);
    size_t k = 0;
    for (; k < merged.size(); ++k)
      if (TextsDiffer(merged[k][OrderLineModel], f[OrderLineModel]) == 0 &&
          TextsDiffer(merged[k][OrderLineCode], f[OrderLineCode]) == 0 &&
          TextsDiffer(merged[k][OrderLineDescription], f[OrderLineDescription]) == 0)
        break;
    // The first line of an item supplies the fields that are not summed, such as the unit, and
    // fixes its place in the printed order.
    if (k == merged.size()) {
      merged.push_back(f);
      quantities.push_back(0);
      costs.push_back(0);
    }
    quantities[k] += LeadingValue(f[OrderLineQuantity]);
    costs[k] += LeadingValue(f[OrderLineCost]);
  }
  std::vector<std::string> out;
  for (size_t k = 0; k < merged.size(); ++k) {
    merged[k][OrderLineQuantity] = FormatStockQuantity(quantities[k]);
    merged[k][OrderLineCost] = FormatMoney(costs[k]);
    out.push_back(JoinRecord(merged[k]));
  }
  return out;
}

}  // namespace

// Builds the records in memory without writing a file. The variable c estimates the lines used on
// the current page; each page break sends P3, repeats the header and sets c back to 12.
std::vector<std::string> PurchaseOrderPrintRecords(const PurchaseOrder& order, const std::string& supplierBody,
                                                   bool prices, int linesPerPage, int width) {
  std::vector<std::string> out;
  const int L = linesPerPage;
  int addressLines = 0;
  const std::string H = HeaderRecord(order, supplierBody, addressLines);
  out.push_back(H);
  int c = 10 + addressLines;

  if (!order.notes.empty()) {
    FieldArray wrapped;
    WrapTextForPrinter(order.notes, wrapped, width, 10, false);
    for (size_t i = 1; i < wrapped.size(); ++i) {
      out.push_back(wrapped[i]);
      ++c;
      if (c >= L) {
        out.push_back(D("/") + D("-") + D("P3"));
        out.push_back(H);
        c = 12;
      }
    }
    // When the break fell right after the last note, c is 12 and no rule is drawn under the bare
    // header.
    if (c > 12) out.push_back(D("/") + D("="));
  }

  std::vector<std::string> lines = MergedLines(order);
  const int n = static_cast<int>(lines.size());
  // Items that would overrun this page but fit on a fresh one are moved there whole. With L 60 and
  // c 20, 35 items give 55 > 52 and 35 < 45, so a new page starts; 50 items fail the second test
  // and are split across pages instead.
  if (n + c > L - 8 && n < L - 15) {
    out.push_back(D("P3"));
    out.push_back(H);
    c = 12;
  }
  double total = 0;
  if (n > 0) {
    out.push_back(ColumnHeader(prices));
    c += 5;
    // k counts rows within the page, unlike i, so the alternating D directive starts afresh on the
    // first row under each column header.
    int k = 1;
    for (int i = 0; i < n; ++i) {
      std::string code = GetField(lines[i], OrderLineCode), description = GetField(lines[i], OrderLineDescription);
      // Description may be wider without prices, since the next column then starts at 87 instead
      // of 75.
      FitTextWithEllipsis(code, 230);
      FitTextWithEllipsis(description, prices ? 380 : 500);
      std::string row = (k % 2 == 1 ? D("D") : "") + D("L02") + code + D("L32") + description;
      if (prices)
        row += D("R75") + GetField(lines[i], OrderLineQuantity) + D("R85") + GetField(lines[i], OrderLineUnit) +
               D("R97") + GetField(lines[i], OrderLineCost);
      else
        row += D("R87") + GetField(lines[i], OrderLineQuantity) + D("R97") + GetField(lines[i], OrderLineUnit);
      out.push_back(row);
      total += GetFieldValue(lines[i], OrderLineCost);
      ++c;
      ++k;
      // The i + 1 < n test avoids a page with column headings and no rows.
      if (c >= L && i + 1 < n) {
        out.push_back(D("-") + D("P3"));
        out.push_back(H + ColumnHeader(prices));
        c = 12;
        k = 1;
      }
    }
  }
  // The total and signatures are reckoned at five lines: with L 60, c 55 still fits and c 56
  // starts a new page.
  if (c + 5 > L) {
    out.push_back(D("P3"));
    out.push_back(H);
  }
  if (prices)
    out.push_back(D("F11") + D("-") + D("/") + D("R85") + "Total excluding " + TaxName + D("R97") +
                  FormatMoneyWithSymbol(total));
  out.push_back(D("B6"));
  out.push_back(D("=") + D("/") + D("/") + D("/") + "Signed: " + D("U45") + D("L50") + "Print Name: " + D("U49"));
  out.push_back(D("P3"));
  return out;
}

// Returns 1 only when the user cancels the question; a failure to print returns 0, as success
// does.
int PrintPurchaseOrder(const PurchaseOrder& order, const std::string& supplierBody) {
  int answer = ShowMessage("Include Prices in Purchase Order?", "ync", plat::ProductName);
  if (answer == AnswerCancel) return 1;
  // An answer other than Yes or Cancel prints without prices.
  const bool prices = answer == AnswerYes;
  int L = 0, W = 0;
  GetPrintPageMetrics(10, L, W);
  if (L == 0) return 0;
  std::vector<std::string> records = PurchaseOrderPrintRecords(order, supplierBody, prices, L, W);
  int out = OpenDataFileForWrite(TempFileName);
  if (out == 0) return 0;
  for (const std::string& r : records) WritePrintLine(out, r);
  // The file must be closed successfully before it is printed. After a failure it is emptied, so
  // no partial order stays in it.
  if (!CloseDataFile(out)) {
    ShowWriteErrorMessage(TempFileName);
    CloseDataFile(OpenDataFileForWrite(TempFileName));
    return 0;
  }
  PrintDocumentFile(TempFileName, "Purchase Order: " + order.number);
  // Emptied rather than deleted: the scratch name stays this process's reservation.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
  return 0;
}
