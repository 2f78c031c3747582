// The client dialog through the Client menu and the finder: new, load, edit, the duplicate
// warning, Initial Account, Notes, Delete, the record lists and the in-use question.
#include "clients/clienteditor.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clients/clientfile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/password.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ui/finder.h"
#include "support/clientui_fixture.h"

namespace ut = plat::uitest;

namespace {

// Creates an empty file, or empties an existing one. It serves as a signal between the two
// processes, so only its existence matters.
void WriteWholeFileAt(const std::string& path) { std::ofstream(path) << ""; }

// Input is queued before EditClient, LoadClient or FindRecord is called, and is played while that
// call runs its dialogs. Static locals carry out what the callbacks saw.
class ClientEditorTest : public ClientUiTest {
 protected:
  void TearDown() override {
    // One test lowers the hash cost, so it is reset here for the tests that follow.
    SetPasswordHashCostForTest(0, 0);
    ClientUiTest::TearDown();
  }
  // A client file with the given records, indexed.
  void Client(const std::string& file, const std::vector<std::string>& records) {
    // Writing the file directly bypasses the editor, so the indexes are rebuilt for the finder and
    // the duplicate check to see the client.
    WriteRecords(file, records);
    RebuildIndexes();
  }
  // Reduces the file to the first letter of each record, which is its kind, so a test can check
  // which records exist and in what order.
  std::vector<std::string> Kinds(const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& r : ReadRecords(file)) out.push_back(r.substr(0, 1));
    return out;
  }
  // Ends each index record with a line break, so a search cannot match across two records.
  std::string IndexText() {
    std::string all;
    for (const std::string& r : ReadRecords("Index")) all += r + "\n";
    return all;
  }
};

using KindList = std::vector<std::string>;

// One OK has to produce the client file, its index entry and the suburb list entry. The name, the
// account date and the discount go into separate "n", "a" and "d" records.
TEST_F(ClientEditorTest, NewClientIsSavedIndexedAndItsSuburbListed) {
  ut::TypeText(101, "Smith", "New Client");
  ut::TypeText(102, "John", "New Client");
  ut::TypeText(107, "Newtown", "New Client");
  ut::TypeText(116, "7.5", "New Client");
  ut::Click(121, "New Client");
  ut::Click(1, "New Client");
  std::string created;
  EditClient(created, ClientEditFull);  // New Client: the menu's "EditClient" with no file
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "New Client saved: John Smith");
  std::vector<std::string> r = ReadRecords("1001.wsc");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(GetField(r[0], 1), "nSmith");
  EXPECT_EQ(GetField(r[0], 2), "John");
  EXPECT_EQ(GetField(r[0], 7), "Newtown");
  // Box 121 is stored as an "x" in field 16 of the name record.
  EXPECT_EQ(GetField(r[0], 16), "x");
  EXPECT_EQ(r[1], "a" + TodayYmd());
  EXPECT_EQ(r[2], "d7.5");
  EXPECT_NE(IndexText().find("nSmith" + S + "John"), std::string::npos);
  EXPECT_NE(ReadWholeFile("Suburb.wst").find("Newtown"), std::string::npos);
}

// 1001 is taken, so the new client becomes 1002. FindRecord returns 120, the id of the Add Client
// button, and passes back the new file as if it had been picked from the list.
TEST_F(ClientEditorTest, FinderAddClientOpensTheEditorAndReturnsTheNewFile) {
  Client("1001.wsc", {"nBrown" + S + "Ann"});
  ut::Click(120, "Select Client");
  ut::TypeText(101, "Green", "New Client");
  ut::Click(1, "New Client");
  std::string files, keys;
  EXPECT_EQ(FindRecord("n", files, keys, "Select Client", 0, 0), 120);
  EXPECT_EQ(files, "1002.wsc");
  EXPECT_EQ(GetField(ReadRecords("1002.wsc")[0], 1), "nGreen");
}

TEST_F(ClientEditorTest, NewClientNeedsAName) {
  // With both names empty, OK shows the error and leaves the dialog open, so the next two steps
  // still find it.
  ut::Click(1, "New Client");
  ut::TypeText(102, "Jo", "New Client");  // a first name alone is enough
  ut::Click(1, "New Client");
  std::string file;
  EXPECT_EQ(EditClient(file, ClientEditFull), 0);
  // At least two messages: the error comes first and the notice of the successful save after it.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "You must enter a Client Name");
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_EQ(file, "1001.wsc");
  EXPECT_EQ(GetField(ReadRecords(file)[0], 2), "Jo");

  // Cancel returns 1, leaves the file name empty and uses up no number, so 1002 must not exist.
  ut::Click(2, "New Client");
  std::string none;
  EXPECT_EQ(EditClient(none, ClientEditFull), 1);
  EXPECT_EQ(none, "");
  EXPECT_FALSE(plat::FileExists("1002.wsc"));
}

// The comparison ignores case and trailing blanks: "smith" and "JOHN " match the stored Smith and
// John.
TEST_F(ClientEditorTest, DuplicateNameWarnsAndNoWritesNothing) {
  Client("1001.wsc", {"nSmith" + S + "John" + S + S + S + S + "1 High St" + S + "Newtown" + S + "NSW" + S + "2042"});
  static bool sawRow = false;
  static auto checkRow = [] {
    std::vector<ut::DialogInfo> open = ut::OpenDialogs();
    const ut::ControlInfo* list = ut::FindControl(open.back(), 102);
    // The row shows the namesake's address fields, then G and the client file it came from.
    sawRow = list && list->items.size() == 1 &&
             list->items[0] == "1 High St" + S + "Newtown" + S + "NSW" + S + "2042" + G + "1001.wsc";
  };
  const std::string title = "Matching Clients - John Smith";
  ut::TypeText(101, "smith", "New Client");
  ut::TypeText(102, "JOHN ", "New Client");
  ut::Click(1, "New Client");
  At(&checkRow, title);
  // Button 2 is No. EditClient still returns 0 in that case, so a caller can tell that nothing was
  // saved only from the empty file name.
  ut::Click(2, title);
  std::string file;
  EXPECT_EQ(EditClient(file, ClientEditFull), 0);
  EXPECT_TRUE(sawRow);
  EXPECT_EQ(file, "");
  EXPECT_FALSE(plat::FileExists("1002.wsc"));

  // View Client shows the namesake read-only; Yes then saves the new client.
  ut::TypeText(101, "Smith", "New Client");
  ut::TypeText(102, "John", "New Client");
  ut::Click(1, "New Client");
  // View Client opens the namesake on top of the question. Closing it returns to the question,
  // which still needs an answer.
  ut::Click(103, title);
  ut::Click(2, "Client");
  ut::Click(1, title);
  EXPECT_EQ(EditClient(file, ClientEditFull), 0);
  EXPECT_EQ(file, "1002.wsc");
  EXPECT_TRUE(plat::FileExists("1002.wsc"));
}

// Five records go in and five come out, but not the same ones: the first of the two "a" records is
// dropped and an "m" record for the postal address is added. The vehicle and the invoice are kept
// and follow the client's own records.
TEST_F(ClientEditorTest, LoadClientEditsInPlaceAndKeepsOtherRecords) {
  Client("1001.wsc", {"nBrown" + S + "Ann", "rABC123" + S + "Mazda", "aold" , "a20200101" + S + "5",
                      "i20240301" + S + "55" + S + "ABC123" + S + "Service" + S + "100.00"});
  ut::PickRow(103, 0, "Load Client");
  ut::Click(1, "Load Client");
  ut::TypeText(103, "Call after 5", "Edit Client");
  ut::TypeText(141, "PO Box 9", "Edit Client");
  ut::Click(1, "Edit Client");
  LoadClient();
  std::vector<std::string> r = ReadRecords("1001.wsc");
  EXPECT_EQ(Kinds("1001.wsc"), (KindList{"n", "m", "a", "r", "i"}));
  EXPECT_EQ(GetField(r[0], 3), "Call after 5");
  EXPECT_EQ(r[1], "mPO Box 9");
  EXPECT_EQ(r[2], "a20200101" + S + "5");  // the last "a" record loaded is the one kept
  EXPECT_EQ(ReadWholeFile("Network"), "");  // the in-use mark is gone again
}

// Both sub-dialogs change only what the editor holds in memory. The file is written by the final
// OK, which has to include the account, the notes and the untouched discount.
TEST_F(ClientEditorTest, InitialAccountAndNotesAreSavedByOk) {
  std::string today = TodayYmd();
  Client("1001.wsc", {"nBrown" + S + "Ann", "a" + today + S + "500.00", "d10"});
  static std::string turnover, discount;
  static auto check = [] {
    turnover = ControlText(117);
    discount = ControlText(116);
  };
  ut::Click(132, "Edit Client");
  ut::TypeText(102, "700.00", "Initial Outstanding Account Details");
  ut::TypeText(106, "100.00", "Initial Outstanding Account Details");
  ut::Click(1, "Initial Outstanding Account Details");
  // Read right after the account dialog closes, so the new turnover must show before anything is
  // saved.
  At(&check, "Edit Client");
  ut::Click(133, "Edit Client");
  ut::TypeText(101, "First line\rSecond line", "Notes - Ann Brown");
  ut::Click(1, "Notes - Ann Brown");
  ut::Click(1, "Edit Client");
  std::string file = "1001.wsc";
  EXPECT_EQ(EditClient(file, ClientEditFull), 0);
  EXPECT_EQ(turnover, "$ 700.00");
  EXPECT_EQ(discount, "10");
  std::vector<std::string> r = ReadRecords(file);
  ASSERT_EQ(r.size(), 4u);
  // The turnover is field 2 and the outstanding balance field 6; the four separators leave fields
  // 3 to 5 empty.
  EXPECT_EQ(r[1], "a" + today + S + "700.00" + S + S + S + S + "100.00");
  EXPECT_EQ(r[2], "d10");
  // The line break typed in the notes becomes a field separator, because the notes are kept in one
  // record.
  EXPECT_EQ(r[3], "tFirst line" + S + "Second line");
}

// One cent in field 6 is enough to refuse the delete, and so is an "o" record. After a refusal the
// dialog stays open and has to be closed with Cancel, hence the result 1.
TEST_F(ClientEditorTest, DeleteIsRefusedWithABalanceOrWorkOrder) {
  struct Case {
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {{"a20200101" + S + S + S + S + S + "0.01"}, "Client has an outstanding balance and cannot be deleted"},
      {{"o20240301" + S + "77" + S + "ABC"}, "Client has an active Work Order and cannot be deleted"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> records = {"nBrown" + S + "Ann"};
    records.insert(records.end(), c.extra.begin(), c.extra.end());
    Client("1001.wsc", records);
    // Both cases run in one test, so the first case's message must not be counted in the second.
    messages.clear();
    ut::Click(131, "Edit Client");
    ut::Click(2, "Edit Client");
    std::string file = "1001.wsc";
    EXPECT_EQ(EditClient(file, ClientEditFull), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    // A lower-case "n" means that the client is still live; a deleted one starts with "N".
    EXPECT_EQ(ReadRecords(file)[0][0], 'n');
  }
}

TEST_F(ClientEditorTest, DeleteAsksTheWarningAndThePassword) {
  // A low cost keeps the hashing quick. It has to be set before the password is stored.
  SetPasswordHashCostForTest(1, 8192);
  ASSERT_EQ(StorePassword("pw"), 0);
  // In credit, so the delete may go ahead once the warning and the password are passed.
  Client("1001.wsc", {"nBrown" + S + "Ann", "rXYZ" + S + "Ford", "p20240101" + S + "Cash" + S + S + S + S + S + "50.00"});
  // The first attempt fails on the password and returns to the editor, so Delete is pressed again
  // and asks for everything once more.
  ut::Click(131, "Edit Client");
  ut::TypeText(101, "nope", "Password");
  ut::Click(1, "Password");
  ut::Click(131, "Edit Client");
  ut::TypeText(101, "pw", "Password");
  ut::Click(1, "Password");
  // Yes to the first warning, OK to the wrong password message, Yes to the second warning. The
  // order must match the order of the messages.
  messageAnswers = {6, 1, 6};
  std::string file = "1001.wsc";
  EXPECT_EQ(EditClient(file, ClientEditFull), 0);
  std::vector<std::string> r = ReadRecords(file);
  // Deleting keeps the file and turns the kind letters into capitals, N for the client and R for
  // the vehicle, while the index entry disappears.
  EXPECT_EQ(r[0][0], 'N');
  EXPECT_EQ(r[1][0], 'R');
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].title, "Warning");
  EXPECT_EQ(messages[1].text, "Incorrect password entered");
  EXPECT_EQ(IndexText().find("nBrown"), std::string::npos);
}

// The balance exists only in the open editor and the file has no "a" record. The delete check
// therefore has to look at the pending values and not just at what is on disk.
TEST_F(ClientEditorTest, UnsavedInitialBalanceAlreadyRefusesTheDelete) {
  Client("1001.wsc", {"nBrown" + S + "Ann"});
  ut::Click(132, "Edit Client");
  ut::TypeText(106, "100.00", "Initial Outstanding Account Details");
  ut::Click(1, "Initial Outstanding Account Details");
  ut::Click(131, "Edit Client");
  ut::Click(2, "Edit Client");
  std::string file = "1001.wsc";
  EXPECT_EQ(EditClient(file, ClientEditFull), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Client has an outstanding balance and cannot be deleted");
  EXPECT_EQ(ReadRecords(file), (std::vector<std::string>{"nBrown" + S + "Ann"}));  // Cancel saved nothing
}

// The list takes invoices and credits but leaves out the "u" quote. Choosing a row has to open
// that document with its notes and parts.
TEST_F(ClientEditorTest, RecordListOpensTheChosenDocument) {
  Client("1001.wsc", {"nBrown" + S + "Ann", "u20240101" + S + "9" + S + "ABC" + S + "Quote only",
                      "q20231201" + S + "12" + S + S + "Credit",
                      "i20240301" + S + "55" + S + "ABC" + S + "Service" + S + "100.00" + G + "Checked brakes" + G +
                          "p" + S + "OF1" + S + "Oil filter" + S + "12.50" + S + S + "1"});
  static std::vector<std::string> rows;
  static std::string viewTitle, viewText;
  static auto readList = [] { rows = ut::FindControl(ut::OpenDialogs().back(), 103)->items; };
  static auto readView = [] {
    viewTitle = ut::OpenDialogs().back().title;
    viewText = ControlText(101);
  };
  ut::Click(136, "Edit Client");
  // The rows are copied while the list is open, because the control is gone once the document is
  // chosen.
  At(&readList, "Invoice");
  ut::PickRow(103, 0, "Invoice");
  ut::Click(1, "Invoice");
  At(&readView, "Invoice 55");
  ut::Click(2, "Invoice 55");
  ut::Click(137, "Edit Client");
  ut::Click(2, "Edit Client");
  std::string file = "1001.wsc";
  EditClient(file, ClientEditFull);
  ASSERT_EQ(rows.size(), 2u);  // the quote is not among them
  // A row is "/" and the date, then the number and the description, with the kind letter after G.
  // The file holds the credit before the invoice, so the order shows the sorting.
  EXPECT_EQ(rows[0], "/20240301" + S + "55" + S + "Service" + G + "i");  // newest first
  EXPECT_EQ(rows[1], "/20231201" + S + "12" + S + "Credit" + G + "q");
  EXPECT_EQ(viewTitle, "Invoice 55");
  EXPECT_NE(viewText.find("Checked brakes"), std::string::npos);
  EXPECT_NE(viewText.find("Oil filter"), std::string::npos);
  ASSERT_FALSE(messages.empty());
  // Button 137 lists payments. With none on file it shows a message and no dialog, so the next
  // click goes to the editor.
  EXPECT_EQ(messages.back().text, "Client has no payments");
}

// Called directly, without the editor. "ioq" names the kinds to list; the client's only document
// is of kind "u", so the result is the same as for a client with no documents.
TEST_F(ClientEditorTest, ListOfInvoicesOfAClientWithOnlyAQuote) {
  Client("1001.wsc", {"nBrown", "u20240101" + S + "9" + S + "ABC"});
  ListClientRecords("1001.wsc", "ioq");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Client has no invoices");
}

// The Payments button saves the edited name before it looks for payments. Cancel afterwards
// returns 1 but cannot take that save back, so the index has to follow at the time of the save.
TEST_F(ClientEditorTest, SavingButtonsRefreshTheIndex) {
  Client("1001.wsc", {"nBrown" + S + "Ann"});
  ut::TypeText(101, "Browne", "Edit Client");
  ut::Click(137, "Edit Client");
  ut::Click(2, "Edit Client");
  std::string file = "1001.wsc";
  EXPECT_EQ(EditClient(file, ClientEditFull), 1);
  EXPECT_EQ(GetField(ReadRecords(file)[0], 1), "nBrowne");  // Cancel keeps what Payments saved
  EXPECT_NE(IndexText().find("nBrowne"), std::string::npos);
}

// View mode leaves out OK and Initial Account, keeps Notes so that they can be read, and greys the
// check box.
TEST_F(ClientEditorTest, ViewModeShowsReadOnlyFieldsWithoutOk) {
  Client("1001.wsc", {"nBrown" + S + "Ann", "tSecret note"});
  // A copy of the whole dialog description, which can still be searched after the dialog has
  // closed.
  static ut::DialogInfo shown;
  static auto read = [] { shown = ut::OpenDialogs().back(); };
  At(&read, "Client");
  ut::Click(2, "Client");
  std::string file = "1001.wsc";
  EXPECT_EQ(EditClient(file, ClientEditView), 1);
  EXPECT_EQ(ut::FindControl(shown, 1), nullptr);
  EXPECT_EQ(ut::FindControl(shown, 132), nullptr);
  // Checked with ASSERT because the Notes button is the one of these that must be present.
  ASSERT_NE(ut::FindControl(shown, 133), nullptr);
  EXPECT_FALSE(ut::FindControl(shown, 121)->enabled);
  EXPECT_EQ(shown.width, 300);
  EXPECT_EQ(ReadWholeFile("Network"), "");  // viewing marks nothing
}

// The caption comes from the first part of the setting. "NZBN" gives Locality, while "ABN" and an
// empty setting both give State.
TEST_F(ClientEditorTest, StateLabelFollowsTheBusinessIdCaption) {
  struct Case {
    std::string abn;
    std::string label;
  } cases[] = {{"ABN" + S + "GST", "State"}, {"", "State"}, {"NZBN" + S + "GST", "Locality"}};
  for (const Case& c : cases) {
    // Written before the dialog opens, so that each pass of the loop builds its dialog with the
    // new caption.
    WriteSetting("abn", c.abn);
    static std::string label;
    static auto read = [] {
      ut::DialogInfo d = ut::OpenDialogs().back();
      const ut::ControlInfo* field = ut::FindControl(d, 108);
      // The static keeps its value between passes, so it is cleared to stop an earlier label from
      // passing for this one.
      label.clear();
      // The label is found by its place: right-aligned text 2 units below the top of field 108.
      for (const ut::ControlInfo& ctl : d.controls)
        if (ctl.kind == "staticright" && ctl.y == field->y + 2) label = ctl.text;
    };
    At(&read, "New Client");
    ut::Click(2, "New Client");
    std::string file;
    EditClient(file, ClientEditFull);
    // Locality carries an "&" for its access key and State does not, so the two expected texts
    // differ in more than the word.
    EXPECT_EQ(label, c.label == "State" ? "State" : "&Locality") << c.abn;
  }
}

// The other workstation: a second process of this test program that holds the client open in
// its client dialog until the first one says it is done.
bool WaitForFile(const std::string& path, int ms) {
  // Looks every 10 ms, so a limit of 20000 allows up to 2000 looks. Running out of time returns
  // false and leaves the failure to the caller.
  for (int waited = 0; waited < ms; waited += 10) {
    if (plat::FileExists(path)) return true;
    plat::SleepMs(10);
  }
  return false;
}

// Not a test for an ordinary run: the DISABLED_ prefix keeps it out, and the test below starts it
// by name in a second process. BV_SHARED_DIR tells it where the first process keeps its data.
TEST_F(ClientEditorTest, DISABLED_OtherWorkstationHoldsTheClient) {
  const char* dir = std::getenv("BV_SHARED_DIR");
  ASSERT_NE(dir, nullptr);
  ASSERT_TRUE(plat::SetCurrentDirectory(dir));
  // Chosen again after the change of directory, so that the name suits the shared folder, where
  // another process is at work.
  TempFileName = ChooseTempFileName();
  static std::string shared;
  shared = dir;
  // Reports that the client is open and then blocks inside the step. The dialog stays open until
  // the release file appears or 20 seconds pass.
  static auto hold = [] {
    WriteWholeFileAt(shared + "/ready");
    WaitForFile(shared + "/release", 20000);
  };
  static auto settle = [] {};
  // Has to be longer than the 20 seconds that hold may block, or the wait itself would count as a
  // stall.
  ut::SetStallTimeoutMs(30000);
  At(&settle, "Edit Client");  // the client is marked in use after the dialog's first step
  At(&hold, "Edit Client");
  ut::Click(2, "Edit Client");
  std::string file = "1001.wsc";
  EXPECT_EQ(EditClient(file, ClientEditFull), 1);
}

// The order matters: the child opens the client and signals ready, this process meets the
// question, and only then is the child released.
TEST_F(ClientEditorTest, TwoWorkstationsEditingOneClientMeetTheInUseQuestion) {
  Client("1001.wsc", {"nBrown" + S + "Ann"});
  // Resolves to the running test program itself, so the child is the same build.
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  // The name must match the disabled test above. Otherwise the child would run no test and the
  // ready file would never appear.
  std::string filter = "--gtest_filter=ClientEditorTest.DISABLED_OtherWorkstationHoldsTheClient";
  std::string env = "BV_SHARED_DIR=" + dataDir;
  // The child gets only these two variables and not the parent's environment. The offscreen
  // platform lets it open its dialog without a display.
  std::vector<std::string> envs = {env, "QT_QPA_PLATFORM=offscreen"};
  char* argv[] = {self.data(), filter.data(), const_cast<char*>("--gtest_also_run_disabled_tests"), nullptr};
  char* envp[] = {envs[0].data(), envs[1].data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp), 0);
  // Before this signal the client may not yet be marked, and the question would not be asked.
  ASSERT_TRUE(WaitForFile(dataDir + "/ready", 20000));

  messageAnswers = {7};  // No: leave the client to the other workstation
  std::string file = "1001.wsc";
  EXPECT_EQ(EditClient(file, ClientEditFull), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Client 1001.wsc is currently in use. Continue anyway?");
  EXPECT_EQ(messages[0].title, "Warning");

  // Must come before waitpid, or this process would sit waiting for a child that is itself waiting
  // for the file.
  WriteWholeFile("release", "");
  int status = -1;
  waitpid(child, &status, 0);
  // The exit status carries the child's own expectations: it is 0 only if they passed, including
  // the result of its Cancel.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(plat::FileExists("Network"));  // released by the other workstation's Cancel
}

}  // namespace
