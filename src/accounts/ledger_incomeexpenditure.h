// Income / Expenditure (command 531): deposits, expenditure per category and column, and gross
// profit for a period, printed at once.
#pragma once
#include <string>
#include <vector>

struct IncomeExpenditureFigures {
  double deposits = 0;
  double expenditure = 0;
  // Per category: category + 0x86 + FormatMoney(sum), then per column 0x87 + name 0x86 amount.
  std::vector<std::string> groups;
  int columnIds = 0;  // column IDs the table holds (0: no column was ever created)
};

// The figures of the period from ledger records already read (category records among them).
IncomeExpenditureFigures ComputeIncomeExpenditure(const std::vector<std::string>& ledger, const std::string& start,
                                                  const std::string& end);

// The same over "Ledger.wsd", read once.
IncomeExpenditureFigures ComputeIncomeExpenditureOfLedger(const std::string& start, const std::string& end);

void IncomeExpenditureReport();
// The print records; empty when linesPerPage is 0.
std::vector<std::string> IncomeExpenditureRecords(const std::vector<std::string>& groups, double deposits,
                                                  double expenditure, const std::string& periodCaption,
                                                  int linesPerPage);
void PrintIncomeExpenditure(const std::vector<std::string>& groups, double deposits, double expenditure,
                            const std::string& periodCaption);
