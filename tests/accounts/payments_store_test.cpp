/*
 * Checks how a payment becomes a ledger deposit and how UpdateLedgerDeposit applies it. The second
 * argument decides the outcome: 0 takes out the deposit with the payment's number and appends a
 * fresh one, 1 only takes it out. Each test writes its own ledger, or none, and compares all the
 * records afterwards.
 */
#include "accounts/payments_store.h"

#include <string>
#include <vector>

#include "core/datafile.h"
#include "support/records.h"

namespace {

class PaymentsStoreTest : public ScratchFileTest {};

// Three of the five amounts are filled: 1.00 + 2.50 + 10.00 = 13.50.
const std::string Payment7 = "20240110" + S + "Cheque" + S + "1.00" + S + S + "2.50" + S + S + "10.00" + S + "Thanks" + S + "7";

TEST_F(PaymentsStoreTest, DepositRecordIsBuiltFromThePayment) {
  EXPECT_DOUBLE_EQ(PaymentTotal(Payment7), 13.5);
  EXPECT_EQ(BuildLedgerDepositRecord(Payment7), "p20240110" + S + "13.50" + S + "Thanks" + S + "7" + S + S + "Cheque");
}

TEST_F(PaymentsStoreTest, UpdateReplacesTheNumberedDepositAndDropsUnnumberedOnes) {
  std::vector<std::string> ledger = {"a20240101" + S + "100" + S + S + "B", "p20240105" + S + "5.00" + S + S + "x",
                                     "p20240106" + S + "9.00" + S + S + "7" + S + S + "Cash" + S + "20240120" + S + "R",
                                     "p20240107" + S + "8.00" + S + S + "17", "d20240108" + S + "3.00"};
  WriteRecords(LedgerFileName, ledger);
  ASSERT_EQ(UpdateLedgerDeposit(Payment7, 0), 0);
  // The "x" record is dropped and 17 stays, since only the whole number 7 matches. The new record
  // has no cleared date or mark.
  std::vector<std::string> expected = {ledger[0], ledger[3], ledger[4], BuildLedgerDepositRecord(Payment7)};
  EXPECT_EQ(ReadRecords(LedgerFileName), expected);
  ASSERT_EQ(UpdateLedgerDeposit(Payment7, 1), 0);
  expected.pop_back();
  EXPECT_EQ(ReadRecords(LedgerFileName), expected);
}

TEST_F(PaymentsStoreTest, UnbankedPaymentRemovesNoOtherDeposit) {
  std::vector<std::string> ledger = {"p20240107" + S + "8.00", "p20240108" + S + "9.00" + S + S + "3"};
  WriteRecords(LedgerFileName, ledger);
  // This payment ends before the deposit number, and its empty number must not match the first
  // deposit, which has none either.
  UpdateLedgerDeposit("20240110" + S + "Cash" + S + S + S + S + S + "5.00", 1);
  EXPECT_EQ(ReadRecords(LedgerFileName), ledger);
}

TEST_F(PaymentsStoreTest, MissingLedgerIsCreated) {
  ASSERT_EQ(UpdateLedgerDeposit(Payment7, 0), 0);
  EXPECT_EQ(ReadRecords(LedgerFileName), (std::vector<std::string>{BuildLedgerDepositRecord(Payment7)}));
}

}  // namespace
