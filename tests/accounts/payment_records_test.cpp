// Payments in the client file and their deposits in "Ledger.wsd": storing, editing and deleting
// through StorePaymentRecord, the deposit changes, the deposit numbers and their client names.
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "accounts/deposit_numbers.h"
#include "accounts/payments_store.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "support/records.h"

namespace {

// Tests write a client through Client, act on it, then read the records back from disk with
// Payments or Deposits, so they judge what was stored and not what is still in memory.
class PaymentRecordsTest : public ScratchFileTest {
 protected:
  void SetUp() override {
    ScratchFileTest::SetUp();
    // Answers left unused by one test must not reach the questions of the next.
    messageAnswers.clear();
  }
  // The name record goes first, and the index is updated only once the file is written. Deposit
  // numbers and client names are looked up through the index, so a client left out of it would not
  // be found there.
  void Client(const std::string& file, const std::string& surname, const std::vector<std::string>& more = {}) {
    std::vector<std::string> records = {"n" + surname + S + "Jo"};
    records.insert(records.end(), more.begin(), more.end());
    WriteRecords(file, records);
    UpdateClientIndexes(file);
  }
  // Drops the leading 'p' so that an entry compares directly with the text from Pay; Deposits
  // keeps the tag.
  std::vector<std::string> Payments(const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& r : ReadRecords(file))
      if (r[0] == 'p') out.push_back(r.substr(1));
    return out;
  }
  std::vector<std::string> Deposits() {
    std::vector<std::string> out;
    for (const std::string& r : ReadRecords(LedgerFileName))
      if (r[0] == 'p') out.push_back(r);
    return out;
  }
};

// date, method, the five amounts, notes, deposit number
std::string Pay(const std::string& date, const std::string& current, const std::string& notes = "",
                const std::string& deposit = "", const std::string& aged60 = "") {
  // Slot 0 stays empty, which makes the date field 1 and the deposit number field 9. The amounts
  // take fields 3 to 7, with aged60 in 5 and current in 7, so a test can put the same total in
  // different periods.
  FieldArray f = {"", date, "Cash", "", "", aged60, "", current, notes, deposit};
  return JoinRecord(f);
}

TEST_F(PaymentRecordsTest, AddEditAndDeleteGoToTheEndOfTheClientFile) {
  Client("1001.wsc", "Smith", {"i20240101" + S + "5", "p" + Pay("20240101", "10.00")});
  ASSERT_EQ(StorePaymentRecord("1001.wsc", "", Pay("20240201", "20.00")), PaymentStored);
  EXPECT_EQ(Payments("1001.wsc"), (std::vector<std::string>{Pay("20240101", "10.00"), Pay("20240201", "20.00")}));
  // An edit takes the old record out and appends the new one, so the January payment now follows
  // the February one.
  ASSERT_EQ(StorePaymentRecord("1001.wsc", Pay("20240101", "10.00"), Pay("20240101", "11.00")), PaymentStored);
  EXPECT_EQ(Payments("1001.wsc"), (std::vector<std::string>{Pay("20240201", "20.00"), Pay("20240101", "11.00")}));
  ASSERT_EQ(StorePaymentRecord("1001.wsc", Pay("20240201", "20.00"), ""), PaymentStored);
  EXPECT_EQ(Payments("1001.wsc"), (std::vector<std::string>{Pay("20240101", "11.00")}));
  // Record 0 is the name; the 'i' record behind it has kept its place through all three changes.
  EXPECT_EQ(ReadRecords("1001.wsc")[1], "i20240101" + S + "5");
  EXPECT_TRUE(messages.empty());
  // The index follows: "Payment" holds the one payment left.
  std::vector<std::string> index = ReadRecords(PaymentIndexFileName);
  ASSERT_EQ(index.size(), 1u);
  EXPECT_NE(index[0].find(G + "20240101" + S + "11.00" + S + "Cash"), std::string::npos);
}

TEST_F(PaymentRecordsTest, DeletingOneOfTwoIdenticalPaymentsLeavesTheOther) {
  // The payment to delete is given by its text, which fits both records, so the delete has to stop
  // after one.
  Client("1001.wsc", "Smith", {"p" + Pay("20240101", "10.00"), "p" + Pay("20240101", "10.00")});
  ASSERT_EQ(StorePaymentRecord("1001.wsc", Pay("20240101", "10.00"), ""), PaymentStored);
  EXPECT_EQ(Payments("1001.wsc"), (std::vector<std::string>{Pay("20240101", "10.00")}));
}

TEST_F(PaymentRecordsTest, DuplicateQuestionOnSameDateAndTotalOnly) {
  // The 10.00 is in aged60 while the cases put theirs in current, so a match has to come from the
  // sum of the amounts.
  Client("1001.wsc", "Smith", {"p" + Pay("20240101", "", "", "", "10.00")});
  struct Case {
    std::string payment;
    std::vector<int> answers;
    int asked;
    int result;
  } cases[] = {
      {Pay("20240102", "10.00"), {}, 0, PaymentStored},      // another date
      {Pay("20240101", "10.01"), {}, 0, PaymentStored},      // another total
      {Pay("20240101", "10.00"), {7}, 1, PaymentNotAdded},   // same day and total in another period: No
      {Pay("20240101", "10.00"), {6}, 1, PaymentStored},     // Yes adds it
  };
  // The cases share one file, so their order counts: payments stored earlier stay, and the file
  // goes from 1 payment to 2, 3, 3 and 4.
  for (const Case& c : cases) {
    messages.clear();
    messageAnswers = c.answers;
    size_t before = Payments("1001.wsc").size();
    EXPECT_EQ(StorePaymentRecord("1001.wsc", "", c.payment), c.result) << c.payment;
    ASSERT_EQ(static_cast<int>(messages.size()), c.asked);
    if (c.asked) EXPECT_EQ(messages[0].text, "Payment already on file - Add payment anyway?");
    EXPECT_EQ(Payments("1001.wsc").size(), before + (c.result == PaymentStored ? 1 : 0));
  }
}

TEST_F(PaymentRecordsTest, EditOfAPaymentChangedElsewhereStoresNothing) {
  Client("1001.wsc", "Smith", {"p" + Pay("20240101", "12.00")});
  // Comparing the raw bytes also shows a rewrite that merely moved the records.
  std::string before = ReadWholeFile("1001.wsc");
  // The dialog showed 10.00; another workstation has made it 12.00 since.
  EXPECT_EQ(StorePaymentRecord("1001.wsc", Pay("20240101", "10.00"), Pay("20240101", "15.00")),
            PaymentChangedElsewhere);
  // A delete is refused like an edit, with a warning of its own, hence the two messages below.
  EXPECT_EQ(StorePaymentRecord("1001.wsc", Pay("20240101", "10.00"), ""), PaymentChangedElsewhere);
  EXPECT_EQ(ReadWholeFile("1001.wsc"), before);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].title, "Warning");
  EXPECT_NE(messages[0].text.find("changed on another workstation"), std::string::npos);
}

// Unlike the ledger, which UpdateLedgerDeposit creates when it is missing, a client file has to
// exist before a payment can be added.
TEST_F(PaymentRecordsTest, MissingClientFileIsNotCreated) {
  EXPECT_EQ(StorePaymentRecord("1009.wsc", "", Pay("20240101", "10.00")), PaymentNotWritten);
  EXPECT_EQ(ReadWholeFile("1009.wsc"), "");
}

TEST_F(PaymentRecordsTest, DepositNumbersAreAboveTheIndexAndTheLedger) {
  std::string none;
  EXPECT_EQ(NextLedgerDepositNumber(), "1");  // the first banked payment of a data set
  // The highest number here is 7 and "x" does not count, so the next one is 8.
  Client("1001.wsc", "Smith", {"p" + Pay("20240101", "10.00", "", "7"), "p" + Pay("20240102", "5.00", "", "x")});
  EXPECT_EQ(NextLedgerDepositNumber(), "8");
  // A deposit banked elsewhere whose client file is not yet in the index counts too.
  WriteRecords(LedgerFileName, {"p20240103" + S + "1.00" + S + S + "11", "b20240101" + S + "2.00" + S + S + "40"});
  // The ledger's 'p' record has 11, above the 7 in the client file, which gives 12. The 40 is in a
  // 'b' record and is passed over.
  EXPECT_EQ(NextLedgerDepositNumber(), "12");
  std::string payment = Pay("20240105", "3.00");
  // The new number is written into the payment passed in, so a caller has to store the payment
  // after this call for the client file to carry it.
  ASSERT_EQ(PostNewLedgerDeposit(payment), 0);
  EXPECT_EQ(payment, Pay("20240105", "3.00", "", "12"));
  EXPECT_EQ(Deposits().back(), "p20240105" + S + "3.00" + S + S + "12" + S + S + "Cash");
}

TEST_F(PaymentRecordsTest, EditKeepsTheClearedDateAndReconciledMarkAndOnlyItsOwnDeposit) {
  std::string oldPay = Pay("20240101", "10.00", "old", "5");
  std::string reconciled = "p20240101" + S + "10.00" + S + "old" + S + "5" + S + S + "Cash" + S + "20240131" + S + "R";
  // Another payment carrying the same number (given twice by an older version) keeps its deposit.
  std::string other = "p20240301" + S + "7.00" + S + S + "5" + S + S + "Card";
  WriteRecords(LedgerFileName, {reconciled, other, "d20240102" + S + "1.00"});
  // Number 5 fits two deposits, so the old payment's other details must pick the right one. The
  // replacement goes to the end with the new notes, while fields 7 and 8, the cleared date and the
  // mark, are carried over.
  ASSERT_EQ(ReplaceLedgerDeposit(oldPay, Pay("20240101", "10.00", "new notes", "5")), 0);
  EXPECT_EQ(ReadRecords(LedgerFileName),
            (std::vector<std::string>{other, "d20240102" + S + "1.00",
                                      "p20240101" + S + "10.00" + S + "new notes" + S + "5" + S + S + "Cash" + S +
                                          "20240131" + S + "R"}));
  // One reconciled deposit is enough: the other record with number 5 stands first in the file and
  // has no mark.
  EXPECT_TRUE(IsDepositReconciled("5"));
  EXPECT_FALSE(IsDepositReconciled("6"));
  // Removing takes the payment's own deposit only, never the other one of the number.
  ASSERT_EQ(RemoveLedgerDeposit(Pay("20240101", "10.00", "new notes", "5")), 0);
  // The second removal finds no deposit of its own and still returns 0.
  ASSERT_EQ(RemoveLedgerDeposit(Pay("20240101", "10.00", "new notes", "5")), 0);
  EXPECT_EQ(ReadRecords(LedgerFileName), (std::vector<std::string>{other, "d20240102" + S + "1.00"}));
  ASSERT_EQ(UpdateLedgerDeposit(Pay("20240101", "10.00", "", "5"), 1), 0);
  EXPECT_EQ(ReadRecords(LedgerFileName), (std::vector<std::string>{other, "d20240102" + S + "1.00"}));
}

TEST_F(PaymentRecordsTest, DepositClientNameMatchesWholeNumbers) {
  // The name contains commas and a 12, and the numbers 112 and 120 contain 12 as well, so
  // searching for "12" as plain text could hit the wrong client.
  Client("1001.wsc", "Unit,12,Ltd", {"p" + Pay("20240101", "1.00", "", "112")});
  Client("1002.wsc", "Brown", {"p" + Pay("20240101", "1.00", "", "120")});
  Client("1003.wsc", "Green;Co", {"p" + Pay("20240101", "1.00", "", "12"), "p" + Pay("20240102", "2.00", "", "3")});
  LookupDepositClientName("");
  EXPECT_EQ(LookupDepositClientName("12"), "Jo Green;Co");
  EXPECT_EQ(LookupDepositClientName("112"), "Jo Unit,12,Ltd");
  EXPECT_EQ(LookupDepositClientName("3"), "Jo Green;Co");
  EXPECT_EQ(LookupDepositClientName("1"), "");
  // The names are kept until the cache is emptied.
  Client("1004.wsc", "White", {"p" + Pay("20240101", "1.00", "", "1")});
  // Client has already indexed 1004.wsc, yet the answer stays empty until the call with "" below.
  EXPECT_EQ(LookupDepositClientName("1"), "");
  EXPECT_EQ(LookupDepositClientName(""), "");
  EXPECT_EQ(LookupDepositClientName("1"), "Jo White");
  // Leaves no names from this test's files to answer a later lookup.
  LookupDepositClientName("");
}

// Two workstations banking at once: every payment gets a number of its own and every deposit
// stays in the ledger.
TEST_F(PaymentRecordsTest, TwoProcessesBankingAtOnceNeverShareANumber) {
  Client("1001.wsc", "Parent");
  Client("1002.wsc", "Child");
  constexpr int kEach = 25;
  auto bank = [](const std::string& file, const std::string& tag) {
    int failures = 0;
    for (int i = 0; i < kEach; ++i) {
      std::string p = Pay("20240101", std::to_string(i + 1) + ".00", tag + std::to_string(i));
      // The deposit comes first because it supplies the number stored with the payment. Totals run
      // from 1.00 to 25.00 within a file, so the shared date never raises the duplicate question.
      if (PostNewLedgerDeposit(p) != 0 || StorePaymentRecord(file, "", p) != PaymentStored) ++failures;
    }
    return failures;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child inherited the parent's temporary file name and needs its own, or the two would
    // write over each other's file.
    TempFileName = ChooseTempFileName();
    // Leaves without running the parent's test code or exit handlers a second time. The failure
    // count, at most 25, fits in an exit status.
    _exit(bank("1002.wsc", "child "));
  }
  int failures = bank("1001.wsc", "parent ");
  int status = 0;
  // The ledger is complete only after the child has ended, so nothing is read before this.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(failures, 0);
  std::vector<std::string> deposits = Deposits();
  ASSERT_EQ(deposits.size(), 2u * kEach);
  std::set<std::string> numbers;
  for (const std::string& d : deposits) numbers.insert(GetField(d, DepNumber));
  EXPECT_EQ(numbers.size(), 2u * kEach);
  std::set<std::string> inClients;
  for (const std::string& file : {"1001.wsc", "1002.wsc"})
    for (const std::string& p : Payments(file)) inClients.insert(GetField(p, PayDepositNumber));
  // Equal sets mean that no deposit lacks its payment and no payment has a number missing from the
  // ledger.
  EXPECT_EQ(inClients, numbers);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
