// The supplier dialog, the duplicate-name check of a new supplier, and letters and envelopes to
// suppliers through their address files.
#include <cstdlib>
#include <vector>

#include "clients/clienteditor.h"
#include "clients/envelopes.h"
#include "clients/letters.h"
#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/tax.h"
#include "documents/suppliers.h"
#include "platform/dialog.h"
#include "platform/product.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

// Edits, adds, deletes and shows one supplier in a dialog, warns when a new supplier's name is
// already taken, and sends letters or envelopes to one supplier or several. Suppliers are records
// of the orders file: a kind character with the id, then the body, so body field n is record field
// n + 1. An empty id means a new supplier throughout. Printing goes through address files, which
// are written from the supplier bodies, passed on by name and deleted afterwards.
const std::string F(1, FieldSeparator);
enum MessageAnswer { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

// Body field i has control 100 + i, so the company name is 101; alternate address line i has
// FirstAltId - 1 + i, from 141 on. OK and Cancel use 1 and 2.
enum SupplierDialogIds {
  CompanyId = 101,
  FirstAltId = 141,
  DeleteSupplierId = 131,
  PrintLetterId = 132,
  PrintEnvelopeId = 133
};

// Body fields 1 to 14 as the dialog labels them.
std::string BodyLabel(int i) {
  static const char* const labels[] = {"",        "Company &Name", "&Contact/Comment", "&Postal Name",
                                       "&Unit No./Estate", "&Street", "Su&burb",   "S&tate",
                                       "Post&code", "Phone &1",    "Phone &2",         "Phone &Mobile",
                                       "&Fax",      "&Email"};
  // The array ends with the email at index 13, so this field has to be caught before the lookup;
  // its caption is a variable.
  if (i == SupplierBusinessId) return "&" + BusinessIdCaption;
  return labels[i];
}

// True when an open purchase order (kind "p", exactly) names the supplier.
bool HasOpenOrders(const std::string& id) {
  bool any = false;
  ForEachRecord(OrdersFileName, [&](const std::string& r) {
    if (r[0] == 'p' && GetField(r, 3) == id) any = true;
    // Returning false at the first match ends the scan.
    return !any;
  });
  return any;
}

// Letter or envelope to one supplier body, through its address file.
void PrintToSupplier(const std::string& body, bool envelope) {
  std::string file = WriteSupplierAddressFile(body);
  if (file.empty()) return;
  // PrintEnvelopes takes a list in which each file name is followed by a separator, even when
  // there is only one.
  if (envelope) PrintEnvelopes(file + F);
  else LoadLetter(file, "");
  DeleteSupplierAddressFile(file);
}

}  // namespace

int ConfirmNewSupplierName(const std::string& body) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const std::string name = GetField(body, SupplierCompany);
  std::vector<std::string> rows;
  ReadEveryRecord(OrdersFileName, [&](const std::string& r) {
    // TextsDiffer gives 0 for names it treats as equal.
    if (r[0] != SupplierKind || TextsDiffer(GetField(r, 2), name) != 0) return;
    // Record fields 6 to 9 are street, suburb, state and postcode. The key goes behind them as the
    // fifth field, where the view button's callback finds it.
    rows.push_back(GetFields(r, 6, 4) + F + GetField(r, 1));
  });
  if (rows.empty()) return 0;
  SortRowsCollated(rows, false);

  return AskAddDespiteMatches("Matching Suppliers - " + name,
                              "Suppliers with this name already exist at the addresses below ... Add new Supplier anyway?",
                              rows, "&View Supplier", [](const std::string& row) {
                                // The key starts with the kind character, which is cut off to
                                // leave the id.
                                std::string key = GetField(row, 5);
                                if (!key.empty()) EditSupplier(key.substr(1), SupplierViewOnly);
                              });
}

void EditSupplier(const std::string& id, int mode) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const bool existing = !id.empty();
  const bool view = mode == SupplierViewOnly;
  const std::string opened = existing ? FindSupplier(id) : "";
  FieldArray body;
  SplitRecord(opened, body);
  // A stored record may have fewer fields than the dialog shows; without this, reading the missing
  // ones would run past the end of the array.
  body.resize(SupplierAltLast + 1);

  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(existing ? "Edit" : "New Supplier", 330, 235, EntryDialogCallback, owner);
  // A leading "!" makes an entry field read only.
  auto label = [&](const std::string& l) { return view ? "!" + l : l; };
  const int LH = DialogLineHeight;
  for (int i = 1; i <= SupplierBusinessId; ++i)
    AddEntryField(dlg, 100 + i, label(BodyLabel(i)), body[i], 80, 10 + (i - 1) * LH, 150);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Alte&rnate Address", 240, 10 + 2 * LH, 80, LH);
  for (int i = 1; i <= 5; ++i)
    AddEntryField(dlg, FirstAltId - 1 + i, label(""), body[SupplierAltFirst - 1 + i], 235, 10 + (i + 2) * LH, 80);
  // The buttons stand in a box of 320 by 225.
  if (!view && existing)
    plat::AddControl(dlg, plat::CtlButton, DeleteSupplierId, "Delete Supplier", 85, 209, ButtonWidth, ButtonHeight);
  if (existing) {
    plat::AddControl(dlg, plat::CtlButton, PrintLetterId, "Print &Letter", 165, 188, ButtonWidth, ButtonHeight);
    plat::AddControl(dlg, plat::CtlButton, PrintEnvelopeId, "Print En&velope", 165, 209, ButtonWidth, ButtonHeight);
  }
  if (!view) plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 245, 188, ButtonWidth, ButtonHeight);
  plat::Hwnd cancel = plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 245, 209, ButtonWidth, ButtonHeight);
  plat::ClearDialogCommands(dlg);
  plat::ShowDialog(dlg);
  plat::SetFocus(existing ? cancel : plat::GetDlgItem(dlg, CompanyId));

  std::string newCompany;
  for (bool done = false; !done;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg)) return;
    switch (cmd) {
      case 1: {
        if (view) break;
        // Starting from a copy keeps the fields that have no control, and leaves the body
        // untouched if the save does not go through.
        FieldArray f = body;
        for (int i = 1; i <= SupplierBusinessId; ++i) f[i] = GetControlTextTrimmed(dlg, 100 + i);
        for (int i = 1; i <= 5; ++i) f[SupplierAltFirst - 1 + i] = GetControlTextTrimmed(dlg, FirstAltId - 1 + i);
        if (f[SupplierCompany].empty()) {
          ShowMessage("You must enter a Company Name", "", "Error");
          plat::SetFocus(plat::GetDlgItem(dlg, CompanyId));
          break;
        }
        std::string saveId = id;
        int r = SaveSupplier(saveId, JoinRecord(f));
        // A declined duplicate or a failed save keeps the dialog open with the typed text still in
        // it.
        if (r == SupplierDuplicateDeclined || r == SupplierNotSaved) break;
        if (!existing) newCompany = f[SupplierCompany];
        done = true;
        break;
      }
      case 2:
        done = true;
        break;
      case DeleteSupplierId:
        if (view || !existing) break;
        // Orders refer to their supplier by id, so deleting one with open orders would leave them
        // pointing at nothing.
        if (HasOpenOrders(id)) {
          ShowMessage("Supplier has outstanding Purchase Orders and cannot be deleted", "", "");
          break;
        }
        if (ShowMessage("Delete this Supplier", "yn", "") == AnswerYes) {
          std::string deleteId = id;
          // An empty body tells SaveSupplier to delete; the dialog closes only if that succeeded.
          if (SaveSupplier(deleteId, "") == SupplierSaved) done = true;
        }
        break;
      case PrintLetterId:
      case PrintEnvelopeId:
        // Prints the supplier as it was when the dialog opened, without changes typed since.
        if (existing) PrintToSupplier(opened, cmd == PrintEnvelopeId);
        break;
      default:
        break;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  if (!newCompany.empty()) ShowMessage("New Supplier saved: " + newCompany, "o", "");
}

void PrintSupplierLettersOrEnvelopes(int flag) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::vector<std::string> rows;
  ReadEveryRecord(OrdersFileName, [&](const std::string& r) {
    if (r[0] != SupplierKind) return;
    size_t at = r.find(FieldSeparator);
    std::string body = at == std::string::npos ? "" : r.substr(at + 1);
    // The hidden third column stays empty; the fourth is the mark.
    rows.push_back(GetField(r, 2) + F + SupplierAddressLine(body) + F + F + SegmentSeparator + SupplierIdOf(r));
  });
  // The selection comes back as row positions, so the rows must have their final order before they
  // are shown.
  SortRowsCollated(rows, false);
  std::string title = std::string("Print ") + (flag ? "Envelope" : "Letter") + " for Supplier";
  std::string chosen =
      SelectPrintRecipients(title, "Company" + F + "Address" + F + F + "Print ", "200,240,,20C", rows);
  if (chosen.empty()) return;
  std::vector<std::string> numbers;
  SplitOn(chosen, ',', numbers);
  std::vector<std::string> written;
  std::string files;
  for (const std::string& n : numbers) {
    // Numbers count from 1: "1,3" picks rows[0] and rows[2]. Text that is no number becomes 0 and
    // is skipped.
    int i = std::atoi(n.c_str());
    if (i < 1 || i > static_cast<int>(rows.size())) continue;
    // The id travels in the row's second segment, behind the columns, and the supplier is looked
    // up again by it.
    std::string file = WriteSupplierAddressFile(FindSupplier(GetSegment(rows[i - 1], 2)));
    if (file.empty()) continue;
    written.push_back(file);
    files += file + F;
  }
  if (!files.empty()) {
    if (flag) PrintEnvelopes(files);
    else LoadLetter(files, "");
  }
  // Each file written is deleted here, after the letter or envelope call that uses it.
  for (const std::string& file : written) DeleteSupplierAddressFile(file);
}

void NewSupplier() { EditSupplier("", SupplierEditable); }

void LoadSupplier() {
  std::string id;
  SelectSupplier(id);
  // With nothing selected the id stays empty and must not be passed on, since EditSupplier would
  // open a new supplier.
  if (!id.empty()) EditSupplier(id, SupplierEditable);
}

void PrintSupplierLetters() { PrintSupplierLettersOrEnvelopes(0); }
void PrintSupplierEnvelopes() { PrintSupplierLettersOrEnvelopes(1); }
