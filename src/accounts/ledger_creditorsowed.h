// Creditors Owed: what the workshop owes each creditor column as of a date, columns of one name
// in several categories merged into one row, with its printout.
#pragma once
#include <string>
#include <vector>

// Menu command 538.
void ShowCreditorsOwed();

// The rows as of asOf (yyyymmdd): column name 0x86 category 0x86 amount owed, ordered by name and
// category; a name in several categories gives one row with "Multiple Categories" and the sum,
// followed by 0x87 and each category's own row. total: the sum over every row.
void ComputeCreditorsOwed(const std::string& asOf, std::vector<std::string>& rows, double& total);
// The same from ledger records already read.
void ComputeCreditorsOwedFrom(const std::vector<std::string>& ledger, const std::string& asOf,
                              std::vector<std::string>& rows, double& total);

// The print records of the list; empty when no printer gives the lines per page.
std::vector<std::string> CreditorsOwedRecords(const std::vector<std::string>& rows, const std::string& asOf,
                                              double total, int linesPerPage);
void PrintCreditorsOwed(const std::vector<std::string>& rows, const std::string& asOf, double total);
