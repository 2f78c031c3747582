/*
 * Stores, replaces or deletes one ledger entry by editing the full record list inside a rewrite of
 * the file, and answers questions about an entry's kind, state and tax. An existing entry is found
 * by its exact text, so callers must hand back the record just as they read it. A new entry is
 * compared loosely, and on a match the user decides. Deletion takes the same path with an empty
 * new record.
 */
#include "accounts/ledger_entries.h"

#include <cmath>
#include <vector>

#include "accounts/ledger_store.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/tax.h"
#include "core/version.h"
#include "platform/text.h"

const char* const LedgerEntryChangedText =
    "This ledger entry was changed at another workstation and has not been saved";

namespace {

enum { MessageYes = 6 };

// The text as the duplicate test sees it: blanks removed, lower case.
std::string Squeezed(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ') out += static_cast<char>(plat::LowerChar(static_cast<unsigned char>(c)));
  return out;
}

// TextsDiffer (a, b) == 0 against b already squeezed, without building a copy of every record
// of a large ledger.
bool MatchesSqueezed(const std::string& a, const std::string& squeezed) {
  // Must skip and fold the same characters as Squeezed. The final length test rejects a mere
  // beginning: "a b" does not match "abc".
  size_t j = 0;
  for (char c : a) {
    if (c == ' ') continue;
    if (j >= squeezed.size() || static_cast<char>(plat::LowerChar(static_cast<unsigned char>(c))) != squeezed[j])
      return false;
    ++j;
  }
  return j == squeezed.size();
}

}  // namespace

bool IsTransferKind(char kind) {
  switch (kind) {
    case 'd':
    case 'i':
    case 'o':
    case 'e':
    case 'b':
    case 'c':
    case 't':
    case 's':
    case 'u': return true;
    default: return false;
  }
}

bool IsReconciledEntry(const std::string& record) {
  return GetField(record, TransferReconciled) == "R" || GetField(record, TransferCreditorProcessed) == "R";
}

std::string LedgerTaxPart(const std::string& amount, const std::string& date) {
  double r = GetTaxRateForDate(date);
  double value = GetFieldValue(amount, 1);
  // The amount includes the tax: 110 at a rate of 0.1 gives 110 * 0.1 / 1.1 = 10. The small
  // addition lifts a half cent, so 0.125 becomes 0.13.
  double x = value * r / (r + 1) + 0.000001;
  // To the cent, an exact half to the even cent (the default rounding mode).
  double tax = std::nearbyint(x * 100) / 100;
  return FormatMoney(tax);
}

int SaveLedgerEntry(const std::string& old, const std::string& newRecord) {
  if (old.empty() && newRecord.empty()) return LedgerEntrySaved;
  bool asked = false, declined = false, missing = false;
  std::string squeezedNew = old.empty() ? Squeezed(newRecord) : std::string();
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    // These flags are reset so that the callback can run more than once; asked is kept, so a Yes
    // is not asked for again.
    declined = missing = false;
    if (old.empty()) {
      if (!asked) {
        for (const std::string& rec : records) {
          if (!MatchesSqueezed(rec, squeezedNew)) continue;
          asked = true;
          if (ShowMessage("Matching entry found in ledger. Proceed anyway?", "yn", ProductName) != MessageYes) {
            declined = true;
            return false;
          }
          // One question covers all matches.
          break;
        }
      }
      records.push_back(newRecord);
      return true;
    }
    // Exactly the old entry: two entries that differ only in blanks or case are different entries.
    for (size_t i = 0; i < records.size(); ++i) {
      // Only the first exact match is changed, so an identical twin stays.
      if (records[i] != old) continue;
      if (newRecord.empty())
        records.erase(records.begin() + static_cast<long>(i));
      else
        records[i] = newRecord;
      return true;
    }
    missing = true;
    return false;
  });
  // Checked before r, which does not tell why the callback refused the rewrite.
  if (declined) return LedgerEntryDeclined;
  if (missing) {
    ShowMessage(LedgerEntryChangedText, "o", "Warning");
    return LedgerEntryChangedElsewhere;
  }
  return r == LedgerRewritten ? LedgerEntrySaved : LedgerEntryNotWritten;
}

int DeleteLedgerEntry(const std::string& record) {
  int r = SaveLedgerEntry(record, "");
  // Failures were already reported further down, so only success is announced here.
  if (r == LedgerEntrySaved) ShowMessage("Ledger entry deleted", "o", ProductName);
  return r;
}
