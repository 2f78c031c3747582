// Ledger transfers: the tax part, the entry dialog in its modes, the transfer commands, the
// entry list, Move Column Entry, the column table, and saving against other workstations.
#include "accounts/ledger_entries.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_entrydialog.h"
#include "accounts/ledger_store.h"
#include "accounts/ledger_transfers.h"
#include "core/datafile.h"
#include "core/password.h"
#include "support/ledger_fixture.h"

namespace ut = plat::uitest;

namespace {

// The columns: PARTS holds NORTH (1, taxable) and SOUTH (2, exempt); a card VISA (3).
const std::vector<std::string> kColumns = {"a20240101" + S + S + S + "B", "a20240101" + S + S + S + "C",
                                           "zPARTS" + G + "NORTH" + S + "1" + G + "SOUTH" + S + "2" + S + "x",
                                           "zCREDIT CARD" + G + "VISA" + S + "3"};

// Builds a record as the file holds it. Fields count from 1, as they do for GetField, so slot 0 of
// the array is a filler and the kind letter with its date is field 1. After it come amount, notes,
// column ID, tax part or "x", cheque, cleared date and "R". The strings are copied before the call
// returns, so a c_str() of a temporary may be passed.
std::string Entry(const std::string& kindDate, std::initializer_list<const char*> fields) {
  FieldArray f(1);
  f[0] = "";
  f.push_back(kindDate);
  for (const char* x : fields) f.push_back(x);
  return JoinRecord(f);
}

// Runs each test on a fresh ledger and a fixed entry date. The clicks and typing for a dialog are
// queued under its title before the command is called, because the command does not return until
// its dialogs are done.
class LedgerEntryTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // New entries start on this date, so the expected records can name 20250310 instead of today.
    // It is a global that an accepted entry moves on, which is why TearDown() empties it again.
    LastLedgerEntryDate = "20250310";
    Ledger(kColumns);
  }
  void TearDown() override {
    LastLedgerEntryDate.clear();
    LedgerTest::TearDown();
  }
  // Filters the ledger down to its transfers in file order, so the column records of kColumns need
  // not be repeated in each expectation.
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (const std::string& r : Ledger())
      if (IsTransferKind(r[0])) out.push_back(r);
    return out;
  }
  std::vector<ut::DialogInfo> seen;
  // Takes its picture while the dialog is still open, since the controls are gone once the command
  // returns. At() is given the address, so the function has to outlive the command; as a member it
  // does.
  std::function<void()> see = [this] { seen = ut::OpenDialogs(); };
  // Looks in the last dialog of the picture, the innermost one. A null result means either no
  // picture or no such control, so a test for a missing button first needs proof that a picture
  // was taken.
  const ut::ControlInfo* Seen(int id) { return seen.empty() ? nullptr : ut::FindControl(seen.back(), id); }
  // An editable field's caption keeps its Alt letter; a read-only one shows it without "&".
  bool Editable(const std::string& caption) {
    // Needs a picture in `seen`: back() on an empty vector is undefined.
    for (const ut::ControlInfo& ctl : seen.back().controls)
      if (ctl.kind == "staticright" && ctl.text.rfind("&" + caption, 0) == 0) return true;
    return false;
  }
};

// The amounts include the tax, so at a rate of 10 the tax part is one eleventh: 100.00 / 11 =
// 9.0909 gives 9.09, and 23.45 / 11 = 2.1318 gives 2.13. For 0.05 the result rounds to zero, which
// is returned as an empty string and not as "0.00".
TEST_F(LedgerEntryTest, TaxPart) {
  struct {
    const char* amount;
    const char* tax;
  } table[] = {{"110.00", "10.00"},   {"100.00", "9.09"}, {"23.45", "2.13"}, {"", ""},
               {"-110.00", "-10.00"}, {"0.05", ""},       {"11", "1.00"}};
  for (const auto& c : table) EXPECT_EQ(LedgerTaxPart(c.amount, "20250310"), c.tax) << c.amount;
  // Each pair is a starting date and a rate. An entry takes the rate in force on its own date: 10
  // March 2025 falls under the rate of 0 and has no tax part, while 31 December 2024 still has 10.
  WriteSetting("gst", "20000701,10" + S + "20250101,0");
  EXPECT_EQ(LedgerTaxPart("110.00", "20250310"), "");
  EXPECT_EQ(LedgerTaxPart("110.00", "20241231"), "10.00");
}

// One command pays several suppliers: the picker returns after each entry, saved or cancelled,
// until it is cancelled itself. In these dialogs control 103 is the cheque and 104 the notes; in a
// deposit, which has no cheque, 103 is the notes.
TEST_F(LedgerEntryTest, PaySuppliersFromBankInARun) {
  WriteSetting("chq", "120");
  const std::string picker = "Select Column to Receive Transfer (from BANK)";
  Pick(picker, 0);  // NORTH
  // The hook runs for the first dialog with this title. The third has the same title, but by then
  // the counter stands at 121, so the 120 expected below also shows which dialog was pictured.
  At(&see, "New BANK -> NORTH / PARTS");
  ut::TypeText(102, "110.00", "New BANK -> NORTH / PARTS");
  ut::TypeText(104, "filters", "New BANK -> NORTH / PARTS");
  ut::Click(1, "New BANK -> NORTH / PARTS");
  Pick(picker, 1);  // SOUTH, exempt
  ut::TypeText(102, "55.00", "New BANK -> SOUTH / PARTS");
  ut::Focus(103, "New BANK -> SOUTH / PARTS");
  // The cheque field comes up filled from the counter. One Delete after the focus arrives empties
  // all of it, as the second record shows by ending at the "x".
  ut::PressKey(plat::VK_DELETE, false, false, "New BANK -> SOUTH / PARTS");
  ut::Click(1, "New BANK -> SOUTH / PARTS");
  Pick(picker, 0);
  ut::Click(2, "New BANK -> NORTH / PARTS");  // a cancelled entry brings the picker back too
  CancelPicker(picker);
  NewLedgerTransfer("b", 0);
  // Proves that a picture exists; without it the null check on the Delete button would pass for
  // the wrong reason.
  ASSERT_NE(Seen(103), nullptr);
  EXPECT_EQ(Seen(103)->text, "120");
  EXPECT_EQ(Seen(101)->text, "10 / 3 / 2025");
  EXPECT_EQ(Seen(111), nullptr);  // no Delete for a new entry
  // 110.00 to the taxable NORTH carries 10.00 in field 5, while the exempt SOUTH carries "x"
  // there. Empty fields at the end of a record are dropped, so the second payment has no sixth
  // field.
  EXPECT_EQ(Entries(), (std::vector<std::string>{Entry("b20250310", {"110.00", "filters", "1", "10.00", "120"}),
                                                 Entry("b20250310", {"55.00", "", "2", "x"})}));
  // The empty cheque of the second payment leaves the counter where the first put it.
  EXPECT_EQ(ReadSetting("chq"), "121");
  EXPECT_TRUE(messages.empty());
}

// The second argument of the command chooses between credit cards and ordinary columns in the
// picker, so kind "c" appears twice. Kinds without a column end at the amount. Kind "u" needs two
// columns: the receiving one is in field 4 and the paying card in field 6, where a bank payment
// has its cheque.
TEST_F(LedgerEntryTest, EachKindStoresItsColumnsAndMarks) {
  struct Case {
    const char* kind;
    int cards;
    std::vector<std::pair<std::string, int>> picks;
    const char* title;
    std::string expected;
  };
  const std::string from = "Select Column to Transfer From";
  const std::vector<Case> cases = {
      {"d", 0, {}, "New Deposit", Entry("d20250310", {"11.00"})},
      {"i", 0, {}, "New Interest", Entry("i20250310", {"11.00"})},
      {"o", 0, {}, "New Other -> BANK", Entry("o20250310", {"11.00"})},
      {"c",
       1,
       {{"Select Credit Card to Receive Transfer (from CASH)", 0}},
       "New CASH -> VISA / CREDIT CARD",
       Entry("c20250310", {"11.00", "", "3", "1.00"})},
      {"c",
       0,
       {{"Select Column to Receive Transfer (from CASH)", 1}},
       "New CASH -> SOUTH / PARTS",
       Entry("c20250310", {"11.00", "", "2", "x"})},
      {"t", 0, {{from, 1}}, "New SOUTH -> BANK", Entry("t20250310", {"11.00", "", "2", "x"})},
      {"s",
       1,
       {{"Select Credit Card to Transfer From", 0}},
       "New VISA -> CASH",
       Entry("s20250310", {"11.00", "", "3"})},
      {"u",
       1,
       {{"Select Credit Card to Transfer From", 0}, {"Select Column to Receive Transfer (from VISA)", 1}},
       "New VISA -> SOUTH",
       Entry("u20250310", {"11.00", "", "2", "x", "3"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Starting again from the bare columns leaves one entry to compare, and keeps the 11.00 of an
    // earlier round from being taken for a duplicate.
    Ledger(kColumns);
    for (const auto& [title, row] : c.picks) Pick(title, row);
    ut::TypeText(102, "11.00", c.title);
    ut::Click(1, c.title);
    NewLedgerTransfer(c.kind, c.cards);
    EXPECT_EQ(Entries(), (std::vector<std::string>{c.expected}));
  }
  // Bank to cash carries a cheque.
  Ledger(kColumns);
  WriteSetting("chq", "7");
  ut::TypeText(102, "20.00", "New BANK -> CASH");
  ut::Click(1, "New BANK -> CASH");
  NewLedgerTransfer("e", 0);
  // The column and tax fields stay empty but keep their places, so that the cheque is still field
  // 6.
  EXPECT_EQ(Entries(), (std::vector<std::string>{Entry("e20250310", {"20.00", "", "", "", "7"})}));
  EXPECT_EQ(ReadSetting("chq"), "8");
}

// The amount is checked before the date: the second click asks about the zero amount first and
// reports the date after the Yes. A No or a bad date leaves the dialog open with its contents,
// which is why the later clicks still find it.
TEST_F(LedgerEntryTest, ZeroAmountAndBadDate) {
  ut::TypeText(101, "31/2/2025", "New Deposit");
  ut::Click(1, "New Deposit");  // zero amount: No waits again
  ut::Click(1, "New Deposit");  // Yes, then the bad date
  ut::TypeText(101, "1/4/2025", "New Deposit");
  ut::Click(1, "New Deposit");  // Yes again, saved
  // The answers are the usual Windows button codes, 7 for No, 6 for Yes and 1 for OK, used up in
  // the order the messages appear.
  messageAnswers = {7, 6, 1, 6};
  NewLedgerTransfer("d", 0);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].text, "Zero amount entered. Are you sure?");
  EXPECT_EQ(messages[0].buttons, "yN");
  EXPECT_EQ(messages[0].title, "Warning");
  EXPECT_EQ(messages[2].text, "Invalid date");
  EXPECT_EQ(messages[2].title, "Error");
  // A zero amount is stored as an empty field, and with nothing after it the record is just the
  // kind and the date. The date typed was 1/4/2025, day first, so 1 April.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"d20250401"}));
  // The next new entry starts on the date just accepted.
  EXPECT_EQ(LastLedgerEntryDate, "20250401");
}

// Entries match when kind, date and amount agree and the notes differ in nothing but blanks and
// case: "f l o a t" and "FLOAT" both match "Float". No leaves the ledger with its one entry; Yes
// stores the new one with the notes as typed.
TEST_F(LedgerEntryTest, DuplicateAsksOnce) {
  Ledger({kColumns[0], Entry("d20250310", {"11.00", "Float"})});
  ut::TypeText(102, "11.00", "New Deposit");
  ut::TypeText(103, "f l o a t", "New Deposit");
  ut::Click(1, "New Deposit");
  messageAnswers = {7};
  NewLedgerTransfer("d", 0);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Matching entry found in ledger. Proceed anyway?"}));
  EXPECT_EQ(Entries().size(), 1u);
  messages.clear();
  ut::TypeText(102, "11.00", "New Deposit");
  ut::TypeText(103, "FLOAT", "New Deposit");
  ut::Click(1, "New Deposit");
  messageAnswers = {6};
  NewLedgerTransfer("d", 0);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{Entry("d20250310", {"11.00", "Float"}), Entry("d20250310", {"11.00", "FLOAT"})}));
}

// The list is newest first, and entries of the same day keep their file order. That makes row 0 c,
// row 1 b and row 2 a, so picking row 1 must change the third record of the file and leave it in
// third place.
TEST_F(LedgerEntryTest, EditFindsTheExactEntry) {
  // Two entries that differ only in case: the one picked is the one changed.
  std::string a = Entry("d20250301", {"5.00", "smith"}), b = Entry("d20250302", {"5.00", "SMITH"});
  std::string c = Entry("d20250302", {"5.00", "Smith"});
  Ledger({a, c, b});
  std::vector<std::string> rows;
  auto seeRows = [&] { rows = ut::FindControl(ut::OpenDialogs().back(), 103)->items; };
  At(&seeRows, "Select Ledger Entry");
  Pick("Select Ledger Entry", 1);
  At(&see, "Edit Deposit");
  ut::TypeText(102, "6.00", "Edit Deposit");
  ut::Click(1, "Edit Deposit");
  EditLedgerTransfer("d", 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 9), "/20250302");  // newest first
  EXPECT_EQ(rows[2].substr(0, 9), "/20250301");
  ASSERT_NE(Seen(111), nullptr);
  EXPECT_EQ(Ledger(), (std::vector<std::string>{a, c, Entry("d20250302", {"6.00", "SMITH"})}));
}

// The string passed to SelectLedgerEntry() works both ways: it goes in as a kind letter and comes
// back as the chosen record, or empty after a cancel or when nothing is found. It therefore has to
// be set again before each call.
TEST_F(LedgerEntryTest, EntryListCells) {
  Ledger({kColumns[2], Entry("b20250301", {"5.00", "", "1", "", "77"}), Entry("b20250302", {"6.00", "", "2"}),
          Entry("u20250303", {"7.00", "", "1", "", "2"}), Entry("d20250304", {"8.00"})});
  std::vector<std::string> rows;
  auto seeRows = [&] { rows = ut::FindControl(ut::OpenDialogs().back(), 103)->items; };
  Pick("Select Column ", 0);  // NORTH
  // Queued ahead of the cancel for the same title, so that the rows are read while the list is
  // still open.
  At(&seeRows, "Select Ledger Entry");
  CancelPicker("Select Ledger Entry");
  std::string kind = "b";
  SelectLedgerEntry(kind, 0);
  EXPECT_EQ(kind, "");
  // Choosing NORTH filters by field 4, so the payment to column 2 is not offered.
  ASSERT_EQ(rows.size(), 1u);
  // A row is its cells, then G, then more data that the display leaves out; the comparison stops
  // at G. With no notes to show, the last cell names the cheque.
  EXPECT_EQ(rows[0].substr(0, rows[0].find(G)), "/20250301" + S + "5.00" + S + "Cheque 77");
  Pick("Select Column ", 0);
  At(&seeRows, "Select Ledger Entry");
  Pick("Select Ledger Entry", 0);
  kind = "u";
  SelectLedgerEntry(kind, 0);
  // A "u" row has one more cell, the name of the column in field 6 that the money came from. Here
  // that is ID 2, SOUTH.
  EXPECT_EQ(rows[0].substr(0, rows[0].find(G)), "/20250303" + S + "SOUTH" + S + "7.00" + S);
  EXPECT_EQ(kind, Entry("u20250303", {"7.00", "", "1", "", "2"}));
  At(&seeRows, "Select Ledger Entry");
  CancelPicker("Select Ledger Entry");
  kind = "d";
  SelectLedgerEntry(kind, 0);
  EXPECT_EQ(rows[0].substr(0, rows[0].find(G)), "/20250304" + S + "8.00" + S + "Deposit");
  kind = "i";
  SelectLedgerEntry(kind, 0);
  EXPECT_EQ(kind, "");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No ledger entries found"}));
}

// Field 8 holding "R" makes the entry reconciled. The warning comes when it is opened, and the
// notes can still be saved; the tax part, cleared date and mark must come through that save
// unchanged.
TEST_F(LedgerEntryTest, ReconciledEntryKeepsDateAndAmount) {
  std::string r = Entry("b20250301", {"110.00", "", "1", "10.00", "50", "20250331", "R"});
  Ledger({kColumns[2], r});
  WriteSetting("chq", "90");
  Pick("Select Column ", 0);
  Pick("Select Ledger Entry", 0);
  At(&see, "Edit BANK -> NORTH / PARTS");
  ut::TypeText(104, "late note", "Edit BANK -> NORTH / PARTS");
  ut::Click(1, "Edit BANK -> NORTH / PARTS");
  EditLedgerTransfer("b", 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "This Ledger Entry has been reconciled and the amount cannot be edited");
  EXPECT_EQ(messages[0].title, "Warning");
  EXPECT_EQ(Seen(111), nullptr);
  EXPECT_FALSE(Editable("Date"));
  EXPECT_FALSE(Editable("Amount"));
  EXPECT_TRUE(Editable("Notes"));
  EXPECT_EQ(
      Entries(),
      (std::vector<std::string>{Entry("b20250301", {"110.00", "late note", "1", "10.00", "50", "20250331", "R"})}));
  // An old cheque edited again does not take the counter back.
  EXPECT_EQ(ReadSetting("chq"), "90");
}

// Field 5 is worked out again from the new amount: 220.00 / 11 = 20.00. The old 10.00 would
// otherwise stay beside an amount it does not belong to.
TEST_F(LedgerEntryTest, EditRecomputesTaxAndDeletes) {
  std::string r = Entry("b20250301", {"110.00", "", "1", "10.00", "5"});
  Ledger({kColumns[2], r});
  Pick("Select Column ", 0);
  Pick("Select Ledger Entry", 0);
  ut::TypeText(102, "220.00", "Edit BANK -> NORTH / PARTS");
  ut::Click(1, "Edit BANK -> NORTH / PARTS");
  EditLedgerTransfer("b", 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{Entry("b20250301", {"220.00", "", "1", "20.00", "5"})}));
  Pick("Select Column ", 0);
  Pick("Select Ledger Entry", 0);
  ut::Click(111, "Edit BANK -> NORTH / PARTS");
  messageAnswers = {6};
  EditLedgerTransfer("b", 0);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Delete ledger entry?", "Ledger entry deleted"}));
  EXPECT_TRUE(Entries().empty());
}

// The first call stops at the password dialog, so no list may open and the steps queued later are
// left for the second call. That one gets as far as the entry and cancels it, so neither call may
// change the record.
TEST_F(LedgerEntryTest, PasswordGuardsEdits) {
  // A low hash cost keeps the password checks quick. It is set before StorePassword() so that the
  // stored hash is made with it too.
  SetPasswordHashCostForTest(1, 8192);
  ASSERT_EQ(StorePassword("pw"), 0);
  Ledger({Entry("d20250301", {"5.00"})});
  ut::Click(2, "Password");
  EditLedgerTransfer("d", 0);
  ut::TypeText(101, "pw", "Password");
  ut::Click(1, "Password");
  Pick("Select Ledger Entry", 0);
  ut::Click(2, "Edit Deposit");
  EditLedgerTransfer("d", 0);
  SetPasswordHashCostForTest(0, 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{Entry("d20250301", {"5.00"})}));
}

// The counter becomes the cheque plus one when the cheque is a number not below it. So 99 against
// 120 changes nothing, "EFT" is no number and is ignored, and "00300" counts as 300 and gives 301.
// An empty or unreadable counter gives way to any number, as "x" does to 4.
TEST_F(LedgerEntryTest, ChequeCounterOnlyMovesForward) {
  struct {
    const char* before;
    const char* cheque;
    const char* after;
  } table[] = {{"120", "120", "121"}, {"120", "", "120"},      {"120", "99", "120"}, {"", "5", "6"},
               {"120", "EFT", "120"}, {"120", "00300", "301"}, {"x", "4", "5"}};
  for (const auto& c : table) {
    WriteSetting("chq", c.before);
    AdvanceChequeNumber(c.cheque);
    EXPECT_EQ(ReadSetting("chq"), c.after) << c.before << " " << c.cheque;
  }
  // A creditor payment with its preset amount advances it too.
  WriteSetting("chq", "10");
  ut::TypeText(103, "10", "New BANK -> NORTH / PARTS");
  ut::Click(1, "New BANK -> NORTH / PARTS");
  // A bare kind letter asks for a new entry, the second argument gives its column ID and the last
  // its amount. The dialog needs no typed amount: 80.00 / 11 = 7.2727 is stored as 7.27.
  EditLedgerEntryDialog("b", "1", EntryModeCreditorPayment, "80.00");
  EXPECT_EQ(Entries(), (std::vector<std::string>{Entry("b20250310", {"80.00", "", "1", "7.27", "10"})}));
  EXPECT_EQ(ReadSetting("chq"), "11");
}

// The mode alone decides what can be changed, since the record is the same plain deposit in each
// round. Of the modes here, Delete belongs to EntryModeNormal.
TEST_F(LedgerEntryTest, ModesMakeFieldsReadOnly) {
  std::string r = Entry("d20250301", {"5.00"});
  struct {
    int mode;
    bool dateEditable, amountEditable, withDelete;
  } table[] = {{EntryModeNormal, true, true, true},        {EntryModeReconcile, false, true, false},
               {EntryModeReconciled, true, false, false},  {EntryModeReadOnlyBoth, false, false, false},
               {EntryModeCreditorEdit, true, true, false}, {EntryModeCreditorPayment, true, true, false}};
  for (const auto& c : table) {
    SCOPED_TRACE(c.mode);
    Ledger({r});
    At(&see, "Edit Deposit");
    ut::Click(2, "Edit Deposit");
    // A cancelled edit returns the record it was given, so a caller can tell by comparison that
    // nothing changed.
    EXPECT_EQ(EditLedgerEntryDialog(r, "", c.mode, ""), r);
    EXPECT_EQ(Editable("Date"), c.dateEditable);
    EXPECT_EQ(Editable("Amount"), c.amountEditable);
    EXPECT_EQ(Seen(111) != nullptr, c.withDelete);
  }
  // A kind that needs columns returns at once without them.
  EXPECT_EQ(EditLedgerEntryDialog("b", "", 0, ""), "b");
}

// The first argument is the entry expected in the file and the second its replacement. An empty
// first one adds an entry and an empty second one deletes. If the expected entry is not there
// exactly as given, the file stays as it was and a message says so.
TEST_F(LedgerEntryTest, SaveAgainstAChangedFile) {
  std::string a = Entry("d20250301", {"5.00"}), b = Entry("d20250302", {"6.00"});
  Ledger({a});
  EXPECT_EQ(SaveLedgerEntry(b, a), LedgerEntryChangedElsewhere);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{LedgerEntryChangedText}));
  EXPECT_EQ(Ledger(), (std::vector<std::string>{a}));
  // The old entry with other blanks is another entry.
  EXPECT_EQ(SaveLedgerEntry(Entry("d20250301", {"5.00 "}), b), LedgerEntryChangedElsewhere);
  EXPECT_EQ(SaveLedgerEntry(a, b), LedgerEntrySaved);
  EXPECT_EQ(Ledger(), (std::vector<std::string>{b}));
  EXPECT_EQ(SaveLedgerEntry(b, ""), LedgerEntrySaved);
  EXPECT_TRUE(Ledger().empty());
}

// RewriteLedger() calls the function again with freshly read records when the file has changed
// before the commit. The function must therefore work from the records it is handed: the first
// "zMINE" is thrown away with its attempt, so it appears once, behind "zOTHER".
TEST_F(LedgerEntryTest, ARewriteMeetingAnotherWorkstationsCommitTriesAgain) {
  Ledger({"zPARTS"});
  int calls = 0;
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    if (++calls == 1) {
      // Another workstation appends between this read and this commit.
      std::thread other([] {
        int f = OpenDataFileForAppend("Ledger.wsd");
        WriteRecord(f, "zOTHER");
        CloseDataFile(f);
      });
      // The append must be complete before the first attempt goes on to commit. That join()
      // returns at all shows the file is not locked against appends while the function runs.
      other.join();
    }
    records.push_back("zMINE");
    return true;
  });
  EXPECT_EQ(r, LedgerRewritten);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Ledger(), (std::vector<std::string>{"zPARTS", "zOTHER", "zMINE"}));
  EXPECT_TRUE(messages.empty());
}

// Both processes append by rewriting the whole file, so a lost update would show as a missing
// entry. Each must save all its 40 entries without a message, giving 3000 + 80 = 3080.
TEST_F(LedgerEntryTest, TwoProcessesSavingEntries) {
  // A ledger of some size, so that the two rewrites overlap.
  std::vector<std::string> start = {"zPARTS"};
  for (int i = 0; i < 3000; ++i) start.push_back(Entry("i20240101", {"1.00", std::to_string(i).c_str()}));
  Ledger(start);
  constexpr int kEach = 40;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child inherits the parent's temporary file name. It needs its own, or the two rewrites
    // would write into the same temporary file.
    TempFileName = ChooseTempFileName();
    int failures = 0;
    for (int i = 0; i < kEach; ++i)
      if (SaveLedgerEntry("", Entry("d20250301", {"1.00", ("child " + std::to_string(i)).c_str()})) != 0) ++failures;
    // Leaves without running the test framework's or the parent's exit code a second time. An
    // EXPECT in the child would not reach the parent, so the failures travel as the exit status;
    // at most 40, they fit its eight bits.
    _exit(failures);
  }
  int failures = 0;
  for (int i = 0; i < kEach; ++i)
    if (SaveLedgerEntry("", Entry("d20250301", {"1.00", ("parent " + std::to_string(i)).c_str()})) != 0) ++failures;
  int status = 0;
  // The child has to be finished before the entries are counted.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(Entries().size(), 3000u + 2u * kEach);
  EXPECT_TRUE(messages.empty());
}

// Moving rewrites field 4 and works out field 5 anew for the target column, while cheque, date and
// position in the file stay. The pickers list the columns of all the categories together by name,
// and the entries newest first, so row 1 under NORTH is the payment of 1 March.
TEST_F(LedgerEntryTest, MoveColumnEntry) {
  std::string r = Entry("b20250301", {"110.00", "", "1", "10.00", "5"});
  Ledger({kColumns[2], "zTYRES" + G + "EAST" + S + "4", r,
          Entry("b20250302", {"22.00", "", "1", "2.00", "", "20250331", "R"})});
  // To an exempt column: the tax part goes.
  Pick("Select Column ", 1);  // NORTH (EAST, NORTH, SOUTH)
  Pick("Select Ledger Entry", 1);
  Pick("Select Column for Ledger Entry", 2);  // SOUTH
  MoveLedgerEntryColumn();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Ledger entry moved to Column SOUTH"}));
  EXPECT_EQ(Entries()[0], Entry("b20250301", {"110.00", "", "2", "x", "5"}));
  // And back to a taxable one: it comes back.
  messages.clear();
  Pick("Select Column ", 2);
  Pick("Select Ledger Entry", 0);
  Pick("Select Column for Ledger Entry", 0);  // EAST
  MoveLedgerEntryColumn();
  EXPECT_EQ(Entries()[0], Entry("b20250301", {"110.00", "", "4", "10.00", "5"}));
  // The same column, and a reconciled entry, stay.
  messages.clear();
  Pick("Select Column ", 0);
  Pick("Select Ledger Entry", 0);
  Pick("Select Column for Ledger Entry", 0);
  MoveLedgerEntryColumn();
  // With the other payment now under EAST, row 0 of NORTH is the reconciled one. No target picker
  // is queued, because the command stops as soon as that entry is chosen.
  Pick("Select Column ", 1);
  Pick("Select Ledger Entry", 0);
  MoveLedgerEntryColumn();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Original Column selected - Ledger Entry not moved",
                                                      "This Ledger Entry has been reconciled and cannot be moved"}));
  EXPECT_EQ(Entries()[1], Entry("b20250302", {"22.00", "", "1", "2.00", "", "20250331", "R"}));
}

// The table is indexed by column ID, so its size is the highest ID plus one, here 7, and unused
// IDs such as 2 are empty strings. The count returned is of filled slots: 1, 3, 4 and 6.
TEST_F(LedgerEntryTest, ColumnTable) {
  Ledger({"zPARTS" + G + "NORTH" + S + "1" + G + "OLD" + S + "4" + S + S + "x",
          "ZGONE" + G + "WEST" + S + "6" + S + "x", "zCREDIT CARD" + G + "VISA" + S + "3"});
  std::vector<std::string> table;
  EXPECT_EQ(BuildColumnTable(table, ColumnTableAll), 4);
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table[0], "");
  EXPECT_EQ(table[1], "PARTS" + S + "NORTH");
  EXPECT_EQ(table[2], "");
  EXPECT_EQ(table[4], "PARTS" + S + "OLD");
  EXPECT_EQ(table[6], "GONE" + S + "WEST" + S + "x");
  // OLD has "x" in its fourth part and is left out, while WEST has it in the third, the exempt
  // mark, and stays. The same vector is used again, so slot 4 also shows that nothing remains from
  // the build before.
  EXPECT_EQ(BuildColumnTable(table, ColumnTableActive), 3);
  EXPECT_EQ(table[4], "");
  EXPECT_EQ(BuildColumnTable(table, ColumnTableActiveToo), 3);
  EXPECT_EQ(ColumnTableName(table, "3"), "VISA");
  // An ID past the end of the table and one that is not a number both give an empty name, so
  // callers need not check field 4 first.
  EXPECT_EQ(ColumnTableName(table, "9"), "");
  EXPECT_EQ(ColumnTableName(table, "B"), "");
}

}  // namespace
