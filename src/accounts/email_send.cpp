/*
 * Carries one e-mail request from choosing a record to handing its file to the mail program.
 * Purchase orders take their own path and the other kinds share another, but both load the record,
 * get an HTML file path from a writer and end in Send. An empty path stops the request before
 * Send. For an invoice the document is then loaded a second time and saved with the new stamp.
 */
#include "accounts/email_send.h"

#include "accounts/email_html.h"
#include "accounts/payment_dialogs.h"
#include "accounts/statements.h"
#include "clients/clientfile.h"
#include "core/dates.h"
#include "core/inuse.h"
#include "core/record.h"
#include "core/settings.h"
#include "documents/docstore.h"
#include "documents/purchaseorders.h"
#include "documents/suppliers.h"
#include "ui/finder.h"
#include "ui/maillinks.h"

namespace {

// Both "i" and the editor's "" fall through to "Invoice". The word serves as the mail subject, the
// picker title and the text given to the in-use question.
std::string DocumentWord(const std::string& kind) {
  if (kind == "q") return "Tax Adjustment";
  if (kind == "u") return "Quote";
  if (kind == "s") return "Statement";
  if (kind == "p") return "Payment";
  if (kind == "o" || kind == "O") return "Purchase Order";
  return "Invoice";
}

int Send(const std::string& word, const std::string& recipient, const std::string& path) {
  std::string subject = GetField(ReadSetting("cpy"), 1) + "  /  " + word;
  return SendMailMapi(subject, "", recipient, path) ? EmailHandedOver : EmailNotSent;
}

// The stamp goes onto the invoice as it stands on file now, so that nothing written since it
// was loaded for the e-mail is lost.
void StampInvoice(const std::string& clientFile, const std::string& number) {
  std::string header = number, notes, client, vehicle;
  DocumentLines lines;
  // header goes in holding the number and comes back as the record. A failed load ends quietly,
  // since the message has already been handed over and the caller still reports that.
  if (OpenDocument(clientFile, header, notes, lines, client, vehicle) != DocumentOpened) return;
  if (header.empty() || header[0] != InvoiceKind) return;
  FieldArray h;
  SplitRecord(header, h);
  // A header with fewer fields gets empty ones, so that the element indexed next exists.
  h.resize(DocEmailStamps + 1);
  h[DocEmailStamps] = EmailStampsWith(h[DocEmailStamps], EmailStampNow());
  header = JoinRecord(h);
  SaveDocument(clientFile, header, notes, lines, SaveWrite);
}

int EmailClientDocument(const std::string& kind, std::string number, std::string clientFile) {
  const std::string word = DocumentWord(kind);
  if (!kind.empty()) {
    std::string keys = "n";
    // Payments and statements hang on a client, not on a document, so the picker runs with "n" and
    // only clientFile is used further on; number plays no part there.
    const std::string finderKind = kind == "p" || kind == "s" ? "n" : kind;
    if (FindRecord(finderKind, clientFile, keys, "Email " + word, 0, 1) != FinderOk || clientFile.empty())
      return EmailCancelled;
    number = keys;
  }
  // The editor's call skips the picker, so the file name is checked here for both routes before
  // anything is read with it.
  if (!IsClientFileName(clientFile)) return EmailNotSent;

  if (kind == "p" || kind == "s") {
    std::string path;
    if (kind == "p") {
      std::string payment;
      SelectPaymentRecord(clientFile, payment, 0);
      if (payment.empty()) return EmailCancelled;
      path = WritePaymentReceiptHtml(clientFile, payment);
    } else {
      std::string values = "x";
      if (StatementDialog(clientFile, values) == 2 || values.empty()) return EmailCancelled;
      path = WriteStatementHtml(clientFile, values);
    }
    if (path.empty()) return EmailNotSent;
    // This branch never calls OpenDocument, so the client record is read here for the address.
    return Send(word, GetField(ReadClientRecord(clientFile), ClientEmail), path);
  }

  // The editor that e-mails its invoice holds the in-use mark itself; from the menu a document
  // open on another workstation is e-mailed (and stamped) only when the user says so.
  if (!kind.empty() && CheckNetworkLock(word, number) != 0) return EmailCancelled;
  std::string header = number, notes, client, vehicle;
  DocumentLines lines;
  if (OpenDocument(clientFile, header, notes, lines, client, vehicle) != DocumentOpened) return EmailNotSent;
  bool cancelled = false;
  std::string path = WriteDocumentEmailHtml(clientFile, header, notes, lines, client, vehicle, &cancelled);
  if (path.empty()) return cancelled ? EmailCancelled : EmailNotSent;
  int sent = Send(word, GetField(client, ClientEmail), path);
  // Stamped only once the mail program has the message: a failed hand-over records nothing.
  if (sent == EmailHandedOver && header[0] == InvoiceKind) StampInvoice(clientFile, GetField(header, DocNumber));
  return sent;
}

int EmailPurchaseOrder(const std::string& kind, std::string number) {
  // "o" replaces number with the user's pick, while "O" keeps the number passed in. An empty
  // number counts as cancelled either way.
  if (kind == "o") number = SelectPurchaseOrder(OrdersByNumber);
  if (number.empty()) return EmailCancelled;
  PurchaseOrder order;
  if (!ReadPurchaseOrder(number, order)) return EmailNotSent;
  const std::string supplier = FindSupplier(order.supplierId);
  std::string path = WriteOrderEmailHtml(order.number, supplier, order.date, order.notes, order.lines);
  if (path.empty()) return EmailNotSent;
  return Send(DocumentWord(kind), GetField(supplier, SupplierEmail), path);
}

}  // namespace

// The first 12 characters drop the seconds: 20240105093012 becomes 202401050930.
std::string EmailStampNow() { return NowYmdHms().substr(0, 12); }

// The first stamp also gets its comma: "" becomes ",202401050930", and a second stamp follows as
// ",202401050930,202401061415".
std::string EmailStampsWith(const std::string& stamps, const std::string& stamp) { return stamps + "," + stamp; }

int EmailDocument(const std::string& kind, const std::string& number, const std::string& clientFile) {
  if (kind == "o" || kind == "O") return EmailPurchaseOrder(kind, number);
  return EmailClientDocument(kind, number, clientFile);
}
