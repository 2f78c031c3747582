/*
 * Totals a payment and keeps its deposit entry in the ledger in step with it. The deposit number
 * is the only link between the two, so an entry is changed by removing the one with that number
 * and appending a new one built from the payment.
 */
#include "accounts/payments_store.h"

#include <vector>

#include "accounts/ledger_store.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/record.h"

double PaymentTotal(const std::string& payment) {
  double sum = 0;
  for (int f = PayAged120; f <= PayCurrent; ++f) sum += GetFieldValue(payment, f);
  return sum;
}

std::string BuildLedgerDepositRecord(const std::string& payment) {
  // Fields count from 1, so element 0 stays unused. The kind letter travels in front of the date,
  // which makes it the first character of the joined record.
  FieldArray f(7);
  f[DepDate] = "p" + GetField(payment, PayDate);
  f[DepAmount] = FormatMoney(PaymentTotal(payment));
  f[DepNotes] = GetField(payment, PayNotes);
  f[DepNumber] = GetField(payment, PayDepositNumber);
  f[DepUnused] = "";
  f[DepMethod] = GetField(payment, PayMethod);
  return JoinRecord(f);
}

int UpdateLedgerDeposit(const std::string& payment, int removeOnly) {
  std::string number = GetField(payment, PayDepositNumber);
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    std::erase_if(records, [&](const std::string& record) {
      if (record[0] != LedgerDepositKind) return false;
      std::string dep = GetField(record, DepNumber);
      // An unbanked payment has no number; it must not take other entries with it.
      return dep == "x" || (!number.empty() && dep == number);
    });
    // Appending after the removal keeps a single entry per number; the rebuilt deposit moves to
    // the end.
    if (removeOnly != 1) records.push_back(BuildLedgerDepositRecord(payment));
    return true;
  });
  return r == LedgerRewritten ? 0 : 1;
}
