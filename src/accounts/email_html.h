// The HTML documents that go out by e-mail: invoices, quotes and tax adjustments, payment
// receipts, statements and purchase orders. Each writer builds the whole document in memory
// (Windows-1252 like every text of the program, every stored text escaped) and writes it as
// UTF-8 under a new name in this user's private mail folder.
#pragma once
#include <string>
#include <vector>

#include "documents/docprint.h"
#include "documents/docrecords.h"

// The text with & < > " ' as character references, so that no stored text adds markup.
std::string HtmlText(const std::string& text);
// Long notes written as several lines of the file: from position 60 on, every 60 characters,
// the first blank at or after the position becomes CR LF. The words stay as they were.
std::string FoldHtmlText(const std::string& text);

// The head shared by every document: the doctype, the charset, the title and the company's
// heading, lines joined by CR LF (no line end after the last).
std::string HtmlDocumentHeader();

// The documents as text (CR LF line ends, Windows-1252), for the writers below and the tests.
// header: an invoice, quote or tax adjustment header; notes with CR LF breaks; lines with field
// 8 (element 0 unused); client and vehicle records without their kind letters.
std::string DocumentEmailHtml(const std::string& header, const std::string& notes, const DocumentLines& lines,
                              const std::string& client, const std::string& vehicle, const PrintOptions& options);
// paymentRecord without its kind letter; balance the aged balance's total as of the payment date.
std::string PaymentReceiptHtml(const std::string& client, const std::string& paymentRecord,
                               const std::string& agedTotal);
// statementValues as StatementDialog gives them in its e-mail form; broughtForward the aged
// balance as of the month's day "00"; lines from BuildStatementLines.
std::string StatementHtml(const std::string& client, const std::string& statementValues,
                          const std::string& broughtForwardAged, const std::vector<std::string>& lines);
// supplierRecord as FindSupplier gives it (its field k is the supplier's field k + 1); orderDate
// yyyymmdd; lines the order's lines (element 0 unused). Cancelled lines are not sent.
std::string OrderEmailHtml(const std::string& orderNumber, const std::string& supplierRecord,
                           const std::string& orderDate, const std::string& notes,
                           const std::vector<std::string>& lines);

// The writers: the absolute path of the file written, or "" when nothing was written (the
// options dialog cancelled, or the file could not be written: the user has been told).
// cancelled (when given) tells the options dialog's Cancel from a file that was not written.
std::string WriteDocumentEmailHtml(const std::string& clientFile, const std::string& header, const std::string& notes,
                                   const DocumentLines& lines, const std::string& clientRecord,
                                   const std::string& vehicleRecord, bool* cancelled = nullptr);
std::string WriteOrderEmailHtml(const std::string& orderNumber, const std::string& supplierRecord,
                                const std::string& orderDate, const std::string& notes,
                                const std::vector<std::string>& lines);
std::string WritePaymentReceiptHtml(const std::string& clientFile, const std::string& paymentRecord);
std::string WriteStatementHtml(const std::string& clientFile, const std::string& statementValues);

// Writes the document (Windows-1252 text) as UTF-8 into the mail folder under "BVmail" + n +
// ".htm", n one above the last this process used and past every name already there, created
// exclusively. The path written, or "" (told to the user, the cause logged).
std::string WriteEmailHtmlFile(const std::string& html);
// The number of the last file named in this run (0 at program start).
extern int EmailFileCounter;
