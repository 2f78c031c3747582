/*
 * Checks the finder from the inside out: the queries that turn the Index file into sorted rows,
 * the helpers that choose key buttons and match typed text, and then the dialog itself. A row is
 * its shown columns, a segment separator and the hidden part: the client number and, for vehicles
 * and documents, the record's own key. FindRecord builds its results from that hidden part, so
 * client 1001 comes back as "1001.wsc". Dialog tests queue their steps before calling FindRecord,
 * which returns once a step has ended the dialog. What the dialog looked like is copied by a
 * queued call while it is open and checked afterwards.
 */
#include "ui/finder.h"

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "support/testdir.h"

namespace {

// A string of its own rather than part of the literals, because a hex escape swallows every hex
// digit after it: "\x86A1" would be read as one escape, while S + "A1" is a separator and a rego.
const std::string S = "\x86";  // field separator
// Splits a line into segments, while S splits a segment into fields. The first character of a
// segment gives its kind, as in "rABC123" for a vehicle.
const std::string G = "\x87";  // segment separator

// "Index" lines as the index files write them: the client number, the client segment, then
// vehicles (with their "v" segment) and documents in the client file's order.
void WriteIndex(const std::vector<std::string>& lines) {
  // Replaces the whole file, so a test can call this again to swap the fixture for lines of its
  // own. A failed open gives 0; the assertion then leaves this helper, not the test that called
  // it.
  int f = OpenDataFileForWrite("Index");
  ASSERT_NE(f, 0);
  for (const std::string& line : lines) WriteRecord(f, line);
  CloseDataFile(f);
}

// Client 1002 is deleted, marked by the capital "N", yet still has a vehicle and invoice 999.
// Client 1003 has a name in small letters, which shows whether sorting ignores case, and has no
// vehicle. Of the three invoices just 1000 has its last field filled, with work order 55.
std::vector<std::string> FixtureLines() {
  return {
      "1001" + G + "nSmith" + S + "John" + S + "12 High St" + G + "rABC123" + S + "Corolla" + S + "CH111" + S +
          "20240601" + G + "v1" + G + "i1000" + S + "ABC123" + S + "Service" + S + "1" + S + "55" + G + "o55" + S +
          "ABC123" + S + "Brakes",
      "1002" + G + "NBrown" + S + "Bill" + S + "3 Low Rd" + G + "rXYZ9" + S + "Falcon" + S + "CH222" + S + "" + G +
          "v2" + G + "i999" + S + "XYZ9" + S + "Tyres" + S + "2" + S + "",
      "1003" + G + "nadams" + S + "Mary" + S + "1 Main St" + G + "i1001" + S + "" + S + "Parts" + S + "" + S + "" +
          G + "q7" + S + "" + S + "Refund" + G + "u12" + S + "" + S + "Quote text",
  };
}

class FinderQueryTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    WriteIndex(FixtureLines());
  }
  // Shared output of QueryIndex. Tests call it several times in a row and read the results of the
  // latest call.
  std::vector<std::string> rows;
  std::string header, widths;
};

}  // namespace

TEST_F(FinderQueryTest, ClientsByLastNameLeaveDeletedClientsOut) {
  // The return value is the number of rows. By byte value "S" comes before "a", so finding "adams"
  // first proves that the order ignores case.
  ASSERT_EQ(QueryIndex("n", 'n', rows, header, widths), 2);
  EXPECT_EQ(rows[0], "adams" + S + "Mary" + S + "1 Main St" + G + "1003");
  EXPECT_EQ(rows[1], "Smith" + S + "John" + S + "12 High St" + G + "1001");
  EXPECT_EQ(header, "Last Name" + S + "First Name" + S + "Address");
  EXPECT_EQ(widths, "200,150,250");
  // By first name the deleted client is still left out: its line holds no live client segment.
  ASSERT_EQ(QueryIndex("n", 'f', rows, header, widths), 2);
  // The column searched by moves to the front: first name before last name here, the other way
  // round above.
  EXPECT_EQ(rows[0], "John" + S + "Smith" + S + "12 High St" + G + "1001");
}

TEST_F(FinderQueryTest, ClientsByRegoOneRowPerLiveVehicle) {
  // One row from three clients: 1001 has one vehicle, 1002 is deleted and 1003 has no vehicle.
  ASSERT_EQ(QueryIndex("n", 'r', rows, header, widths), 1);
  EXPECT_EQ(rows[0], "ABC123" + S + "Smith" + S + "John" + S + "12 High St" + G + "1001");
  EXPECT_EQ(header, "Rego" + S + "Last Name" + S + "First Name" + S + "Address");
  EXPECT_EQ(widths, "100,200,150,150");
}

TEST_F(FinderQueryTest, VehiclesByRegoAndDeletedClients) {
  ASSERT_EQ(QueryIndex("r", 'r', rows, header, widths), 2);
  // After the segment separator come the client number and the rego, which the finder hands back
  // as file and key.
  EXPECT_EQ(rows[0], "ABC123" + S + "Corolla" + S + "Smith" + S + "John" + G + "1001" + S + "ABC123");
  // A deleted client's vehicle is listed under that client's name.
  EXPECT_EQ(rows[1], "XYZ9" + S + "Falcon" + S + "Brown" + S + "Bill" + G + "1002" + S + "XYZ9");
  EXPECT_EQ(header, "Rego" + S + "Model" + S + "Last Name" + S + "First Name");
  EXPECT_EQ(widths, "100,150,200,150");
  // ... except when the search is by Last Name.
  ASSERT_EQ(QueryIndex("r", 'n', rows, header, widths), 1);
  // Rows by name keep the rest of the vehicle segment after the shown columns.
  EXPECT_EQ(rows[0], "Smith" + S + "John" + S + "ABC123" + S + "Corolla" + S + "CH111" + S + "20240601" + G +
                         "1001" + S + "ABC123");
  // For vehicles the key 'i' means the chassis number, so CH111 comes before CH222.
  ASSERT_EQ(QueryIndex("r", 'i', rows, header, widths), 2);
  EXPECT_EQ(rows[0], "CH111" + S + "ABC123" + S + "Corolla" + S + "Smith" + G + "1001" + S + "ABC123");
  EXPECT_EQ(header, "Chassis" + S + "Rego" + S + "Model" + S + "Last Name");
}

TEST_F(FinderQueryTest, InvoicesByNumberHighestFirstAsNumbers) {
  // Compared as text in falling order, "999" would come before "1001". Compared as numbers the
  // order is 1001, 1000, 999. The deleted client's invoice 999 is listed here, unlike in the
  // search for clients below.
  ASSERT_EQ(QueryIndex("i", 'i', rows, header, widths), 3);
  EXPECT_EQ(rows[0], "1001" + S + "adams" + S + "Mary" + S + "Parts" + G + "1003" + S + "1001");
  EXPECT_EQ(rows[1].substr(0, 5), "1000" + S);
  EXPECT_EQ(rows[2], "999" + S + "Brown" + S + "Bill" + S + "Tyres" + G + "1002" + S + "999");
  EXPECT_EQ(header, "Invoice" + S + "Last Name" + S + "First Name" + S + "Description");
  EXPECT_EQ(widths, "70,200,150,200");
  // Clients by invoice, highest first too.
  ASSERT_EQ(QueryIndex("n", 'i', rows, header, widths), 2);  // the deleted client's invoice is left out
  EXPECT_EQ(rows[0], "1001" + S + "adams" + S + "Mary" + S + "1 Main St" + G + "1003");
}

TEST_F(FinderQueryTest, DocumentNumbersOfEveryLengthSortAsNumbers) {
  std::string line = "1001" + G + "nSmith" + S + "John" + S + "";
  // Numbers of one to four digits, one with a leading zero and one that is no number, in an order
  // that is neither rising nor falling.
  for (const char* n : {"9", "100", "10x", "1000", "99", "0100"}) line += G + "i" + n + S + "" + S + "d";
  WriteIndex({line});
  ASSERT_EQ(QueryIndex("i", 'i', rows, header, widths), 6);
  std::vector<std::string> numbers;
  // Keeps the text before the first field separator, which is the number column as shown.
  for (const std::string& r : rows) numbers.push_back(r.substr(0, r.find('\x86')));
  // 100 and 0100 have the same value and stand together, each still written as in the file. "10x"
  // is not a number and comes after all that are.
  EXPECT_EQ(numbers, (std::vector<std::string>{"1000", "100", "0100", "99", "9", "10x"}));
}

TEST_F(FinderQueryTest, InvoicesByWorkOrderListOnlyThoseFromWorkOrders) {
  // Invoices 999 and 1001 have an empty work order field and are skipped, which leaves invoice
  // 1000 from work order 55.
  ASSERT_EQ(QueryIndex("i", 'o', rows, header, widths), 1);
  EXPECT_EQ(rows[0], "55" + S + "1000" + S + "Smith" + S + "John" + S + "Service" + G + "1001" + S + "1000");
  EXPECT_EQ(header, "Work Order" + S + "Invoice" + S + "Last Name" + S + "First Name" + S + "Description");
  EXPECT_EQ(widths, "80,70,200,150,200");
}

TEST_F(FinderQueryTest, OtherDocumentKinds) {
  // The work order 55 appears twice in the row: as a shown column and, after the client number, as
  // the key to return.
  ASSERT_EQ(QueryIndex("o", 'r', rows, header, widths), 1);
  EXPECT_EQ(rows[0], "ABC123" + S + "55" + S + "Brakes" + S + "Smith" + G + "1001" + S + "55");
  EXPECT_EQ(header, "Rego" + S + "Work Order" + S + "Description" + S + "Last Name");
  ASSERT_EQ(QueryIndex("q", 'n', rows, header, widths), 1);
  EXPECT_EQ(rows[0], "adams" + S + "Mary" + S + "7" + S + "Refund" + G + "1003" + S + "7");
  EXPECT_EQ(header, "Last Name" + S + "First Name" + S + "Return" + S + "Description");
  ASSERT_EQ(QueryIndex("u", 'i', rows, header, widths), 1);
  EXPECT_EQ(widths, "80,200,150,200");
}

TEST_F(FinderQueryTest, DuplicateRowsAppearOnce) {
  // Two equal vehicle segments of one client give two equal rows, and the second is dropped.
  WriteIndex({"1001" + G + "nSmith" + S + "John" + S + "" + G + "rA1" + S + "M" + G + "rA1" + S + "M"});
  EXPECT_EQ(QueryIndex("n", 'r', rows, header, widths), 1);
}

TEST_F(FinderQueryTest, MissingIndexGivesNothing) {
  // SetUp has already written the file, so it is removed here. A missing Index counts as no rows
  // and no kinds, not as an error.
  std::remove("Index");
  EXPECT_EQ(QueryIndex("n", 'n', rows, header, widths), 0);
  EXPECT_EQ(IndexKindsPresent(), "");
}

TEST_F(FinderQueryTest, KeyButtonsFollowWhatIndexHolds) {
  // The letters come in a fixed order, not that of the file, where "q" stands before "u". The "v"
  // segments are not counted as a kind.
  EXPECT_EQ(IndexKindsPresent(), "nriouq");
  // Joins id and key letter of each button, so that one comparison covers which buttons there are
  // and their order.
  auto ids = [](const std::vector<FinderKeyButton>& b) {
    std::string s;
    for (auto& k : b) s += std::to_string(k.id) + k.key + " ";
    return s;
  };
  EXPECT_EQ(ids(FinderKeyButtons("n", "nriouq")), "111n 112f 113r 114m 115i ");
  EXPECT_EQ(ids(FinderKeyButtons("i", "nriouq")), "111n 112f 113r 115i 116o ");
  EXPECT_EQ(ids(FinderKeyButtons("q", "nriouq")), "111n 112f 115i ");
  // The buttons depend on the kind looked for and on what the index holds: without "r" in the
  // index, a vehicle search is left with the two name keys.
  EXPECT_EQ(ids(FinderKeyButtons("r", "n")), "111n 112f ");
  EXPECT_EQ(FinderKeyButtons("r", "nr")[4].caption, "&Chassis No");
  EXPECT_EQ(FinderKeyButtons("o", "nro")[3].caption, "&Work Order");
  // Starting keys.
  EXPECT_EQ(FinderStartKey("n", "", 0, "nr"), 111);
  // The arguments are the kind, the key text given by the caller, the last-name flag and the kinds
  // present. Vehicles start at the rego, invoices at the number, and the text "n" or a flag of 1
  // moves the start to the last name.
  EXPECT_EQ(FinderStartKey("r", "", 0, "nr"), 113);
  EXPECT_EQ(FinderStartKey("i", "", 0, "nri"), 115);
  EXPECT_EQ(FinderStartKey("i", "n", 0, "nri"), 111);
  EXPECT_EQ(FinderStartKey("o", "", 0, "nro"), 113);
  // Work orders normally start at the rego (113). With no vehicles in the index that button does
  // not exist, so the start falls back to the work order number.
  EXPECT_EQ(FinderStartKey("o", "", 0, "no"), 115);
  EXPECT_EQ(FinderStartKey("q", "", 1, "nq"), 111);
}

TEST(FinderTypeAhead, PrefixIgnoringCaseAndBlanks) {
  std::vector<std::string> folded;
  // Rows are folded once, and each search text is then matched against the folded rows.
  for (const char* r : {"Adams\x86Mary", "Mac Donald\x86Ian", "Smith\x86John"}) folded.push_back(FinderFoldRow(r));
  // An empty search text matches the first row; -1 is kept for no match, which includes an empty
  // list.
  EXPECT_EQ(FinderMatchRow(folded, ""), 0);
  EXPECT_EQ(FinderMatchRow(folded, "sm"), 2);
  EXPECT_EQ(FinderMatchRow(folded, "macd"), 1);
  EXPECT_EQ(FinderMatchRow(folded, "m a c d o"), 1);
  EXPECT_EQ(FinderMatchRow(folded, "zz"), -1);
  EXPECT_EQ(FinderMatchRow({}, "a"), -1);
}

// ---- The finder dialog, driven as a user drives it ----

#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Adds to the query fixture what a dialog test needs. Queued actions, the stall count and the
// editor hooks outlive a test, so set-up resets them, and tear-down clears the actions and hooks
// again.
class FinderDialogTest : public FinderQueryTest {
 protected:
  void SetUp() override {
    FinderQueryTest::SetUp();
    InitUiMetrics();
    ut::ClearActions();
    ut::SetStallTimeoutMs(3000);
    ut::ResetStallCount();
    SetFinderEditors(nullptr, nullptr);
  }
  void TearDown() override {
    // A script that forgets its closing click or key leaves the dialog waiting until the time
    // limit; the stall count turns that into a failure.
    EXPECT_EQ(ut::StallCount(), 0) << "a script did not end its dialog";
    ut::ClearActions();
    SetFinderEditors(nullptr, nullptr);
    FinderQueryTest::TearDown();
  }
  // Starts with a value no search returns, so a result that was not written shows up.
  std::string files = "junk", keys;
};

struct Seen {
  ut::DialogInfo dialog;
  // Neither a row nor -1 for no selection, so a snapshot that was never taken cannot pass for a
  // real one.
  int selection = -2;
  std::vector<int> selected;
  size_t openCount = 0;
  std::string header;
};

// Has to run while the finder is open: the selected rows and the header text are read from live
// windows. The dialog description is copied first, because the control pointers used afterwards
// point into that copy. The last open dialog is the one looked at.
void SeeFinder(void* arg) {
  Seen* seen = static_cast<Seen*>(arg);
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  ASSERT_FALSE(open.empty());
  seen->dialog = open.back();
  seen->openCount = open.size();
  const ut::ControlInfo* list = ut::FindControl(seen->dialog, 103);
  ASSERT_NE(list, nullptr);
  seen->selection = list->selection;
  seen->selected = plat::ListSelectedItems(list->hwnd);
  const ut::ControlInfo* header = ut::FindControl(seen->dialog, 102);
  if (header != nullptr) seen->header = HeaderLabelText(header->hwnd);
}

// Needs a list of at least three rows, which the fixture's invoices give.
void SelectFirstThree(void*) {
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  ASSERT_FALSE(open.empty());
  plat::Hwnd list = ut::FindControl(open.back(), 103)->hwnd;
  for (int i = 0; i < 3; i++) plat::ListSetSelected(list, i, true);
}

// Takes away the selection, so that OK can be pressed with no row chosen.
void ClearFinderSelection(void*) {
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  ASSERT_FALSE(open.empty());
  plat::Hwnd list = ut::FindControl(open.back(), 103)->hwnd;
  plat::ListSetCurSel(list, -1);
}

std::string g_editedFile;
// Stands in for the client editor. It records what the finder passed in and puts a different file
// name in its place, so a test can see both directions of the call.
int FakeEditClient(std::string& clientFile, int mode) {
  g_editedFile = "in:" + clientFile + " mode " + std::to_string(mode);
  clientFile = "1004.wsc";
  return 0;
}
std::string g_vehicleCall;
// As FakeEditClient, but the client file is input alone; the new rego is the value handed back.
int FakeEditVehicle(const std::string& clientFile, std::string& rego, int mode) {
  g_vehicleCall = clientFile + " rego '" + rego + "' mode " + std::to_string(mode);
  rego = "NEW1";
  return 0;
}

}  // namespace

TEST_F(FinderDialogTest, ClientFinderTypeAheadAndOk) {
  Seen typed, nomatch;
  ut::TypeText(101, "sm", "Find Client");
  ut::Call(SeeFinder, &typed);
  ut::TypeText(101, "q");  // "smq" matches nothing: the selection stays
  ut::Call(SeeFinder, &nomatch);
  ut::Click(1);
  // FindRecord returns the id of the button that ended it: 1 for OK, 2 for Cancel or Escape, 120
  // for Add.
  EXPECT_EQ(FindRecord("n", files, keys, "Find Client", 0, 0), 1);
  EXPECT_EQ(typed.selection, 1);
  EXPECT_EQ(nomatch.selection, 1);
  EXPECT_EQ(files, "1001.wsc");
  EXPECT_EQ(keys, "");
  // The layout of a client finder.
  const ut::DialogInfo& d = typed.dialog;
  EXPECT_EQ(d.width, 435 + 80 + 10);
  EXPECT_EQ(d.height, 310);
  const ut::ControlInfo* list = ut::FindControl(d, 103);
  EXPECT_EQ(list->x, 90);
  EXPECT_EQ(list->y, 60);
  EXPECT_EQ(list->w, 435 + 80 - 95);
  EXPECT_EQ(list->items.size(), 2u);
  EXPECT_EQ(typed.header, "Last Name" + S + "First Name" + S + "Address");
  EXPECT_EQ(ut::FindControl(d, 111)->checked, 1);
  // The radio buttons start at 35 and stand 20 apart, so button 115 is expected at 115.
  int y = 35;
  for (int id : {111, 112, 113, 114, 115}) {
    SCOPED_TRACE(id);
    const ut::ControlInfo* radio = ut::FindControl(d, id);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->x, 15);
    EXPECT_EQ(radio->y, y);
    y += 20;
  }
  EXPECT_EQ(ut::FindControl(d, 116), nullptr);
  EXPECT_EQ(ut::FindControl(d, 120)->text, "&Add Client");
  EXPECT_EQ(ut::FindControl(d, 1)->x, 435 + 80 - 2 * ButtonPitch);
  EXPECT_EQ(ut::FindControl(d, 2)->x, 435 + 80 - ButtonPitch);
  EXPECT_EQ(ut::FindControl(d, 2)->y, 310 - ButtonHeight - 10);
}

TEST_F(FinderDialogTest, VehicleFinderByRegoGivesFileAndRego) {
  Seen seen;
  ut::Call(SeeFinder, &seen);
  // "xy" finds the vehicle of the deleted client 1002, which can still be chosen by rego.
  ut::TypeText(101, "xy");
  ut::Click(1);
  EXPECT_EQ(FindRecord("r", files, keys, "Find Vehicle", 0, 0), 1);
  EXPECT_EQ(files, "1002.wsc");
  EXPECT_EQ(keys, "XYZ9");
  EXPECT_EQ(ut::FindControl(seen.dialog, 113)->checked, 1);
  EXPECT_EQ(ut::FindControl(seen.dialog, 115)->text, "&Chassis No");
  EXPECT_EQ(ut::FindControl(seen.dialog, 120)->text, "&Add Vehicle");
}

TEST_F(FinderDialogTest, ChangingTheKeyRefillsTheList) {
  Seen byName;
  ut::Click(111);
  ut::Call(SeeFinder, &byName);
  ut::Click(1);
  EXPECT_EQ(FindRecord("r", files, keys, "Find Vehicle", 0, 0), 1);
  // By Last Name the deleted client's vehicle is left out.
  EXPECT_EQ(ut::FindControl(byName.dialog, 103)->items.size(), 1u);
  // The header changes together with the rows, so the columns keep matching their titles.
  EXPECT_EQ(byName.header, "Last Name" + S + "First Name" + S + "Rego" + S + "Model");
  EXPECT_EQ(keys, "ABC123");
}

TEST_F(FinderDialogTest, EscapeAndOkWithoutSelectionGiveEmptyResults) {
  // Filled beforehand, so that the check below proves Escape empties it.
  keys = "ABC";
  ut::PressKey(plat::VK_ESCAPE);
  EXPECT_EQ(FindRecord("r", files, keys, "Find Vehicle", 0, 0), 2);
  EXPECT_EQ(files, "");
  EXPECT_EQ(keys, "");
  files = "junk";
  ut::Call(ClearFinderSelection, nullptr);
  ut::Click(1);
  // OK without a selection still returns 1. A caller therefore has to look at whether `files` is
  // empty, not just at the return value.
  EXPECT_EQ(FindRecord("n", files, keys, "Find Client", 0, 0), 1);
  EXPECT_EQ(files, "");
  EXPECT_EQ(keys, "");
}

TEST_F(FinderDialogTest, EmptyIndexGivesEmptyListAndResults) {
  std::remove("Index");
  Seen seen;
  ut::Call(SeeFinder, &seen);
  ut::Click(1);
  EXPECT_EQ(FindRecord("n", files, keys, "Find Client", 0, 0), 1);
  EXPECT_EQ(files, "");
  EXPECT_TRUE(ut::FindControl(seen.dialog, 103)->items.empty());
  // With no index there are no vehicles, so the rego key is not offered.
  EXPECT_EQ(ut::FindControl(seen.dialog, 113), nullptr);
}

TEST_F(FinderDialogTest, MultiSelectReturnsListsWithoutTrailingSeparator) {
  Seen seen;
  ut::Call(SelectFirstThree, nullptr);
  ut::Call(SeeFinder, &seen);
  ut::Click(1);
  EXPECT_EQ(FindRecord("i", files, keys, "Select Invoices", 1, 0), 1);
  // Both lists follow the order of the rows and run side by side: the first file, of client 1003,
  // belongs to the first key, invoice 1001, and so on.
  EXPECT_EQ(files, "1003.wsc" + S + "1001.wsc" + S + "1002.wsc");
  EXPECT_EQ(keys, "1001" + S + "1000" + S + "999");
  EXPECT_EQ(ut::FindControl(seen.dialog, 120), nullptr);
  bool hint = false;
  for (const ut::ControlInfo& c : seen.dialog.controls)
    if (c.text == "Hold Ctrl key to select individual invoices with the mouse") hint = true;
  EXPECT_TRUE(hint);
  EXPECT_EQ(seen.dialog.width, 500 + 80 + 10);
}

TEST_F(FinderDialogTest, MultiSelectTypeAheadSelectsOneRowAlone) {
  Seen seen;
  ut::Call(SelectFirstThree, nullptr);
  ut::TypeText(101, "99");
  ut::Call(SeeFinder, &seen);
  ut::Click(1);
  EXPECT_EQ(FindRecord("i", files, keys, "Select Invoices", 1, 0), 1);
  // "99" is the start of 999, the third row. The match replaces the three rows selected before
  // instead of adding to them.
  EXPECT_EQ(seen.selected, (std::vector<int>{2}));
  EXPECT_EQ(keys, "999");
}

TEST_F(FinderDialogTest, StateIsReplayedAndWrittenBack) {
  std::string state;
  ut::Click(116);
  ut::Click(1);
  EXPECT_EQ(FindRecord("i", files, keys, "Find Invoice", 0, 0, &state), 1);
  // The state holds the id of the chosen key, the selected row and, after the semicolon, the
  // search text, which is empty here.
  EXPECT_EQ(state, "116,0;");
  EXPECT_EQ(keys, "1000");
  // The next call starts with the Work Order key again.
  Seen seen;
  ut::Call(SeeFinder, &seen);
  ut::Click(1);
  EXPECT_EQ(FindRecord("i", files, keys, "Find Invoice", 0, 0, &state), 1);
  EXPECT_EQ(ut::FindControl(seen.dialog, 116)->checked, 1);
  EXPECT_EQ(seen.header.substr(0, 10), "Work Order");
  // A remembered search text is typed again, then the remembered row is selected.
  state = "111,1;ad";
  // Typing "ad" alone would select row 0. Finding row 1 selected shows that the remembered row is
  // applied after the text.
  ut::Call(SeeFinder, &seen);
  ut::Click(1);
  EXPECT_EQ(FindRecord("i", files, keys, "Find Invoice", 0, 0, &state), 1);
  EXPECT_EQ(ut::FindControl(seen.dialog, 101)->text, "ad");
  EXPECT_EQ(seen.selection, 1);
  EXPECT_EQ(state, "111,1;ad");
  // Without a state nothing is remembered: the number key again.
  ut::Call(SeeFinder, &seen);
  ut::PressKey(plat::VK_ESCAPE);
  FindRecord("i", files, keys, "Find Invoice", 0, 0);
  EXPECT_EQ(ut::FindControl(seen.dialog, 115)->checked, 1);
}

TEST_F(FinderDialogTest, StartingKeys) {
  struct Case {
    std::string kind, keys;
    // In the third member "n" asks for the last name, as the flag of 1 in the last case does for
    // vehicles.
    int lastName, checked;
  } cases[] = {{"i", "", 0, 115}, {"i", "n", 0, 111}, {"q", "n", 0, 111}, {"o", "", 0, 113},
               {"u", "", 0, 113}, {"r", "", 1, 111}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + c.keys);
    Seen seen;
    // Set anew for each case, because FindRecord empties `keys` on Escape.
    keys = c.keys;
    ut::Call(SeeFinder, &seen);
    ut::PressKey(plat::VK_ESCAPE);
    FindRecord(c.kind, files, keys, "Find", 0, c.lastName);
    EXPECT_EQ(ut::FindControl(seen.dialog, c.checked)->checked, 1);
  }
}

TEST_F(FinderDialogTest, NoAddButtonWhenKeysSaySo) {
  Seen seen;
  // On entry `keys` is also an instruction: a lone field separator tells the finder to leave out
  // the Add button.
  keys = S;
  ut::Call(SeeFinder, &seen);
  ut::PressKey(plat::VK_ESCAPE);
  FindRecord("r", files, keys, "Find Vehicle", 0, 0);
  EXPECT_EQ(ut::FindControl(seen.dialog, 120), nullptr);
}

TEST_F(FinderDialogTest, AddClientRunsTheClientEditor) {
  // Without the editor the button says so and the finder ends.
  ut::Click(120);
  // The call returns 120 even though no editor ran, so that result alone does not mean a client
  // was added.
  EXPECT_EQ(FindRecord("n", files, keys, "Find Client", 0, 0), 120);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "This command is not available yet.");
  SetFinderEditors(FakeEditClient, FakeEditVehicle);
  files.clear();
  ut::Click(120);
  EXPECT_EQ(FindRecord("n", files, keys, "Find Client", 0, 0), 120);
  // Nothing stands between "in:" and " mode", so the editor was started with an empty file name.
  EXPECT_EQ(g_editedFile, "in: mode 0");
  EXPECT_EQ(files, "1004.wsc");
}

TEST_F(FinderDialogTest, AddVehicleAsksForTheClientThenRunsTheVehicleEditor) {
  SetFinderEditors(FakeEditClient, FakeEditVehicle);
  Seen inner;
  // Two dialogs open one after the other here, so each step names the title of the dialog it is
  // meant for.
  ut::Click(120, "Find Vehicle");
  ut::Call(SeeFinder, &inner, "Select Client for New Vehicle");
  ut::TypeText(101, "smi", "Select Client for New Vehicle");
  ut::Click(1, "Select Client for New Vehicle");
  EXPECT_EQ(FindRecord("r", files, keys, "Find Vehicle", 0, 0), 120);
  EXPECT_EQ(inner.dialog.title, "Select Client for New Vehicle");
  EXPECT_EQ(ut::FindControl(inner.dialog, 120), nullptr);
  // The vehicle finder had closed before the client finder opened.
  EXPECT_EQ(inner.openCount, 1u);
  // The client comes from the second finder and the rego starts empty. The editor's "NEW1" then
  // comes back in `keys`.
  EXPECT_EQ(g_vehicleCall, "1001.wsc rego '' mode 0");
  EXPECT_EQ(files, "1001.wsc");
  EXPECT_EQ(keys, "NEW1");
}

TEST_F(FinderDialogTest, LargeDialogsSettingMakesItTall) {
  ASSERT_EQ(WriteSetting("/scr", "x"), 0);
  Seen seen;
  ut::Call(SeeFinder, &seen);
  ut::PressKey(plat::VK_ESCAPE);
  FindRecord("n", files, keys, "Find Client", 0, 0);
  // The ordinary height is 310, as the client finder test above expects.
  EXPECT_EQ(seen.dialog.height, 415);
  EXPECT_EQ(ut::FindControl(seen.dialog, 103)->h, 320);
}

namespace {
void SeeTop(void* arg) {
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  ASSERT_FALSE(open.empty());
  *static_cast<int*>(arg) = plat::ListGetTopIndex(ut::FindControl(open.back(), 103)->hwnd);
}
}  // namespace

TEST_F(FinderDialogTest, TypeAheadScrollsTheMatchToTheTop) {
  std::vector<std::string> lines;
  // Gives N00 to N49 for clients 2000 to 2049, so row numbers and names agree. There are rows
  // enough below row 10 for it to stand at the top of the list.
  for (int i = 0; i < 50; i++) {
    char name[8];
    std::snprintf(name, sizeof name, "N%02d", i);
    lines.push_back(std::to_string(2000 + i) + G + "n" + name + S + "A" + S + "");
  }
  WriteIndex(lines);
  int top = -1;
  Seen seen;
  // The blank is ignored, so this searches for "n10", which is row 10 and client 2010.
  ut::TypeText(101, "n1 0");
  ut::Call(SeeTop, &top);
  ut::Call(SeeFinder, &seen);
  ut::Click(1);
  EXPECT_EQ(FindRecord("n", files, keys, "Find Client", 0, 0), 1);
  EXPECT_EQ(seen.selection, 10);
  EXPECT_EQ(top, 10);
  EXPECT_EQ(files, "2010.wsc");
}

// Shift with the arrows in the search box extends the selection of the multi-select list, as
// it does in the list itself; without Shift the selection moves alone.
TEST_F(FinderDialogTest, ShiftArrowsFromTheSearchBoxExtendTheSelection) {
  Seen extended, moved;
  ut::Focus(101);
  // The first row is selected at the start, so two steps down with Shift reach rows 0 to 2. The
  // plain Up then goes from row 2 to row 1 and drops the others.
  ut::PressKey(plat::VK_DOWN, true);
  ut::PressKey(plat::VK_DOWN, true);
  ut::Call(SeeFinder, &extended);
  ut::PressKey(plat::VK_UP);
  ut::Call(SeeFinder, &moved);
  ut::Click(2);
  FindRecord("i", files, keys, "Select Invoices", 1, 0);
  EXPECT_EQ(extended.selected, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(moved.selected, (std::vector<int>{1}));
}

namespace {
struct SearchBoxSeen {
  std::string text;
  bool focused = false;
};
// Reads the search box of the last open dialog, for checks that SeeFinder does not cover.
void SeeSearchBox(void* arg) {
  auto* seen = static_cast<SearchBoxSeen*>(arg);
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  ASSERT_FALSE(open.empty());
  const ut::ControlInfo* box = ut::FindControl(open.back(), 101);
  ASSERT_NE(box, nullptr);
  seen->text = box->text;
  seen->focused = box->focused;
}
}  // namespace

// Choosing the key that is already chosen still empties the search box and gives it the focus.
TEST_F(FinderDialogTest, ChoosingTheCurrentKeyAgainStartsTheSearchAfresh) {
  Seen before, after;
  SearchBoxSeen box;
  ut::TypeText(101, "sm");
  ut::Call(SeeFinder, &before);
  ut::Click(111);
  ut::Call(SeeSearchBox, &box);
  ut::Call(SeeFinder, &after);
  ut::Click(2);
  FindRecord("n", files, keys, "Find Client", 0, 0);
  EXPECT_EQ(before.selection, 1);
  EXPECT_EQ(box.text, "");
  EXPECT_TRUE(box.focused);
  EXPECT_EQ(after.selection, 0);
  // The same number of controls before and after shows that choosing the key again leaves no
  // second set of controls behind.
  EXPECT_EQ(after.dialog.controls.size(), before.dialog.controls.size());
  EXPECT_EQ(ut::FindControl(after.dialog, 103)->items, ut::FindControl(before.dialog, 103)->items);
}

// The hint lines of the multi-select finder lie below the list with air between, and inside
// the dialog, in both heights.
TEST_F(FinderDialogTest, MultiSelectHintsClearOfTheList) {
  for (bool tall : {false, true}) {
    SCOPED_TRACE(tall);
    // Written in both rounds, so neither height depends on what the setting held before.
    ASSERT_EQ(WriteSetting("/scr", tall ? "x" : ""), 0);
    Seen seen;
    ut::Call(SeeFinder, &seen);
    ut::Click(2);
    FindRecord("i", files, keys, "Select Invoices", 1, 0);
    const ut::ControlInfo* list = ut::FindControl(seen.dialog, 103);
    ASSERT_NE(list, nullptr);
    int hints = 0;
    for (const ut::ControlInfo& c : seen.dialog.controls) {
      // Searching backwards from position 0 can match at the very start alone, so this picks the
      // texts that begin with "Hold ".
      if (c.text.rfind("Hold ", 0) != 0) continue;
      ++hints;
      EXPECT_GT(c.y, list->y + list->h) << c.text;
      EXPECT_LE(c.y + c.h, seen.dialog.height) << c.text;
    }
    // Without this count the loop would also pass if no hint were found at all.
    EXPECT_EQ(hints, 2);
  }
}

// Every search key's caption is shown whole in its 50 units, the longest ones included.
TEST_F(FinderDialogTest, KeyCaptionsAreShownWhole) {
  for (const char* kind : {"n", "r", "o", "i", "u", "q"}) {
    SCOPED_TRACE(kind);
    Seen seen;
    ut::Call(SeeFinder, &seen);
    ut::PressKey(plat::VK_ESCAPE);
    FindRecord(kind, files, keys, "Find", 0, 0);
    int radios = 0;
    for (const ut::ControlInfo& c : seen.dialog.controls) {
      if (c.kind != "radio") continue;
      ++radios;
      EXPECT_TRUE(c.captionWhole) << c.text;
    }
    // Guards against a loop that checked nothing. Three is the smallest set, that of kind "q":
    // last name, first name and number.
    EXPECT_GE(radios, 3);
  }
}
