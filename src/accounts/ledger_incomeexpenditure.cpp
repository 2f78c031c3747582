/*
 * Adds up the ledger records of a period into deposits, expenditure and spending per column, then
 * lays them out as a printed report. Records from memory or from the data file pass through the
 * same Sums, and FiguresFromSums joins the result with the column table, which can only be built
 * once the category records have been collected. The layout function counts lines itself to place
 * page breaks. The report command asks for the password and the dates before anything is read.
 */
#include "accounts/ledger_incomeexpenditure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_columnview.h"
#include "accounts/ledger_entries.h"
#include "core/datafile.h"
#include "accounts/ledger_store.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/version.h"
#include "print/printengine.h"
#include "ui/daterange.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"

namespace {

const std::string S(1, FieldSeparator);
// In the records built below, each print directive is introduced by the field separator.
std::string D(const char* directive) { return S + directive; }

// The sums as the ledger is read, by column ID as stored, before the column table is known.
struct Sums {
  double deposits = 0, expenditure = 0;
  // Slot n belongs to column ID n. Slot 0 is never added to.
  std::vector<double> spent;
  std::vector<std::string> categories;
  void Add(const std::string& r, const std::string& start, const std::string& end) {
    char kind = r[0];
    // Category records are kept before the date test, because the column table needs them whatever
    // the period is.
    if (kind == 'z' || kind == 'Z') {
      categories.push_back(r);
      return;
    }
    // The length test guarantees a kind letter and eight date characters for the comparison below,
    // and also disposes of an empty record. Kinds missing from the list, such as 'e' and 'u',
    // count neither as deposits nor as expenditure.
    if (r.size() < 9 || std::strchr("bcstdiop", kind) == nullptr) return;
    // Dates are compared as text, with both ends of the period included. This relies on their
    // fixed width and year-month-day order.
    if (r.compare(1, 8, start) < 0 || r.compare(1, 8, end) > 0) return;
    double amount = GetFieldValue(r, TransferAmount);
    if (kind == 'd' || kind == 'i' || kind == 'o' || kind == 'p') {
      deposits += amount;
      return;
    }
    // A supplier refund ("s" or "t") lowers what was spent; it is not income as well.
    double sign = kind == 'b' || kind == 'c' ? 1 : -1;
    // Added before the ID is checked, so an amount with an unusable column still counts in the
    // total, though in no category.
    expenditure += sign * amount;
    double id = std::nearbyint(GetFieldValue(r, TransferColumn));
    if (id < 1 || id > 1e6) return;  // no column has such an ID
    size_t at = static_cast<size_t>(id);
    // ID 7 arriving while there are 3 slots grows the vector to 8. The limit above keeps a damaged
    // ID from asking for a huge one.
    if (at >= spent.size()) spent.resize(at + 1, 0.0);
    spent[at] += sign * amount;
  }
};

IncomeExpenditureFigures FiguresFromSums(Sums& sums);

}  // namespace

IncomeExpenditureFigures ComputeIncomeExpenditure(const std::vector<std::string>& ledger, const std::string& start,
                                                  const std::string& end) {
  Sums sums;
  for (const std::string& r : ledger) sums.Add(r, start, end);
  return FiguresFromSums(sums);
}

// Reads "Ledger.wsd" once through one buffer: only the category records are kept.
IncomeExpenditureFigures ComputeIncomeExpenditureOfLedger(const std::string& start, const std::string& end) {
  Sums sums;
  int f = OpenDataFileForRead(LedgerFileName);
  std::string r;
  while (DataFileHasMore(f)) {
    ReadRecord(f, r);
    if (!r.empty()) sums.Add(r, start, end);
  }
  CloseDataFile(f);
  return FiguresFromSums(sums);
}

namespace {

IncomeExpenditureFigures FiguresFromSums(Sums& sums) {
  // CollateTexts is used for the sort below, so the collation has to be set up first.
  if (ProgramCollation.empty()) InitUiMetrics();
  IncomeExpenditureFigures out;
  out.deposits = sums.deposits;
  out.expenditure = sums.expenditure;
  std::vector<std::string> table;
  BuildColumnTableFrom(sums.categories, table, ColumnTableActive);
  // Entry 0 of the table is not a column.
  out.columnIds = static_cast<int>(table.size()) - 1;
  std::vector<double>& spent = sums.spent;
  // Makes each table index valid in spent. Amounts under IDs beyond the table drop out of the
  // groups but stay in the total expenditure.
  spent.resize(table.size(), 0.0);
  // Sort the table from 1 on, each column's figure moving with it.
  std::vector<size_t> order(table.size() > 1 ? table.size() - 1 : 0);
  // Positions are sorted instead of texts, because a position is also the column ID that finds its
  // amount.
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return CollateTexts(table[a], table[b]) < 0; });
  // The inner loop moves k on. It takes at least one entry each time, since the first one matches
  // its own category, so the outer loop cannot stall.
  for (size_t k = 0; k < order.size();) {
    const std::string& entry = table[order[k]];
    if (entry.empty()) {
      ++k;
      continue;
    }
    std::string category = GetField(entry, 1), columns;
    double sum = 0;
    // Works because the sort has put the columns of one category side by side. Columns with 30 and
    // 12 spent give a category sum of 42.
    for (; k < order.size() && !table[order[k]].empty() && GetField(table[order[k]], 1) == category; ++k) {
      sum += spent[order[k]];
      columns += SegmentSeparator + GetField(table[order[k]], 2) + S + FormatMoney(spent[order[k]]);
    }
    out.groups.push_back(category + S + FormatMoney(sum) + columns);
  }
  return out;
}

}  // namespace

std::vector<std::string> IncomeExpenditureRecords(const std::vector<std::string>& groups, double deposits,
                                                  double expenditure, const std::string& periodCaption,
                                                  int linesPerPage) {
  std::vector<std::string> out;
  if (linesPerPage <= 0) return out;
  std::string today = TodayYmd();
  std::string heading = D("F12") + "INCOME / EXPENDITURE REPORT for Period:  " + periodCaption + D("R99") +
                        FormatDate(today, 6) + D("/") + D("-") + D("S3") + D("F11");
  out.push_back(D("H") + heading);
  out.push_back(D("L03") + "Total Deposits" + D("R97") + FormatMoney(deposits));
  out.push_back(D("S3") + D("L03") + "Total Expenditure" + D("R97") + FormatMoney(expenditure));
  out.push_back(D("S3") + D("L03") + "Gross Profit" + D("R97") + FormatMoney(deposits - expenditure) + D("/") +
                D("S3") + D("=") + D("S3"));
  // The page breaks keep every line within the page length in use: a category starts on a new
  // page unless its line and one column fit, and a long one continues before the last line.
  const int pageLength = linesPerPage - 2;
  // The first page starts at 15 for the heading and totals already on it. With 60 lines per page
  // the limit is 58, so a category moves to a new page once the counter reaches 56.
  int counter = 15;
  for (const std::string& group : groups) {
    std::vector<std::string> parts;
    SplitOn(group, SegmentSeparator, parts);
    std::string category = GetField(parts[0], 1), sum = GetField(parts[0], 2);
    // A category whose sum text is empty is left out together with its columns.
    if (sum.empty()) continue;
    std::string categoryLine = D("F11") + D("L03") + category + D("R97") + sum + D("S3") + D("F10");
    if (counter + 3 > pageLength) {
      out.push_back(D("P3"));
      out.push_back(heading);
      counter = 0;
    }
    out.push_back(categoryLine);
    counter += 2;
    std::vector<std::string> shown;
    // Columns with an empty amount are removed beforehand, so that the test for a following line
    // below counts printable lines only.
    for (size_t k = 1; k < parts.size(); ++k)
      if (!GetField(parts[k], 2).empty()) shown.push_back(parts[k]);
    int shade = 0;
    for (size_t k = 0; k < shown.size(); ++k) {
      out.push_back((shade++ % 2 == 0 ? D("D") : "") + D("L05") + GetField(shown[k], 1) + D("R95") +
                    GetField(shown[k], 2));
      ++counter;
      // No break follows the last column, which would leave a continued page with nothing to
      // continue.
      if (counter >= pageLength && k + 1 < shown.size()) {
        out.push_back(D("-") + D("/") + D("R99") + "Continued ..." + D("P3"));
        out.push_back(heading);
        out.push_back(categoryLine);
        // The repeated category line takes its two lines at once.
        counter = 2;
        shade = 0;
      }
    }
    out.push_back(D("S3") + D("-") + D("S3"));
    counter += 1;
  }
  out.push_back(D("P3"));
  return out;
}

void PrintIncomeExpenditure(const std::vector<std::string>& groups, double deposits, double expenditure,
                            const std::string& periodCaption) {
  int lines = 0, width = 0;
  GetPrintPageMetrics(10, lines, width);
  PrintRecordsAsDocument(IncomeExpenditureRecords(groups, deposits, expenditure, periodCaption, lines),
                         "Income / Expenditure");
}

void IncomeExpenditureReport() {
  if (AskPassword(0) != 0) return;
  std::string start, end;
  AskDateRange(start, end, "Income / Expenditure Report");
  // An empty end date means that no period was chosen.
  if (end.empty()) return;
  IncomeExpenditureFigures f = ComputeIncomeExpenditureOfLedger(start, end);
  // As soon as the table holds a column ID, a period without amounts is still printed. The message
  // needs all three to be zero.
  if (f.columnIds <= 0 && f.deposits == 0 && f.expenditure == 0) {
    // Worded as the program has always shown it, spelling included: users and their notes know it so.
    ShowMessage("No acitivity in selected period", "o", ProductName);
    return;
  }
  PrintIncomeExpenditure(f.groups, f.deposits, f.expenditure, DateRangeCaption(start, end));
}
