#include "accounts/payments_store.h"

#include "core/datafile.h"
#include "core/dates.h"
#include "core/record.h"

double PaymentTotal(const std::string& payment) {
  double sum = 0;
  for (int f = PayAged120; f <= PayCurrent; ++f) sum += GetFieldValue(payment, f);
  return sum;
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

int UpdateLedgerDeposit(const std::string& payment, int removeOnly) {
  std::string number = GetField(payment, PayDepositNumber);
  int in = 0, out = 0;
  if (OpenRewrite(LedgerFileName, false, in, out)) return 1;  // never write back a ledger we could not read
  std::string record;
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    if (record.empty()) continue;
    if (record[0] == 'p') {
      std::string dep = GetField(record, DepNumber);
      if (dep == "x") continue;
      // An unbanked payment has no number; it must not take other entries with it.
      if (!number.empty() && dep == number) continue;
    }
    WriteRecord(out, record);
  }
  CloseDataFile(in);
  if (removeOnly != 1) WriteRecord(out, BuildLedgerDepositRecord(payment));
  CloseDataFile(out);
  return CommitTempFile(LedgerFileName) == 0 ? 0 : 1;
}
