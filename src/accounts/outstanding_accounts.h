// What the clients owe: Outstanding Accounts and Clients in Credit (the clients that "Payment"
// marks, with their aged balances as of today) and Outstanding Debtors (every client file's
// balance as of a chosen date), each shown in a list window and printed.
#pragma once
#include <string>
#include <vector>

#include "platform/window.h"

// Rows and totals of the two lists of "Payment". mode 0 Outstanding Accounts: name, current, 30,
// 60, 90, 120 days, total; totals the six column sums. mode 1 Clients in Credit: name and the
// whole balance; totals its sum. The hidden key is the client file. false after Cancel in the
// progress window.
bool OutstandingAccountRows(int mode, std::vector<std::string>& rows, std::string& totals);
// Commands 404 (mode 0) and 409 (mode 1).
void ShowOutstandingAccounts(int mode);
std::vector<std::string> OutstandingAccountsRecords(const std::vector<std::string>& rows, const std::string& totals,
                                                    const std::string& asOf, int linesPerPage);
void PrintOutstandingAccounts(const std::vector<std::string>& rows, const std::string& totals, const std::string& asOf);

// The client files with a display name owing more than 0.001 as of the date (every "a", "i",
// "q" and "p" record dated on or before it), as rows of name and amount, sorted by name, and
// their total. false after Cancel in the progress window.
bool OutstandingDebtorRows(const std::string& asOf, std::vector<std::string>& rows, double& total);
// Command 533.
void ShowOutstandingDebtors();
std::vector<std::string> OutstandingDebtorsRecords(const std::vector<std::string>& rows, const std::string& total,
                                                   const std::string& asOf, int linesPerPage);
void PrintOutstandingDebtors(const std::vector<std::string>& rows, const std::string& total, const std::string& asOf);

// The list windows' type-ahead: selects the first row whose first character is ch (case
// ignored) and scrolls it to the top.
void SelectRowByFirstLetter(plat::Hwnd list, int ch);
