// The sort of the inventory and restocking lists and the stock report that prints them.
#include <algorithm>
#include <numeric>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/printfile.h"
#include "core/record.h"
#include "documents/catalogue.h"
#include "documents/inventory.h"
#include "documents/restocking.h"
#include "print/printengine.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

// Orders the rows of the inventory and restocking lists and prints either list as a paged report.
// The sort also inserts the rows that set widgets apart, and the report prints those like other
// rows, each taking one line. The report is written line by line to the scratch file, with
// headings repeated on each new page, and then handed to the print engine by name. Both lists
// share one layout routine, and the mode selects the columns.
const std::string P(1, PrintDirective);

// The whole first field must be "w"; a longer model that merely starts with that letter does not
// count.
bool IsWidgetRow(const std::string& row) { return row.size() >= 2 && row[0] == 'w' && row[1] == FieldSeparator; }

std::string Cut(std::string text, int pixels) { return FitTextWithEllipsis(text, pixels); }

}  // namespace

std::string CatalogueLocation(const std::string& record) {
  std::string notes = GetField(record, ItemPartNotes);
  size_t mark = notes.find(InFieldSeparator);
  return mark == std::string::npos ? "" : notes.substr(mark + 1);
}

void SortInventoryList(std::vector<std::string>& list, bool widgetsLast) {
  if (list.size() < 2) return;
  std::vector<std::string> keys(list.size());
  std::vector<char> widget(list.size(), 0);
  for (size_t i = 0; i < list.size(); ++i) {
    // The code leads the key and the whole row follows, so rows with equal codes fall back on
    // their first field, the model.
    keys[i] = GetField(list[i], 2) + FieldSeparator + list[i];
    widget[i] = widgetsLast && IsWidgetRow(list[i]);
  }
  std::vector<size_t> order(list.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Positions are sorted rather than rows, so each key and widget flag is worked out once and
  // stays valid at its original index.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (widget[a] != widget[b]) return widget[a] < widget[b];
    return CollateCompare(keys[a], keys[b]) < 0;
  });
  std::vector<std::string> sorted;
  sorted.reserve(list.size() + 3);
  for (size_t k = 0; k < order.size(); ++k) {
    size_t i = order[k];
    // The separator goes before the first widget, unless the list begins with one.
    if (widget[i] && k > 0 && !widget[order[k - 1]]) {
      const std::string sep(1, FieldSeparator);
      sorted.push_back(sep);
      // The separator in front leaves the first field empty and puts the text in the second, the
      // code column. Callers recognise such rows by that empty first field.
      sorted.push_back(sep + " -----  WIDGETS  -----");
      sorted.push_back(sep);
    }
    // The row is moved out and may be left empty, which is why the check above uses the stored
    // flags and not the text.
    sorted.push_back(std::move(list[i]));
  }
  list.swap(sorted);
}

void PrintStockReport(const std::vector<std::string>& list, int mode, int priceMode) {
  int perPage = 0, width = 0;
  GetPrintPageMetrics(10, perPage, width);
  if (perPage <= 0) return;
  const bool restocking = mode == StockReportRestocking;
  std::string today = TodayYmd();
  const std::string headA = P + "H" + P + "F12" + (restocking ? "RESTOCKING" : "INVENTORY") + P + "R99" +
                            FormatDate(today, 6) + P + "/" + P + "=";
  const char* captions[] = {"Retail", "List", "Cost"};
  // Modes outside 1 to 3 take the nearest caption: 0 gives Retail, 7 gives Cost.
  const std::string caption = captions[std::clamp(priceMode, 1, 3) - 1];
  const std::string headB =
      restocking ? P + "S9" + P + "F11" + P + "L02Code" + P + "L25Description" + P + "R63Cost" + P + "R71Per" + P +
                       "R79Qty" + P + "R87Order" + P + "R97Total" + P + "/" + P + "-" + P + "F10"
                 : P + "S9" + P + "F11" + P + "L02Code" + P + "L20Model" + P + "L32Description" + P + "L58Location" +
                       P + "R73" + caption + P + "R81Per" + P + "R89Qty" + P + "R97Total" + P + "/" + P + "-" + P +
                       "F10";
  int out = OpenDataFileForWrite(TempFileName);
  if (out == 0) return;
  WritePrintLine(out, headA + headB);
  // Five lines are set aside for the headings, so a page of 60 lines holds 55 rows.
  int count = 5, onPage = 0;
  double total = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& row = list[i];
    std::string line = onPage % 2 == 0 ? P + "D" : "";
    if (restocking) {
      line += P + "L02" + Cut(GetField(row, RestockCode), 150) + P + "L25" + Cut(GetField(row, RestockDescription), 250) +
              P + "R63" + GetField(row, RestockCost) + P + "R71" + GetField(row, RestockUnit) + P + "R79" +
              GetField(row, RestockQuantity) + P + "R87" + GetField(row, RestockOrder) + P + "R97" +
              GetField(row, RestockTotal);
      total += GetFieldValue(row, RestockTotal);
    } else {
      std::string model = GetField(row, InvModel);
      if (model == "p") model = "Global";
      line += P + "L02" + Cut(GetField(row, InvCode), 110) + P + "L20" + Cut(model, 80) + P + "L32" +
              Cut(GetField(row, InvDescription), 180) + P + "L58" + Cut(GetField(row, InvLocation), 70) + P + "R73" +
              GetField(row, InvPrice) + P + "R81" + GetField(row, InvUnit) + P + "R89" + GetField(row, InvQuantity) +
              P + "R97" + GetField(row, InvTotal);
      total += GetFieldValue(row, InvTotal);
    }
    WritePrintLine(out, line);
    ++onPage;
    // A page is broken only when another row follows, so the last row never leaves a page with
    // column headings and no rows.
    if (++count == perPage && i + 1 < list.size()) {
      WritePrintLine(out, P + "=" + P + "P3");
      WritePrintLine(out, headA + headB);
      count = 5;
      onPage = 0;
    }
  }
  // The total needs three lines. On a page of 60, 52 rows bring the count to 57 and it still fits;
  // 53 rows send it to a new page, which gets the title but no column captions.
  if (count + 3 > perPage) {
    WritePrintLine(out, P + "=" + P + "P3");
    WritePrintLine(out, headA);
  }
  WritePrintLine(out, P + "=" + P + "F11" + P + "/" + P + "R97Total   " + FormatMoneyWithSymbol(total));
  WritePrintLine(out, P + "=" + P + "P3");
  // The file is closed before printing, since the print engine receives only its name.
  CloseDataFile(out);
  PrintDocumentFile(TempFileName, restocking ? "Restocking" : "Inventory");
  // Emptied rather than deleted: the scratch name stays this workstation's.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
}
