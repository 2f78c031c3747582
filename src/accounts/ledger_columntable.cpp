/*
 * Builds a table indexed directly by column ID from the category records, so that callers can name
 * a column without searching the ledger again.
 */
#include "accounts/ledger_columntable.h"

#include <cstdlib>

#include "accounts/ledger_store.h"
#include "core/record.h"

int BuildColumnTableFrom(const std::vector<std::string>& records, std::vector<std::string>& table, int mode) {
  // One slot more than the highest ID: with 7 as the highest there are 8 slots, and slot 0 stays
  // empty. Earlier contents are discarded.
  table.assign(static_cast<size_t>(HighestColumnIdIn(records)) + 1, std::string());
  int count = 0;
  for (const std::string& r : records) {
    if (!IsCategoryRecord(r)) continue;
    std::string category = CategoryNameOf(r);
    for (const std::string& seg : ColumnSegments(r)) {
      if (mode != ColumnTableAll && !GetField(seg, ColumnDeleted).empty()) continue;
      double id = GetFieldValue(seg, ColumnId);
      if (id < 1 || id >= static_cast<double>(table.size())) continue;
      std::string entry = category + FieldSeparator + GetField(seg, ColumnName);
      if (GetField(seg, ColumnExempt) == "x") entry += FieldSeparator + std::string("x");
      table[static_cast<size_t>(id)] = entry;
      ++count;
    }
  }
  return count;
}

int BuildColumnTable(std::vector<std::string>& table, int mode) {
  return BuildColumnTableFrom(ReadLedgerCategoryRecords(), table, mode);
}

std::string ColumnTableName(const std::vector<std::string>& table, const std::string& id) {
  char* end = nullptr;
  long n = std::strtol(id.c_str(), &end, 10);
  // Text after the number, as in "12a", makes the whole ID invalid instead of being read as 12.
  if (id.empty() || *end != '\0' || n < 1 || n >= static_cast<long>(table.size())) return "";
  return GetField(table[static_cast<size_t>(n)], 2);
}
