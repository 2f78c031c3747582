// The account enquiry: one client's transactions over a period with the carried-forward sum, the
// running total and the final balance, its print, and the client's aged balance as of today.
#pragma once
#include <string>
#include <vector>

// The signed amount of a record for the account lists: "a" and "i" add, "p" and "q" subtract (a
// reverse credit, whose fields are negative, adds). false for every other kind.
bool AccountRecordAmount(const std::string& record, double& amount);

// What the enquiry shows, computed once when it opens.
struct AccountEnquiry {
  std::string name;                  // the client's display name
  std::vector<std::string> rows;     // the list rows, in order, with their running totals
  std::vector<std::string> payments; // payment records of the period (without kind letter)
  double paymentTotal = 0, invoiceTotal = 0, taxAdjustmentTotal = 0;
  bool anyInvoice = false;
  std::string finalBalance;          // "$ 12.50", "$ 12.50  Credit" or "Zero"
};
AccountEnquiry BuildAccountEnquiry(const std::string& clientFile, const std::string& start, const std::string& end);

// Command 403 and the client dialog's button: the client (chosen when empty), a period, the window.
void ShowAccountEnquiry(const std::string& clientFile);
// The print records of the enquiry; empty when linesPerPage is 0.
std::vector<std::string> AccountEnquiryRecords(const std::vector<std::string>& rows, const std::string& clientName,
                                               const std::string& period, const std::string& paymentTotal,
                                               const std::string& invoiceTotal, const std::string& taxTotal,
                                               const std::string& finalBalance, int linesPerPage);
void PrintAccountEnquiry(const std::vector<std::string>& rows, const std::string& clientName, const std::string& period,
                         const std::string& paymentTotal, const std::string& invoiceTotal, const std::string& taxTotal,
                         const std::string& finalBalance);

// The popup of the client's aged balance as of today; a client who owes nothing is told so.
void ShowOutstandingAccount(const std::string& clientFile);
