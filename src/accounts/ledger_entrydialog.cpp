/*
 * Creates, edits and deletes ledger transfers through one modal dialog. An argument of a single
 * letter starts a new entry, while a longer one is taken as an existing record whose first
 * character is the kind. The kind sets the title, the cheque field and the way the tax field is
 * filled; the mode sets which fields are locked. Typed values are checked inside the command loop,
 * and the ledger is touched only after the window is gone. A saved cheque payment then moves the
 * shared cheque counter on.
 */
#include "accounts/ledger_entrydialog.h"

#include <vector>

#include "accounts/ledger_entries.h"
#include "accounts/ledger_store.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"

std::string LastLedgerEntryDate;

namespace {

enum { MessageYes = 6 };
enum { DateField = 101, AmountField = 102, DeleteButton = 111 };

struct EntryColumn {
  std::string id, category, name, exempt, deleted;
};

// c1 is the entry's own column; c2 matters for 'u' alone, where it is the source in front of the
// arrow. An unlisted kind gives an empty text.
std::string TitleOf(char kind, const EntryColumn& c1, const EntryColumn& c2) {
  switch (kind) {
    case 'd': return "Deposit";
    case 'i': return "Interest";
    case 'o': return "Other -> " + std::string("BANK");
    case 'e': return std::string("BANK") + " -> " + "CASH";
    case 'b': return std::string("BANK") + " -> " + c1.name + " / " + c1.category;
    case 'c': return std::string("CASH") + " -> " + c1.name + " / " + c1.category;
    case 't': return c1.name + " -> " + "BANK";
    case 's': return c1.name + " -> " + "CASH";
    case 'u': return c2.name + " -> " + c1.name;
    default: return "";
  }
}

bool NeedsColumns(char kind) { return kind == 'b' || kind == 'c' || kind == 's' || kind == 't' || kind == 'u'; }

// The leading whole number of a cheque text; false when it does not start with a digit.
bool ChequeValue(const std::string& text, long long& value) {
  std::string t = TrimBlanks(text);
  if (t.empty() || t[0] < '0' || t[0] > '9') return false;
  value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    // Tested before multiplying, so the value cannot overflow: 100000000000000 may still take one
    // more digit and end at 1000000000000009 at most. Anything longer is refused as a number.
    if (value > 100000000000000LL) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

void AdvanceChequeNumber(const std::string& cheque) {
  long long used = 0, next = 0;
  // An entry paid without a cheque (or with another kind of reference) leaves the counter.
  if (!ChequeValue(cheque, used)) return;
  // An old cheque edited again, or entered late, does not take the counter back.
  if (ChequeValue(ReadSetting("chq"), next) && next > used) return;
  // With 105 stored, cheque 105 stores 106 and cheque 103 changes nothing. A stored text that does
  // not start with a digit is simply replaced. Leading zeros are lost: "0042" stores 43.
  WriteSetting("chq", std::to_string(used + 1));
}

std::string EditLedgerEntryDialog(const std::string& recordOrKind, const std::string& columns, int mode,
                                  const std::string& presetAmount) {
  // The kind is read from the first character next, so an empty text has to leave here.
  if (recordOrKind.empty()) return recordOrKind;
  char kind = recordOrKind[0];
  if (columns.empty() && NeedsColumns(kind)) return recordOrKind;
  bool isNew = recordOrKind.size() == 1;

  EntryColumn c1, c2;
  if (!columns.empty()) {
    // "12,7" gives c1 the ID 12 and c2 the ID 7. Without a comma the whole text goes to c1 and c2
    // stays empty.
    size_t comma = columns.find(',');
    c1.id = columns.substr(0, comma);
    if (comma != std::string::npos) c2.id = columns.substr(comma + 1);
    // One read of the categories names both columns.
    std::vector<std::string> categories = ReadLedgerCategoryRecords();
    LookupLedgerColumnIn(categories, c1.id, c1.category, c1.name, c1.exempt, c1.deleted);
    if (!c2.id.empty()) LookupLedgerColumnIn(categories, c2.id, c2.category, c2.name, c2.exempt, c2.deleted);
  }

  bool withCheque = kind == 'b' || kind == 'e';
  // A reconciled entry keeps its date: it belongs to the statement period it was reconciled in.
  bool dateFixed =
      mode == EntryModeReconcile || mode == EntryModeReadOnlyBoth || (!isNew && IsReconciledEntry(recordOrKind));
  bool amountFixed = mode == EntryModeReconciled || mode == EntryModeReadOnlyBoth;
  // An entry reconciled on either side can never be deleted here, whatever the mode.
  bool withDelete = !isNew && mode == EntryModeNormal && !IsReconciledEntry(recordOrKind);

  std::string date, amount, cheque, notes;
  if (isNew) {
    if (LastLedgerEntryDate.empty()) LastLedgerEntryDate = TodayYmd();
    date = LastLedgerEntryDate;
    amount = presetAmount;
    cheque = ReadSetting("chq");
  } else {
    // The stored date field begins with the kind letter, which is cut off here and put back when
    // the record is built.
    date = GetField(recordOrKind, TransferDate).substr(1);
    amount = GetField(recordOrKind, TransferAmount);
    cheque = GetField(recordOrKind, TransferCheque);
    notes = GetField(recordOrKind, TransferNotes);
  }

  // The optional cheque line makes the window taller and moves the buttons down by the same
  // amount.
  int extra = withCheque ? DialogLineHeight : 0;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(std::string(isNew ? "New " : "Edit ") + TitleOf(kind, c1, c2), 265, 90 + extra,
                                      EntryDialogCallback, owner);
  // IDs are handed out in order, so the notes are 103 without a cheque field and 104 with one.
  // That is why both IDs are kept in variables.
  int id = DateField, y = 15;
  AddEntryField(dlg, id++, std::string(dateFixed ? "!" : "") + "/&Date", date, 60, y, 190);
  y += DialogLineHeight;
  AddEntryField(dlg, id++, std::string(amountFixed ? "!" : "") + "$&Amount", amount, 60, y, 190);
  y += DialogLineHeight;
  int chequeField = 0;
  if (withCheque) {
    chequeField = id;
    AddEntryField(dlg, id++, "&Cheque", cheque, 60, y, 190);
    y += DialogLineHeight;
  }
  int notesField = id;
  AddEntryField(dlg, notesField, "&Notes", notes, 60, y, 190);
  int buttonY = 80 + extra - ButtonHeight;
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 260 - 2 * ButtonPitch - 5, buttonY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 260 - ButtonPitch - 5, buttonY, ButtonWidth, ButtonHeight);
  if (withDelete)
    plat::AddControl(dlg, plat::CtlButton, DeleteButton, "Delete", 15, buttonY, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, AmountField));

  enum { Waiting, Accepted, Cancelled, Deleted } outcome = Waiting;
  while (outcome == Waiting) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) {
      outcome = Cancelled;
    } else if (cmd == DeleteButton && withDelete) {
      if (ShowMessage("Delete ledger entry?", "yn", ProductName) == MessageYes) outcome = Deleted;
    } else if (cmd == 1) {
      std::string typedAmount = amountFixed ? amount : GetControlTextTrimmed(dlg, AmountField);
      if (typedAmount.empty()) {
        int answer = ShowMessage("Zero amount entered. Are you sure?", "yN", "Warning");
        plat::SetFocus(plat::GetDlgItem(dlg, AmountField));
        // Going back to the loop leaves the outcome at Waiting, so the dialog stays open with the
        // typed texts in place.
        if (answer != MessageYes) continue;
      }
      std::string typedDate = date;
      if (!dateFixed) {
        typedDate = GetControlTextTrimmed(dlg, DateField);
        // An empty date is no date for an entry.
        if (typedDate.empty() || ParseDate(typedDate) != 0) {
          ShowMessage("Invalid date", "o", "Error");
          plat::Hwnd field = plat::GetDlgItem(dlg, DateField);
          plat::SetFocus(field);
          plat::SetEditSelection(field, 0, static_cast<int>(plat::GetWindowText(field).size()));
          continue;
        }
      }
      // Nothing is taken over until both checks have passed, and it must happen before the window
      // and its controls are destroyed.
      date = typedDate;
      amount = typedAmount;
      if (withCheque) cheque = GetControlTextTrimmed(dlg, chequeField);
      notes = GetControlTextTrimmed(dlg, notesField);
      // Remembered on OK, even if the save further down does not succeed.
      LastLedgerEntryDate = date;
      outcome = Accepted;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);

  if (outcome == Deleted) {
    DeleteLedgerEntry(recordOrKind);
    return recordOrKind;
  }
  if (outcome != Accepted) return recordOrKind;

  FieldArray f(11);
  f[TransferDate] = std::string(1, kind) + date;
  f[TransferAmount] = amount;
  f[TransferNotes] = notes;
  f[TransferColumn] = c1.id;
  // Only payments to a column that is not exempt get a computed tax part. The other entries store
  // the column's exempt mark instead, which is empty when no column was given.
  if ((kind == 'b' || kind == 'c') && c1.exempt != "x")
    f[TransferTax] = LedgerTaxPart(amount, date);
  else
    f[TransferTax] = c1.exempt;
  if (withCheque) f[TransferCheque] = cheque;
  // For 'u' the cheque field holds the ID of the source column.
  if (kind == 'u') f[TransferCheque] = c2.id;
  // The record is rebuilt from empty fields, so an edit must carry these over or its cleared and
  // reconciled state would be lost.
  if (!isNew)
    for (int k = TransferCleared; k <= TransferCreditorProcessed; ++k) f[k] = GetField(recordOrKind, k);
  std::string record = JoinRecord(f);
  // An unchanged entry is not written, and the cheque counter stays where it is.
  if (record == recordOrKind) return record;
  if (SaveLedgerEntry(isNew ? "" : recordOrKind, record) != LedgerEntrySaved) return recordOrKind;
  if (withCheque) AdvanceChequeNumber(cheque);
  return record;
}
