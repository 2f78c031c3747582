// What the client and vehicle features need of the folders above them: the document editor,
// the account enquiry, the payment dialog and invoice printing. The shell installs these at
// start-up; until a hook is installed the feature does what its comment says, so the client
// features work on their own.
#pragma once
#include <string>

struct ClientFeatureHooks {
  // Opens a document of the client file (kind letter and number) in the document editor in that
  // mode (0 edit, 1 view only). Not installed: the document's text view.
  void (*viewDocument)(const std::string& clientFile, char kind, const std::string& number, int mode) = nullptr;
  // The account enquiry of the client. Not installed: "not available yet".
  void (*showAccountEnquiry)(const std::string& clientFile) = nullptr;
  // The payment dialog for one payment record (without its kind letter). Not installed: its text view.
  void (*editPayment)(const std::string& clientFile, const std::string& payment) = nullptr;
  // Prints the listed invoices (client files and numbers, each joined by 0x86); 0 when printed.
  // Not installed: "not available yet" and 1.
  int (*printInvoices)(const std::string& clientFiles, const std::string& numbers) = nullptr;
  // A new work order of the client file for the vehicle (the client record without its kind
  // letter): the work order's header, then the document editor. Not installed: "not available yet".
  void (*newWorkOrder)(const std::string& clientFile, const std::string& clientRecord, const std::string& rego) = nullptr;
};

void SetClientFeatureHooks(const ClientFeatureHooks& hooks);
const ClientFeatureHooks& ClientHooks();

// What a button says while the feature behind it is not built.
void FeatureNotAvailableYet();
