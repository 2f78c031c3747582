// The start-up's housekeeping: the one-time pick-list clean-up, the leftovers of earlier runs,
// and the merge of the obsolete creditor file into the ledger.
#pragma once

// While "/wdt" is empty: deletes the derived pick lists, then sets "/wdt".
void OneTimePickListCleanup();
// Deletes the scratch files nobody holds open, then the in-use list "Network".
void DeleteLeftovers();
// Appends "Creditor.wsd" to "Ledger.wsd" (but its numbered "r" records) and deletes it.
// Returns 0 when there was nothing to do or it was merged, 1 when the file stays for next time.
int MergeCreditorFile();
