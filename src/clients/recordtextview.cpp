/*
 * Turns stored document and payment records into captioned plain text and shows it in a modal
 * read-only window. ViewClientDocument and ViewClientPayment each call their hook when one is set,
 * and otherwise fall back to the text view. For a document that fallback first looks the record up
 * in the client file; a payment arrives as a record and is formatted directly.
 */
#include "clients/recordtextview.h"

#include "clients/clientfile.h"
#include "clients/clienthooks.h"
#include "core/dates.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"

namespace {

std::string DateText(std::string ymd) { return FormatDate(ymd, 0); }

void AddLine(std::string& text, const std::string& caption, const std::string& value) {
  // An empty value adds nothing, so no caption stands alone in the view.
  if (value.empty()) return;
  text += caption + value + "\r\n";
}

}  // namespace

std::string DocumentViewText(const std::string& record) {
  std::string header = DocumentHeaderOf(record), text;
  AddLine(text, "Date: ", DateText(DocumentDate(record)));
  AddLine(text, "Number: ", GetField(header, DocNumber));
  AddLine(text, "Rego: ", GetField(header, DocRego));
  AddLine(text, "Description: ", GetField(header, DocDescription));
  AddLine(text, "Odometer: ", GetField(header, DocOdometer));
  AddLine(text, "Order Number: ", GetField(header, DocOrderNumber));
  AddLine(text, "Total: ", GetField(header, DocTotal));
  AddLine(text, "Tax: ", GetField(header, DocTax));
  std::string notes = DocumentNotesOf(record);
  if (!notes.empty()) text += "\r\nNotes:\r\n" + notes + "\r\n";
  std::vector<std::string> lines = DocumentLinesOf(record);
  if (!lines.empty()) text += "\r\nLines:\r\n";
  for (const std::string& line : lines) {
    std::string row;
    for (int f : {LineCode, LineDescription, LineQuantity, LineUnitPrice}) {
      std::string v = GetField(line, f);
      if (v.empty()) continue;
      // Empty fields are passed over without holding a place: a line with only the description
      // "Oil" and the quantity 2 reads "Oil", three blanks, "2". A line with all four empty still
      // gives an empty row.
      if (!row.empty()) row += "   ";
      row += v;
    }
    text += row + "\r\n";
  }
  return text;
}

std::string PaymentViewText(const std::string& payment) {
  std::string text;
  AddLine(text, "Date: ", DateText(GetField(payment, 1)));
  AddLine(text, "Method: ", GetField(payment, 2));
  double sum = 0;
  // The amount is spread over fields 3 to 7: 50 in field 3 and 20.50 in field 5 are shown as one
  // sum of 70.50.
  for (int f = 3; f <= 7; ++f) sum += GetFieldValue(payment, f);
  AddLine(text, "Amount: ", FormatMoney(sum));
  AddLine(text, "Notes: ", GetField(payment, 8));
  return text;
}

void ShowReadOnlyText(const std::string& title, const std::string& text) {
  if (ProgramCollation.empty()) InitUiMetrics();
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, 310, 200, EntryDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlMultiEdit, 101, text, 15, 15, 280, 145, plat::CsReadOnly);
  plat::Hwnd cancel =
      plat::AddControl(dlg, plat::CtlDefButton, 2, "Cancel", 300 - ButtonPitch, 190 - ButtonHeight, ButtonWidth, ButtonHeight);
  // Focus goes to the button and not to the text, so the keyboard can close the window at once.
  plat::SetFocus(cancel);
  plat::ShowDialog(dlg);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2 || cmd == 1) break;
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

void ShowDocumentText(const std::string& clientFile, char kind, const std::string& number) {
  std::string record = FirstClientRecord(clientFile, [&](const std::string& r) {
    // Kind and number must both match, so a document of another kind with the same number is
    // passed over.
    return r[0] == kind && GetField(r, DocNumber) == number;
  });
  if (record.empty()) {
    ShowMessage(DocumentKindName(kind) + " " + number + " not found", "o", "Error");
    return;
  }
  ShowReadOnlyText(DocumentKindName(kind) + " " + number, DocumentViewText(record));
}

void ShowPaymentText(const std::string& payment) { ShowReadOnlyText("Payment", PaymentViewText(payment)); }

void ViewClientDocument(const std::string& clientFile, char kind, const std::string& number) {
  if (ClientHooks().viewDocument)
    ClientHooks().viewDocument(clientFile, kind, number);
  else
    ShowDocumentText(clientFile, kind, number);
}

void ViewClientPayment(const std::string& clientFile, const std::string& payment) {
  // The hook needs the client file as well; the text view works from the payment record alone.
  if (ClientHooks().editPayment)
    ClientHooks().editPayment(clientFile, payment);
  else
    ShowPaymentText(payment);
}
