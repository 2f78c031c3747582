// Ledger transfer records: their fields, the tax part, and the rewrite of the file for one entry.
#pragma once
#include <string>

// LedgerTransferRecord, one line of "Ledger.wsd" (kinds "d", "i", "o", "e", "b", "c", "t", "s", "u").
enum LedgerTransferField {
  TransferDate = 1,    // kind letter + yyyymmdd
  TransferAmount = 2,  // the money text as entered
  TransferNotes = 3,
  TransferColumn = 4,              // destination for "b", "c", "u"; source for "s", "t"; empty otherwise
  TransferTax = 5,                 // "b", "c" into a taxable column: the tax part; else the column's exempt mark
  TransferCheque = 6,              // "b", "e": the cheque number; "u": the source column's ID
  TransferCleared = 7,             // cleared date of the bank side (of the destination for "u")
  TransferReconciled = 8,          // "R": that side reconciled or processed
  TransferCreditorCleared = 9,     // cleared date of the creditor side
  TransferCreditorProcessed = 10,  // "R": that creditor side processed
};

// True for the nine transfer kinds.
bool IsTransferKind(char kind);
// True when field 8 or field 10 is "R": the amount, the date and the entry's column are settled.
bool IsReconciledEntry(const std::string& record);

// The tax part of a "b" or "c" amount into a taxable column at the rate of the date, as
// FormatMoney writes it ("" for nil).
std::string LedgerTaxPart(const std::string& amount, const std::string& date);

enum LedgerEntrySaveResult {
  LedgerEntrySaved = 0,
  LedgerEntryNotWritten = 1,        // the file could not be read or replaced; the layer told the user
  LedgerEntryDeclined = 2,          // No to "Matching entry found in ledger. Proceed anyway?"
  LedgerEntryChangedElsewhere = 3,  // old is no longer in the file; nothing stored, the user was told
};
// Replaces the record exactly equal to old by newRecord; an empty old appends newRecord (after
// asking when an entry equal to it, blanks and case ignored, is there); an empty newRecord
// deletes old.
int SaveLedgerEntry(const std::string& old, const std::string& newRecord);
// Removes the record exactly equal to record and says "Ledger entry deleted".
int DeleteLedgerEntry(const std::string& record);

// The text told when an entry being saved was changed or removed at another workstation.
extern const char* const LedgerEntryChangedText;
