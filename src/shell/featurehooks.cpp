#include "shell/featurehooks.h"

#include "accounts/account_enquiry.h"
#include "accounts/payment_dialogs.h"
#include "accounts/payments_store.h"
#include "clients/clienteditor.h"
#include "clients/clienthooks.h"
#include "clients/vehicleeditor.h"
#include "core/message.h"
#include "documents/doceditor.h"
#include "documents/docmenu.h"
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
  clients.viewDocument = [](const std::string& clientFile, char, const std::string& number, int mode) {
    OpenDocumentInEditor(clientFile, number, mode);
  };
  clients.newWorkOrder = [](const std::string& clientFile, const std::string&, const std::string& rego) {
    NewDocumentFor(clientFile, WorkOrderKind, rego);
  };
  clients.editPayment = [](const std::string& clientFile, const std::string& payment) {
    // The client's record list holds reverse credits among its payments.
    if (PaymentTotal(payment) < 0) {
      EditReverseCredit(clientFile, payment);
      return;
    }
    bool receipt = false;
    EditPayment(clientFile, payment, receipt);
  };
  clients.showAccountEnquiry = ShowAccountEnquiry;
  SetClientFeatureHooks(clients);
  SetViewTextWrapper(WrapTextForPrinter);
  SetPrinterChangedHandler(PaintStatusStrip);
}
