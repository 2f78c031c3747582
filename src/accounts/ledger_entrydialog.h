// The one entry dialog that creates, edits and deletes every kind of ledger transfer.
#pragma once
#include <string>

// How the dialog treats the entry.
enum LedgerEntryMode {
  EntryModeNormal = 0,            // New Transfer, Edit Transfer
  EntryModeReconcile = 1,         // date read-only
  EntryModeReconciled = 2,        // amount read-only (Edit Transfer of a reconciled entry)
  EntryModeReadOnlyBoth = 3,      // date and amount read-only
  EntryModeCreditorEdit = -1,     // everything editable, no Delete
  EntryModeCreditorPayment = -2,  // everything editable, no Delete
};

// The date a new entry starts with: that of the last entry accepted in this run (today at first).
extern std::string LastLedgerEntryDate;

// recordOrKind: a kind letter (a new entry) or a whole transfer record (an edit). columns: the
// field-4 column's ID, for "u" followed by "," and the source's ID; empty for "d", "i", "o", "e".
// Returns the entry as saved after OK, recordOrKind after Cancel, Delete or a save that did not
// happen. A kind among "b", "c", "s", "t", "u" without columns returns at once.
std::string EditLedgerEntryDialog(const std::string& recordOrKind, const std::string& columns, int mode,
                                  const std::string& presetAmount);

// The shared setting "chq" after an accepted cheque: the next number, never going back.
void AdvanceChequeNumber(const std::string& cheque);
