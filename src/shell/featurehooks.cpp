/*
 * Fills the callback slots of the core, client, document and ui libraries with functions from the
 * layers above them. InstallHooks adds the message box and then runs InstallFeatureHooks, which
 * also works alone. Each hook structure is built in a local and handed over by its Set call, so a
 * new member has to be assigned before that call.
 */
#include "shell/featurehooks.h"

#include "accounts/account_enquiry.h"
#include "accounts/email_send.h"
#include "accounts/payment_dialogs.h"
#include "accounts/payments_store.h"
#include "clients/clienteditor.h"
#include "clients/clienthooks.h"
#include "clients/vehicleeditor.h"
#include "core/message.h"
#include "documents/doceditor.h"
#include "documents/docmenu.h"
#include "documents/docprint.h"
#include "documents/editorhooks.h"
#include "documents/purchaseorder_editor.h"
#include "print/printengine.h"
#include "print/printers.h"
#include "shell/mainwindow.h"
#include "ui/finder.h"
#include "ui/message.h"
#include "ui/textviewer.h"

void InstallHooks() {
  SetShowMessageHandler(ShowMessageBox);
  InstallFeatureHooks();
}

void InstallFeatureHooks() {
  SetFinderEditors(EditClient, EditVehicle);
  ClientFeatureHooks clients;
  // The unnamed char is dropped: the editor gets only the client file, the number and the mode.
  clients.viewDocument = [](const std::string& clientFile, char, const std::string& number, int mode) {
    OpenDocumentInEditor(clientFile, number, mode);
  };
  clients.printInvoices = [](const std::string& clientFiles, const std::string& numbers) {
    return PrintInvoices(clientFiles, numbers);
  };
  // The kind is fixed here and the middle string is ignored, so this hook can start nothing but a
  // work order.
  clients.newWorkOrder = [](const std::string& clientFile, const std::string&, const std::string& rego) {
    NewDocumentFor(clientFile, WorkOrderKind, rego);
  };
  // The sign of the total picks the dialog: -50 opens the reverse credit, while 0 or 50 opens the
  // ordinary payment.
  clients.editPayment = [](const std::string& clientFile, const std::string& payment) {
    // The client's record list holds reverse credits among its payments.
    if (PaymentTotal(payment) < 0) {
      EditReverseCredit(clientFile, payment);
      return;
    }
    // A local that ends with this call; nothing here reads it afterwards.
    bool receipt = false;
    EditPayment(clientFile, payment, receipt);
  };
  clients.showAccountEnquiry = ShowAccountEnquiry;
  SetClientFeatureHooks(clients);
  DocumentEditorHooks editor;
  editor.paymentAfterFinalise = DocumentPaymentDialog;
  editor.emailDocument = [](const std::string& kind, const std::string& number, const std::string& clientFile) {
    EmailDocument(kind, number, clientFile);
  };
  editor.checkUnreceiptedOrderItems = CheckUnreceiptedOrderItems;
  editor.movePurchaseOrderReferences = [](const std::string& workOrder, const std::string& invoice) {
    MovePurchaseOrderReferences(workOrder, invoice);
  };
  SetDocumentEditorHooks(editor);
  SetViewTextWrapper(WrapTextForPrinter);
  SetPrinterChangedHandler(PaintStatusStrip);
}
