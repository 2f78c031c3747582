// The Invoice menu's commands that open documents in the editor.
#pragma once

#include <string>

enum DocumentMenuKind { MenuWorkOrder = 0, MenuQuote = 1 };

// A new document of that kind ("o", "u", "q") for the client file and vehicle ("" none): its
// header dialog, then the editor.
void NewDocumentFor(const std::string& clientFile, char kind, const std::string& rego);

// New Work Order / Quote for a client chosen in the finder.
void NewDocumentForClient(int kind);
// New Work Order / Quote for a vehicle chosen in the finder.
void NewDocumentForVehicle(int kind);
// Load Work Order / Quote.
void LoadWorkOrderOrQuote(int kind);
// View Invoice: the invoice finder again after each invoice, as the user left it.
void ViewInvoices();
void NewTaxAdjustment();
void LoadTaxAdjustment();

enum DeleteDocumentAnswer { DocumentDeleted = 6, DocumentKept = 7 };
// Delete Work Order / Quote: asks "Delete Work Order 900001?"; Yes removes every record of that
// kind letter ("o" or "u") and number from the client file and refreshes its index lines.
// DocumentDeleted when it was removed; DocumentKept after No, or when the client file could not
// be rewritten (the data-file layer has told the user).
int DeleteDocumentRecord(const std::string& clientFile, char kind, const std::string& number);
