/*
 * Adds up a period's figures from the ledger, the client files and the dockets in one TaxSummary,
 * then turns that summary into print records. ComputeTaxSummary resets the summary and passes it
 * by reference through the three Add functions, which add to its totals. The ledger pass also
 * builds the column groups from scratch, and the client pass collects the tax-adjustment rows. The
 * layout functions read the finished summary without changing it, so the figures must be computed
 * first. Amounts stay doubles while they are summed and become text when a row is built.
 */
#include "accounts/taxreport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_store.h"
#include "accounts/report_scan.h"
#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/layouts.h"
#include "core/record.h"
#include "core/tax.h"
#include "documents/dockets.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

const std::string S(1, FieldSeparator);
// Starts a print directive; text appended after the result belongs to that directive until the
// next separator.
std::string D(const char* directive) { return S + directive; }

// A field that holds a stored amount (digits, a point, a sign), not a mark such as "x".
bool HoldsNumber(const std::string& f) {
  // Both tests are needed: the first rejects a field with other characters, such as "x", the
  // second one without a digit, such as "-". "12.50" passes.
  return !f.empty() && f.find_first_not_of("0123456789.-+ ") == std::string::npos &&
         f.find_first_of("0123456789") != std::string::npos;
}

// Sums for one ledger column. net already has the refunds taken off, so refunds is kept beside it
// to get back to the total paid.
struct ColumnFigures {
  double net = 0, refunds = 0, tax = 0, refundTax = 0;
};

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

void AddLedgerToTaxSummary(TaxSummary& s, const std::string& start, const std::string& end) {
  std::vector<ColumnFigures> figures;
  std::vector<std::string> categories;
  // Category records are set aside because the column table is built after the pass; until then
  // the figures are gathered by column ID alone.
  ReadEveryRecord(LedgerFileName, [&](const std::string& r) {
    const char kind = r[0];
    if (kind == LedgerActiveCategory || kind == LedgerDeletedCategory) {
      categories.push_back(r);
      return;
    }
    if (std::strchr("bcstdpio", kind) == nullptr || !RecordInPeriod(r, start, end)) return;
    const double amount = GetFieldValue(r, TransferAmount);
    // Kind 't' counts twice on purpose: here as money deposited and below as a refund that lowers
    // its column. Kind 's' is a refund too but no deposit.
    if (kind == 'd' || kind == 'p' || kind == 'i' || kind == 'o' || kind == 't') s.deposits += amount;
    if (kind != 'b' && kind != 'c' && kind != 's' && kind != 't') return;
    // The ID is read as a double, so it is rounded and range-checked before it becomes an index.
    // The upper limit also bounds how far one bad record can make figures grow. A 't' record
    // rejected here has already been added to the deposits.
    double id = std::nearbyint(GetFieldValue(r, TransferColumn));
    if (id < 1 || id > 1e6) return;  // no column has such an ID
    size_t at = static_cast<size_t>(id);
    if (at >= figures.size()) figures.resize(at + 1);
    ColumnFigures& f = figures[at];
    if (kind == 'b' || kind == 'c') {
      f.net += amount;
      f.tax += GetFieldValue(r, TransferTax);
      return;
    }
    // Payments of 110 with tax 10 and a refund of 33 with tax 3 give net 77, refunds 33, tax 10
    // and refundTax 3. A taxable column then shows 77 and 7, an exempt one 77 + 33 = 110.
    f.net -= amount;
    f.refunds += amount;
    // A refund stores the column's exempt mark where a payment stores its tax part: the tax that
    // comes back with it is the part of its amount at the rate of its date.
    const std::string part = GetField(r, TransferTax);
    // An "x" brings no tax back. Any other field that is not a number, an empty one included, has
    // its tax worked out from the amount and the record's date.
    if (HoldsNumber(part)) f.refundTax += LeadingValue(part);
    else if (part != "x") f.refundTax += LeadingValue(LedgerTaxPart(GetField(r, TransferAmount), r.substr(1, 8)));
  });

  // The columns of every category, deleted ones too: an entry made before its column was deleted
  // still belongs to the period it was made in.
  std::vector<std::string> table;
  BuildColumnTableFrom(categories, table, ColumnTableAll);
  // Grown to the longer of the two, so figures[id] below is valid for every table entry, including
  // columns that had no transactions.
  figures.resize(std::max(figures.size(), table.size()));
  std::vector<std::string> rows;
  // Runs from the last ID down to 1 and leaves out slot 0: with 5 slots it visits 4, 3, 2, 1. An
  // empty table ends the loop at its first test. The order does not matter, as the rows are sorted
  // afterwards.
  for (size_t id = table.size(); id-- > 1;) {
    const std::string& entry = table[id];
    if (entry.empty()) continue;
    const ColumnFigures& f = figures[id];
    std::string row = GetField(entry, 1) + S + GetField(entry, 2) + S;
    // An exempt column goes to the exempt purchases at the full amount paid and gets no tax field;
    // the others feed the acquisitions, net of refunds.
    if (GetField(entry, 3) == "x") {
      row += FormatMoney(f.net + f.refunds);
      s.exemptPurchases += f.net + f.refunds;
    } else {
      row += FormatMoney(f.net) + S + FormatMoney(f.tax - f.refundTax);
      s.acquisitions += f.net;
      s.acquisitionsTax += f.tax - f.refundTax;
    }
    rows.push_back(row);
  }
  if (ProgramCollation.size() != 256) InitUiMetrics();
  // The category is the first field of a row, so sorting brings its columns together. The grouping
  // below depends on this: it compares a row's category with the last group's only.
  SortRowsCollated(rows, false);
  s.groups.clear();
  s.anyActiveColumn = false;
  for (const std::string& row : rows) {
    std::string category = GetField(row, 1);
    // The group is opened before the amount is tested, which is what keeps a category whose
    // columns are all blank.
    if (s.groups.empty() || s.groups.back().category != category) s.groups.push_back({category, {}});
    std::string amount = GetField(row, 3);
    if (amount.empty()) continue;
    s.anyActiveColumn = true;
    s.groups.back().rows.push_back(D("L05") + GetField(row, 2) + D("R80") + amount + D("R95") + GetField(row, 4));
  }
}

void AddClientFileToTaxSummary(TaxSummary& s, const std::string& clientFile, const std::string& start,
                               const std::string& end) {
  std::string name;
  bool named = false;
  ForEachRecord(clientFile, [&](const std::string& r) {
    const char kind = r[0];
    // The first client record, active or deleted, names the client. Adjustment rows use the name
    // found so far, so that record has to come before the adjustments in the file.
    if (!named && (kind == ClientKind || kind == DeletedClientKind)) {
      name = ClientDisplayName(r.substr(1));
      named = true;
      return true;
    }
    if ((kind != InvoiceKind && kind != TaxAdjustmentKind && kind != PaymentKind) || !RecordInPeriod(r, start, end))
      return true;
    if (kind == InvoiceKind) {
      s.sales += GetFieldValue(r, DocTotal);
      s.salesTax += GetFieldValue(r, DocTax);
      s.taxFreeSales += GetFieldValue(r, DocTaxFreeTotal);
    } else if (kind == TaxAdjustmentKind) {
      double total = GetFieldValue(r, DocTotal), tax = GetFieldValue(r, DocTax);
      s.adjustments += total;
      s.adjustmentsTax += tax;
      // A copy is shortened because FitTextWithEllipsis changes its argument; name stays whole for
      // the next adjustment.
      std::string shown = name;
      FitTextWithEllipsis(shown, 200);
      // The row starts with the bare yyyymmdd date. The full report sorts on it and cuts off
      // exactly those 8 characters to reformat them.
      s.adjustmentRows.push_back(r.substr(1, 8) + D("R25") + GetField(r, DocNumber) + D("L30") + shown + D("R80") +
                                 FormatMoney(total) + D("R95") + FormatMoney(tax));
    } else {
      // A payment is stored split over its ageing fields, which have consecutive numbers; their
      // sum is the amount paid.
      for (int k = PayAged120; k <= PayCurrent; ++k) s.payments += GetFieldValue(r, k);
    }
    return true;
  });
}

void AddDocketsToTaxSummary(TaxSummary& s, const std::string& start, const std::string& end) {
  ForEachDocketRecord([&](const std::string& r) {
    if (!RecordInPeriod(r, start, end)) return true;
    if (IsDocketSale(r)) {
      s.sales += GetFieldValue(r, DocketTotal);
      s.salesTax += GetFieldValue(r, DocketTax);
      s.taxFreeSales += GetFieldValue(r, DocketTaxFree);
    } else if (IsDocketReturn(r)) {
      // Docket returns go into the adjustment totals but add no adjustment row, so the rows on the
      // adjustment pages can come to less than the summary's figure.
      s.adjustments += GetFieldValue(r, DocketTotal);
      s.adjustmentsTax += GetFieldValue(r, DocketTax);
    }
    return true;
  });
}

// The dockets are added in the scan's second callback, whatever flag it receives. After
// TaxSummaryCancelled the summary may be partly filled and must not be shown.
int ComputeTaxSummary(TaxSummary& s, const std::string& start, const std::string& end) {
  s = TaxSummary();
  AddLedgerToTaxSummary(s, start, end);
  int r = ScanEveryClientFile(
      TaxName + " Report", "Scanning Client Files",
      [&](const std::string& file) { AddClientFileToTaxSummary(s, file, start, end); },
      [&](bool) { AddDocketsToTaxSummary(s, start, end); });
  return r == ClientScanCancelled ? TaxSummaryCancelled : TaxSummaryDone;
}

std::string TaxReportPageHeading(const std::string& start, const std::string& end) {
  std::string today = TodayYmd();
  return D("F12") + Upper(TaxName + " Report") + " for Period:  " + DateRangeCaption(start, end) + D("R99") +
         FormatDate(today, 6) + D("/") + D("-") + D("S3") + D("/") + D("F11");
}

// Ends without a page directive: the caller appends the one it needs. The labels are taken by
// position, so their order must match the figures here.
std::vector<std::string> TaxSummaryLines(const TaxSummary& s, const std::string& pageHeading) {
  const std::vector<std::string>& label = TaxReportRowLabels();
  auto M = [](double x) { return FormatMoney(x); };
  return {
      D("H") + pageHeading,
      D("F11") + D("R40") + "Total" + D("R60") + TaxName + D("/") + D("L04") + D("U57") + D("/"),
      D("L05") + label[0] + D("R40") + M(s.deposits),
      D("L05") + label[1] + D("R40") + M(s.sales) + D("R60") + M(s.salesTax),
      D("S3") + D("L05") + label[2] + D("R40") + M(s.acquisitions) + D("R60") + M(s.acquisitionsTax),
      D("L05") + label[3] + D("R40") + M(s.adjustments) + D("R60") + M(s.adjustmentsTax),
      D("S3") + D("L05") + label[4] + D("R40") + M(s.payments),
      D("S3") + D("L04") + D("U57") + D("/") + D("/") + D("L05") + "Total " + TaxName + " Payable" + D("R60") +
          M(s.TaxPayable()),
      D("S3") + D("L05") + "Total " + TaxName + " Exempt" + D("R40") + M(s.exemptPurchases),
      D("S3") + D("L05") + "Total " + TaxName + " Free Sales" + D("R40") + M(s.taxFreeSales),
      D("S3") + D("L04") + D("U57"),
  };
}

std::vector<std::string> TaxFullReportRecords(const TaxSummary& s, const std::string& pageHeading, int L) {
  const std::string columnHeading = D("R80") + "Total" + D("R95") + TaxName + D("/") + D("-");
  const std::string adjustmentHeading = D("F12") + D("L02") + "TAX ADJUSTMENTS" + D("/") + D("-") + D("/") + D("F11") +
                                        D("L04") + "Date" + D("R25") + "Credit" + D("L30") + "Client" + columnHeading +
                                        D("F10");
  const std::string continued = D("S2") + D("-") + D("/") + D("R99") + "Continued ..." + D("P3");
  std::vector<std::string> out;

  // The column pages.
  out.push_back(D("H") + pageHeading + columnHeading);
  // counter estimates the lines used on the page. The first page starts at 8, the pages after a
  // break at 0.
  int counter = 8;
  for (size_t g = 0; g < s.groups.size(); ++g) {
    const TaxSummary::Group& group = s.groups[g];
    const size_t i = g + 1;
    if (group.rows.empty()) continue;
    // Keeps 5 lines in reserve so a category does not start at the very bottom. With L = 60 a
    // group still starts at counter 55, but at 56 it moves to a new page.
    if (L > 0 && counter + 5 > L) {
      out.push_back(D("P3"));
      out.push_back(pageHeading + columnHeading);
      counter = 0;
    }
    out.push_back(D("F11") + D("S3") + D("L02") + group.category + D("S3") + D("F10"));
    // Odd-numbered groups count 3 lines and even ones 2. The number i includes the groups skipped
    // for having no rows.
    counter += 2 + (i % 2 == 1 ? 1 : 0);
    int shade = 1;
    for (size_t k = 0; k < group.rows.size(); ++k) {
      out.push_back((shade % 2 == 1 ? D("D") : "") + group.rows[k]);
      ++shade;
      ++counter;
      // Breaks only when another row follows, so no continuation page is left without rows. The
      // category heading is repeated and the shading starts again with a shaded row.
      if (L > 0 && counter + 5 > L && k + 1 < group.rows.size()) {
        out.push_back(continued);
        out.push_back(pageHeading + columnHeading);
        out.push_back(D("S3") + D("L02") + group.category + D("S3"));
        counter = 0;
        shade = 1;
      }
    }
    out.push_back(D("S3") + D("-"));
    ++counter;
  }
  out.push_back(D("P3"));

  // The tax-adjustment pages, by date and then number.
  if (!s.adjustmentRows.empty()) {
    std::vector<std::string> rows = s.adjustmentRows;
    SortRowsCollated(rows, false);
    out.push_back(D("H") + pageHeading + adjustmentHeading);
    counter = 8;
    int shade = 1;
    for (size_t k = 0; k < rows.size(); ++k) {
      std::string date = rows[k].substr(0, 8);
      FormatDate(date, 3);
      out.push_back((shade % 2 == 1 ? D("D") : "") + D("L04") + date + rows[k].substr(8));
      ++shade;
      ++counter;
      // No reserve is kept here. With L = 60 the first page takes 52 rows (8 + 52 = 60) and the
      // following pages 60 each.
      if (L > 0 && counter >= L && k + 1 < rows.size()) {
        out.push_back(continued);
        out.push_back(pageHeading + adjustmentHeading);
        counter = 0;
        shade = 1;
      }
    }
    out.push_back(D("-"));
    out.push_back(D("P3"));
  }

  for (const std::string& line : TaxSummaryLines(s, pageHeading)) out.push_back(line);
  out.push_back(D("P3"));
  return out;
}

// Built once, so the returned reference stays valid. The dialog and TaxSummaryLines both pair
// these labels with figures by index.
const std::vector<std::string>& TaxReportRowLabels() {
  static const std::vector<std::string> labels = {"Total Deposits", "Total Invoices (Sales)", "Acquisitions",
                                                  "Tax Adjustments", "Payments Taken"};
  return labels;
}

// The first character sets the layout in the explanation panel: a leading space marks a detail
// line, a lone "-" a dividing rule, anything else a heading.
const std::vector<std::string>& TaxReportExplanation() {
  static const std::vector<std::string> texts = {
      "Total Deposits",
      " The sum of Deposits in the Ledger Bank column",
      "       (including Other -> Bank transfers)",
      "Total Invoices (Sales)",
      " The sum of the Invoice and Docket totals and actual",
      "       GST collected",
      "Acquisitions (GST Suppliers only)",
      " Total of Pay Supplier transfers",
      "       minus Supplier -> Bank transfers",
      "       minus Supplier -> Cash transfers",
      "Tax Adjustments",
      " Total of the Tax Adjustments including Docket Returns",
      "Payments Taken",
      " Total Payments taken from clients",
      "-",
      "Total GST Payable",
      "  Total of GST portion of Sales (Invoices and Dockets)",
      "        minus total of GST portion of Acquisitions",
      "        minus total of GST portion of Tax Adjustments",
      "        minus total of GST portion of Docket returns",
      "Total GST Exempt",
      "  Total of the Pay Supplier and Cash -> Supplier transfers",
      "        to columns marked GST Exempt",
      "Total GST Free Sales",
      "  Total of GST Free sales (Parts marked GST Exempt)",
  };
  return texts;
}
