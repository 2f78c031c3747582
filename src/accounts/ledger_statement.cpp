#include "accounts/ledger_statement.h"

#include <algorithm>
#include <map>

#include "accounts/deposit_numbers.h"
#include "accounts/ledger_columntable.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_store.h"
#include "core/dates.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "ui/metrics.h"

namespace {

const std::string S(1, FieldSeparator);

std::string Row(const std::string& date, const std::string& c2, const std::string& c3, const std::string& c4,
                const std::string& c5) {
  return "/" + date + S + c2 + S + c3 + S + c4 + S + c5;
}

// The statement being gathered: rows in the period and the sum of those before it.
struct Gather {
  std::string start, end;
  std::vector<std::string>* rows;
  double broughtForward = 0;
  // A row dated before start counts in the brought-forward sum only.
  void Add(const std::string& date, const std::string& row, const std::string& record, int mode) {
    if (!start.empty() && date < start) {
      broughtForward += GetFieldValue(row, StatementAmount);
      return;
    }
    rows->push_back(mode == StatementView ? row : row + SegmentSeparator + record);
  }
};

std::string Minus(const std::string& amount) { return "-" + amount; }

// The BANK row of a record, "" when the record does not touch the bank.
std::string BankRow(const std::string& r, const std::string& date, const std::string& name, bool withNotes) {
  std::string notes = withNotes ? GetField(r, TransferNotes) : "", amount = GetField(r, TransferAmount);
  switch (r[0]) {
    case 'b': return Row(date, GetField(r, TransferCheque), "To " + name, notes, Minus(amount));
    case 'd': return Row(date, "", "From CASH", notes, amount);
    case 'e': return Row(date, GetField(r, TransferCheque), "To CASH", notes, Minus(amount));
    case 'i': return Row(date, "", "Interest", notes, amount);
    case 'o': return Row(date, "", "", notes, amount);
    case 'p':
      return Row(date, GetField(r, DepMethod), LookupDepositClientName(GetField(r, DepNumber)), notes, amount);
    case 't': return Row(date, "", "From " + name, notes, amount);
    default: return "";
  }
}

std::string CashRow(const std::string& r, const std::string& date, const std::string& name) {
  std::string notes = GetField(r, TransferNotes), amount = GetField(r, TransferAmount);
  switch (r[0]) {
    case 'c': return Row(date, "", "To " + name, notes, Minus(amount));
    case 'd': return Row(date, "", "To BANK", notes, Minus(amount));
    case 'e': return Row(date, GetField(r, TransferCheque), "From BANK", notes, amount);
    case 's': return Row(date, "", "From " + name, notes, amount);
    default: return "";
  }
}

std::string OtherRow(const std::string& r, const std::string& date, const std::string& columnId,
                     const std::vector<std::string>& table) {
  std::string notes = GetField(r, TransferNotes), amount = GetField(r, TransferAmount);
  std::string column = GetField(r, TransferColumn);
  if (column != columnId) {
    if (r[0] == 'u' && GetField(r, TransferCheque) == columnId)
      return Row(date, "", "To " + ColumnTableName(table, column), notes, "") + S + Minus(amount);
    return "";
  }
  std::string less = FormatMoney(LeadingValue(amount) - GetFieldValue(r, TransferTax));
  switch (r[0]) {
    case 'b': return Row(date, GetField(r, TransferCheque), "From BANK", notes, less) + S + amount;
    case 'c': return Row(date, "", "From CASH", notes, less) + S + amount;
    case 'u':
      return Row(date, "", "From " + ColumnTableName(table, GetField(r, TransferCheque)), notes, less) + S + amount;
    case 's': return Row(date, "", "To CASH", notes, "") + S + Minus(amount);
    case 't': return Row(date, "", "To BANK", notes, "") + S + Minus(amount);
    default: return "";
  }
}

// The unbanked client payments of "Payment": each line is the client number, the display name
// and one segment per payment (date, amount, method, deposit number), perhaps closed by the
// one-letter owing or in-credit marker.
void AddUnbankedPayments(Gather& g) {
  ReadEveryRecord(PaymentIndexFileName, [&](const std::string& line) {
    size_t seg = line.find(SegmentSeparator);
    if (seg == std::string::npos) return;
    std::string name = GetField(line.substr(0, seg), 2);
    while (seg != std::string::npos) {
      size_t next = line.find(SegmentSeparator, seg + 1);
      std::string payment = line.substr(seg + 1, next == std::string::npos ? std::string::npos : next - seg - 1);
      seg = next;
      std::string date = GetField(payment, 1);
      if (date.size() != 8 || !GetField(payment, 4).empty() || date > g.end) continue;
      g.Add(date, Row(date, GetField(payment, 3), "From " + name, "Payment", GetField(payment, 2)), "", 0);
    }
  });
}

// Cash sales of "Docket.wsd" bring money in; cash returns pay it out again over the counter.
void AddDockets(Gather& g) {
  ReadEveryRecord(DocketFileName, [&](const std::string& r) {
    if (r[0] != 'p' && r[0] != 'q') return;
    std::string date = r.substr(1, 8);
    if (date > g.end) return;
    std::string total = GetField(r, 4);
    if (r[0] == 'p')
      g.Add(date, Row(date, "", "To CASH", "Docket Payment", total), "", 0);
    else
      g.Add(date, Row(date, "", "From CASH", "Cash Return", Minus(total)), "", 0);
  });
}

// Bank entries paid by one cheque share its number: each of them gets "+" after it. Only
// payments and bank-to-cash transfers carry cheque numbers; a deposit's cell holds its method.
void MarkSharedCheques(std::vector<std::string>& rows) {
  auto isCheque = [](const std::string& row) {
    size_t seg = row.find(SegmentSeparator);
    char kind = seg == std::string::npos || seg + 1 >= row.size() ? 0 : row[seg + 1];
    return (kind == 'b' || kind == 'e') && !GetField(row, StatementCheque).empty();
  };
  std::map<std::string, int> uses;
  for (const std::string& row : rows)
    if (isCheque(row)) ++uses[GetField(row, StatementCheque)];
  for (std::string& row : rows) {
    if (!isCheque(row) || uses[GetField(row, StatementCheque)] < 2) continue;
    size_t dateEnd = row.find(FieldSeparator);
    row.insert(row.find(FieldSeparator, dateEnd + 1), "+");
  }
}

}  // namespace

int BuildColumnStatementFrom(const std::vector<std::string>& ledger, const std::string& columnId,
                             const std::string& start, const std::string& end, std::vector<std::string>& rows,
                             int mode) {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::vector<std::string> table;
  BuildColumnTableFrom(ledger, table, ColumnTableAll);
  rows.clear();
  Gather g{start, end, &rows};
  bool bank = columnId == BankColumnId, cash = columnId == CashColumnId;
  for (const std::string& r : ledger) {
    char kind = r[0];
    if (kind == 'q' || kind == 'r' || kind == 'z' || kind == 'Z' || r.size() < 9) continue;
    std::string date = r.substr(1, 8);
    if (date > end) continue;
    if (mode == StatementUnreconciled && GetField(r, TransferReconciled) == "R") continue;
    if (kind == LedgerInitialBalanceKind) {
      if (mode != StatementView || GetField(r, InitialColumn) != columnId) continue;
      std::string amount = GetField(r, InitialAmount);
      if (amount.empty()) continue;
      std::string row = Row(date, "", "", "Initial Balance", amount);
      // An ordinary column's balance stands in both amount cells, so both footer sums hold it.
      if (!bank && !cash) row += S + amount;
      g.Add(date, row, r, mode);
      continue;
    }
    std::string row;
    if (bank || cash) {
      std::string name = kind == 'p' ? "" : ColumnTableName(table, GetField(r, TransferColumn));
      row = bank ? BankRow(r, date, name, mode == StatementView) : CashRow(r, date, name);
      // The reconciliation shows the cleared state in place of the running total.
      if (!row.empty() && bank && mode != StatementView)
        row += S + "/" + (GetField(r, TransferReconciled) == "R" ? "R" : GetField(r, TransferCleared));
    } else {
      row = OtherRow(r, date, columnId, table);
    }
    if (!row.empty()) g.Add(date, row, r, mode);
  }
  LookupDepositClientName("");
  if (cash) {
    AddUnbankedPayments(g);
    AddDockets(g);
  }
  if (mode != StatementView) MarkSharedCheques(rows);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  if (mode == StatementView && (bank || cash)) {
    double total = 0;
    if (!start.empty()) {
      std::string bf = FormatMoney(g.broughtForward);
      total = g.broughtForward;
      for (std::string& row : rows) {
        total += GetFieldValue(row, StatementAmount);
        row += S + FormatMoney(total);
      }
      rows.insert(rows.begin(), Row(start, "", "Brought Forward", "", bf) + S + bf);
    } else {
      for (std::string& row : rows) {
        total += GetFieldValue(row, StatementAmount);
        row += S + FormatMoney(total);
      }
    }
  }
  return static_cast<int>(rows.size());
}

int BuildColumnStatement(const std::string& columnId, const std::string& start, const std::string& end,
                         std::vector<std::string>& rows, int mode) {
  return BuildColumnStatementFrom(ReadLedgerRecords(), columnId, start, end, rows, mode);
}
