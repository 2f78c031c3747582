// Quotes, work orders, invoices and tax adjustments as stored in the client file: one record
// per document, the header as its main part, the notes as segment 2 and one line per further
// segment.
#pragma once
#include <string>
#include <vector>

// Kind letters (the first character of header field 1).
constexpr char QuoteKind = 'u';
constexpr char WorkOrderKind = 'o';
constexpr char InvoiceKind = 'i';
constexpr char TaxAdjustmentKind = 'q';

enum DocumentHeaderField {
  DocKindDate = 1,        // kind letter + yyyymmdd
  DocNumber = 2,
  DocRego = 3,
  DocDescription = 4,
  DocTotal = 5,           // total including tax (money text)
  DocTax = 6,
  DocVehicleNumber = 7,   // the vehicle's permanent number
  DocOdometer = 8,        // free text; blanks and commas ignored when read as a number
  DocOrderNumber = 9,
  DocPrintDates = 10,     // yyyymmdd dates joined by ","
  DocDiscountPercent = 11,
  DocTaxFreeTotal = 12,
  DocDiscountAmount = 13,
  DocWorkOrderNumber = 14, // on an invoice: the work order it was finalised from
  DocEmailStamps = 15      // on invoices: "," + yyyymmddhhmm per e-mail
};

enum DocumentLineField {
  LineKind = 1,        // "p", "l", "s", "o", "w" or a vehicle model name
  LineCode = 2,
  LineDescription = 3,
  LineUnitPrice = 4,
  LineUnit = 5,
  LineQuantity = 6,
  LineTaxExempt = 7,
  LineTotal = 8        // in memory only, never stored
};

// A document's lines in memory, numbered from 1 (element 0 unused), each with its field 8.
using DocumentLines = std::vector<std::string>;

// True for 'u', 'o', 'i' and 'q'.
bool IsDocumentKind(char kind);
// "Quote", "Work Order", "Invoice", "Tax Adjustment"; "" for other letters.
std::string DocumentKindName(char kind);

// The header: the record's main part.
std::string DocumentHeaderOf(const std::string& record);
// The notes with CR LF line breaks.
std::string DocumentNotesOf(const std::string& record);
// The stored lines (segments 3 onward), in order.
std::vector<std::string> DocumentLinesOf(const std::string& record);
// The document date (the eight characters after the kind letter).
std::string DocumentDate(const std::string& record);
// Header field 8 read as a number, blanks and commas ignored.
double DocumentOdometerValue(const std::string& header);
// The line as the program works on it: fields 1 to 7 as stored, then field 8, the line total
// FormatMoney(quantity x unit price).
std::string LineWithTotal(const std::string& storedLine);
// The line as stored: fields 1 to 7, trailing empty fields dropped.
std::string StoredLine(const std::string& line);
// CR LF (and a lone CR or LF) as 0x86, the stored form of notes; no 0x87 survives.
std::string NotesForStorage(const std::string& notes);

// The item key of a line in the part-usage index: PartUsageKey (core/indexfiles.h).
