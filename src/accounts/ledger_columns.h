// Ledger columns and credit cards: the column dialog, moving, deleting and restoring
// (menu commands 523, 524, 526, 527, 541, 542 and 553).
#pragma once
#include <string>

// The column and credit-card dialog; an empty id creates a column in category.
void EditLedgerColumnDialog(const std::string& id, const std::string& category);
// Clears the deleted mark of that column of that active category; nothing else of it changes.
void RestoreLedgerColumn(const std::string& columnName, const std::string& category);

// cards: 0 ordinary columns, 1 credit cards.
void NewLedgerColumn(int cards);     // 523, 541
void EditLedgerColumn(int cards);    // 524, 542
void MoveLedgerColumn();             // 526
void DeleteLedgerColumn(int cards);  // 527, 553
