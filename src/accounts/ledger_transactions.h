// The Transactions Report (command 532): the statements of the bank, the cash and every other
// column for a period, shown in a list with a Bank / Cash / Other choice and printed as one report.
#pragma once
#include <string>
#include <vector>

// What the gathering gives: the print records of the whole report and the screen items of the
// three views (0 bank, 1 cash, 2 the other columns).
struct TransactionsReportData {
  std::vector<std::string> records;
  std::vector<std::string> screen[3];
};

// The columns in report order: BANK, CASH, then the active columns sorted by category and name;
// each category 0x86 column 0x86 exempt mark 0x86 ID.
std::vector<std::string> TransactionsColumnList(const std::vector<std::string>& ledger);
// Gathers the report over ledger records already read. progress: called with the fraction done
// before each column; returning true cancels (the result is then false).
bool GatherTransactionsReport(const std::vector<std::string>& ledger, const std::string& start,
                              const std::string& end, const std::string& caption, int linesPerPage,
                              TransactionsReportData& data, bool (*progress)(double fraction) = nullptr);

void TransactionsReport();
