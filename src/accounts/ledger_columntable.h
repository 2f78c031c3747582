// The column table: every column's category and name by ID, for naming columns in lists and
// reports.
#pragma once
#include <string>
#include <vector>

// Which columns the table takes.
enum ColumnTableMode {
  ColumnTableAll = 0,        // deleted ones included (the column statement)
  ColumnTableActive = 1,     // only columns not marked deleted
  ColumnTableActiveToo = 3,  // the same as 1
};

// table[n] (n = 0 .. HighestColumnId) is category + 0x86 + column name, + 0x86 "x" when exempt,
// for the columns of active and deleted categories the mode admits; empty for other IDs.
// Returns the number of columns entered.
int BuildColumnTable(std::vector<std::string>& table, int mode);
// The same from category records already read.
int BuildColumnTableFrom(const std::vector<std::string>& records, std::vector<std::string>& table, int mode);

// The column name an entry of the table holds ("" for an empty entry or an ID beyond it).
std::string ColumnTableName(const std::vector<std::string>& table, const std::string& id);
