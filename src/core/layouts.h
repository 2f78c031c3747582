// The layouts of the records that several libraries read: which kind letter marks which
// record, and what each numbered field holds. The client file's own code, the index files and
// the pick lists all read fields by these names.
#pragma once
#include <string>
#include <vector>

// Document kind letters (the first character of a document header's field 1).
constexpr char QuoteKind = 'u';
constexpr char WorkOrderKind = 'o';
constexpr char InvoiceKind = 'i';
constexpr char TaxAdjustmentKind = 'q';

// A document header (the main part of a document record), field numbers as stored.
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

// A document line (one segment from the third on).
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

// True for 'u', 'o', 'i' and 'q'.
bool IsDocumentKind(char kind);
// "Quote", "Work Order", "Invoice", "Tax Adjustment"; "" for other letters.
std::string DocumentKindName(char kind);

// A document record: the header as its main part, the notes as segment 2 and one line per
// further segment.
std::string DocumentHeaderOf(const std::string& record);
// The notes with CR LF line breaks.
std::string DocumentNotesOf(const std::string& record);
// The stored lines (segments 3 onward), in order.
std::vector<std::string> DocumentLinesOf(const std::string& record);
// The document date (the eight characters after the kind letter).
std::string DocumentDate(const std::string& record);
