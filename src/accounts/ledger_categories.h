// Ledger categories: the name dialog, deletion and restoring (menu commands 520 to 522).
#pragma once
#include <string>

// The category name dialog; an empty oldName creates a category.
void EditLedgerCategoryDialog(const std::string& oldName);
// Makes the deleted category of that name (blanks do not count) active again; its columns stay
// as they are.
void RestoreLedgerCategory(const std::string& name);

void NewLedgerCategory();     // 520
void EditLedgerCategory();    // 521
void DeleteLedgerCategory();  // 522
