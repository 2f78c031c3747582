// The editor's commands on the document as a whole: Print, Save, Delete, Unlock (Alt+E), the
// vehicle's Notes and History, Finalise, Convert Quote, Orders and Quit with the payment and the
// stock movement that follow it.
#include <string>

#include "clients/clientfile.h"
#include "clients/vehiclehistory.h"
#include "clients/vehicles.h"
#include "core/dates.h"
#include "core/inuse.h"
#include "core/message.h"
#include "core/record.h"
#include "core/tax.h"
#include "documents/docdialogs.h"
#include "documents/doceditor.h"
#include "documents/doceditor_state.h"
#include "documents/docmenu.h"
#include "documents/docprint.h"
#include "documents/docstore.h"
#include "documents/editorhooks.h"
#include "documents/numbering.h"
#include "documents/stock.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"
#include "ui/richeditor.h"

std::string EditorWorkOrderNumber;

namespace {

enum MessageAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7, AnswerFirstExtra = 100 };

constexpr int EditableWidth = 525;

std::string WithField(const std::string& record, int field, const std::string& value) {
  FieldArray f;
  SplitRecord(record, f);
  if (static_cast<int>(f.size()) < field + 1) f.resize(field + 1);
  f[field] = value;
  return JoinRecord(f);
}

// The e-mail sender stamps the invoice on file; the editor takes the stamps over, so that its own
// later saves of the invoice keep them.
void TakeStoredEmailStamps(DocumentEditor& e) {
  std::string stored = FirstClientRecord(e.clientFile, [&](const std::string& r) {
    return r[0] == InvoiceKind && GetField(MainPart(r), DocNumber) == e.number;
  });
  if (!stored.empty()) *e.header = WithField(*e.header, DocEmailStamps, GetField(MainPart(stored), DocEmailStamps));
}

std::string DocumentDate(const std::string& header) {
  std::string kindDate = GetField(header, DocKindDate);
  return kindDate.empty() ? "" : kindDate.substr(1);
}

// CR LF line breaks and the notes dialog's lines joined by 0x86, one into the other.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  size_t at = 0;
  for (size_t p; (p = text.find(from, at)) != std::string::npos; at = p + from.size()) out += text.substr(at, p - at) + to;
  return out + text.substr(at);
}
const std::string LineBreak = "\r\n", NoteLineBreak(1, FieldSeparator);

void SetLabel(DocumentEditor& e, int id, const std::string& text) { plat::SetDlgItemText(e.dlg, id, ":  " + text); }

void RemoveButton(DocumentEditor& e, int id) {
  if (plat::Hwnd b = plat::GetDlgItem(e.dlg, id)) plat::DestroyWindow(b);
}

// The notes as the comments box holds them now.
void TakeComments(DocumentEditor& e) { *e.notes = TrimBlanks(plat::GetWindowText(e.comments)); }

// The in-use mark and the number label follow the number in the header (a new invoice or tax
// adjustment whose number was taken meanwhile is saved under the next free one).
void FollowNumber(DocumentEditor& e) {
  std::string number = GetField(*e.header, DocNumber);
  if (number == e.number) return;
  RemoveNetworkLock(e.number);
  AddNetworkLock(number);
  e.number = number;
  SetLabel(e, EditorNumberLabel, number);
}

// Every written save: the saved mark (the stock movement at Quit covers it) and no unsaved
// changes. A save that was not written leaves both marks as they were, so Quit still asks.
void Saved(DocumentEditor& e) {
  e.saved = true;
  e.unsaved = false;
  FollowNumber(e);
  if (e.mode == EditorNewDocument) e.mode = EditorEdit;  // on file now: Quit asks about "changes to" it
}

bool SaveAsItStands(DocumentEditor& e) {
  TakeComments(e);
  if (SaveDocument(e.clientFile, *e.header, *e.notes, *e.lines, SaveWrite) != DocumentSaved) return false;
  Saved(e);
  return true;
}

void Save(DocumentEditor& e) {
  if (e.readOnly) return;
  if (SaveAsItStands(e)) ShowMessage(e.kindName + " saved", "o", "");
  plat::SetFocus(e.list);
}

void Print(DocumentEditor& e) {
  TakeComments(e);
  // Printing checks the in-use list: the editor's own mark would stop it.
  RemoveNetworkLock(e.number);
  int askOptions = 1;
  std::string savedHeader;
  int printed = PrintDocument(e.clientFile, *e.header, *e.notes, *e.lines, e.client, e.vehicle, askOptions,
                              e.mode == EditorViewOnly ? NoPrintDate : RecordPrintDate, &savedHeader);
  AddNetworkLock(e.number);
  // An invoice or tax adjustment that printed was saved as it stands, with today among its print
  // dates. Nothing else was saved: a work order, a quote, a cancelled or failed print, a date
  // that could not be written.
  if (printed == DocumentPrinted && !savedHeader.empty()) {
    *e.header = savedHeader;
    Saved(e);
  }
  plat::SetFocus(e.list);
}

// Delete Work Order / Quote: true when the document was deleted and the editor closed.
bool Delete(DocumentEditor& e) {
  if (e.readOnly || (e.kind != WorkOrderKind && e.kind != QuoteKind)) return false;
  if (e.kind == WorkOrderKind && CheckWorkOrderOrderItems(e.clientFile, e.number, CheckForDelete) == 1) {
    ShowMessage("This Work Order has Unreceipted Purchase Order Items and cannot be Deleted", "o", "");
    return false;
  }
  if (DeleteDocumentRecord(e.clientFile, e.kind, e.number) != DocumentDeleted) return false;
  // Changes since opening have not moved stock yet: what stock gave out is the lines at opening.
  if (e.kind == WorkOrderKind && e.linesAtOpening.size() > 1)
    UpdateStockFromDocument(DocumentLines(1), e.linesAtOpening, std::string(1, e.kind));
  plat::KillTimer(e.dlg, BlinkTimerId);
  plat::DestroyWindow(e.dlg);
  ForgetListColumns(e.dlg);
  RemoveNetworkLock(e.number);
  return true;
}

void Unlock(DocumentEditor& e) {
  if (!e.readOnly || !plat::GetDlgItem(e.dlg, UnlockId)) return;
  if (AskPassword(0) != 0) return;
  if (!GetField(*e.header, DocPrintDates).empty() &&
      ShowMessage("THIS " + plat::UpperText(e.kindName) + " HAS PREVIOUSLY BEEN PRINTED" + FieldSeparator +
                      "IT IS ILLEGAL TO ALTER IT IF IT HAS BEEN SENT TO THE CLIENT",
                  "oc", "Warning") != AnswerOk)
    return;
  e.mode = EditorEdit;
  e.readOnly = false;
  plat::SetDialogSize(e.dlg, EditableWidth, e.height);
  for (plat::Hwnd c : plat::DialogControls(e.dlg)) {
    int id = plat::GetControlId(c);
    if (id >= 120 && id <= 147) plat::EnableWindow(c, true);
  }
  for (int id : {NotesId, SaveId})
    if (plat::Hwnd b = plat::GetDlgItem(e.dlg, id)) plat::ShowWindow(b, true);
  // The rich editor takes its read-only style when it is made: a new one, holding the notes.
  TakeComments(e);
  const int t = e.tall ? 1 : 0;
  plat::DestroyWindow(e.comments);
  AddRichEditor(e.dlg, EditorComments, *e.notes, 10, 230 + 85 * t, 425, 84 + 16 * t, RichEditorStyle);
  e.comments = plat::GetDlgItem(e.dlg, EditorComments);
  RemoveButton(e, UnlockId);
  int row = plat::ListGetCurSel(e.list);
  RefillLineList(e, LineCount(e) == 0 || row < 0 ? 0 : row);
  RecomputeTotals(e);
  if (e.totalText != e.totalAtOpening) {
    ShowMessage(TaxName + " has changed", "", "Warning");
    e.unsaved = true;
  }
  plat::SetFocus(e.list);
}

void VehicleNotes(DocumentEditor& e) {
  if (e.rego.empty() || e.readOnly) return;
  // The notes dialog works on lines joined by 0x86.
  const std::string before = Replaced(ReadServiceNotes(e.clientFile, e.rego), LineBreak, NoteLineBreak);
  std::string text = before;
  if (EditNotesDialog(text, "Rego " + e.rego, 0) == 0 && text != before) WriteServiceNotes(e.clientFile, e.rego, text);
  if (!text.empty() && ShowMessage("Add Vehicle Notes to Invoice Text?", "yn", "") == AnswerYes) {
    std::string comments = plat::GetWindowText(e.comments);
    while (!comments.empty() && (comments.back() == '\r' || comments.back() == '\n')) comments.pop_back();
    comments += "\r\n\r\nNotes:\r\n" + Replaced(text, NoteLineBreak, LineBreak);
    plat::SetWindowText(e.comments, comments);
    e.unsaved = true;
  }
  plat::SetFocus(e.list);
}

// The work order as stored after the purchase-order check, whose receipts may have added lines;
// the notes, client and vehicle stay the editor's.
bool ReadBackWorkOrder(DocumentEditor& e) {
  std::string header = e.number, notes, client, vehicle;
  DocumentLines lines;
  if (OpenDocument(e.clientFile, header, notes, lines, client, vehicle) != DocumentOpened) return false;
  *e.header = header;
  *e.lines = lines;
  if (e.lines->empty()) e.lines->assign(1, "");
  TakeHeaderValues(e);
  e.totalText = GetField(header, DocTotal);
  e.taxText = GetField(header, DocTax);
  e.taxFreeText = GetField(header, DocTaxFreeTotal);
  RefillLineList(e, 0);
  ShowTotalsBar(e);
  e.unsaved = false;
  return true;
}

// Asks for the invoice date when the work order is not dated today. False when the user
// cancelled (the work order stays saved and open).
bool SettleInvoiceDate(DocumentEditor& e) {
  const std::string today = TodayYmd();
  if (DocumentDate(*e.header) == today) return true;
  int answer = ShowMessage("Work Order Date is not current ... Do you want to change it?", "ync", "Warning");
  if (answer == AnswerNo) return true;
  if (answer != AnswerYes) return false;
  std::string date = today;
  if (EditRecordInDialog("Invoice Date", "/Date", date, 0) != EntryOk || date.empty()) return false;
  e.headerValues[HeaderDate] = date;
  *e.header = WithField(*e.header, DocKindDate, std::string(1, e.kind) + date);
  SetLabel(e, EditorDateLabel, ShownDate(*e.header));
  // The tax rate is the one in force on the invoice's date.
  RecomputeTotals(e);
  e.unsaved = true;
  return true;
}

// The work order becomes an invoice under the next invoice number, in one rewrite of the client
// file that writes the invoice and drops the work order. False when that rewrite failed: the
// work order is still on file and the editor still holds it.
bool WriteInvoice(DocumentEditor& e) {
  const std::string workOrder = e.number, workOrderHeader = *e.header;
  std::string header = WithField(*e.header, DocWorkOrderNumber, workOrder);
  header = WithField(header, DocKindDate, std::string(1, InvoiceKind) + e.headerValues[HeaderDate]);
  RemoveNetworkLock(workOrder);
  header = WithField(header, DocNumber, NextInvoiceNumber());
  TakeComments(e);
  if (SaveDocumentReplacing(e.clientFile, header, *e.notes, *e.lines, WorkOrderKind, workOrder) != DocumentSaved) {
    AddNetworkLock(workOrder);
    *e.header = workOrderHeader;
    return false;
  }
  *e.header = header;
  e.number = GetField(header, DocNumber);
  AddNetworkLock(e.number);
  e.kind = InvoiceKind;
  e.kindName = DocumentKindName(InvoiceKind);
  Saved(e);
  return true;
}

// Finalise (check mode 0) and Orders (check mode 2) on a work order.
void FinaliseOrOrders(DocumentEditor& e, int checkMode) {
  if (!SaveAsItStands(e)) return;
  EditorWorkOrderNumber = e.number;
  int stop = CheckWorkOrderOrderItems(e.clientFile, e.number, checkMode);
  EditorWorkOrderNumber.clear();
  if (!ReadBackWorkOrder(e) || stop == 1 || checkMode == CheckForOrders) return;
  if (ShowMessage("Finalise this Invoice?", "yn", "") != AnswerYes) return;
  if (!SettleInvoiceDate(e)) return;
  const std::string workOrder = e.number;
  if (!WriteInvoice(e)) return;
  const DocumentEditorHooks& hooks = DocumentEditorHooksInstalled();
  if (hooks.movePurchaseOrderReferences) hooks.movePurchaseOrderReferences(workOrder, e.number);
  plat::SetDlgItemText(e.dlg, EditorNumberCaption, NumberCaption(InvoiceKind));
  SetLabel(e, EditorNumberLabel, e.number);
  int answer =
      ShowMessage("Invoice Finalised - Number " + e.number, hooks.emailDocument ? "O,&Email" : "O", "");
  ShowTotalsBar(e);
  plat::SetWindowText(e.dlg, e.kindName);
  RemoveButton(e, DeleteDocumentId);
  RemoveButton(e, FinaliseId);
  e.finalised = true;
  if (answer == AnswerFirstExtra && hooks.emailDocument) {
    hooks.emailDocument("", e.number, e.clientFile);
    TakeStoredEmailStamps(e);
  }
  plat::SetFocus(plat::GetDlgItem(e.dlg, QuitId));
}

// The quote becomes a work order under the same number (the quote dropped in the same rewrite).
void ConvertQuote(DocumentEditor& e) {
  TakeComments(e);
  std::string header = WithField(*e.header, DocKindDate, std::string(1, WorkOrderKind) + e.headerValues[HeaderDate]);
  header = WithField(header, DocOrderNumber, "");
  if (SaveDocumentReplacing(e.clientFile, header, *e.notes, *e.lines, QuoteKind, e.number) != DocumentSaved) return;
  *e.header = header;
  e.headerValues[HeaderOrderNumber].clear();
  e.kind = WorkOrderKind;
  e.kindName = DocumentKindName(WorkOrderKind);
  plat::SetDlgItemText(e.dlg, DeleteDocumentId, "Delete Work Order");
  plat::SetDlgItemText(e.dlg, FinaliseId, "&Finalise");
  plat::SetWindowText(e.dlg, e.kindName);
  SetLabel(e, EditorOrderLabel, "");
  plat::SetDlgItemText(e.dlg, EditorNumberCaption, NumberCaption(WorkOrderKind));
  SetLabel(e, EditorNumberLabel, e.number);
  Saved(e);
}

// Quit: false when the user chose to stay.
bool Quit(DocumentEditor& e) {
  if (e.unsaved && !e.readOnly) {
    std::string question = "Save " + std::string(e.mode == EditorNewDocument ? "" : "changes to ") + e.kindName + "?";
    int answer = ShowMessage(question, "ync", "");
    if (answer == AnswerCancel) return false;
    if (answer == AnswerYes && !SaveAsItStands(e)) return false;
  }
  plat::KillTimer(e.dlg, BlinkTimerId);
  plat::DestroyWindow(e.dlg);
  ForgetListColumns(e.dlg);
  RemoveNetworkLock(e.number);
  const DocumentEditorHooks& hooks = DocumentEditorHooksInstalled();
  if (e.finalised && hooks.paymentAfterFinalise) hooks.paymentAfterFinalise(e.clientFile, GetField(*e.header, DocRego));
  if (e.saved && e.kind != QuoteKind && !e.readOnly) {
    DocumentLines stored(1);
    if (LoadDocumentLines(e.clientFile, GetField(*e.header, DocNumber), stored) == 0)
      UpdateStockFromDocument(stored, e.linesAtOpening, std::string(1, e.kind));
  }
  return true;
}

}  // namespace

int RunDocumentCommand(DocumentEditor& e, int command) {
  switch (command) {
    case QuitId:
      return Quit(e) ? EditorClosed : DocumentCommandDone;
    case PrintId:
      Print(e);
      break;
    case SaveId:
      Save(e);
      break;
    case DeleteDocumentId:
      return Delete(e) ? EditorClosed : DocumentCommandDone;
    case UnlockId:
      Unlock(e);
      break;
    case NotesId:
      VehicleNotes(e);
      break;
    case HistoryId:
      if (!e.rego.empty()) ShowVehicleHistory(e.clientFile, e.rego);
      break;
    case FinaliseId:
      if (!plat::GetDlgItem(e.dlg, FinaliseId)) break;
      if (e.kind == QuoteKind) ConvertQuote(e);
      else if (e.kind == WorkOrderKind) FinaliseOrOrders(e, CheckForFinalise);
      break;
    case OrdersId:
      if (plat::GetDlgItem(e.dlg, OrdersId)) FinaliseOrOrders(e, CheckForOrders);
      break;
    default:
      return NotADocumentCommand;
  }
  return DocumentCommandDone;
}
