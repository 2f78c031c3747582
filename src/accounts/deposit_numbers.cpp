#include "accounts/deposit_numbers.h"

#include <map>

#include "accounts/payments_store.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/record.h"

namespace {

// The deposit number of a "Payment" segment (date, amount, method, number) or a ledger deposit.
long long NumberValue(const std::string& number) {
  if (!IsDepositNumber(number) || number.size() > 15) return 0;
  return std::stoll(number);
}

// Calls visit(line, number) for every deposit number of every line of "Payment", in file order.
template <typename Visit>
void ForEachIndexedDeposit(Visit visit) {
  ReadEveryRecord(PaymentIndexFileName, [&](const std::string& line) {
    ForEachIndexSegment(line, [&](const std::string& segment) {
      std::string number = GetField(segment, 4);
      if (!number.empty()) visit(line, number);
      return true;
    });
  });
}

// DepositClientNameCache: deposit number to display name, the first line in "Payment" winning.
std::map<std::string, std::string> g_depositNames;
bool g_depositNamesLoaded = false;

}  // namespace

long long HighestIndexedDepositNumber() {
  long long highest = 0;
  ForEachIndexedDeposit([&](const std::string&, const std::string& number) {
    long long v = NumberValue(number);
    if (v > highest) highest = v;
  });
  return highest;
}

std::string NextLedgerDepositNumberIn(const std::vector<std::string>& ledgerRecords) {
  long long highest = HighestIndexedDepositNumber();
  for (const std::string& r : ledgerRecords) {
    if (r.empty() || r[0] != 'p') continue;
    long long v = NumberValue(GetField(r, DepNumber));
    if (v > highest) highest = v;
  }
  return std::to_string(highest + 1);
}

std::string NextLedgerDepositNumber() {
  std::vector<std::string> deposits;
  ReadEveryRecord(LedgerFileName, [&](const std::string& r) {
    if (r[0] == 'p') deposits.push_back(r);
  });
  return NextLedgerDepositNumberIn(deposits);
}

std::string LookupDepositClientName(const std::string& depositNumber) {
  if (depositNumber.empty()) {
    g_depositNames.clear();
    g_depositNamesLoaded = false;
    return "";
  }
  if (!g_depositNamesLoaded) {
    ForEachIndexedDeposit([&](const std::string& line, const std::string& number) {
      g_depositNames.emplace(number, GetField(MainPart(line), 2));
    });
    g_depositNamesLoaded = true;
  }
  auto it = g_depositNames.find(depositNumber);
  return it == g_depositNames.end() ? "" : it->second;
}
