// Payments and reverse credits taken, edited, banked and deleted through their dialogs as a user
// does, with the deposits in "Ledger.wsd" after each step and the receipts printed to the PDF
// printer and read back with pdftotext.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/payment_dialogs.h"
#include "accounts/payment_receipts.h"
#include "accounts/payments_store.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/files.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/pdftext.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;

// date, method, the five amounts (120 days first), notes, deposit number
std::string Pay(const std::string& date, const std::string& method, const std::string& current,
                const std::string& notes = "", const std::string& deposit = "") {
  // Element 0 stays empty so that an element's index is its field number: the amounts are fields 3
  // to 7, from 120 days to current, the notes field 8 and the deposit number field 9. The record's
  // letter is not included; callers put "p" in front when they write it to a client file.
  FieldArray f = {"", date, method, "", "", "", "", current, notes, deposit};
  return JoinRecord(f);
}

// Gives each test a PDF printer writing into its own home directory and a fixed set of tax labels.
// The tests queue dialog steps and message answers first, then call the function under test, and
// afterwards read back the client file, the ledger, the messages and the printed pages.
class PaymentDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    // The labels must be written before LoadTaxLabels reads them; the first of them shows up on
    // the receipt as "ABN: 12 345".
    WriteSetting("abn", "ABN" + S + "GST" + S + "$");
    LoadTaxLabels();
    InitUiMetrics();
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prn", plat::PdfPrinterName);
    messageAnswers.clear();
    // New payments default to the current date, so the expected records are built from this value.
    today = TodayYmd();
  }
  void TearDown() override {
    // The output directory belongs to the platform layer and not to the fixture, so it would
    // outlive the test if it were not set back.
    plat::SetPdfOutputDirectory("");
    UiTest::TearDown();
  }

 public:
  // The client "Jo Smith" (1001.wsc) with the records given after the client record.
  void Client(const std::vector<std::string>& more, const std::string& file = "1001.wsc",
              const std::string& surname = "Smith") {
    // The client record has to come first in the file. The call replaces whatever the file held,
    // which lets a test start over or play another workstation's change.
    std::vector<std::string> records = {"n" + surname + S + "Jo" + S + S + S + S + "1 High St" + S + "Eastwood" + S +
                                        "NSW" + S + "2122" + S + S + S + S + S + S + "12 345"};
    records.insert(records.end(), more.begin(), more.end());
    WriteRecords(file, records);
    // The client finder in ChooseClient looks people up by surname, so the indexes must know the
    // new file.
    UpdateClientIndexes(file);
  }

 protected:
  // Drops the leading "p", so the results compare directly with what Pay returns. Deposits below
  // keeps its letter.
  std::vector<std::string> Payments(const std::string& file = "1001.wsc") {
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
  // Comparing the whole list checks the order of the messages and also that no unexpected one came
  // up.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const CapturedMessage& m : messages) out.push_back(m.text);
    return out;
  }
  // The text of every PDF printed so far, in the order they were written.
  std::vector<std::string> PrintedTexts() {
    std::vector<std::string> files = plat::ListFiles(homeDir + "/pdf", "*.pdf");
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const std::string& f : files) {
      // Accepts bare file names as well as full paths from the listing.
      std::string path = f.find('/') == std::string::npos ? homeDir + "/pdf/" + f : f;
      int pages = PageCount(path);
      std::string text;
      // The pages of one file are joined, so a test can search a receipt without knowing where its
      // page breaks fall.
      for (int page = 1; page <= pages; ++page) text += PageText(path, page);
      out.push_back(text);
    }
    return out;
  }
  static void ChooseClient(const std::string& finderTitle, const std::string& surname = "Smith") {
    ut::TypeText(101, surname, finderTitle);
    ut::Click(1, finderTitle);
  }
  // Selects the whole text of the field and deletes it, as a user does before typing anew.
  static void ClearField(int id, const std::string& title) {
    ut::Focus(id, title);
    // The caret goes to the end first, and Home with the first flag set then extends the selection
    // back to the start. Without this, new digits could mix with the date that was refused.
    ut::PressKey(plat::VK_END, false, false, title);
    ut::PressKey(plat::VK_HOME, true, false, title);
    ut::PressKey(plat::VK_DELETE, false, false, title);
  }
  static void PickFirst(const std::string& title) {
    // Row 0 is the first entry of the picker's list, and button 1 accepts it.
    ut::PickRow(103, 0, title);
    ut::Click(1, title);
  }
  std::string today;
};

// What a script step saw of a dialog.
struct Seen {
  // A copy, so it can be examined after the dialog has closed. It stays blank if no dialog was
  // open when the step ran.
  ut::DialogInfo dialog;
  static void Take(void* p) {
    std::vector<ut::DialogInfo> open = ut::OpenDialogs();
    if (!open.empty()) static_cast<Seen*>(p)->dialog = open.back();
  }
  const ut::ControlInfo* Control(int id) const { return ut::FindControl(dialog, id); }
  std::string Text(int id) const { return Control(id) ? Control(id)->text : "<none>"; }
};

TEST_F(PaymentDialogTest, NewPaymentBankedWithReceiptAfterTheOlderPeriodWarning) {
  // 100.00 outstanding in the 60-day period.
  Client({"a" + today + S + S + S + S + "100.00"});
  WriteSetting("/rec", "x");
  Seen shown;
  ChooseClient("Select Client for New Payment");
  ut::Call(Seen::Take, &shown, "New Payment");
  ut::TypeText(103, "Cheque", "New Payment");
  ut::TypeText(108, "50.00", "New Payment");
  ut::Click(120, "New Payment");  // Deposit in Bank
  ut::Click(1, "New Payment");    // the warning: No puts the focus in "60 days"
  Seen afterNo;
  ut::Call(Seen::Take, &afterNo, "New Payment");
  ut::Click(1, "New Payment");    // the warning again: Yes
  ut::Click(2, "Select Client for New Payment");
  // Answers are used in the order the messages appear: 7 is No and 6 is Yes. The first No returns
  // to the dialog with the payment still unsaved, which is why OK is clicked twice.
  messageAnswers = {7, 6, 7};     // No, Yes, no envelope
  NewPayments();

  EXPECT_EQ(shown.dialog.width, 293);
  EXPECT_EQ(shown.dialog.height, 175);
  EXPECT_EQ(shown.Text(101), "Jo Smith");
  EXPECT_TRUE(shown.Control(103)->focused);
  EXPECT_EQ(shown.Control(121)->checked, 1);
  EXPECT_EQ(shown.Control(120)->checked, 0);
  // Control 114 is the 60-day balance and 111 shows the same sum, while 112, the oldest period,
  // stays empty.
  EXPECT_EQ(TrimBlanks(shown.Text(114)), "$ 100.00");
  EXPECT_EQ(TrimBlanks(shown.Text(111)), "$ 100.00");
  EXPECT_EQ(shown.Text(112), "");
  // Control 131 is the delete button, which a new payment does not have.
  EXPECT_EQ(shown.Control(131), nullptr);
  EXPECT_TRUE(afterNo.Control(106)->focused);

  const std::string warning = std::string("This client has amounts outstanding in periods older than the") + S +
                              "period for which this payment is entered." + S + S +
                              "Do you wish to ignore the older outstanding amount and" + S +
                              "take the payment against the period entered?";
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{warning, warning, "Print Envelope?"}));
  // The ledger had no deposits, so the first number given out is 1. The payment's field 9 and the
  // deposit's field 4 hold it, and that shared number links the two records from then on.
  EXPECT_EQ(Payments(), (std::vector<std::string>{Pay(today, "Cheque", "50.00", "", "1")}));
  EXPECT_EQ(Deposits(), (std::vector<std::string>{"p" + today + S + "50.00" + S + S + "1" + S + S + "Cheque"}));
  EXPECT_EQ(ReadSetting("/rec"), "x");

  std::vector<std::string> printed = PrintedTexts();
  ASSERT_EQ(printed.size(), 1u);
  const std::string& r = printed[0];
  std::string todayWords = today;
  FormatDate(todayWords, 6);
  for (const char* text : {"PAYMENT RECEIPT", "CUSTOMER DETAILS", "Jo Smith", "1 High St", "Eastwood", "NSW 2122",
                           "ABN: 12 345", "Method:", "Cheque", "Amount:", "$ 50.00", "Outstanding Balance:"})
    EXPECT_NE(r.find(text), std::string::npos) << text << "\n" << r;
  EXPECT_NE(r.find(todayWords), std::string::npos) << r;
}

TEST_F(PaymentDialogTest, OlderPeriodWarningOnlyForAnAmountNewerThanAnOutstandingPeriod) {
  struct Case {
    int field;
    // The debt lies in the 60-day period. Paying into 108, the current one, passes over it and
    // warns; paying into 106, the same period, or 104, an older one, does not.
    bool warned;
  } cases[] = {{108, true}, {106, false}, {104, false}};
  for (const Case& c : cases) {
    // Rewriting the client file in each round removes the payment stored by the round before, so
    // the count of one below holds every time.
    Client({"a" + today + S + S + S + S + "100.00"});
    messages.clear();
    ut::TypeText(c.field, "50.00", "New Payment");
    ut::Click(1, "New Payment");
    messageAnswers = {6};
    // Starts as true so that the check for false proves EditPayment set it. No receipt is wanted
    // here because "/rec" is not set, unlike in the test above.
    bool receipt = true;
    EditPayment("1001.wsc", "", receipt);
    EXPECT_EQ(messages.size(), c.warned ? 1u : 0u) << c.field;
    EXPECT_EQ(Payments().size(), 1u);
    EXPECT_FALSE(receipt);
  }
}

TEST_F(PaymentDialogTest, NoAmountAsksRetryOrCancelAndABadDateIsRefused) {
  Client({});
  ut::TypeText(103, "Cash", "New Payment");
  ut::Click(1, "New Payment");  // No Payments entered: Retry
  Seen retried;
  ut::Call(Seen::Take, &retried, "New Payment");
  // February has no 31st, so this date must be refused although the amount is now valid.
  ut::TypeText(102, "31/2/2024", "New Payment");
  ut::TypeText(104, "5.00", "New Payment");
  ut::Click(1, "New Payment");  // Invalid date entered
  ClearField(102, "New Payment");
  ut::TypeText(102, "1/2/2024", "New Payment");
  ut::Click(1, "New Payment");
  // 4 is Retry and answers the question about the missing amount. Further down, 2 is Cancel.
  messageAnswers = {4};
  bool receipt = true;
  EditPayment("1001.wsc", "", receipt);
  EXPECT_TRUE(retried.Control(104)->focused);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No Payments entered", "Invalid date entered"}));
  // Dates are typed day first, so 1/2/2024 is stored as 20240201. The 5.00 typed into control 104
  // lands in field 3, the 120-day amount.
  EXPECT_EQ(Payments(), (std::vector<std::string>{JoinRecord({"", "20240201", "Cash", "5.00"})}));
  EXPECT_TRUE(Deposits().empty());
  EXPECT_TRUE(PrintedTexts().empty());

  // Cancel at the question closes without storing.
  messages.clear();
  ut::Click(1, "New Payment");
  messageAnswers = {2};
  EditPayment("1001.wsc", "", receipt);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No Payments entered"}));
  // Still the one payment from the first half of the test.
  EXPECT_EQ(Payments().size(), 1u);
}

TEST_F(PaymentDialogTest, ABankedPaymentLeftOutAtTheDuplicateQuestionIsNeitherBankedNorReceipted) {
  Client({"p" + Pay(today, "Cash", "25.00")});
  // An unrelated transfer, there to show that the ledger comes through the refused payment
  // unchanged.
  WriteRecords(LedgerFileName, {"d20240101" + S + "5.00"});
  WriteSetting("/rec", "x");
  ut::TypeText(108, "25.00", "New Payment");
  ut::Click(120, "New Payment");
  ut::Click(1, "New Payment");
  // With No, the payment must leave no trace: no second record, no deposit and no receipt, even
  // though banking was ticked and "/rec" asks for receipts.
  messageAnswers = {7};  // not added
  bool receipt = true;
  EditPayment("1001.wsc", "", receipt);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Payment already on file - Add payment anyway?"}));
  EXPECT_EQ(Payments(), (std::vector<std::string>{Pay(today, "Cash", "25.00")}));
  EXPECT_EQ(ReadRecords(LedgerFileName), (std::vector<std::string>{"d20240101" + S + "5.00"}));
  EXPECT_TRUE(PrintedTexts().empty());
}

TEST_F(PaymentDialogTest, EditingAReconciledPaymentKeepsItsDepositClearedAndItCannotBeDeleted) {
  std::string payment = Pay("20240110", "Cash", "40.00", "first", "4");
  Client({"p" + payment});
  // Field 4 holds the deposit number 4, which matches the payment, and field 8 the "R" that marks
  // the deposit as reconciled. Fields 7 and 8 must both survive an edit, or the bank
  // reconciliation would lose the entry.
  std::string deposit = "p20240110" + S + "40.00" + S + "first" + S + "4" + S + S + "Cash" + S + "20240131" + S + "R";
  WriteRecords(LedgerFileName, {deposit, "d20240111" + S + "5.00"});
  Seen shown;
  ChooseClient("Payment");
  PickFirst("Select Payment");
  ut::Call(Seen::Take, &shown, "Edit Payment");
  ut::TypeText(109, "second", "Edit Payment");
  ut::Click(1, "Edit Payment");
  // The argument 0 chooses payments and 1 reverse credits. The client finder and the payment
  // picker come up before the edit dialog.
  LoadPaymentOrReverseCredit(0);

  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"This Payment has been reconciled and the amounts cannot be edited"}));
  EXPECT_EQ(shown.dialog.width, 240);
  EXPECT_EQ(shown.dialog.height, 190);
  EXPECT_TRUE(shown.Control(2)->focused);
  // The banked tick is shown but locked, since unticking it would remove a reconciled deposit. The
  // notes can still be changed.
  EXPECT_FALSE(shown.Control(120)->enabled);
  EXPECT_EQ(shown.Control(120)->checked, 1);
  EXPECT_EQ(shown.Text(131), "Delete Payment");
  std::string edited = Pay("20240110", "Cash", "40.00", "second", "4");
  EXPECT_EQ(Payments(), (std::vector<std::string>{edited}));
  // An edited deposit is written at the end of the ledger, so the transfer now comes first. The
  // notes follow the payment, and the amount, date and reconciled mark stay the same.
  EXPECT_EQ(ReadRecords(LedgerFileName),
            (std::vector<std::string>{"d20240111" + S + "5.00", "p20240110" + S + "40.00" + S + "second" + S + "4" +
                                                                    S + S + "Cash" + S + "20240131" + S + "R"}));

  // Delete is refused with the reason, and nothing changes.
  messages.clear();
  std::vector<std::string> ledger = ReadRecords(LedgerFileName);
  // The refusal leaves the dialog open, so a second click is needed to close it.
  ut::Click(131, "Edit Payment");
  ut::Click(2, "Edit Payment");
  bool receipt = true;
  EditPayment("1001.wsc", edited, receipt);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"This Payment has been reconciled and the amounts cannot be edited",
                                                      "This Payment has been reconciled and cannot be deleted"}));
  EXPECT_FALSE(receipt);
  EXPECT_EQ(Payments(), (std::vector<std::string>{edited}));
  EXPECT_EQ(ReadRecords(LedgerFileName), ledger);
}

TEST_F(PaymentDialogTest, UnbankRebankAndDeleteMoveTheDepositAlong) {
  std::string banked = Pay("20240110", "Cash", "40.00", "", "3");
  // An "x" in field 9 means banked without a number, so nothing in the payment points to one
  // particular deposit.
  std::string old = Pay("20240111", "Card", "15.00", "", "x");
  Client({"p" + banked, "p" + old});
  WriteRecords(LedgerFileName, {"p20240110" + S + "40.00" + S + S + "3" + S + S + "Cash"});
  bool receipt = false;

  // Unticking Deposit in Bank removes the deposit and empties field 9.
  ut::Click(120, "Edit Payment");
  ut::Click(1, "Edit Payment");
  EditPayment("1001.wsc", banked, receipt);
  std::string unbanked = Pay("20240110", "Cash", "40.00");
  // A changed payment goes to the end of the client's records, which is why the untouched one now
  // leads.
  EXPECT_EQ(Payments(), (std::vector<std::string>{old, unbanked}));
  EXPECT_TRUE(Deposits().empty());

  // A payment of the older unnumbered form gets a new number above every number in use.
  WriteRecords(LedgerFileName, {"p20230101" + S + "9.00" + S + S + "8"});
  Seen shown;
  ut::Call(Seen::Take, &shown, "Edit Payment");
  // Accepting the dialog without any change is enough to give the old payment its number and a
  // deposit.
  ut::Click(1, "Edit Payment");
  EditPayment("1001.wsc", old, receipt);
  EXPECT_EQ(shown.Control(120)->checked, 1);
  std::string numbered = Pay("20240111", "Card", "15.00", "", "9");
  EXPECT_EQ(Payments(), (std::vector<std::string>{unbanked, numbered}));
  EXPECT_EQ(Deposits().back(), "p20240111" + S + "15.00" + S + S + "9" + S + S + "Card");

  // Deleting removes the payment and its own deposit.
  ut::Click(131, "Edit Payment");
  messageAnswers = {6};
  EditPayment("1001.wsc", numbered, receipt);
  EXPECT_EQ(Payments(), (std::vector<std::string>{unbanked}));
  // The deposit numbered 8 belongs to another payment and must stay; only number 9 goes.
  EXPECT_EQ(Deposits(), (std::vector<std::string>{"p20230101" + S + "9.00" + S + S + "8"}));
  EXPECT_EQ(messages.back().text, "Payment deleted");
}

TEST_F(PaymentDialogTest, AClientFileThatCannotBeWrittenLeavesTheDepositAsItWas) {
  std::string banked = Pay("20240110", "Cash", "40.00", "", "3");
  Client({"p" + banked});
  std::vector<std::string> ledger = {"p20240110" + S + "40.00" + S + S + "3" + S + S + "Cash"};
  WriteRecords(LedgerFileName, ledger);
  // Taken before the file is locked, and compared byte for byte at the end, so even a partial
  // write would show.
  std::string before = ReadWholeFile("1001.wsc");
  // Another workstation holds the client file while the payment is unbanked and then deleted.
  int fd = -1;
  // The descriptor stays open over both edits. While it is held, the payment cannot be rewritten,
  // and the ledger must then keep the matching deposit, or the two files would disagree about what
  // was banked.
  ASSERT_EQ(plat::OpenExclusiveAppend("1001.wsc", &fd), plat::OpenOk);
  ut::Click(120, "Edit Payment");
  ut::Click(1, "Edit Payment");
  bool receipt = false;
  EditPayment("1001.wsc", banked, receipt);
  ut::Click(131, "Edit Payment");
  messageAnswers = {1, 6};  // the client's name could not be read; Yes to the delete warning
  EditPayment("1001.wsc", banked, receipt);
  ::close(fd);
  EXPECT_EQ(ReadWholeFile("1001.wsc"), before);
  EXPECT_EQ(ReadRecords(LedgerFileName), ledger);
  EXPECT_FALSE(receipt);
  // The user must not be told of a deletion that did not happen.
  for (const CapturedMessage& m : messages) EXPECT_NE(m.text, "Payment deleted");
}

TEST_F(PaymentDialogTest, AnEditOfAPaymentChangedElsewhereStoresNothing) {
  std::string shownPayment = Pay("20240110", "Cash", "40.00", "", "3");
  Client({"p" + shownPayment});
  WriteRecords(LedgerFileName, {"p20240110" + S + "40.00" + S + S + "3" + S + S + "Cash"});
  // While the dialog is up another workstation changes the payment's notes.
  struct Elsewhere {
    // Run needs access to Client from outside the fixture's own methods, which is why that method
    // is public while the other helpers are protected.
    PaymentDialogTest* test;
    static void Run(void* p) {
      Elsewhere* e = static_cast<Elsewhere*>(p);
      e->test->Client({"p" + Pay("20240110", "Cash", "40.00", "other", "3")});
    }
  } elsewhere{this};
  // Steps run in order, so the notes on disk change after the dialog has loaded the payment and
  // before OK tries to store it.
  ut::Call(Elsewhere::Run, &elsewhere, "Edit Payment");
  ut::TypeText(108, "45.00", "Edit Payment");
  ut::Click(1, "Edit Payment");
  bool receipt = false;
  EditPayment("1001.wsc", shownPayment, receipt);
  // The other workstation's version must win: the stored payment no longer matches the one the
  // dialog was opened with, so the 45.00 is dropped and the deposit keeps its 40.00.
  EXPECT_EQ(Payments(), (std::vector<std::string>{Pay("20240110", "Cash", "40.00", "other", "3")}));
  EXPECT_EQ(Deposits(), (std::vector<std::string>{"p20240110" + S + "40.00" + S + S + "3" + S + S + "Cash"}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("changed on another workstation"), std::string::npos);
}

TEST_F(PaymentDialogTest, ReverseCreditsAreStoredNegativeWhateverSignWasTyped) {
  Client({"p" + Pay("20240110", "Cash", "40.00")});
  // An empty amount: Retry opens the dialog again with what was entered.
  ChooseClient("Select Client for Reverse Credit");
  Seen shown;
  ut::Call(Seen::Take, &shown, "Reverse Credit");
  ut::Click(1, "Reverse Credit");
  ut::TypeText(103, "-20.00", "Reverse Credit");
  ut::Click(1, "Reverse Credit");
  messageAnswers = {4};
  // With no file name given, the client finder opens first.
  EditReverseCredit("", "");
  EXPECT_EQ(shown.Text(104), "Reverse Credit");
  EXPECT_TRUE(shown.Control(103)->focused);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"You must enter an amount"}));
  // A reverse credit is kept among the payments, told apart by its negative amount, here in field
  // 7, the current period. The method is empty, and the notes are the text the dialog offered.
  std::string credit = JoinRecord({"", today, "", "", "", "", "", "-20.00", "Reverse Credit"});
  EXPECT_EQ(Payments(), (std::vector<std::string>{Pay("20240110", "Cash", "40.00"), credit}));

  // Loading it shows the amount without its sign; typed positive it stays negative.
  ChooseClient("Reverse Credit");
  // The picker offers the credit alone, although the client also has an ordinary payment of 40.00
  // on file.
  PickFirst("Select Payment");
  Seen loaded;
  ut::Call(Seen::Take, &loaded, "Reverse Credit");
  ut::TypeText(103, "25.00", "Reverse Credit");
  ut::Click(1, "Reverse Credit");
  LoadPaymentOrReverseCredit(1);
  // Both signs are covered by now: -20.00 was typed with a minus and kept it, and 25.00 typed
  // without one is stored as -25.00.
  EXPECT_EQ(loaded.Text(103), "20.00");
  std::string changed = JoinRecord({"", today, "", "", "", "", "", "-25.00", "Reverse Credit"});
  EXPECT_EQ(Payments(), (std::vector<std::string>{Pay("20240110", "Cash", "40.00"), changed}));
  EXPECT_TRUE(Deposits().empty());

  // The pickers keep the two apart.
  messages.clear();
  Client({"p" + changed});
  // A marker value: if the picker finds nothing to offer, it must leave the caller's record alone.
  std::string record = "unchanged";
  SelectPaymentRecord("1001.wsc", record, 0);
  EXPECT_EQ(record, "unchanged");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"There are no Payments"}));
}

TEST_F(PaymentDialogTest, DocumentPaymentWithNotesAloneStoresNothing) {
  Client({"i" + today + S + "5" + S + S + "Service" + S + "110.00"});
  Seen shown;
  // This dialog carries the client's name as its title, so the steps address it by that.
  ut::Call(Seen::Take, &shown, "Jo Smith");
  ut::TypeText(103, "see you", "Jo Smith");
  ut::TypeText(102, "Cash", "Jo Smith");
  ut::Click(112, "Jo Smith");
  ut::Click(1, "Jo Smith");
  DocumentPaymentDialog("1001.wsc", "");
  std::string todayShort = today;
  FormatDate(todayShort, 5);
  EXPECT_EQ(shown.dialog.height, 145);
  // Without a vehicle the reminder fields are left out and the dialog is shorter, 145 high against
  // 225 in the test that passes one.
  EXPECT_EQ(shown.Control(191), nullptr);
  EXPECT_TRUE(shown.Control(101)->focused);
  EXPECT_EQ(shown.Control(111)->checked, 1);
  bool found = false;
  // The caption is searched for by its text over all the controls instead of by an id.
  for (const ut::ControlInfo& c : shown.dialog.controls)
    if (c.text == "Outstanding Balance as of " + todayShort + " :  $ 110.00") found = true;
  EXPECT_TRUE(found);
  // Notes, a method and the banked tick do not make a payment. Without an amount nothing is stored
  // or printed, although the receipt box is ticked.
  EXPECT_TRUE(Payments().empty());
  EXPECT_TRUE(Deposits().empty());
  EXPECT_TRUE(PrintedTexts().empty());
}

TEST_F(PaymentDialogTest, DocumentPaymentIsStoredOnceWhileTheReminderDateIsRefused) {
  Client({});
  ut::TypeText(101, "30.00", "Jo Smith");
  ut::TypeText(102, "Card", "Jo Smith");
  ut::Click(111, "Jo Smith");  // no receipt
  ut::Click(112, "Jo Smith");  // banked
  ut::TypeText(191, "40/1/2030", "Jo Smith");
  ut::Click(1, "Jo Smith");    // Invalid Date: the dialog stays
  ClearField(191, "Jo Smith");
  ut::TypeText(191, "1/1/2020", "Jo Smith");
  ut::Click(1, "Jo Smith");    // passed: No keeps it open
  ClearField(191, "Jo Smith");
  ut::TypeText(191, "1/1/2099", "Jo Smith");
  ut::TypeText(192, "Major service", "Jo Smith");
  Seen beforeLast;
  ut::Call(Seen::Take, &beforeLast, "Jo Smith");
  ut::Click(1, "Jo Smith");
  // The vehicle's reminders follow.
  Seen list;
  ut::Call(Seen::Take, &list, "Vehicle Reminders");
  ut::Click(2, "Vehicle Reminders");
  // The 1 closes the Invalid Date message, and the 7 answers No to saving a date that has passed.
  messageAnswers = {1, 7};
  DocumentPaymentDialog("1001.wsc", "ABC&1");
  EXPECT_EQ(beforeLast.Text(191), "1 / 1 / 2099");
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"Invalid Date", "Entered date has already passed. Save anyway?"}));
  // OK was clicked three times, so the single payment and single deposit show that a refused
  // reminder date does not store the money again.
  EXPECT_EQ(Payments(), (std::vector<std::string>{Pay(today, "Card", "30.00", "", "1")}));
  EXPECT_EQ(Deposits(), (std::vector<std::string>{"p" + today + S + "30.00" + S + S + "1" + S + S + "Card"}));
  std::vector<std::string> all = ReadRecords("1001.wsc");
  // The ampersand in the vehicle's name must reach the stored reminder as it is.
  EXPECT_NE(std::find(all.begin(), all.end(), "s20990101" + S + "ABC&1" + S + "Major service"), all.end());
  EXPECT_TRUE(PrintedTexts().empty());
  EXPECT_EQ(list.dialog.title, "Vehicle Reminders");
}

TEST_F(PaymentDialogTest, DocumentPaymentOptionsFillTheNextServiceAndMoveTheFocusToOk) {
  Client({"rABC1" + S + "Ford" + S + "Falcon"});
  Seen filled;
  ut::Click(193, "Jo Smith");
  // The button opens a menu, and the chosen item fills in both the date and the description.
  ut::ChooseMenuItem(102);
  ut::Call(Seen::Take, &filled, "Jo Smith");
  ut::Click(2, "Jo Smith");
  DocumentPaymentDialog("1001.wsc", "ABC1");
  // The date is only checked for being filled in, as its value is not fixed here.
  EXPECT_FALSE(filled.Text(191).empty());
  EXPECT_EQ(filled.Text(192), "6 month service due");
  EXPECT_TRUE(filled.Control(1)->focused);
  EXPECT_EQ(filled.dialog.height, 225);
  // Cancel stores nothing.
  EXPECT_TRUE(Payments().empty());
  std::vector<std::string> all = ReadRecords("1001.wsc");
  // The client record and the vehicle are still the only two, so no reminder was saved either.
  EXPECT_EQ(all.size(), 2u);
}

// No caption of the two payment dialogs lies under another control: the Outstanding heading above
// the first outstanding amount, the Options button beside the date and clear of the description.
TEST_F(PaymentDialogTest, CaptionsStandClearOfTheFieldsAroundThem) {
  Client({"rABC1" + S + "Ford" + S + "Falcon"});
  Seen full, quick;
  ut::Call(Seen::Take, &full, "New Payment");
  ut::Click(2, "New Payment");
  bool receipt = false;
  EditPayment("1001.wsc", "", receipt);
  ut::Call(Seen::Take, &quick, "Jo Smith");
  ut::Click(2, "Jo Smith");
  DocumentPaymentDialog("1001.wsc", "ABC1");

  const ut::ControlInfo* heading = nullptr;
  for (const ut::ControlInfo& c : full.dialog.controls)
    if (c.text == "Outstanding") heading = &c;
  ASSERT_NE(heading, nullptr);
  ASSERT_NE(full.Control(112), nullptr);
  // The bottom edge of the heading may touch the top of the amount but not pass it. The same rule
  // is used for the button below.
  EXPECT_LE(heading->y + heading->h, full.Control(112)->y);
  EXPECT_EQ(heading->x, 233);

  const ut::ControlInfo* options = quick.Control(193);
  ASSERT_NE(options, nullptr);
  ASSERT_NE(quick.Control(192), nullptr);
  EXPECT_LE(options->y + options->h, quick.Control(192)->y);
  EXPECT_EQ(options->y, quick.Control(191)->y);
  EXPECT_EQ(options->w, 40);
  // A button narrow enough to clear its neighbours could cut off its own text, so this is checked
  // along with the width.
  EXPECT_TRUE(options->captionWhole);
}

TEST_F(PaymentDialogTest, ThreeReceiptsPrintThreePagesEachWithItsOwnAmount) {
  // Only the 120.00 payment is on file; the other two exist just in the list passed to the
  // printer. Each entry in that list ends with G, the last one too, and that must not produce a
  // fourth receipt.
  Client({"i20240105" + S + "5" + S + S + "Service" + S + "100.00", "p" + Pay("20240110", "Cash", "120.00")});
  PrintPaymentReceipts("1001.wsc", Pay("20240110", "Cash", "120.00") + G + Pay("20240111", "Cheque", "7.50") + G +
                                       Pay("20240112", "Card", "3.25") + G);
  std::vector<std::string> printed = PrintedTexts();
  ASSERT_EQ(printed.size(), 3u);
  const char* amounts[] = {"$ 120.00", "$ 7.50", "$ 3.25"};
  const char* dates[] = {"January 10, 2024", "January 11, 2024", "January 12, 2024"};
  for (int i = 0; i < 3; ++i) {
    // Receipts are matched by their date and not by position, so the check does not depend on the
    // order of the files.
    auto it = std::find_if(printed.begin(), printed.end(),
                           [&](const std::string& t) { return t.find(dates[i]) != std::string::npos; });
    ASSERT_NE(it, printed.end()) << dates[i];
    EXPECT_NE(it->find(std::string("Amount: ") + amounts[i]), std::string::npos) << *it;
    // 100.00 invoiced, 120.00 paid: the balance is a credit.
    EXPECT_NE(it->find("Outstanding Balance: $ 20.00 Credit"), std::string::npos) << *it;
  }
}

}  // namespace
