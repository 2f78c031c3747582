// The column statement window (View Column, View Credit Card) with its Find Cheque, carry-forward
// switch and printed column report.
#pragma once
#include <string>
#include <vector>

// Commands 525 (cards 0) and 552 (cards 1): the password, then the column picker and the
// statement window of each column picked, until the picker is cancelled.
void ViewLedgerColumn(int cards);
// Asks for a period and shows the column's statement window.
void ViewLedgerColumnWindow(const std::string& columnId);

// The rows as the window orders them: by date, then by the total cell right-aligned in twelve
// characters with leading zeros; with a start date the first row keeps its place. BANK and CASH
// get their running totals again in that order.
void OrderColumnViewRows(std::vector<std::string>& rows, bool keepFirst, bool bankOrCash);

// The print records of the column report; empty when no printer gives the lines per page.
std::vector<std::string> ColumnReportRecords(const std::string& category, const std::string& name,
                                             const std::vector<std::string>& rows, const std::string& period,
                                             double total, double totalExclusive, int linesPerPage);
// Prints the column report of the rows shown in the window.
void PrintLedgerColumn(const std::string& category, const std::string& name, const std::vector<std::string>& rows,
                       const std::string& period, double total, double totalExclusive);

// The notes of a row as the "Notes" message shows them: a line break (0x86) in place of the first
// blank at or after each 60th character.
std::string BreakNotesForMessage(const std::string& notes);

// Writes print records into TempFileName, prints them under the title and deletes the file.
void PrintRecordsAsDocument(const std::vector<std::string>& records, const std::string& title);
