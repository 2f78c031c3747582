// The Invoice menu's commands that open documents in the editor.
#pragma once

enum DocumentMenuKind { MenuWorkOrder = 0, MenuQuote = 1 };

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
