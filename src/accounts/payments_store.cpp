#include "accounts/payments_store.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "accounts/deposit_numbers.h"
#include "accounts/ledger_store.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/record.h"

namespace {

enum { MessageYes = 6 };

bool IsDepositRecord(const std::string& record) { return !record.empty() && record[0] == LedgerDepositKind; }

// The word the messages name a record by: a negative total is a reverse credit.
std::string PaymentWord(const std::string& payment) {
  return PaymentTotal(payment) < 0 ? "Reverse Credit" : "Payment";
}

}  // namespace

double PaymentTotal(const std::string& payment) {
  double sum = 0;
  for (int f = PayAged120; f <= PayCurrent; ++f) sum += GetFieldValue(payment, f);
  return sum;
}

bool IsDepositNumber(const std::string& number) {
  if (number.empty() || number[0] == '0') return false;
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string BuildLedgerDepositRecord(const std::string& payment) {
  FieldArray f(7);
  f[DepDate] = "p" + GetField(payment, PayDate);
  f[DepAmount] = FormatMoney(PaymentTotal(payment));
  f[DepNotes] = GetField(payment, PayNotes);
  f[DepNumber] = GetField(payment, PayDepositNumber);
  f[DepUnused] = "";
  f[DepMethod] = GetField(payment, PayMethod);
  return JoinRecord(f);
}

bool IsDepositOfPayment(const std::string& ledgerRecord, const std::string& payment) {
  if (!IsDepositRecord(ledgerRecord)) return false;
  std::string number = GetField(payment, PayDepositNumber);
  return !number.empty() && GetField(ledgerRecord, DepNumber) == number &&
         GetField(ledgerRecord, DepDate) == "p" + GetField(payment, PayDate) &&
         GetField(ledgerRecord, DepAmount) == FormatMoney(PaymentTotal(payment));
}

int UpdateLedgerDeposit(const std::string& payment, int removeOnly) {
  std::string number = GetField(payment, PayDepositNumber);
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    std::erase_if(records, [&](const std::string& record) {
      if (!IsDepositRecord(record)) return false;
      std::string dep = GetField(record, DepNumber);
      if (dep == "x") return true;
      // An unbanked payment has no number; it must not take other entries with it.
      if (number.empty() || dep != number) return false;
      return removeOnly != 1 || IsDepositOfPayment(record, payment);
    });
    if (removeOnly != 1) records.push_back(BuildLedgerDepositRecord(payment));
    return true;
  });
  return r == LedgerRewritten ? 0 : 1;
}

int PostNewLedgerDeposit(std::string& payment) {
  std::string numbered;
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    // Drawn from the records this rewrite commits: when another workstation banked in between,
    // the commit is refused and the number is drawn again from its records.
    FieldArray f;
    SplitRecord(payment, f);
    if (f.size() <= PayDepositNumber) f.resize(PayDepositNumber + 1);
    f[PayDepositNumber] = NextLedgerDepositNumberIn(records);
    numbered = JoinRecord(f);
    records.push_back(BuildLedgerDepositRecord(numbered));
    return true;
  });
  if (r != LedgerRewritten) return 1;
  payment = numbered;
  return 0;
}

int ReplaceLedgerDeposit(const std::string& oldPayment, const std::string& newPayment) {
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    std::string cleared, reconciled;
    auto old = std::find_if(records.begin(), records.end(),
                            [&](const std::string& rec) { return IsDepositOfPayment(rec, oldPayment); });
    if (old != records.end()) {
      cleared = GetField(*old, DepClearedDate);
      reconciled = GetField(*old, DepReconciled);
      records.erase(old);
    }
    FieldArray f;
    SplitRecord(BuildLedgerDepositRecord(newPayment), f);
    f.resize(DepReconciled + 1);
    f[DepClearedDate] = cleared;
    f[DepReconciled] = reconciled;
    records.push_back(JoinRecord(f));
    return true;
  });
  return r == LedgerRewritten ? 0 : 1;
}

int RemoveLedgerDeposit(const std::string& payment) {
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    auto own = std::find_if(records.begin(), records.end(),
                            [&](const std::string& rec) { return IsDepositOfPayment(rec, payment); });
    if (own == records.end()) return false;
    records.erase(own);
    return true;
  });
  return r == LedgerNotWritten ? 1 : 0;
}

bool IsDepositReconciled(const std::string& number) {
  if (number.empty()) return false;
  return !FirstRecord(LedgerFileName, [&](const std::string& r) {
            return IsDepositRecord(r) && GetField(r, DepNumber) == number && GetField(r, DepReconciled) == "R";
          }).empty();
}

int StorePaymentRecord(const std::string& clientFile, const std::string& oldRecord, const std::string& newRecord) {
  if (oldRecord.empty() && !newRecord.empty()) {
    // Each payment of the same day and total is asked about on its own.
    std::string date = GetField(newRecord, PayDate);
    double total = PaymentTotal(newRecord);
    bool declined = false;
    ForEachRecord(clientFile, [&](const std::string& r) {
      if (r[0] != PaymentKind || r.substr(1, 8) != date || std::fabs(PaymentTotal(r) - total) >= 0.00499) return true;
      declined = ShowMessage("Payment already on file - Add payment anyway?", "yn", "Warning") != MessageYes;
      return !declined;
    });
    if (declined) return PaymentNotAdded;
  }
  const std::string oldLine = oldRecord.empty() ? "" : "p" + oldRecord;
  bool oldFound = false;
  int r = RewriteDataFile(clientFile, true, [&](int in, int out) {
    oldFound = oldLine.empty();
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      if (!oldFound && record == oldLine) {
        oldFound = true;
        continue;
      }
      WriteRecord(out, record);
    }
    // The record shown was changed or removed meanwhile: writing the new one would add a copy.
    if (!oldFound) return NothingToChange;
    if (!newRecord.empty()) WriteRecord(out, "p" + newRecord);
    return CommitCopy;
  });
  if (r == RewriteAbandoned) {
    ShowMessage("This " + PaymentWord(oldRecord) + " was changed on another workstation since it was shown." +
                    FieldSeparator + "Nothing has been saved; please load it again.",
                "o", "Warning");
    return PaymentChangedElsewhere;
  }
  if (r == RewriteMissing) ShowWriteErrorMessage(clientFile);
  if (r != RewriteDone) return PaymentNotWritten;
  UpdateClientIndexes(clientFile);
  return PaymentStored;
}
