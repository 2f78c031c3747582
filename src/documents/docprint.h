// Printing quotes, work orders, invoices and tax adjustments: the print options kept per
// workstation ("/ipo"), the printed layout, the print date that a printed invoice or tax
// adjustment records, and batches of invoices.
#pragma once
#include <string>
#include <vector>

#include "documents/docrecords.h"

// The three choices of the print options, in the order "/ipo" stores them.
struct PrintOptions {
  bool showCodes = false;        // each line's code in a column of its own
  bool showLabourHours = false;  // price, unit and quantity of labour lines; hours on the combined row
  bool combineLabour = false;    // labour lines left out of the table, one "Labour" row after it
};

// "/ipo": three fields joined by 0x86, "x" for a set flag; missing means all clear.
PrintOptions ReadPrintOptions();
// Stores them in "/ipo" (all clear removes the key).
void StorePrintOptions(const PrintOptions& options);

// The options of the print job in progress: set when PrintDocument's options dialog is
// confirmed, reused by every later document that does not show it (the rest of a batch). All
// clear at program start.
extern PrintOptions DocumentPrintJobOptions;

enum PrintOptionsAnswer { PrintOptionsOk = 0, PrintOptionsCancelled = 1 };
// The "Print Options" dialog, preset from "/ipo". OK stores the choices in the three
// arguments (non-zero = checked) and in "/ipo"; Cancel leaves both as they were.
int PrintOptionsDialog(int& showCodes, int& showLabourHours, int& combineLabour);

enum PrintDocumentOutcome {
  DocumentPrinted = 0,            // the print engine printed every page; an invoice or tax
                                  // adjustment has its print date recorded (unless NoPrintDate)
  DocumentPrintDeclined = 1,      // the user chose not to print a document in use elsewhere
  DocumentPrintOptionsCancelled = 2,  // the options dialog was cancelled (askOptions is now 0)
  DocumentNotPrinted = 3,         // no printer, the job was cancelled or refused: no date recorded
  DocumentPrintedNotSaved = 4     // printed, but the print date could not be saved (user told)
};

enum PrintDateRule {
  RecordPrintDate = 0,  // an invoice or tax adjustment that printed gets today in header field 10
                        // and is saved to the client file as passed
  NoPrintDate = 1       // a document looked at view-only: printed, nothing written
};

// Prints one document. header is the header text, notes the notes with CR LF breaks, lines
// the lines with field 8 (element 0 unused), client and vehicle without their kind letters as
// OpenDocument gives them. askOptions > 0 shows the options dialog first (Cancel sets it to 0
// and prints nothing); askOptions == 1 also gives the job a title, so the engine shows its
// progress window with Cancel (single documents). The in-use list is checked first: a caller
// that holds the document's own mark removes it around the call.
// The caller's header is not changed. When the print date was recorded and saved,
// savedHeader (when given) receives the header as written: field 10 with today appended, and
// the number SaveDocument gave a new tax adjustment.
int PrintDocument(const std::string& clientFile, const std::string& header, const std::string& notes,
                  const DocumentLines& lines, const std::string& client, const std::string& vehicle, int& askOptions,
                  int dateRule = RecordPrintDate, std::string* savedHeader = nullptr);

// Header field 10 with today appended ("," between entries, none in front).
std::string PrintDatesWithToday(const std::string& printDates);

// Appends today to the print dates of those invoices and tax adjustments of the client file
// (a number listed twice gets two dates), changing nothing else of them and leaving them where
// they stand in the file, so that the index files, which hold no print date, stay as they are.
// True when written or when none of them is on file any more; false after the data-file
// layer told the user of a failure.
bool RecordPrintDates(const std::string& clientFile, const std::vector<std::string>& numbers);

enum PrintInvoicesResult {
  InvoicesPrinted = 0,     // the batch ran to its end and every invoice printed
  InvoicesNotPrinted = 1,  // nothing chosen, the options dialog or the batch was cancelled, or
                           // the printer failed
  InvoicesPartlyPrinted = 2  // the batch ran to its end, but some invoice did not print
};
// Prints a batch of invoices: clientFiles and numbers are lists joined by 0x86, entry i of one
// belonging to entry i of the other; both empty lets the user choose them (Print Invoice).
// The options dialog comes with the first document only; with several, a progress window
// with Cancel.
int PrintInvoices(const std::string& clientFiles, const std::string& numbers);

// The print file of one document, written into fileName: the layout of every page, the page
// ends and the footer note. capacity and width are the page's lines and printable width.
// False when the file could not be written (the data-file layer has told the user).
bool WriteDocumentPrintFile(const std::string& fileName, const std::string& header, const std::string& notes,
                            const DocumentLines& lines, const std::string& client, const std::string& vehicle,
                            const PrintOptions& options, int capacity, int width);
