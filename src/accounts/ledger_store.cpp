#include "accounts/ledger_store.h"

#include <algorithm>
#include <random>
#include <cstdlib>
#include <set>

#include "accounts/ledger_entries.h"
#include "core/datafile.h"
#include "core/record.h"
#include "platform/clock.h"

namespace {

bool IsNumberText(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value a column ID stands for; 0 for BANK, CASH or anything not a whole number.
long IdValue(const std::string& id) { return IsNumberText(id) && id.size() < 10 ? std::atol(id.c_str()) : 0; }

// Calls visit(record, segment) for every column segment of every category record; visit returns
// true to stop.
template <typename Visit>
void ForEachSegment(const std::vector<std::string>& records, Visit visit) {
  for (const std::string& r : records) {
    if (!IsCategoryRecord(r)) continue;
    size_t p = r.find(SegmentSeparator);
    while (p != std::string::npos) {
      size_t end = r.find(SegmentSeparator, p + 1);
      std::string seg = r.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
      if (visit(r, seg)) return;
      p = end;
    }
  }
}

// Reads "Ledger.wsd" from the start, passing every non-empty record to visit until it returns true.
template <typename Visit>
void ScanLedger(Visit visit) {
  int f = OpenDataFileForRead(LedgerFileName);
  std::string r;
  while (DataFileHasMore(f)) {
    ReadRecord(f, r);
    if (!r.empty() && visit(r)) break;
  }
  CloseDataFile(f);
}

}  // namespace

std::vector<std::string> ReadLedgerRecords() {
  std::vector<std::string> records;
  ScanLedger([&](const std::string& r) {
    records.push_back(r);
    return false;
  });
  return records;
}

std::vector<std::string> ReadLedgerCategoryRecords() {
  std::vector<std::string> records;
  ScanLedger([&](const std::string& r) {
    if (IsCategoryRecord(r)) records.push_back(r);
    return false;
  });
  return records;
}

int RewriteLedger(const std::function<bool(std::vector<std::string>& records)>& change) {
  // Another workstation's commit between our read and our replace would be lost by writing ours:
  // the file is read again and the change made anew, a few times before the failure is told,
  // with a growing random pause between attempts so that two busy workstations do not collide
  // again in step.
  constexpr int kAttempts = 12;
  thread_local std::mt19937 rng{std::random_device{}()};
  for (int attempt = 1;; ++attempt) {
    if (attempt > 1) plat::SleepMs(2 + static_cast<int>(rng() % static_cast<unsigned>(4 + 8 * attempt)));
    int in = 0, out = 0;
    if (OpenRewrite(LedgerFileName, false, in, out)) return LedgerNotWritten;
    std::vector<std::string> records;
    std::string r;
    while (DataFileHasMore(in)) {
      ReadRecord(in, r);
      if (!r.empty()) records.push_back(std::move(r));
    }
    CloseDataFile(in);
    if (!change(records)) {
      CloseDataFile(out);
      return LedgerLeftAlone;
    }
    for (const std::string& rec : records) WriteRecord(out, rec);
    CloseDataFile(out);
    int committed =
        attempt < kAttempts ? CommitTempFileUnlessChanged(LedgerFileName) : CommitTempFile(LedgerFileName);
    if (committed == CommitDone) return LedgerRewritten;
    if (committed != CommitTargetChanged) return LedgerNotWritten;
  }
}

bool IsCategoryRecord(const std::string& record) {
  return !record.empty() && (record[0] == LedgerActiveCategory || record[0] == LedgerDeletedCategory);
}

std::vector<std::string> ColumnSegments(const std::string& categoryRecord) {
  std::vector<std::string> parts;
  SplitOn(categoryRecord, SegmentSeparator, parts);
  if (!parts.empty()) parts.erase(parts.begin());
  return parts;
}

std::string JoinCategoryRecord(char kind, const std::string& name, const std::vector<std::string>& segments) {
  std::string r(1, kind);
  r += name;
  for (const std::string& s : segments) {
    r += SegmentSeparator;
    r += s;
  }
  return r;
}

std::string MakeColumnSegment(const std::string& name, const std::string& id, const std::string& exempt,
                              const std::string& deleted) {
  FieldArray f = {"", name, id, exempt, deleted};
  return JoinRecord(f);
}

std::string CategoryNameOf(const std::string& categoryRecord) {
  std::string main = MainPart(categoryRecord);
  return main.empty() ? main : main.substr(1);
}

std::string WithoutBlanks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

int LedgerCategoryExistsIn(const std::vector<std::string>& records, const std::string& name) {
  std::string n = WithoutBlanks(name);
  if (n.empty()) return 0;
  if (n == "BANK" || n == "CASH") return 1;
  for (const std::string& r : records) {
    if (!IsCategoryRecord(r)) continue;
    std::string main = WithoutBlanks(MainPart(r));
    if (main == std::string(1, LedgerActiveCategory) + n) return 1;
    if (main == std::string(1, LedgerDeletedCategory) + n) return 2;
  }
  return 0;
}

int LedgerCategoryExists(const std::string& name) { return LedgerCategoryExistsIn(ReadLedgerCategoryRecords(), name); }

std::string NextFreeColumnIdIn(const std::vector<std::string>& records) {
  std::set<long> used;
  ForEachSegment(records, [&](const std::string&, const std::string& seg) {
    used.insert(IdValue(GetField(seg, ColumnId)));
    return false;
  });
  long id = 1;
  while (used.count(id)) ++id;
  return std::to_string(id);
}

std::string NextFreeColumnId() { return NextFreeColumnIdIn(ReadLedgerCategoryRecords()); }

int HighestColumnIdIn(const std::vector<std::string>& records) {
  long highest = 0;
  ForEachSegment(records, [&](const std::string&, const std::string& seg) {
    highest = std::max(highest, IdValue(GetField(seg, ColumnId)));
    return false;
  });
  return static_cast<int>(highest);
}

int HighestColumnId() { return HighestColumnIdIn(ReadLedgerCategoryRecords()); }

int FindColumnInCategoryIn(const std::vector<std::string>& records, const std::string& category,
                           const std::string& columnName) {
  std::string main = std::string(1, LedgerActiveCategory) + category;
  for (const std::string& r : records) {
    if (MainPart(r) != main) continue;
    for (const std::string& seg : ColumnSegments(r))
      if (TextsDiffer(GetField(seg, ColumnName), columnName) == 0) return GetField(seg, ColumnDeleted).empty() ? 1 : 2;
    return 0;
  }
  return 0;
}

int FindColumnInCategory(const std::string& category, const std::string& columnName) {
  return FindColumnInCategoryIn(ReadLedgerCategoryRecords(), category, columnName);
}

void ListCategoriesWithColumnName(const std::string& columnName, std::string& list) {
  list.clear();
  for (const std::string& r : ReadLedgerCategoryRecords()) {
    if (r[0] != LedgerActiveCategory) continue;
    for (const std::string& seg : ColumnSegments(r)) {
      if (TextsDiffer(GetField(seg, ColumnName), columnName) == 0) {
        list += CategoryNameOf(r);
        list += FieldSeparator;
        break;
      }
    }
  }
  while (!list.empty() && list.back() == FieldSeparator) list.pop_back();
}

void LookupLedgerColumnIn(const std::vector<std::string>& records, const std::string& id, std::string& category,
                          std::string& name, std::string& exempt, std::string& deleted) {
  if (id == BankColumnId || id == CashColumnId) {
    category.clear();
    name = id == BankColumnId ? "BANK" : "CASH";
    return;
  }
  if (id.empty()) return;
  ForEachSegment(records, [&](const std::string& r, const std::string& seg) {
    // Columns of a deleted category are not found: their entries show no column name.
    if (r[0] != LedgerActiveCategory || GetField(seg, ColumnId) != id) return false;
    category = CategoryNameOf(r);
    name = GetField(seg, ColumnName);
    exempt = GetField(seg, ColumnExempt);
    deleted = GetField(seg, ColumnDeleted);
    return true;
  });
}

void LookupLedgerColumn(const std::string& id, std::string& category, std::string& name, std::string& exempt,
                        std::string& deleted) {
  if (id == BankColumnId || id == CashColumnId || id.empty()) {
    LookupLedgerColumnIn({}, id, category, name, exempt, deleted);
    return;
  }
  LookupLedgerColumnIn(ReadLedgerCategoryRecords(), id, category, name, exempt, deleted);
}

void ReadColumnInitialBalance(const std::string& id, std::string& amount, std::string& notes) {
  ScanLedger([&](const std::string& r) {
    if (r[0] != LedgerInitialBalanceKind || GetField(r, InitialColumn) != id) return false;
    amount = GetField(r, InitialAmount);
    notes = GetField(r, InitialNotes);
    return true;
  });
}

bool ColumnHasPaymentEntries(const std::string& id) {
  bool found = false;
  ScanLedger(
      [&](const std::string& r) { return found = (r[0] == 'b' || r[0] == 'c') && GetField(r, TransferColumn) == id; });
  return found;
}
