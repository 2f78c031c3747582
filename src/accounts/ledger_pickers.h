// The pickers every ledger feature chooses a category or a column with.
#pragma once
#include <string>

// Lets the user pick an active category (never "CREDIT CARD" unless includeCards is non-zero);
// name is emptied first and receives the chosen name. "No categories found" when there is none.
void SelectLedgerCategory(const std::string& purpose, std::string& name, int includeCards);

// The column picker: cards 1 offers the credit cards alone, 0 the other columns, led by BANK and
// CASH when bankCash is "bc". id receives the chosen ID, empty on Cancel; with no column at all
// it is left as it was.
void SelectLedgerColumn(const std::string& purpose, const std::string& bankCash, std::string& id, int cards);

// Picks a column by name, merging the columns of one name (case ignored) in several categories:
// name becomes the stored name, ids the IDs joined by ",", pairs ID + "," + category for each,
// joined by 0x86. With a name given, the first match is taken without asking (none: name empty).
void SelectColumnByName(std::string& name, std::string& ids, std::string& pairs);
