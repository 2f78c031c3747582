// Deposit numbers: the next one to give, and the client behind a given one.
#pragma once
#include <string>
#include <vector>

// The highest deposit number the index file "Payment" holds (field 4 of each payment segment).
long long HighestIndexedDepositNumber();
// The next deposit number: 1 above both the highest number in "Payment" and the highest deposit
// in the given ledger records, as text without blanks. The ledger counts too because "Payment"
// is refreshed only after a client file was written, so a deposit just banked elsewhere (or a
// stale index) would otherwise give its number again.
std::string NextLedgerDepositNumberIn(const std::vector<std::string>& ledgerRecords);
// The same over "Ledger.wsd" as it is now. A number to bank with is drawn inside the ledger's
// rewrite instead (PostNewLedgerDeposit), where no other workstation can take it in between.
std::string NextLedgerDepositNumber();

// The display name of the client whose payment carries that deposit number; "" when none does.
// The names come from "Payment" at the first look-up and are kept (DepositClientNameCache) until
// a look-up with an empty number empties them (which returns ""). Whole numbers are compared, so
// deposit 12 never finds 112 or a name that happens to hold ",12,".
std::string LookupDepositClientName(const std::string& depositNumber);
