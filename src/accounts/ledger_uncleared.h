// Uncleared Payments (command 534): bank payments to suppliers and bank-to-cash transfers dated
// up to a day and not cleared by then, with their total, shown and printed.
#pragma once
#include <string>
#include <vector>

// The sorted rows ("/" + date, cheque, supplier, amount) as of the day and their total.
std::vector<std::string> UnclearedPaymentRows(const std::vector<std::string>& ledger, const std::string& asOf,
                                              double& total);

void ShowUnclearedPayments();
// The print records; empty when linesPerPage is 0.
std::vector<std::string> UnclearedPaymentsRecords(const std::vector<std::string>& rows, const std::string& totalText,
                                                  const std::string& asOfCaption, int linesPerPage);
void PrintUnclearedPayments(const std::vector<std::string>& rows, const std::string& totalText,
                            const std::string& asOfCaption);
