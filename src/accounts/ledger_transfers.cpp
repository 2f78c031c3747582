#include "accounts/ledger_transfers.h"

#include <vector>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_entrydialog.h"
#include "accounts/ledger_pickers.h"
#include "accounts/ledger_store.h"
#include "core/message.h"
#include "core/record.h"
#include "core/version.h"
#include "ui/listrows.h"
#include "ui/password_prompt.h"
#include "ui/picklist_dialog.h"

namespace {

const std::string F(1, FieldSeparator);

bool PicksColumn(char kind) { return kind == 'b' || kind == 'c' || kind == 's' || kind == 't' || kind == 'u'; }

std::string NotesCell(char kind, const std::string& record) {
  std::string notes = GetField(record, TransferNotes);
  if (!notes.empty()) return notes;
  if ((kind == 'b' || kind == 'e') && !GetField(record, TransferCheque).empty())
    return "Cheque " + GetField(record, TransferCheque);
  if (kind == 'd') return "Deposit";
  if (kind == 'i') return "Interest";
  return notes;
}

}  // namespace

void SelectLedgerEntry(std::string& kind, int cards) {
  if (kind.empty()) return;
  char k = kind[0];
  std::string column;
  std::vector<std::string> records = ReadLedgerRecords();
  std::vector<std::string> table;
  if (PicksColumn(k)) {
    SelectLedgerColumn("", "", column, cards);
    if (column.empty()) {
      kind.clear();
      return;
    }
    if (k == 'u') BuildColumnTableFrom(records, table, ColumnTableActive);
  }
  std::vector<std::string> rows(1);
  for (const std::string& r : records) {
    if (r[0] != k) continue;
    std::string field4 = GetField(r, TransferColumn);
    if (!field4.empty() && field4 != column) continue;
    std::string row = "/" + GetField(r, TransferDate).substr(1);
    if (k == 'u') row += F + ColumnTableName(table, GetField(r, TransferCheque));
    row += F + GetField(r, TransferAmount) + F + NotesCell(k, r) + SegmentSeparator + r;
    rows.push_back(row);
  }
  if (rows.size() == 1) {
    ShowMessage("No ledger entries found", "o", ProductName);
    kind.clear();
    return;
  }
  SortRowsCollated(rows, true, 1);
  std::string header = "Date" + (k == 'u' ? F + "To Supplier" : "") + F + "Amount" + F + "Notes";
  std::string columns = std::string("65C") + (k == 'u' ? ",150" : "") + ",60R,250";
  int chosen = PickFromList("Select Ledger Entry", header, rows, columns, PickerPlain, 0);
  if (chosen <= 0 || chosen >= static_cast<int>(rows.size())) {
    kind.clear();
    return;
  }
  kind = rows[chosen].substr(rows[chosen].find(SegmentSeparator) + 1);
}

void NewLedgerTransfer(const std::string& kind, int cards) {
  if (kind.empty()) return;
  char k = kind[0];
  std::string source, sourceName;
  if (k == 's' || k == 't' || k == 'u') {
    SelectLedgerColumn("to Transfer From", "", source, cards);
    if (source.empty()) return;
  }
  // The receiving side of a column-to-column transfer is always an ordinary column.
  int destinationCards = k == 'u' ? 0 : cards;
  if (k == 'b') sourceName = "BANK";
  if (k == 'c') sourceName = "CASH";
  if (k == 'u') {
    std::string category, exempt, deleted;
    LookupLedgerColumn(source, category, sourceName, exempt, deleted);
  }
  for (;;) {
    std::string destination;
    if (k == 'b' || k == 'c' || k == 'u') {
      SelectLedgerColumn("to Receive Transfer (from " + sourceName + ")", "", destination, destinationCards);
      if (destination.empty()) return;
    }
    std::string columns = !destination.empty() ? destination + "," + source : source;
    EditLedgerEntryDialog(kind.substr(0, 1), columns, EntryModeNormal, "");
    // Paying suppliers from the bank comes in runs: the next supplier is asked at once.
    if (k != 'b') return;
  }
}

void EditLedgerTransfer(const std::string& kind, int cards) {
  if (AskPassword(0) != 0) return;
  std::string record = kind;
  SelectLedgerEntry(record, cards);
  if (record.empty()) return;
  int mode = EntryModeNormal;
  if (IsReconciledEntry(record)) {
    ShowMessage("This Ledger Entry has been reconciled and the amount cannot be edited", "o", "Warning");
    mode = EntryModeReconciled;
  }
  std::string columns = GetField(record, TransferColumn);
  if (record[0] == 'u') columns += "," + GetField(record, TransferCheque);
  EditLedgerEntryDialog(record, columns, mode, "");
}

void MoveLedgerEntryColumn() {
  std::string record = "b";
  SelectLedgerEntry(record, 0);
  if (record.empty()) return;
  // A reconciled or creditor-processed payment belongs to the statement it was settled in.
  if (IsReconciledEntry(record)) {
    ShowMessage("This Ledger Entry has been reconciled and cannot be moved", "o", "Warning");
    return;
  }
  std::string column;
  SelectLedgerColumn("for Ledger Entry", "", column, 0);
  if (column.empty()) return;
  if (column == GetField(record, TransferColumn)) {
    ShowMessage("Original Column selected - Ledger Entry not moved", "o", ProductName);
    return;
  }
  std::string category, name, exempt, deleted;
  LookupLedgerColumn(column, category, name, exempt, deleted);
  FieldArray f;
  SplitRecord(record, f);
  f[TransferColumn] = column;
  // The tax part follows the column it now belongs to: the tax report reads it.
  f[TransferTax] = exempt == "x" ? "x" : LedgerTaxPart(f[TransferAmount], f[TransferDate].substr(1));
  std::string moved = JoinRecord(f);
  if (SaveLedgerEntry(record, moved) == LedgerEntrySaved)
    ShowMessage("Ledger entry moved to Column " + name, "o", ProductName);
}
