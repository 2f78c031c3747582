// Creditors: a ledger column (or the columns of one name in several categories) seen as an
// account the workshop owes money to. Process Creditor is the creditor's side of reconciliation:
// its charges and credits ("q"), the payments and transfers that concern it, their cleared and
// processed marks, and paying the account at once.
#pragma once
#include <string>
#include <vector>

// CreditorChargeRecord ("q" in "Ledger.wsd") fields.
enum CreditorChargeField {
  ChargeDate = 1,    // "q" + yyyymmdd
  ChargeAmount = 2,  // positive a charge, negative a credit
  ChargeRef = 3,     // the creditor's invoice or credit-note number
  ChargeNotes = 4,
  ChargeColumn = 5,   // the creditor column's ID
  ChargeCleared = 6,  // cleared date
  ChargeProcessed = 7,
};

// Cells of a CreditorEntryRow (display cells, 0x87, the ledger record).
enum CreditorCell {
  CreditorDate = 1,
  CreditorCategory = 2,
  CreditorRef = 3,
  CreditorNotes = 4,
  CreditorAmount = 5,   // signed: what the entry adds to the amount owed
  CreditorCleared = 6,  // "R" when processed, else "/" + the cleared date
  CreditorSide = 7,     // "4" or "6" for a "u" transfer
};

// The side of a "u" transfer a row shows: its destination (field 4) or its source (field 6).
enum CreditorSideOf { SideDestination = 4, SideSource = 6 };

// Menu command 537 with "" (the user picks the creditor), or a column name from Creditors Owed.
void ProcessCreditor(const std::string& columnName);

// The row of a "q", "b" or "c" record (side ignored) or of one side of a "u". table: the column
// table of the active columns.
void FormatCreditorEntry(const std::string& record, std::string& row, const std::vector<std::string>& table, int side);
// Every record of "Ledger.wsd" that concerns one of the ids (joined by ","), as rows ordered by
// date; the processed sides only with showAll 1.
void LoadCreditorEntries(const std::string& ids, std::vector<std::string>& rows, int& count, int showAll);

// The fields that hold a row's cleared date and processed mark, and the column of its side.
int CreditorClearedField(const std::string& row);
int CreditorProcessedField(const std::string& row);
std::string CreditorRowColumn(const std::string& row);

// The sums of the window over the cleared, not yet processed rows.
struct CreditorTotals {
  double charges = 0, credits = 0, payments = 0;
  double CurrentDue() const { return charges - payments - credits; }
};
CreditorTotals SumCreditorRows(const std::vector<std::string>& rows);
// What a payment of the column id should settle after Process: the signed amounts of the
// processed rows of that column, charges less the credits, payments and transfers already made.
double CreditorAmountDue(const std::vector<std::string>& processedRows, const std::string& id);

// Edits a charge or credit given whole, or a new one from the template "q" + date + four 0x86 +
// column ID (isNew). mode -1: all fields editable; 3: date and amount read-only. 1 saved (record
// becomes the saved one), 2 cancelled or not saved.
int EditCreditorCharge(std::string& record, int mode, bool isNew = false);
// "Pay Account Now?": "b" from the bank, "c" in cash, "" not now.
void AskPayCreditorNow(std::string& kind);
// The category of a creditor to use: the only one without asking, else the user's choice ("" on
// Cancel). pairs: ID + "," + category for each, joined by 0x86.
std::string SelectCreditorCategory(const std::string& title, const std::string& pairs);

// The print records of the Process Creditor printout of rows dated start to end.
std::vector<std::string> ProcessCreditorRecords(const std::string& name, const std::vector<std::string>& rows,
                                                const std::string& start, const std::string& end, int linesPerPage);
// Asks for the period and prints the list.
void PrintProcessCreditor(const std::string& name, const std::vector<std::string>& rows);
