// The Workshop menu's reports: Turnover (814), Monthly Statistics (804) and Technicians
// Performance (805). Each reads the client files, "Docket.wsd", "Ledger.wsd" or "Parts.wsd" once,
// computes its rows or figures before its window opens, and writes nothing but print files.
#pragma once
#include <string>
#include <vector>

// ---- Turnover ----
// One row per invoice and cash sale of the period: "/" + date, number, parts, labour, sublet,
// other revenue (FormatMoney of quantity x unit price of the lines of each class), the total
// (an invoice's with its discount text in front); an invoice row ends with 0x87 and its client
// file. Tax adjustments and cash returns are not counted.
struct TurnoverRows {
  std::vector<std::string> rows;  // sorted by their bytes: date, then number
  std::string totals;             // 0x86 0x86 parts 0x86 labour 0x86 sublet 0x86 other 0x86 total
};
// The row of an invoice record of a client file, and of a docket sale.
std::string TurnoverInvoiceRow(const std::string& invoice, const std::string& clientFile);
std::string TurnoverDocketRow(const std::string& docket);
enum WorkshopScanResult { WorkshopScanDone = 0, WorkshopScanCancelled = 1 };
int ComputeTurnover(TurnoverRows& out, const std::string& start, const std::string& end);
// The window's label for the period.
std::string TurnoverCaption(const std::string& start, const std::string& end);
// What the window and the printout say besides the figures.
inline constexpr const char* TurnoverNotCounted = "Tax adjustments and cash returns are not counted";
inline constexpr const char* TurnoverNotCountedShort = "Tax adjustments, cash returns not counted";
std::vector<std::string> TurnoverPrintRecords(const TurnoverRows& t, const std::string& caption, int linesPerPage);
void ShowTurnover();

// ---- Monthly statistics ----
struct MonthlyFigures {
  double bank = 0, cash = 0, hours = 0, workOrders = 0, turnover = 0, taxCollected = 0, expenditure = 0;
};
// The figures of a month (yyyymm). The bank balance counts the banked client payments (the
// ledger's deposits of payments), cash on hand only the payments not banked; entries of columns
// deleted since still count.
int ComputeMonthlyStatistics(MonthlyFigures& out, const std::string& month);
void ShowMonthlyStatistics();

// ---- Technicians' performance ----
// Per labour code of the catalogue: code 0x86 employee ID 0x86 total 0x86 charged 0x86 work
// orders (FormatNumber, 3 decimals); hours on tax adjustments lower the hours charged.
struct TechnicianRows {
  std::vector<std::string> rows;
  std::string totals;
};
// The technicians of "Parts.wsd" (code 0x86 employee ID), sorted by code.
std::vector<std::string> ReadTechnicians();
int ComputeTechnicianPerformance(TechnicianRows& out, const std::vector<std::string>& technicians,
                                 const std::string& start, const std::string& end);
std::vector<std::string> TechnicianPrintRecords(const std::vector<std::string>& rows, const std::string& periodCaption,
                                                int linesPerPage);
void PrintTechnicianPerformance(const std::vector<std::string>& rows, const std::string& periodCaption);
void ShowTechnicianPerformance();
