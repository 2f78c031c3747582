// Sending a document by e-mail: the document chosen and loaded, its HTML written, the message
// handed to the mail program, and an invoice's e-mail stamp recorded once the mail program took
// the message.
#pragma once
#include <string>

// kind from the menus: "i" invoice, "u" quote, "q" tax adjustment, "p" payment receipt, "s"
// statement, "o" purchase order (number and clientFile empty: the user chooses). From the
// document editor: kind "", the invoice's number and client file. From the purchase-order
// editor: "O" and the order's number.
enum EmailDocumentResult {
  EmailHandedOver = 0,   // the mail program has the message
  EmailCancelled = 1,    // a picker, the statement dialog, the print options or the in-use question ended it
  EmailNotSent = 2       // the document could not be loaded or written, or the mail program failed (told)
};
int EmailDocument(const std::string& kind, const std::string& number, const std::string& clientFile);

// The e-mail stamp of now: yyyymmddhhmm.
std::string EmailStampNow();
// Header field 15 with the stamp appended ("," before every stamp).
std::string EmailStampsWith(const std::string& stamps, const std::string& stamp);
