// The rows of a creditor's list: which records and sides concern the creditor, how each shows,
// and the sums the Process Creditor window forms over them.
#include <algorithm>
#include <cstdlib>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_creditors.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_reconcileheader.h"
#include "accounts/ledger_store.h"
#include "core/record.h"
#include "ui/metrics.h"

namespace {

const std::string S(1, FieldSeparator);

// Column ids are decimal positions in the table, counted from 1. An id that is empty, has other
// characters after the number, or lies outside the table gives an empty text, so "7" reads
// table[7] while "0" and "7x" read nothing.
std::string TableField(const std::vector<std::string>& table, const std::string& id, int n) {
  char* end = nullptr;
  long k = std::strtol(id.c_str(), &end, 10);
  if (id.empty() || *end != '\0' || k < 1 || k >= static_cast<long>(table.size())) return "";
  return GetField(table[static_cast<size_t>(k)], n);
}
std::string CategoryOf(const std::vector<std::string>& table, const std::string& id) {
  return TableField(table, id, 1);
}
std::string NameOf(const std::string& id, const std::vector<std::string>& table) { return TableField(table, id, 2); }

// Builds the last visible cell: "R" once this side is processed, otherwise "/" and the cleared
// date. A lone "/" therefore means not cleared, and the totals and the Process step rely on that.
std::string Processed(const std::string& record, int mark, int cleared) {
  return GetField(record, mark) == "R" ? "R" : "/" + GetField(record, cleared);
}

// Whether the comma-separated ids hold id as a whole.
bool HoldsId(const std::string& ids, const std::string& id) {
  // An empty id would equal an empty piece of the list, so it is refused before the search.
  if (id.empty()) return false;
  size_t p = 0;
  // Whole pieces are compared, so "1" is not found in "12,3": the pieces are "12" at 0 and "3" at
  // 3. After the last piece p becomes 5, past the size of 4, and the loop ends.
  while (p <= ids.size()) {
    size_t comma = ids.find(',', p);
    if (comma == std::string::npos) comma = ids.size();
    if (ids.compare(p, comma - p, id) == 0 && comma - p == id.size()) return true;
    p = comma + 1;
  }
  return false;
}

// Anything but "6" counts as the destination, rows of other kinds included, so callers first make
// sure the record is a 'u'.
int SideOf(const std::string& row) { return GetField(row, CreditorSide) == "6" ? SideSource : SideDestination; }

}  // namespace

// Builds the cells and appends the unchanged record behind SegmentSeparator. The row stays empty
// for a record under two characters or of another kind. The side matters only for 'u'.
void FormatCreditorEntry(const std::string& record, std::string& row, const std::vector<std::string>& table, int side) {
  row.clear();
  if (record.size() < 2) return;
  // Charges are read through the Transfer positions too, so date and amount must stay at the same
  // place in both layouts. The first character dropped is the kind byte.
  std::string date = "/" + GetField(record, TransferDate).substr(1);
  std::string amount = GetField(record, TransferAmount);
  switch (record[0]) {
    case LedgerCreditorChargeKind:
      row = date + S + CategoryOf(table, GetField(record, ChargeColumn)) + S + GetField(record, ChargeRef) + S +
            GetField(record, ChargeNotes) + S + amount + S + Processed(record, ChargeProcessed, ChargeCleared);
      break;
    case 'b':
    case 'c': {
      std::string notes = GetField(record, TransferNotes);
      // A payment lowers what is owed, so its amount is shown with a minus: 25.00 becomes
      // "-25.00".
      row = date + S + CategoryOf(table, GetField(record, TransferColumn)) + S +
            (record[0] == 'c' ? std::string("Cash") : GetField(record, TransferCheque)) + S +
            (notes.empty() ? std::string("Payment") : "Payment -- " + notes) + S + "-" + amount + S +
            Processed(record, TransferCreditorProcessed, TransferCreditorCleared);
      break;
    }
    // One transfer can give two different rows. The source side shows the column held in
    // TransferCheque with a positive amount, the destination side shows TransferColumn with a
    // negative one, and each uses its own processed and cleared fields.
    case 'u':
      if (side == SideSource)
        row = date + S + CategoryOf(table, GetField(record, TransferCheque)) + S + S + "From " +
              NameOf(GetField(record, TransferColumn), table) + S + amount + S +
              Processed(record, TransferCreditorProcessed, TransferCreditorCleared) + S + "6";
      else
        row = date + S + CategoryOf(table, GetField(record, TransferColumn)) + S + S + "To " +
              NameOf(GetField(record, TransferCheque), table) + S + "-" + amount + S +
              Processed(record, TransferReconciled, TransferCleared) + S + "4";
      break;
    default: return;
  }
  // Later steps take the record back out of the row to find it in the ledger, so it must be kept
  // exactly as it was read.
  row += SegmentSeparator + record;
}

void LoadCreditorEntries(const std::string& ids, std::vector<std::string>& rows, int& count, int showAll) {
  if (ProgramCollation.empty()) InitUiMetrics();
  rows.clear();
  std::vector<std::string> ledger = ReadLedgerRecords(), table;
  BuildColumnTableFrom(ledger, table, ColumnTableActive);
  auto add = [&](const std::string& r, int side, int markField) {
    // The mark belongs to one side, so a transfer processed on one side is still listed for the
    // other.
    if (showAll == 0 && GetField(r, markField) == "R") return;
    std::string row;
    FormatCreditorEntry(r, row, table, side);
    if (!row.empty()) rows.push_back(row);
  };
  for (const std::string& r : ledger) {
    switch (r[0]) {
      case LedgerCreditorChargeKind:
        if (HoldsId(ids, GetField(r, ChargeColumn))) add(r, 0, ChargeProcessed);
        break;
      case 'b':
      case 'c':
        if (HoldsId(ids, GetField(r, TransferColumn))) add(r, 0, TransferCreditorProcessed);
        break;
      case 'u':
        // Two separate tests, not alternatives: a transfer between two columns of the same
        // creditor is listed once for each side.
        if (HoldsId(ids, GetField(r, TransferColumn))) add(r, SideDestination, TransferReconciled);
        if (HoldsId(ids, GetField(r, TransferCheque))) add(r, SideSource, TransferCreditorProcessed);
        break;
      default: break;
    }
  }
  // Whole rows are compared, which orders them by date first and then by category. Equal rows keep
  // their ledger order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  count = static_cast<int>(rows.size());
}

// Gives the position of the cleared date in the row's record, matching the field
// FormatCreditorEntry displayed for that side. A row without a record gives 0.
int CreditorClearedField(const std::string& row) {
  std::string record = ReconcileRowRecord(row);
  if (record.empty()) return 0;
  if (record[0] == LedgerCreditorChargeKind) return ChargeCleared;
  if (record[0] == 'u' && SideOf(row) == SideDestination) return TransferCleared;
  return TransferCreditorCleared;
}

// Must choose the side in the same way as CreditorClearedField, or processing would mark the wrong
// end of a transfer.
int CreditorProcessedField(const std::string& row) {
  std::string record = ReconcileRowRecord(row);
  if (record.empty()) return 0;
  if (record[0] == LedgerCreditorChargeKind) return ChargeProcessed;
  if (record[0] == 'u' && SideOf(row) == SideDestination) return TransferReconciled;
  return TransferCreditorProcessed;
}

// The column this row counts for: on the source side of a transfer that is the id stored in
// TransferCheque.
std::string CreditorRowColumn(const std::string& row) {
  std::string record = ReconcileRowRecord(row);
  if (record.empty()) return "";
  if (record[0] == LedgerCreditorChargeKind) return GetField(record, ChargeColumn);
  if (record[0] == 'u' && SideOf(row) == SideSource) return GetField(record, TransferCheque);
  return GetField(record, TransferColumn);
}

// Counts only rows cleared but not yet processed. Cleared charges of 100 and -20 and a payment
// shown as -50 give charges 100, credits 20 and payments 50.
CreditorTotals SumCreditorRows(const std::vector<std::string>& rows) {
  CreditorTotals t;
  for (const std::string& row : rows) {
    std::string cleared = GetField(row, CreditorCleared);
    if (cleared == "R" || cleared == "/") continue;
    double amount = GetFieldValue(row, CreditorAmount);
    // The sign separates charges from credits, and both are summed as positive figures. Other rows
    // are subtracted, so a payment raises payments and the source side of a transfer lowers them.
    if (ReconcileRowRecord(row)[0] == LedgerCreditorChargeKind)
      (amount >= 0 ? t.charges : t.credits) += amount >= 0 ? amount : -amount;
    else
      t.payments -= amount;
  }
  return t;
}

// Adds the signed amounts of one column, so 100, -20 and -50 leave 30 due. The caller must pass
// only the rows that were processed, as no cleared mark is tested here.
double CreditorAmountDue(const std::vector<std::string>& processedRows, const std::string& id) {
  double due = 0;
  for (const std::string& row : processedRows)
    if (CreditorRowColumn(row) == id) due += GetFieldValue(row, CreditorAmount);
  return due;
}
