// Purchase-order records: numbering, writing, reading, deleting, the move of references, the six
// searches, the printed order, and two workstations numbering orders at once.
#include "documents/purchaseorders.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "documents/suppliers.h"
#include "platform/files.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/clientui_fixture.h"
#include "support/pdftext.h"

namespace ut = plat::uitest;

namespace {

// Builds one order line in the stored field order: reference, client file, client name, model,
// code, description, quantity, unit, cost, mark. The mark is the tenth field, so an open line,
// whose mark is empty, ends in a separator; Stored() relies on that.
std::string POLine(const std::string& ref, const std::string& name, const std::string& model, const std::string& code,
                   const std::string& qty, const std::string& cost, const std::string& mark = "",
                   const std::string& description = "Item") {
  // A stock line belongs to nobody, so both its client file and its name are blank, whatever name
  // the caller passes. A work order number and "Client" both get 1001.wsc.
  std::string file = ref == "Stock" ? "" : "1001.wsc";
  return ref + S + file + S + (ref == "Stock" ? "" : name) + S + model + S + code + S + description + S + qty + S +
         "ea" + S + cost + S + mark;
}

// Builds a whole record: segment 1 is the header, segment 2 the notes, and the order lines start
// at segment 3. That is why tests below read a record's first line with GetSegment(r, 3).
std::string Order(char kind, const std::string& date, const std::string& number, const std::string& supplier,
                  const std::vector<std::string>& lines = {}, const std::string& notes = "") {
  // The kind letter and the date share the first field, which makes the order number field 2. The
  // notes segment is written even when it is empty, so the lines keep their positions.
  std::string r = std::string(1, kind) + date + S + number + S + supplier + G + notes;
  for (const std::string& l : lines) r += G + l;
  return r;
}

// The id sits directly behind the kind letter "n" in the first field. The street number is fixed
// at 2, so searches show the address as "2 Depot Rd".
std::string Supplier(const std::string& id, const std::string& company, const std::string& street) {
  return "n" + id + S + company + S + S + S + "2" + S + street + S + "Ringwood" + S + "VIC" + S + "3134";
}

// A record as the writer stores it: trailing separators dropped.
std::string Stored(std::string r) {
  while (!r.empty() && (r.back() == '\x86' || r.back() == '\x87')) r.pop_back();
  // Only the end of the record is trimmed. An open line in the middle keeps the separator of its
  // empty mark, while the same line at the end loses it; an order with neither notes nor lines
  // shrinks to its header.
  return r;
}

class PurchaseOrdersTest : public ClientUiTest {
 protected:
  std::vector<std::string> Orders() { return ReadRecords("Orders.wsd"); }
};

// Answers a message with 1 without looking at it, so that a forked child which runs into one
// carries on instead of waiting for a user.
int AnswerOk(const std::string&, const std::string&, const std::string&, int) { return 1; }

}  // namespace

// The next number is one above the highest order number between 100001 and 899999. Deleted orders
// (kind 'P') count, so a number is not reused; supplier records, text and numbers from 900000 up
// do not. With 900004 and 100002 on file, the result is therefore 100003.
TEST_F(PurchaseOrdersTest, Numbering) {
  struct Case {
    const char* what;
    std::vector<std::string> records;
    std::string next;
  } cases[] = {
      {"none", {}, "100001"},
      {"suppliers do not count", {"n100005" + S + "Acme"}, "100001"},
      {"open and complete", {Order('p', "20240101", "100003", "1"), Order('r', "20240101", "100001", "1")}, "100004"},
      {"a deleted order counts", {Order('P', "20240101", "100007", "1"), Order('p', "20240101", "100002", "1")}, "100008"},
      {"above the range", {Order('p', "20240101", "900004", "1"), Order('p', "20240101", "100002", "1")}, "100003"},
      {"not a number", {Order('p', "20240101", "x", "1")}, "100001"},
      {"the last one", {Order('r', "20240101", "899998", "1")}, "899999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the file's contents, so a case does not see the orders of the one before it.
    WriteRecords("Orders.wsd", c.records);
    EXPECT_EQ(NextPurchaseOrderNumber(), c.next);
  }
  // Issuing 899999, the last number there is, still happens without a message.
  EXPECT_TRUE(messages.empty());
  // Once 899999 is taken the numbers are used up: the user is told, nothing is issued again.
  WriteRecords("Orders.wsd", {Order('P', "20240101", "899999", "1")});
  // The order holding 899999 is a deleted one, and it still blocks the number. An empty string is
  // the caller's sign that no number could be drawn.
  EXPECT_EQ(NextPurchaseOrderNumber(), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Error");
  PurchaseOrder o;
  o.supplierId = "1";
  o.date = "20240101";
  // The save reports the same condition through its own result and leaves the file as it was: the
  // one deleted order is still the sole record.
  EXPECT_EQ(WritePurchaseOrder(o, true), OrderNumbersUsedUp);
  EXPECT_EQ(Orders().size(), 1u);
}

// The kind is worked out afresh at each save: 'r' when no line is open, which includes an order
// without lines, and 'p' as soon as one line has neither R nor C. The saved order replaces the
// earlier record of its number, here even a deleted one, and goes to the top; the other records
// keep their order.
TEST_F(PurchaseOrdersTest, WritingKeepsTheKindAndTheFilesOrder) {
  WriteRecords("Orders.wsd", {Supplier("1", "Acme", "Depot Rd"), Order('P', "20240101", "100002", "1"),
                              Order('p', "20240102", "100001", "1")});
  struct Case {
    std::vector<std::string> marks;
    char kind;
  } cases[] = {{{"R", "C"}, 'r'}, {{}, 'r'}, {{"R", ""}, 'p'}, {{"C", ""}, 'p'}};
  for (const Case& c : cases) {
    PurchaseOrder o;
    o.number = "100002";
    o.supplierId = "1";
    o.date = "20240301";
    o.notes = "Deliver Monday\r\nRing first";
    // The new order already holds an element 0 that is not an order line, so these land at index 1
    // and up.
    for (const std::string& m : c.marks) o.lines.push_back(POLine("900001", "John Smith", "p", "OF1", "2", "25.00", m));
    ASSERT_EQ(WritePurchaseOrder(o), OrderWritten);
    std::vector<std::string> r = Orders();
    // Still three records after each pass: the save replaced the old 100002 rather than adding a
    // second one.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0][0], c.kind);
    // rfind with position 0 finds a match only at the very start, so this is a prefix test; the
    // order lines behind the notes are left out of it. The line break in the notes is stored as a
    // field separator, because a raw one is not kept in the record.
    EXPECT_EQ(r[0].rfind(std::string(1, c.kind) + "20240301" + S + "100002" + S + "1" + G + "Deliver Monday" + S + "Ring first", 0), 0u);
    EXPECT_EQ(r[1], Supplier("1", "Acme", "Depot Rd"));
    EXPECT_EQ(r[2], Stored(Order('p', "20240102", "100001", "1")));
  }
  PurchaseOrder back;
  // Reads back what the last case, marks "C" and "", wrote. The field separator in the notes turns
  // into a line break again.
  ASSERT_TRUE(ReadPurchaseOrder("100002", back));
  EXPECT_EQ(back.supplierId, "1");
  EXPECT_EQ(back.date, "20240301");
  EXPECT_EQ(back.notes, "Deliver Monday\r\nRing first");
  // Two order lines plus the placeholder at index 0, so the cancelled line is lines[1].
  ASSERT_EQ(back.lines.size(), 3u);
  EXPECT_EQ(GetField(back.lines[1], OrderLineMark), "C");
  EXPECT_EQ(GetField(back.lines[2], OrderLineCode), "OF1");
  // A stray segment byte in the notes never becomes a line.
  back.notes = "Bad \x87 byte";
  ASSERT_EQ(WritePurchaseOrder(back), OrderWritten);
  PurchaseOrder again;
  ASSERT_TRUE(ReadPurchaseOrder("100002", again));
  // Had the byte been stored as it is, the text after it would have been read as a further line
  // and the count would be 4.
  EXPECT_EQ(again.lines.size(), 3u);
  // An order without notes or lines is its header alone.
  PurchaseOrder bare;
  bare.number = "100009";
  bare.supplierId = "1";
  bare.date = "20240301";
  ASSERT_EQ(WritePurchaseOrder(bare), OrderWritten);
  // With no open line the kind is 'r', and the separators that would follow the supplier id are
  // dropped.
  EXPECT_EQ(Orders()[0], "r20240301" + S + "100009" + S + "1");
}

// An empty supplier id turns a save into a deletion. Records with that number stay where they are
// and change their kind letter to 'P', so the number remains on file for the numbering.
TEST_F(PurchaseOrdersTest, DeletingTurnsEveryRecordOfTheNumberIntoADeletedOne) {
  WriteRecords("Orders.wsd", {Order('p', "20240102", "100003", "1", {POLine("Stock", "", "p", "A", "1", "1.00")}),
                              Order('p', "20240102", "100004", "2"), Order('r', "20240101", "100003", "1")});
  PurchaseOrder o;
  ASSERT_TRUE(ReadPurchaseOrder("100003", o));
  // This is the request to delete; the number is what selects the records.
  o.supplierId.clear();
  ASSERT_EQ(WritePurchaseOrder(o), OrderWritten);
  std::vector<std::string> r = Orders();
  ASSERT_EQ(r.size(), 3u);
  // The stored record keeps its supplier "1", date and lines although the order passed in has no
  // supplier: nothing but the first letter differs.
  EXPECT_EQ(r[0], Stored("P" + Order('p', "20240102", "100003", "1", {POLine("Stock", "", "p", "A", "1", "1.00")}).substr(1)));
  EXPECT_EQ(r[2][0], 'P');
  PurchaseOrder gone;
  gone.notes = "untouched";
  // A deleted order reads as not found, and the caller's object is left alone, so the notes set
  // above must survive.
  EXPECT_FALSE(ReadPurchaseOrder("100003", gone));
  EXPECT_EQ(gone.notes, "untouched");
  // The highest number on file is 100004, hence 100005; the deleted 100003 is not handed out
  // again.
  EXPECT_EQ(NextPurchaseOrderNumber(), "100005");
  // A read matches the number exactly.
  EXPECT_FALSE(ReadPurchaseOrder("10000", gone));
  EXPECT_TRUE(ReadPurchaseOrder("100004", gone));
}

// The second argument of WritePurchaseOrder marks the order as new. A new order must not replace a
// record that already has its number, so the save draws the next one; without the flag the same
// call would overwrite 100001.
TEST_F(PurchaseOrdersTest, ANewOrderWhoseNumberWasTakenMeanwhileTakesTheNext) {
  WriteRecords("Orders.wsd", {Order('p', "20240102", "100001", "1", {POLine("Stock", "", "p", "A", "1", "1.00")})});
  PurchaseOrder o;
  o.number = "100001";  // drawn before the other workstation saved
  o.supplierId = "2";
  o.date = "20240103";
  ASSERT_EQ(WritePurchaseOrder(o, true), OrderWritten);
  // The number actually used is put back into the caller's object, so the caller must read it
  // again after the save.
  EXPECT_EQ(o.number, "100002");
  std::vector<std::string> r = Orders();
  ASSERT_EQ(r.size(), 2u);
  // The new order is written above the existing one, which is still there.
  EXPECT_EQ(GetField(r[0], 2), "100002");
  EXPECT_EQ(GetField(r[1], 2), "100001");
}

// When a work order gets another number, purchase-order lines that refer to it must follow,
// whatever the kind of order they are on. The reference is compared as a whole: 9000012 begins
// with 900001 and still stays, as does "Client".
TEST_F(PurchaseOrdersTest, ReferencesMoveOnOpenCompleteAndDeletedOrders) {
  WriteRecords("Orders.wsd",
               {Supplier("1", "Acme", "Depot Rd"),
                Order('p', "20240101", "100001", "1",
                      {POLine("900001", "John Smith", "p", "A", "1", "1.00"), POLine("9000012", "John Smith", "p", "B", "1", "1.00"),
                       POLine("Client", "John Smith", "p", "C", "1", "1.00")},
                      "Note"),
                Order('r', "20240101", "100002", "1", {POLine("900001", "John Smith", "s", "D", "1", "1.00", "R")}),
                Order('P', "20240101", "100003", "1", {POLine("900001", "John Smith", "p", "E", "1", "1.00")})});
  // Zero is the result of a successful move.
  ASSERT_EQ(MovePurchaseOrderReferences("900001", "100123"), 0);
  std::vector<std::string> r = Orders();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], Supplier("1", "Acme", "Depot Rd"));
  // Compares the complete record, so notes, costs, the other lines and the kind are shown to be
  // unchanged. The first two lines keep the separator of their empty mark; the last one loses it
  // through Stored().
  EXPECT_EQ(r[1], Stored(Order('p', "20240101", "100001", "1",
                               {POLine("100123", "John Smith", "p", "A", "1", "1.00"),
                                POLine("9000012", "John Smith", "p", "B", "1", "1.00"),
                                POLine("Client", "John Smith", "p", "C", "1", "1.00")},
                               "Note")));
  EXPECT_EQ(GetField(GetSegment(r[2], 3), 1), "100123");
  EXPECT_EQ(GetField(GetSegment(r[3], 3), 1), "100123");
  // Field 5 is the item code: the rest of the deleted order's line is intact.
  EXPECT_EQ(GetField(GetSegment(r[3], 3), 5), "E");
}

namespace {

// Two suppliers, one deleted; open, complete and deleted orders with lines for two clients and
// for stock.
void WriteSearchData() {
  // Differs from POLine in that the name is passed straight through and the item is fixed, since
  // the searches depend on reference, client name and mark.
  auto line = [](const std::string& ref, const std::string& name, const std::string& mark) {
    return ref + S + (ref == "Stock" ? "" : "1001.wsc") + S + name + S + "p" + S + "A" + S + "Item" + S + "1" + S + "ea" +
           S + "1.00" + S + mark;
  };
  // Order 100001 names John Smith on two lines, which must give one row by client. Mary Brown's
  // line there is receipted and Adam Zed's on 100005 is cancelled, so neither is outstanding.
  // Order 100003 refers to the deleted supplier 3, and 100004 is itself deleted, so it must not
  // turn up in a search.
  std::vector<std::string> records = {
      Supplier("1", "Acme Parts", "Depot Rd"),
      Supplier("2", "Bolt Supplies", "Mill St"),
      "N3",
      Order('p', "20240210", "100001", "1", {line("900001", "John Smith", ""), line("Client", "Mary Brown", "R"),
                                             line("900001", "John Smith", "")}),
      Order('r', "20240105", "100002", "2", {line("900002", "Mary Brown", "R")}),
      Order('p', "20240301", "100003", "3", {line("Stock", "", "")}),
      Order('P', "20240101", "100004", "1", {line("900001", "John Smith", "")}),
      Order('p', "20240115", "100005", "2", {line("Client", "Adam Zed", "C"), line("900003", "John Smith", "")}),
  };
  int f = OpenDataFileForWrite("Orders.wsd");
  for (const std::string& r : records) WriteRecord(f, r);
  CloseDataFile(f);
}

// Reduces a list row to what the tests compare: the visible cells before the first segment
// separator, then "|" and the second segment, the order number that identifies the row. Any
// further segments are ignored.
std::string Cells(const std::string& row) {
  std::string main = row.substr(0, row.find('\x87'));
  return main + "|" + GetSegment(row, 2);
}

}  // namespace

TEST_F(PurchaseOrdersTest, TheSixSearches) {
  WriteSearchData();
  // A supplier fills two cells, company and address. For the deleted supplier both are empty,
  // which leaves just the separator between them.
  const std::string acme = "Acme Parts" + S + "2 Depot Rd", bolt = "Bolt Supplies" + S + "2 Mill St", none = S;
  struct Case {
    int mode;
    std::vector<std::string> rows;
  } cases[] = {
      {OrdersByClient,
       {"Adam Zed" + S + "100005" + S + bolt + S + "|100005", "John Smith" + S + "100001" + S + acme + S + "|100001",
        "John Smith" + S + "100005" + S + bolt + S + "|100005", "Mary Brown" + S + "100001" + S + acme + S + "|100001",
        "Mary Brown" + S + "100002" + S + bolt + S + "R|100002"}},
      {OrdersByNumber,
       {"100005" + S + bolt + S + "|100005", "100003" + S + none + S + "|100003", "100002" + S + bolt + S + "R|100002",
        "100001" + S + acme + S + "|100001"}},
      {OrdersBySupplier,
       {none + S + "100003" + S + "|100003", acme + S + "100001" + S + "|100001", bolt + S + "100002" + S + "R|100002",
        bolt + S + "100005" + S + "|100005"}},
      {OutstandingByClient,
       {"John Smith" + S + "100001" + S + acme + S + "|100001", "John Smith" + S + "100005" + S + bolt + S + "|100005"}},
      {OutstandingByNumber,
       {"100005" + S + bolt + S + "|100005", "100003" + S + none + S + "|100003", "100001" + S + acme + S + "|100001"}},
  };
  // By client there is a row per client and order, sorted by name and then number, and the pure
  // stock order 100003 is missing. By number the highest comes first. By supplier the blank
  // supplier sorts to the top. The outstanding searches leave out complete orders, and by client
  // they also need an open line of that client.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<std::string> got;
    for (const std::string& r : PurchaseOrderRows(c.mode)) got.push_back(Cells(r));
    EXPECT_EQ(got, c.rows);
  }
  // By date: an empty start takes every order up to the end; by date, then number.
  std::vector<std::string> got;
  // The end date 20240215 cuts off 100003, dated 20240301. The deleted 100004 falls inside the
  // range but is not listed.
  for (const std::string& r : PurchaseOrderRows(OrdersByDate, "", "20240215")) got.push_back(Cells(r));
  EXPECT_EQ(got, (std::vector<std::string>{"/20240105" + S + "100002" + S + bolt + S + "R|100002",
                                           "/20240115" + S + "100005" + S + bolt + S + "|100005",
                                           "/20240210" + S + "100001" + S + acme + S + "|100001"}));
  // Only 100005, dated 20240115, lies between these two days.
  EXPECT_EQ(PurchaseOrderRows(OrdersByDate, "20240110", "20240120").size(), 1u);
}

// Suppliers whose cells read alike (one of them under an id that is not a plain number) list
// their orders as one supplier, by number; a second record of an id changes nothing.
TEST_F(PurchaseOrdersTest, SuppliersThatReadAlikeShareTheirPlaceBySupplier) {
  // Ids 7 and x9 have two records apiece; the first one found gives the name, so "Later Co" must
  // not appear.
  std::vector<std::string> records = {
      Supplier("7", "Same Co", "Road"),      Supplier("x9", "Same Co", "Road"),
      Supplier("7", "Later Co", "Lane"),     Supplier("x9", "Later Co", "Lane"),
      Supplier("4", "Able Co", "Road"),      Order('p', "20240103", "200003", "7"),
      Order('p', "20240102", "200002", "x9"), Order('p', "20240104", "200004", "4"),
      Order('p', "20240101", "200001", "7"),  Order('p', "20240105", "200005", "x9"),
  };
  int f = OpenDataFileForWrite("Orders.wsd");
  for (const std::string& r : records) WriteRecord(f, r);
  CloseDataFile(f);
  const std::string able = "Able Co" + S + "2 Road", same = "Same Co" + S + "2 Road";
  std::vector<std::string> got;
  for (const std::string& r : PurchaseOrderRows(OrdersBySupplier)) got.push_back(Cells(r));
  // The orders of ids 7 and x9 alternate: 200001, 200002, 200003, 200005. Sorting by id inside the
  // same name would give 200001, 200003, 200002, 200005 instead.
  EXPECT_EQ(got, (std::vector<std::string>{able + S + "200004" + S + "|200004", same + S + "200001" + S + "|200001",
                                           same + S + "200002" + S + "|200002", same + S + "200003" + S + "|200003",
                                           same + S + "200005" + S + "|200005"}));
}

// The user's steps are queued before the call that opens the dialog and are played back in that
// order, so they must be set up ahead of each SelectPurchaseOrder.
TEST_F(PurchaseOrdersTest, PickingAnOrderFromTheList) {
  WriteSearchData();
  // Static, because the lambda has no captures and the dialog is gone by the time its controls are
  // checked.
  static ut::DialogInfo seen;
  static auto see = [] { seen = ut::OpenDialogs().back(); };
  At(&see, "Select Purchase Order");
  // Rows count from 0. By number the list starts 100005, 100003, so row 1 is 100003.
  ut::PickRow(103, 1, "Select Purchase Order");
  ut::Click(1, "Select Purchase Order");
  EXPECT_EQ(SelectPurchaseOrder(OrdersByNumber), "100003");
  const ut::ControlInfo* search = ut::FindControl(seen, 101);
  EXPECT_EQ(search, nullptr);  // no type-ahead by number
  // By supplier the list searches as the user types.
  At(&see, "Select Purchase Order");
  ut::Click(2, "Select Purchase Order");
  // Cancelling the list gives an empty string, the same result as a cancelled date range or a
  // search that finds nothing.
  EXPECT_EQ(SelectPurchaseOrder(OrdersBySupplier), "");
  EXPECT_NE(ut::FindControl(seen, 101), nullptr);
  // By date: the range first; Cancel there shows no list.
  ut::Click(2, "Date Range - Load Purchase Order");
  EXPECT_EQ(SelectPurchaseOrder(OrdersByDate), "");
  ut::TypeText(101, "1/1/2024", "Date Range - Load Purchase Order");
  ut::TypeText(102, "12/1/2024", "Date Range - Load Purchase Order");
  ut::Click(1, "Date Range - Load Purchase Order");
  ut::Click(1, "Select Purchase Order");
  // No row was picked before OK, so the first row is taken: by date that is 100002, of 20240105.
  EXPECT_EQ(SelectPurchaseOrder(OrdersByDate), "100002");
  EXPECT_TRUE(messages.empty());
  // Nothing found.
  WriteRecords("Orders.wsd", {Supplier("1", "Acme Parts", "Depot Rd"), Order('r', "20240101", "100001", "1")});
  // The one order on file is complete, so nothing is outstanding. The message takes the place of
  // the list, and no dialog step is queued for this call.
  EXPECT_EQ(SelectPurchaseOrder(OutstandingByNumber), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No Purchase Orders found matching search criteria");
}

// Two processes draw numbers and save at the same time. Both can draw the same number before
// either saves, so the outcome depends on the save checking the number again and on one process
// not overwriting the other's records.
TEST_F(PurchaseOrdersTest, TwoWorkstationsNumberingOrdersAtOnce) {
  const int perChild = 12;
  std::vector<pid_t> pids;
  for (int k = 0; k < 2; ++k) {
    pid_t p = fork();
    if (p == 0) {
      // The child sets up its own message handler and temporary file name, because fork leaves it
      // with copies of the parent's, and the two children would otherwise share one name.
      SetShowMessageHandler(AnswerOk);
      TempFileName = ChooseTempFileName();
      while (!plat::FileExists("go")) usleep(200);
      for (int i = 0; i < perChild; ++i) {
        PurchaseOrder o;
        o.number = NextPurchaseOrderNumber();
        // The children use suppliers 1 and 2, so a record shows which process wrote it.
        o.supplierId = std::to_string(k + 1);
        o.date = "20240101";
        usleep(1000);  // the editor is open a while before the first save
        if (WritePurchaseOrder(o, true) != OrderWritten) _exit(1);
      }
      // _exit ends the child at once; a normal return would carry on with the rest of the test and
      // the test runner in a second process.
      _exit(0);
    }
    pids.push_back(p);
  }
  // Both children poll for this file, so they start together once the two forks are done.
  std::ofstream("go") << "go";
  for (pid_t p : pids) {
    int status = 0;
    // Waits for the children before the file is read; a failed save shows up here as exit status
    // 1.
    waitpid(p, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> numbers;
  std::vector<std::string> r = Orders();
  for (const std::string& rec : r) numbers.insert(GetField(rec, 2));
  // With 12 orders from each of two children, 24 records show that none was lost and 24 different
  // numbers that none was issued twice.
  EXPECT_EQ(r.size(), 2u * perChild);
  EXPECT_EQ(numbers.size(), 2u * perChild);
  // The numbers are equally long, so the last one in text order is also the highest. 100024 means
  // the 24 orders used 100001 to 100024 without a gap.
  EXPECT_EQ(*numbers.rbegin(), std::to_string(100000 + 2 * perChild));
}

namespace {

// Sends printouts to PDF files in a folder below the test's home directory, so that the printed
// text can be read back.
class PurchaseOrderPrintTest : public PurchaseOrdersTest {
 protected:
  void SetUp() override {
    PurchaseOrdersTest::SetUp();
    pdfDir = homeDir + "/pdf";
    plat::SetPdfOutputDirectory(pdfDir);
    WriteSetting("/prn", plat::PdfPrinterName);
    WriteSetting("cpy", "Brenvale Motors" + S + "ABN 1" + S + S + "1 Main St" + S + "Hobart TAS 7000");
  }
  void TearDown() override {
    // The output directory outlives the fixture object, so it is reset before the base class tears
    // down.
    plat::SetPdfOutputDirectory("");
    PurchaseOrdersTest::TearDown();
  }
  // The text of the one PDF the printout made.
  std::string PrintedText(const PurchaseOrder& o, int answer) {
    // Answers the question about prices: 6 prints them, 7 leaves them out, and 2 cancels the
    // printout.
    messageAnswers = {answer};
    // substr(3) takes off "n1" and its separator, since the printout is given the supplier's
    // fields from the company name on. EXPECT is used here because ASSERT needs a function that
    // returns nothing.
    EXPECT_EQ(PrintPurchaseOrder(o, Supplier("1", "Acme Parts", "Depot Rd").substr(3)), 0);
    std::vector<std::string> names;
    // Iterating over a folder that does not exist throws, and the folder may be missing if nothing
    // was printed.
    if (std::filesystem::exists(pdfDir))
      for (const auto& e : std::filesystem::directory_iterator(pdfDir)) names.push_back(e.path().string());
    EXPECT_EQ(names.size(), 1u);
    std::string text = names.empty() ? "" : RunTool("pdftotext -layout '" + names[0] + "' -");
    // Removed so that the next printout is again the one file in the folder, and so that a later
    // check for an empty folder holds.
    for (const std::string& n : names) std::filesystem::remove(n);
    return text;
  }
  // The first three lines are one item written three ways, as "OF 1", "of1" and "OF1" with model p
  // or P, and one of them is receipted. They must merge into quantity 2 + 3 + 1 = 6 and cost 25.00
  // + 37.50 + 12.50 = 75.00; towing at 80.00 brings the total to 155.00.
  PurchaseOrder Sample() {
    PurchaseOrder o;
    o.number = "100042";
    o.supplierId = "1";
    o.date = "20240315";
    o.notes = "Deliver to the back door";
    o.lines.push_back(POLine("900001", "John Smith", "p", "OF 1", "2", "25.00", "", "Oil filter"));
    o.lines.push_back(POLine("Stock", "", "p", "of1", "3", "37.50", "R", "Oil filter"));
    o.lines.push_back(POLine("Client", "Mary Brown", "P", "OF1", "1", "12.50", "", "OIL FILTER"));
    o.lines.push_back(POLine("Stock", "", "s", "TOW", "1", "80.00", "", "Towing"));
    return o;
  }
  std::string pdfDir;
};

// Counts matches, moving on one character after each hit, so overlapping ones count too. The
// comparison is case-sensitive.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(PurchaseOrderPrintTest, WithPricesTheLinesOfOneItemAreMergedAndTotalled) {
  std::string t = PrintedText(Sample(), 6);
  EXPECT_NE(t.find("REQUISITION ORDER: 100042"), std::string::npos) << t;
  EXPECT_NE(t.find("March 15, 2024"), std::string::npos) << t;
  EXPECT_NE(t.find("Acme Parts"), std::string::npos) << t;
  EXPECT_NE(t.find("2 Depot Rd"), std::string::npos) << t;
  EXPECT_NE(t.find("VIC 3134"), std::string::npos) << t;
  EXPECT_NE(t.find("Deliver to the back door"), std::string::npos) << t;
  EXPECT_EQ(Count(t, "Oil filter"), 1u) << t;  // three lines of one item
  EXPECT_NE(t.find("75.00"), std::string::npos) << t;
  EXPECT_NE(t.find("Towing"), std::string::npos) << t;
  EXPECT_NE(t.find("Cost"), std::string::npos) << t;
  EXPECT_NE(t.find("Total excluding GST"), std::string::npos) << t;
  EXPECT_NE(t.find("$ 155.00"), std::string::npos) << t;
  EXPECT_NE(t.find("Signed:"), std::string::npos) << t;
  EXPECT_NE(t.find("Print Name:"), std::string::npos) << t;
  // Checks the records behind the printout, because extracted PDF text does not show reliably
  // which cells belong to one row.
  std::vector<std::string> records = PurchaseOrderPrintRecords(Sample(), "Acme", true, 60, 4000);
  bool merged = false;
  for (const std::string& r : records)
    if (r.find("Oil filter") != std::string::npos)
      merged = r.find("\x86R756\x86R85ea\x86R9775.00") != std::string::npos;
  // True when the oil filter row holds 6, ea and 75.00 in adjacent cells, which proves that all
  // three lines went into it. The digits directly after each R belong to the cell's prefix, not to
  // the value.
  EXPECT_TRUE(merged);
}

TEST_F(PurchaseOrderPrintTest, WithoutPricesOnlyQuantityAndUnit) {
  std::string t = PrintedText(Sample(), 7);
  EXPECT_NE(t.find("Qty"), std::string::npos) << t;
  EXPECT_NE(t.find("Unit"), std::string::npos) << t;
  EXPECT_EQ(t.find("Cost"), std::string::npos) << t;
  EXPECT_EQ(t.find("Total excluding"), std::string::npos) << t;
  // The merged line's cost must be gone as well as its heading and the total.
  EXPECT_EQ(t.find("75.00"), std::string::npos) << t;
}

TEST_F(PurchaseOrderPrintTest, AnOrderWithoutLinesAndTheCancelledQuestion) {
  PurchaseOrder o = Sample();
  // Keeps element 0, which is not an order line, so the order is empty but still has the shape the
  // printing code expects.
  o.lines.resize(1);
  std::string t = PrintedText(o, 6);
  EXPECT_NE(t.find("REQUISITION ORDER: 100042"), std::string::npos) << t;
  EXPECT_NE(t.find("Deliver to the back door"), std::string::npos) << t;
  // Without lines the item table is left out along with its column headings, while the notes and
  // signature block remain.
  EXPECT_EQ(t.find("Description"), std::string::npos) << t;
  EXPECT_NE(t.find("Signed:"), std::string::npos) << t;
  messageAnswers = {2};
  // Cancelling returns 1, where a completed printout returns 0.
  EXPECT_EQ(PrintPurchaseOrder(o, "Acme"), 1);
  // The folder may still exist from the printout above, whose file was removed, so either a
  // missing or an empty folder passes.
  EXPECT_FALSE(std::filesystem::exists(pdfDir) && !std::filesystem::is_empty(pdfDir));
}

TEST_F(PurchaseOrderPrintTest, ManyLinesBreakThePageUnderTheHeading) {
  PurchaseOrder o = Sample();
  // The codes C0 to C89 all differ, so nothing merges: with the oil filter and towing there are 92
  // rows to spread over the pages.
  for (int i = 0; i < 90; ++i) o.lines.push_back(POLine("Stock", "", "p", "C" + std::to_string(i), "1", "1.00"));
  std::vector<std::string> records = PurchaseOrderPrintRecords(o, "Acme", true, 50, 4000);
  int pages = 0, headings = 0;
  for (const std::string& r : records) {
    if (r.find("\x86P3") != std::string::npos) ++pages;
    if (r.find("REQUISITION ORDER: 100042") != std::string::npos) ++headings;
  }
  // Equal counts mean that the order's heading is repeated on continuation pages too.
  EXPECT_EQ(pages, headings);
  EXPECT_GE(pages, 3);
}
