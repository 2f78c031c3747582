// The purchase-order editor: one window in which an order is written, printed and deleted and
// its items are receipted as they arrive; each line is for a work order, a client or stock. And
// the check for unreceipted items that the document editor runs at a finalise, a delete and its
// Orders button.
#pragma once
#include <cstdint>
#include <string>

#include "documents/purchaseorders.h"
#include "platform/window.h"

// The editor; an empty number starts a new order (after the supplier is chosen).
void EditPurchaseOrder(const std::string& number);
// SelectPurchaseOrder in the mode, then the editor on the chosen order.
void LoadPurchaseOrder(int mode);

// The line dialog: the quantity, and with withCost the unit cost before it. 0 after OK (a
// quantity of 0 is refused and asked again), 1 after Cancel (arguments unchanged).
int EditPurchaseOrderLine(std::string& quantity, std::string& cost, int withCost);

// The editor window's procedure: commands into the dialog's command cell.
std::intptr_t PurchaseOrderDialogProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);

// The open purchase-order items of the work order (and, modes 0 and 2, of its client). Mode 0
// (finalise): the warning with Load Order, Finalise (only without items of the work order itself)
// and Quit; 1 stops the finalise. Mode 1 (delete): 1 when items of the work order are open,
// nothing shown. Mode 2 (the Orders button): the list of orders at once, or "There are no
// Unreceipted Items assigned to this Work Order". A chosen order opens in the editor, and the
// check runs again after it.
int CheckUnreceiptedOrderItems(const std::string& clientFile, const std::string& workOrder, int mode);

// Receipts or unreceipts line k of the order (from 1) as the editor's Receipt Entry does; true
// when the line's mark changed (the order has then been saved).
bool ReceiptPurchaseOrderLine(PurchaseOrder& order, size_t k, bool& isNew);

// The editor's save: WritePurchaseOrder, a new order first as new (isNew is then cleared). A new
// order whose number another workstation took meanwhile is saved under the next one and the user
// is told. True when written.
bool SavePurchaseOrder(PurchaseOrder& order, bool& isNew);
