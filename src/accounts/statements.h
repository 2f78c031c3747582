// Statements: the month dialog, the month's transaction lines and the printed statement with its
// remittance section. BuildStatementLines and PrintStatement also run on the statement worker's
// thread: they open no window and write only the print file they are given.
#pragma once
#include <string>
#include <vector>

// Print form: inOut empty; the statement is printed and the envelope is offered. E-mail form:
// inOut "x"; nothing is printed and after OK inOut holds the aged balance as of the statement
// date, 0x87, the statement date (yyyymm + "99"), 0x87 and the notes (line breaks as 0x86).
// Returns 2 after Cancel (inOut emptied), else 0.
int StatementDialog(const std::string& clientFile, std::string& inOut);
// Command 106: a client from the finder, then the print form of the dialog.
void PrintStatementForClient();

// One transaction of the month: date (yyyymmdd), then the print directives and texts of its ref,
// rego, notes and amount columns, then 0x87 and the signed amount of the running total.
// Fills lines with the month's (yyyymm) transactions sorted by date. No printing here: the
// e-mailed statement builds its rows from the same lines.
void BuildStatementLines(const std::string& clientFile, const std::string& month, std::vector<std::string>& lines);

// What a printed statement is made of, gathered before the print records are laid out.
struct StatementContent {
  std::string name;            // display name, shortened to fit
  std::string street, suburb, state;  // address lines ("" when empty)
  std::string businessId;      // client's business ID number
  std::string monthCaption;    // "Feb 2024"
  std::string broughtForward;  // "$ 120.00" or ""
  double openingBalance = 0;   // the running total's start
  std::string agedBalance;     // as of the statement date
  std::vector<std::string> lines;      // BuildStatementLines
  std::vector<std::string> noteLines;  // wrapped notes, each with its J or L02 directive
  std::string companyName;
  std::vector<std::string> companyAddress;  // the company's address lines that are set
};
// The month caption of a statement date: "Feb 2024" for "20240299".
std::string StatementMonthCaption(const std::string& statementDate);
// The late-payment note put before the notes when credits came in after the month.
extern const char* const LatePaymentNote;
// The print records of a statement on pages of linesPerPage printable lines.
std::vector<std::string> StatementPrintRecords(const StatementContent& content, int linesPerPage);

// Prints the statement (aged balance as of statementDate = yyyymm + "99"; notes with line breaks
// as 0x86) through the print file printFile, which it deletes afterwards. Nothing is printed
// without a printer.
void PrintStatement(const std::string& clientFile, const std::string& agedBalance, const std::string& statementDate,
                    const std::string& notes, const std::string& printFile);
// The month before today's as yyyymm (January gives December of the year before).
std::string PreviousMonth();
