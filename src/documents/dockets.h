// Cash dockets and cash returns: the records of "Docket.wsd", their items, numbers and totals,
// and the reading functions that the docket window, part history, the GST report and the
// workshop reports share.
//
// A DocketRecord is one line of "Docket.wsd", appended in the order of saving and never changed.
// Main part: 1 kind "p" (cash sale) or "q" (cash return) + yyyymmdd, 2 time hh:mm (24-hour),
// 3 number "D" + a whole number, 4 total including tax (FormatMoney), 5 the amount tendered as
// typed (a sale) or "q" (a return), 6 tax (FormatMoney of the unrounded tax), 7 the tax-free
// subtotal (FormatMoney; only when above 0). Then one DocketItem segment per item: 1 field 1 of
// the catalogue record ("p", "w" or the model), 2 code, 3 description, 4 quantity as entered
// (empty for 0), 5 unit price excluding tax (the catalogue's sell price text), 6 "x" when tax
// exempt. Amounts of returns are stored positive: the kind says which way they run.
#pragma once
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* DocketFileName = "Docket.wsd";

constexpr char DocketSaleKind = 'p';
constexpr char DocketReturnKind = 'q';
// Field 5 of a return, and the tendered text the docket window is given for one.
inline constexpr const char* DocketReturnTendered = "q";

enum DocketField {
  DocketKindDate = 1,  // kind + yyyymmdd
  DocketTime = 2,      // hh:mm
  DocketNumberField = 3,
  DocketTotal = 4,
  DocketTendered = 5,  // sale: as typed; return: "q"
  DocketTax = 6,
  DocketTaxFree = 7    // only when above 0
};

enum DocketItemField {
  DocketItemKind = 1,  // "p", "w" or the model
  DocketItemCode = 2,
  DocketItemDescription = 3,
  DocketItemQuantity = 4,
  DocketItemPrice = 5,
  DocketItemTaxExempt = 6
};

// The working form of an item (DocketLine): the item's fields 1 to 5, 6 the line total
// FormatMoney(quantity x unit price), 7 "x" when tax exempt. The window lists fields 1 to 6.
enum DocketLineField {
  DocketLineKind = 1,
  DocketLineCode = 2,
  DocketLineDescription = 3,
  DocketLineQuantity = 4,
  DocketLinePrice = 5,
  DocketLineTotal = 6,
  DocketLineTaxExempt = 7
};
// A docket's lines, in order (0-based).
using DocketLines = std::vector<std::string>;

// A DocketLine from an item's parts, its line total computed.
std::string MakeDocketLine(const std::string& kind, const std::string& code, const std::string& description,
                           const std::string& quantity, const std::string& price, const std::string& taxExempt);
// The line of a stored item segment.
std::string DocketLineOfItem(const std::string& item);
// The stored item segment of a line (fields 1 to 5 always written, 6 only when exempt).
std::string DocketItemOfLine(const std::string& line);

// Reading a stored record.
inline bool IsDocketSale(const std::string& record) { return !record.empty() && record[0] == DocketSaleKind; }
inline bool IsDocketReturn(const std::string& record) { return !record.empty() && record[0] == DocketReturnKind; }
// Characters 2 to 9: the date yyyymmdd.
std::string DocketDateOf(const std::string& record);
// The item segments (each without its 0x87), in order.
std::vector<std::string> DocketItemsOf(const std::string& record);
// The lines of the record's items.
DocketLines DocketLinesOf(const std::string& record);

// Every record of "Docket.wsd" in file order (a missing or unreadable file has none); visit
// returns false to stop.
void ForEachDocketRecord(const std::function<bool(const std::string& record)>& visit);

// The totals on the docket date (its tax rate): total = the line totals + the tax on the taxed
// ones, rounded to cents; tax and taxFree unrounded.
void ComputeDocketTotals(const DocketLines& lines, const std::string& date, double& total, double& tax,
                         double& taxFree);
// The tax as printed and stored (FormatMoney's cents), and the subtotal printed above it:
// the total less that, so subtotal, tax and total always add up.
double DocketTaxInCents(double tax);
double DocketSubtotal(double total, double tax);

// "D" + 1 + the highest number after the first character of field 3 over the records held
// ("D1" for none; text that is not a number counts 0).
std::string NextDocketNumber();
// The number of a record's field 3 ("D12" gives 12; anything else 0).
long long DocketNumberValue(const std::string& number);

// The record of a docket: totals recomputed from the lines with the date's rate.
std::string BuildDocketRecord(const DocketLines& lines, const std::string& number, const std::string& tendered,
                              const std::string& date, const std::string& time);

enum DocketAppendResult {
  DocketAppended = 0,
  DocketFileBusy = 1,     // "Docket.wsd" could not be opened within a second; nothing written
  DocketWriteFailed = 2   // the append did not reach the disk; the file is as it was
};
// Appends the docket to "Docket.wsd". An empty number is drawn while the append holds the file,
// so no two workstations write one number; number holds the number written.
int AppendDocketRecord(const DocketLines& lines, std::string& number, const std::string& tendered,
                       const std::string& date, const std::string& time);

// The first record whose field 3 equals the number exactly: its lines, date, time and tendered
// text (field 5 of a sale, "q" for any other kind). False, outputs unchanged, when none.
bool ReadDocketRecord(DocketLines& lines, const std::string& number, std::string& date, std::string& time,
                      std::string& tendered);
