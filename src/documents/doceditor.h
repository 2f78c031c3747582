// The document editor: one modal window for quotes, work orders, invoices and tax adjustments,
// with the heading, the lines, the totals bar, the comments and the commands that edit them.
#pragma once
#include <cstdint>
#include <string>

#include "documents/docrecords.h"
#include "platform/window.h"

enum DocumentEditorMode {
  EditorNewDocument = -1,   // starts with unsaved changes
  EditorEdit = 0,           // an invoice opens locked
  EditorViewOnly = 1,
  EditorLockedAdjustment = 2,
  EditorFromPurchaseOrder = -2  // a work order without Finalise and Orders
};

// The work order whose finalise or Orders check is running ("" otherwise): the purchase-order
// editor asks no "View updated Work Order?" for it.
extern std::string EditorWorkOrderNumber;

// True while an editor of this process holds the document (its client file and number). A
// further editor of it opens view-only, and the in-use mark stays the outer editor's.
bool DocumentHeldByEditor(const std::string& clientFile, const std::string& number);
// Another screen added the line to the stored document (a receipt into a work order) while an
// editor of this process holds it: the editor's lines at opening take it too, so that the stock
// movement at its Quit does not take the line out of stock.
void NoteLineAddedToHeldDocument(const std::string& clientFile, const std::string& number, const std::string& line);

// Runs the editor on the document (changed in place) until the user quits. client and vehicle
// come without their kind letters, as OpenDocument gives them. The active window is disabled
// while the editor runs and enabled and focused again afterwards.
void EditDocument(const std::string& clientFile, std::string& header, std::string& notes, DocumentLines& lines,
                  std::string& client, std::string& vehicle, int mode);

// OpenDocument and, when the document opened, EditDocument in that mode. A tax adjustment asked
// for in mode 0 opens locked (mode 2), so it never becomes editable without the unlock.
void OpenDocumentInEditor(const std::string& clientFile, const std::string& number, int mode);

// The totals bar's text in the list's columns: the discount under "Description", the tax under
// "Per", the total under "Total". With costParts, "Cost Parts" follows the discount on two calls
// out of three (the blink).
std::string FormatDocumentTotalsBar(const std::string& total, const std::string& tax, const std::string& percent,
                                    const std::string& amount, bool costParts, bool taxExempt);

// The window procedure of the editor (and of the stock inventory window).
std::intptr_t DocumentEditorDialogProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
