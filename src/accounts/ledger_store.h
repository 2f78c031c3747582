// "Ledger.wsd" as a whole: its record kinds, the category records with their column segments,
// the initial balances, column IDs ("B" BANK, "C" CASH, numbers for the rest), the look-ups on
// the columns, and the one rewrite every ledger change goes through.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "accounts/payments_store.h"

// The first character of a ledger record: its kind, compared exactly.
enum LedgerKind : char {
  LedgerActiveCategory = 'z',
  LedgerDeletedCategory = 'Z',
  LedgerInitialBalanceKind = 'a',
  LedgerDepositKind = 'p',  // a client payment banked
  LedgerCreditorChargeKind = 'q',
  LedgerReconcileHeaderKind = 'r',
};

// Fields of a column segment of a category record (after its 0x87).
enum LedgerColumnField { ColumnName = 1, ColumnId = 2, ColumnExempt = 3, ColumnDeleted = 4 };

// LedgerInitialBalanceRecord ("a"), one per column at most.
enum LedgerInitialBalanceField {
  InitialDate = 1,  // "a" + yyyymmdd
  InitialAmount = 2,
  InitialNotes = 3,
  InitialColumn = 4,
};

inline const std::string BankColumnId = "B";
inline const std::string CashColumnId = "C";
inline const std::string CreditCardCategory = "CREDIT CARD";

// Every non-empty record of "Ledger.wsd" in file order; a missing or unreadable file is empty.
std::vector<std::string> ReadLedgerRecords();
// The category records ("z" and "Z") alone, in file order: what the column look-ups need.
std::vector<std::string> ReadLedgerCategoryRecords();

// The outcome of one ledger rewrite.
enum LedgerRewriteResult {
  LedgerRewritten = 0,
  LedgerNotWritten = 1,  // could not be read or replaced; the layer told the user, the file is as it was
  LedgerLeftAlone = 2,   // the change decided not to write (the file is as it was)
};
// Reads every record of "Ledger.wsd", lets change edit them in place (true: write them, false:
// leave the file alone) and writes them through TempFileName and the commit. When the commit is
// refused because another workstation changed the file in between, the file is read again and
// change runs again on the new records, so it must work from the records alone.
int RewriteLedger(const std::function<bool(std::vector<std::string>& records)>& change);

// The column segments of a category record (segment 2 onward, without their 0x87), in order.
std::vector<std::string> ColumnSegments(const std::string& categoryRecord);
// The category record from its kind letter, name and segments (trailing empty fields dropped).
std::string JoinCategoryRecord(char kind, const std::string& name, const std::vector<std::string>& segments);
// A segment from its fields, trailing empty fields dropped.
std::string MakeColumnSegment(const std::string& name, const std::string& id, const std::string& exempt,
                              const std::string& deleted);
// The name of a category record: its main part less the kind letter.
std::string CategoryNameOf(const std::string& categoryRecord);
bool IsCategoryRecord(const std::string& record);

// Blanks removed (case kept): how category names are compared.
std::string WithoutBlanks(const std::string& s);

// 0 no such category, 1 an active one (or BANK or CASH, with blanks removed), 2 a deleted one.
int LedgerCategoryExists(const std::string& name);
int LedgerCategoryExistsIn(const std::vector<std::string>& records, const std::string& name);

// The smallest positive whole number no segment of any category record uses.
std::string NextFreeColumnId();
std::string NextFreeColumnIdIn(const std::vector<std::string>& records);
// The largest column ID over every segment of every category record; 0 when none.
int HighestColumnId();
int HighestColumnIdIn(const std::vector<std::string>& records);

// In the active category's record: 1 the column is there and active, 2 deleted, 0 not there.
int FindColumnInCategory(const std::string& category, const std::string& columnName);
int FindColumnInCategoryIn(const std::vector<std::string>& records, const std::string& category,
                           const std::string& columnName);
// The active categories holding a column of that name (active or deleted), joined by 0x86.
void ListCategoriesWithColumnName(const std::string& columnName, std::string& list);

// "B" and "C" give an empty category and "BANK" / "CASH"; a column of an active category gives its
// category, name, exempt and deleted marks. Anything else leaves the four results untouched.
void LookupLedgerColumn(const std::string& id, std::string& category, std::string& name, std::string& exempt,
                        std::string& deleted);
void LookupLedgerColumnIn(const std::vector<std::string>& records, const std::string& id, std::string& category,
                          std::string& name, std::string& exempt, std::string& deleted);
// Fields 2 and 3 of the column's first "a" record; untouched when it has none.
void ReadColumnInitialBalance(const std::string& id, std::string& amount, std::string& notes);

// True when some "b" or "c" entry names the column in field 4: its exempt mark is then settled.
bool ColumnHasPaymentEntries(const std::string& id);
