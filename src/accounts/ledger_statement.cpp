#include "accounts/ledger_statement.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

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

// The fields of a record's main part, found in one pass (field n at f[n], none beyond count).
struct RecordFields {
  std::string_view f[12];
  int count = 0;
  explicit RecordFields(const std::string& r) {
    size_t end = r.find(SegmentSeparator);
    if (end == std::string::npos) end = r.size();
    size_t p = 0;
    while (count < 11) {
      size_t sep = r.find(FieldSeparator, p);
      if (sep == std::string::npos || sep > end) sep = end;
      f[++count] = std::string_view(r).substr(p, sep - p);
      if (sep == end) break;
      p = sep + 1;
    }
  }
  std::string Text(int n) const { return n <= count ? std::string(f[n]) : std::string(); }
  double Value(int n) const { return n <= count ? LeadingValue(std::string(f[n])) : 0; }
};

// The BANK row of a record, "" when the record does not touch the bank.
std::string BankRow(const std::string& r, const RecordFields& f, const std::string& date, const std::string& name,
                    bool withNotes) {
  std::string notes = withNotes ? f.Text(TransferNotes) : "", amount = f.Text(TransferAmount);
  switch (r[0]) {
    case 'b': return Row(date, f.Text(TransferCheque), "To " + name, notes, Minus(amount));
    case 'd': return Row(date, "", "From CASH", notes, amount);
    case 'e': return Row(date, f.Text(TransferCheque), "To CASH", notes, Minus(amount));
    case 'i': return Row(date, "", "Interest", notes, amount);
    case 'o': return Row(date, "", "", notes, amount);
    case 'p': return Row(date, f.Text(DepMethod), LookupDepositClientName(f.Text(DepNumber)), notes, amount);
    case 't': return Row(date, "", "From " + name, notes, amount);
    default: return "";
  }
}

std::string CashRow(const std::string& r, const RecordFields& f, const std::string& date, const std::string& name) {
  std::string notes = f.Text(TransferNotes), amount = f.Text(TransferAmount);
  switch (r[0]) {
    case 'c': return Row(date, "", "To " + name, notes, Minus(amount));
    case 'd': return Row(date, "", "To BANK", notes, Minus(amount));
    case 'e': return Row(date, f.Text(TransferCheque), "From BANK", notes, amount);
    case 's': return Row(date, "", "From " + name, notes, amount);
    default: return "";
  }
}

std::string OtherRow(const std::string& r, const RecordFields& f, const std::string& date,
                     const std::string& columnId, const std::vector<std::string>& table) {
  std::string_view column = f.f[TransferColumn];
  if (column != columnId) {
    if (r[0] == 'u' && f.f[TransferCheque] == columnId)
      return Row(date, "", "To " + ColumnTableName(table, std::string(column)), f.Text(TransferNotes), "") + S +
             Minus(f.Text(TransferAmount));
    return "";
  }
  std::string notes = f.Text(TransferNotes), amount = f.Text(TransferAmount);
  std::string less = FormatMoney(LeadingValue(amount) - f.Value(TransferTax));
  switch (r[0]) {
    case 'b': return Row(date, f.Text(TransferCheque), "From BANK", notes, less) + S + amount;
    case 'c': return Row(date, "", "From CASH", notes, less) + S + amount;
    case 'u':
      return Row(date, "", "From " + ColumnTableName(table, f.Text(TransferCheque)), notes, less) + S + amount;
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

// Whether a record of that kind can touch the column at all.
bool KindConcerns(char kind, bool bank, bool cash) {
  if (bank) return std::strchr("abdeiopt", kind) != nullptr;
  if (cash) return std::strchr("acdes", kind) != nullptr;
  return std::strchr("abcstu", kind) != nullptr;
}

// What a BANK or CASH record before the start adds to the brought-forward sum.
double BroughtForwardPart(char kind, const RecordFields& f, bool bank, const std::string& columnId) {
  if (kind == LedgerInitialBalanceKind) return f.f[InitialColumn] == columnId ? f.Value(InitialAmount) : 0;
  bool out = bank ? kind == 'b' || kind == 'e' : kind == 'c' || kind == 'd';
  return out ? -f.Value(TransferAmount) : f.Value(TransferAmount);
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
    if (r.size() < 9 || !KindConcerns(kind, bank, cash)) continue;
    if (r.compare(1, 8, end) > 0) continue;
    bool early = !start.empty() && r.compare(1, 8, start) < 0;
    if (early && (mode != StatementView || (!bank && !cash))) continue;  // nothing is brought forward
    RecordFields f(r);
    if (mode == StatementUnreconciled && f.f[TransferReconciled] == "R") continue;
    if (kind == LedgerInitialBalanceKind && (mode != StatementView || f.f[InitialColumn] != columnId ||
                                             f.f[InitialAmount].empty()))
      continue;
    if (early) {
      // Only its amount is needed; a record that touches neither BANK nor CASH adds nothing.
      if (kind == 'p' && cash) continue;
      g.broughtForward += BroughtForwardPart(kind, f, bank, columnId);
      continue;
    }
    std::string date = r.substr(1, 8);
    if (kind == LedgerInitialBalanceKind) {
      std::string amount = f.Text(InitialAmount);
      std::string row = Row(date, "", "", "Initial Balance", amount);
      // An ordinary column's balance stands in both amount cells, so both footer sums hold it.
      if (!bank && !cash) row += S + amount;
      g.Add(date, row, r, mode);
      continue;
    }
    std::string row;
    if (bank || cash) {
      std::string name = kind == 'p' ? "" : ColumnTableName(table, f.Text(TransferColumn));
      row = bank ? BankRow(r, f, date, name, mode == StatementView) : CashRow(r, f, date, name);
      // The reconciliation shows the cleared state in place of the running total.
      if (!row.empty() && bank && mode != StatementView)
        row += S + "/" + (f.f[TransferReconciled] == "R" ? "R" : f.Text(TransferCleared));
    } else {
      row = OtherRow(r, f, date, columnId, table);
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

std::vector<std::string> ReadLedgerForStatement() {
  std::vector<std::string> records;
  int f = OpenDataFileForRead(LedgerFileName);
  while (DataFileHasMore(f)) {
    std::string r;
    ReadRecord(f, r);
    if (!r.empty()) records.push_back(std::move(r));
  }
  CloseDataFile(f);
  return records;
}

int BuildColumnStatement(const std::string& columnId, const std::string& start, const std::string& end,
                         std::vector<std::string>& rows, int mode) {
  return BuildColumnStatementFrom(ReadLedgerForStatement(), columnId, start, end, rows, mode);
}
