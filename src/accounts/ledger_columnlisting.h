// The column listing (command 528): every active category with its active columns, opening a
// column's statement window, and its print.
#pragma once
#include <string>
#include <vector>

// The listing's items in order: each the category name, then for each of its active columns
// 0x87 + name 0x86 exempt mark 0x86 ID (columns sorted); deleted categories are not listed.
std::vector<std::string> ColumnListingItems();
// The list rows: the category, its columns after five blanks, an empty row between categories.
std::vector<std::string> ColumnListingRows(const std::vector<std::string>& items);

void ShowColumnListing();
// The print records of the listing; empty without a printer (linesPerPage 0).
std::vector<std::string> ColumnListingRecords(const std::vector<std::string>& items, int linesPerPage);
void PrintColumnListing(const std::vector<std::string>& items);
