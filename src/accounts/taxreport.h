// The tax (GST) report of a period (command 535): deposits, sales, acquisitions from suppliers
// liable to the tax, tax adjustments and payments taken, the tax payable, the purchases from
// exempt suppliers and the tax-free sales, from "Ledger.wsd", every client file and "Docket.wsd",
// each read once. Shown in one summary dialog, from which the summary page or the full report
// (the column pages, the tax-adjustment pages and the summary) is printed.
#pragma once
#include <string>
#include <vector>

// The figures of a period.
struct TaxSummary {
  double deposits = 0;
  double sales = 0, salesTax = 0, taxFreeSales = 0;
  double acquisitions = 0, acquisitionsTax = 0;
  double adjustments = 0, adjustmentsTax = 0;
  double payments = 0;
  double exemptPurchases = 0;
  double TaxPayable() const { return salesTax - acquisitionsTax - adjustmentsTax; }

  // The supplier columns by category, in collated order (categories whose columns had nothing
  // in the period are kept with no rows: their place counts in the page layout). Each row is
  // the print row of a column: 0x86 "L05" + name + 0x86 "R80" + amount + 0x86 "R95" + tax.
  struct Group {
    std::string category;
    std::vector<std::string> rows;
  };
  std::vector<Group> groups;
  bool anyActiveColumn = false;
  // One row per tax adjustment of the client files: date + 0x86 "R25" + number + 0x86 "L30" +
  // client + 0x86 "R80" + total + 0x86 "R95" + tax, in file order.
  std::vector<std::string> adjustmentRows;
};

// The ledger pass. A refund ("s", "t") carries the tax of its amount back off the acquisitions'
// tax (the tax part its field 5 holds, else the part of its amount at the rate of its date); a
// column's row shows what it adds to the summary: net of refunds (taxable columns) or the total
// paid (exempt ones). Columns deleted since still count in the periods their entries were made.
void AddLedgerToTaxSummary(TaxSummary& s, const std::string& start, const std::string& end);
// One client file's records: invoices, tax adjustments and payments of the period.
void AddClientFileToTaxSummary(TaxSummary& s, const std::string& clientFile, const std::string& start,
                               const std::string& end);
void AddDocketsToTaxSummary(TaxSummary& s, const std::string& start, const std::string& end);

enum TaxSummaryResult { TaxSummaryDone = 0, TaxSummaryCancelled = 1 };
// Every source of the period; with more than 10 client files the progress window (with Cancel)
// follows the client scan. TaxSummaryCancelled when the user cancelled it.
int ComputeTaxSummary(TaxSummary& s, const std::string& start, const std::string& end);

// The print records. The summary lines 0 to 10 of the page; the full report: column pages,
// tax-adjustment pages (when there are any), the summary page, for a printer of linesPerPage
// lines (0: no page breaks).
std::vector<std::string> TaxSummaryLines(const TaxSummary& s, const std::string& pageHeading);
std::vector<std::string> TaxFullReportRecords(const TaxSummary& s, const std::string& pageHeading, int linesPerPage);
// The page heading of the period, dated today.
std::string TaxReportPageHeading(const std::string& start, const std::string& end);

// The five row labels of the screen and the summary.
const std::vector<std::string>& TaxReportRowLabels();
// The explanation panel's texts (labels 6 to 30 of the report), in order.
const std::vector<std::string>& TaxReportExplanation();

// Command 535.
void TaxSummaryReport();
