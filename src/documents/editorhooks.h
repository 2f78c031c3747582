// What the document editor needs of features that live above the documents (the payment taken
// after a finalise, the e-mail of an invoice) and of the purchase orders, which are not built
// yet. The shell installs these at start-up (InstallHooks); until a hook is installed the editor
// does what its comment says, so the editor works on its own.
#pragma once
#include <string>

struct DocumentEditorHooks {
  // The payment and next-service reminder taken when the editor closes after a finalise
  // (DocumentPaymentDialog). Not installed: nothing is asked.
  void (*paymentAfterFinalise)(const std::string& clientFile, const std::string& rego) = nullptr;
  // E-mails a document (kind "" for an invoice). Not installed: "Invoice Finalised" offers no
  // &Email button.
  void (*emailDocument)(const std::string& kind, const std::string& number, const std::string& clientFile) = nullptr;
  // The unreceipted purchase-order items of a work order (CheckUnreceiptedOrderItems; mode 0
  // finalise, 1 delete, 2 the Orders button); 1 stops the finalise or the delete. Not installed:
  // no purchase order exists, so 0, and the Orders button says there are none.
  int (*checkUnreceiptedOrderItems)(const std::string& clientFile, const std::string& workOrder, int mode) = nullptr;
  // Purchase-order lines that named the work order name the invoice it became
  // (MovePurchaseOrderReferences). Not installed: nothing to move.
  void (*movePurchaseOrderReferences)(const std::string& workOrder, const std::string& invoice) = nullptr;
};

void SetDocumentEditorHooks(const DocumentEditorHooks& hooks);
const DocumentEditorHooks& DocumentEditorHooksInstalled();

enum UnreceiptedCheckMode { CheckForFinalise = 0, CheckForDelete = 1, CheckForOrders = 2 };
// The check through its hook; without purchase orders there is nothing unreceipted (mode 2
// tells the user so). 1 stops a finalise or a delete.
int CheckWorkOrderOrderItems(const std::string& clientFile, const std::string& workOrder, int mode);
