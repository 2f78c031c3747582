// The layouts of the records that several libraries read: which kind letter marks which
// record, and what each numbered field holds. The client files' own code, the index files, the
// pick lists and the features all read fields by these names.
#pragma once
#include <string>
#include <vector>

// ---- The client file ----
// One record file per client, named by the client number and ".wsc", the client record first.
constexpr int FirstClientNumber = 1001;
constexpr const char* ClientFileExtension = ".wsc";
constexpr const char* ClientFilePattern = "*.wsc";

// The client number of a client file name: the name up to its first ".".
std::string ClientNumberOfFile(const std::string& clientFile);

// The kind letters of a client file's records (the first character of each record). A
// deleted client or vehicle keeps its record under the upper-case letter.
constexpr char ClientKind = 'n';
constexpr char DeletedClientKind = 'N';
constexpr char AltAddressKind = 'm';       // the postal address, one line
constexpr char InitialAccountKind = 'a';
constexpr char DiscountKind = 'd';         // the discount percentage
constexpr char ClientNotesKind = 't';
constexpr char VehicleKind = 'r';
constexpr char DeletedVehicleKind = 'R';
constexpr char ServiceNotesKind = 'h';      // "h" + rego, then the notes' lines
constexpr char ReminderKind = 's';
constexpr char PaymentKind = 'p';

// ClientRecord (kind "n", "N" once deleted), field numbers as stored.
enum ClientField {
  ClientSurname = 1,   // kind + surname or company
  ClientFirstName = 2,
  ClientContact = 3,
  ClientPostalName = 4,
  ClientUnit = 5,
  ClientStreet = 6,
  ClientSuburb = 7,
  ClientState = 8,
  ClientPostcode = 9,
  ClientPhoneHome = 10,
  ClientPhoneWork = 11,
  ClientPhoneMobile = 12,
  ClientFax = 13,
  ClientEmail = 14,
  ClientBusinessId = 15,
  ClientCostParts = 16,  // "x": parts charged at cost
  ClientTaxExempt = 17   // "x": exempt from the tax
};

// InitialAccountRecord (kind "a").
enum InitialAccountField {
  AccountDate = 1,      // "a" + yyyymmdd
  AccountTurnover = 2,
  AccountAged120 = 3,
  AccountAged90 = 4,
  AccountAged60 = 5,
  AccountAged30 = 6,
  AccountCurrent = 7,
  AccountNotes = 8
};

// VehicleRecord (kind "r", "R" once deleted), field numbers as stored.
enum VehicleField {
  VehRego = 1,          // kind + rego
  VehMake = 2,
  VehModel = 3,
  VehDesignation = 4,
  VehBody = 5,
  VehEngine = 6,
  VehFuel = 7,
  VehTransmission = 8,
  VehAirCon = 9,
  VehChassis = 10,
  VehCompliance = 11,
  VehColour = 12,
  VehRadioCode = 13,
  VehNotes = 14,
  VehNumber = 15,       // the permanent vehicle number
  VehLessor = 18,       // name, then 0x85 and the lessor's client number when chosen from the clients
  VehRegoInspection = 19  // mmdd, optionally "," + the date the inspection reminder was dismissed
};
constexpr int VehicleFieldCount = 20;
constexpr int FirstVehicleNumber = 1001;

// ReminderRecord (kind "s"). Between the reminder features a reminder travels as its text
// without the kind letter.
enum ReminderField {
  RemDueDate = 1,   // "s" + yyyymmdd (the bare date in a reminder text)
  RemRego = 2,
  RemDescription = 3
};

// PaymentRecord (kind "p"), field numbers as stored. Between the payment
// operations a payment travels without its kind letter; field numbers stay the same.
enum PaymentField {
  PayDate = 1,        // "p" + yyyymmdd (the bare date without the kind letter)
  PayMethod = 2,
  PayAged120 = 3,     // amounts set against 120 days and older, 90, 60, 30 days, current
  PayAged90 = 4,
  PayAged60 = 5,
  PayAged30 = 6,
  PayCurrent = 7,     // a reverse credit has only this one, negative
  PayNotes = 8,
  PayDepositNumber = 9  // empty: not banked; "x" in data written before payments were numbered
};

// ---- Documents (quotes, work orders, invoices, tax adjustments) ----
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
