// Plain text views of a client's documents and payments, shown read-only where the document
// editor or the payment dialog is not installed (clienthooks.h).
#pragma once
#include <string>

// The text a view shows: one line per header item, then the notes and the lines.
std::string DocumentViewText(const std::string& record);
std::string PaymentViewText(const std::string& payment);

// Opens the document (kind letter and number) of the client file in a read-only text window.
// "Document not found" when the file holds no such document.
void ShowDocumentText(const std::string& clientFile, char kind, const std::string& number);
// The payment record without its kind letter.
void ShowPaymentText(const std::string& payment);

// The window itself: title and text (CR LF line breaks), Cancel closes it.
void ShowReadOnlyText(const std::string& title, const std::string& text);

// Through the hooks when installed, else the text views above.
// mode: as the document editor takes it (0 edit, 1 view only).
void ViewClientDocument(const std::string& clientFile, char kind, const std::string& number, int mode);
void ViewClientPayment(const std::string& clientFile, const std::string& payment);
