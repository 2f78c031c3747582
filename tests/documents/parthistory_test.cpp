// Part history: an item's lines on invoices and docket sales across a period, by code and by
// model, its window and printout; the parts of a client and of a vehicle.
#include "documents/parthistory.h"

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/catalogue.h"
#include "platform/dialog.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/documents_kit.h"
#include "support/pdftext.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// An empty vn gives an invoice that belongs to no vehicle. Passing 'o' as the kind turns the same
// data into a work order, which the history must leave out.
std::string Invoice(const std::string& date, const std::string& number, const std::string& vn,
                    const std::vector<std::string>& lines, char kind = 'i') {
  kit::Document d;
  d.kind = kind;
  d.date = date;
  d.number = number;
  d.vehicleNumber = vn;
  d.lines = lines;
  return kit::DocumentRecordText(d);
}

// Time and money fields are fixed because the tests depend only on kind, date, number and items.
// The items text is appended as it stands, so it has to bring its own leading G, as DocketItem
// does.
std::string Docket(char kind, const std::string& date, const std::string& number, const std::string& items) {
  return std::string(1, kind) + date + S + "10:15" + S + number + S + "27.50" + S + "30.00" + S + "2.50" + items;
}
std::string DocketItem(const std::string& model, const std::string& code, const std::string& qty,
                       const std::string& price) {
  return G + model + S + code + S + "Oil filter" + S + qty + S + price;
}

const std::string OilFilter = "p" + S + "OF1" + S + "Oil filter";

class PartHistoryTest : public UiTest {
 protected:
  // The order matters: the settings come before LoadTaxLabels, and the index is rebuilt between
  // the two versions of 1003.wsc. Several tests rely on the exact dates, quantities and prices
  // below.
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    WriteSetting("abn", "ABN" + S + "GST" + S + "$");
    WriteSetting("gst", kit::TaxHistory);
    LoadTaxLabels();
    using kit::Line;
    // The 1001 that ends the vehicle record is the vehicle's number, not the file name, and it
    // links the invoices to ABC123. The last invoice spells the item "P" and "of 1", so matching
    // has to ignore case and spaces.
    WriteRecords("1001.wsc",
                 {"nSmith" + S + "John", "rABC123" + S + "Toyota" + S + "Corolla" + std::string(12, '\x86') + "1001",
                  Invoice("20240310", "100010", "1001", {Line("p", "OF1", "12.50", "2"), Line("l", "L1", "90.00", "1")}),
                  Invoice("20230101", "100003", "1001", {Line("p", "OF1", "12.50", "1")}),
                  Invoice("20240320", "900050", "1001", {Line("p", "OF1", "12.50", "9")}, 'o'),
                  Invoice("20240501", "100020", "", {Line("P", "of 1", "11.00", "1.5")})});
    // Ann Brown's first invoice names vehicle 1001, which is on file with John Smith, as after a
    // change of owner. Its 2.5 at 4.05 makes 10.125, a total that needs rounding. The second sells
    // OF1 as a COROLLA part.
    WriteRecords("1002.wsc", {"nBrown" + S + "Ann",
                              Invoice("20240401", "100015", "1001", {Line("p", "OF1", "4.05", "2.5")}),
                              Invoice("20240402", "100017", "", {Line("COROLLA", "OF1", "30.00", "1")})});
    // A client whose invoice names the filter in the index but no longer in the file.
    WriteRecords("1003.wsc", {"nGreen" + S + "Bo", Invoice("20240402", "100016", "", {Line("p", "OF1", "1.00", "1")})});
    // Rebuilt while 1003.wsc still lists OF1. The file is then rewritten without another rebuild,
    // so the index stays stale and the scan has to check the lines themselves.
    RebuildIndexes();
    WriteRecords("1003.wsc", {"nGreen" + S + "Bo", Invoice("20240402", "100016", "", {Line("p", "AF2", "1.00", "1")})});
    // Only D7 is a sale of the filter in 2024. D2 lies outside that year, D8 has kind 'q', and D9
    // sells AF2.
    WriteRecords("Docket.wsd", {Docket('p', "20240315", "D7", DocketItem("p", "OF1", "1", "12.50")),
                                Docket('p', "20220315", "D2", DocketItem("p", "OF1", "3", "12.50")),
                                Docket('q', "20240316", "D8", DocketItem("p", "OF1", "1", "12.50")),
                                Docket('p', "20240317", "D9", DocketItem("p", "AF2", "1", "20.00"))});
  }
  void TearDown() override {
    // The PDF directory is a setting of the whole process, so it is cleared here to keep it from
    // reaching the next test.
    plat::SetPdfOutputDirectory("");
    UiTest::TearDown();
  }
};

// Field 2 of a history row is the document number, so one comparison covers both which rows were
// found and their order.
std::vector<std::string> Numbers(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const std::string& r : rows) out.push_back(GetField(r, 2));
  return out;
}

}  // namespace

TEST_F(PartHistoryTest, InvoicesAndDocketSalesOfThePeriodNewestFirst) {
  std::vector<std::string> rows;
  ASSERT_EQ(CollectPartHistory(OilFilter, "20240101", "20241231", rows), PartHistoryScanned);
  // The work order, the invoice of 2023, the return, the other item's docket and the stale
  // index entry of client 1003 add nothing.
  EXPECT_EQ(Numbers(rows), (std::vector<std::string>{"100020", "100015", "D7", "100010"}));
  // 1.5 at 11.00 is 16.50. The second segment names the client file of the sale; a docket row has
  // no such segment and shows "Docket" as its client.
  EXPECT_EQ(rows[0], "/20240501" + S + "100020" + S + "1.5" + S + "11.00" + S + "16.50" + S + S + "John Smith" + G +
                         "1001.wsc");
  // The line total rounds as the invoice does: 2.5 x 4.05 is 10.13 there and here.
  EXPECT_EQ(GetField(rows[1], 5), "10.13");
  EXPECT_EQ(rows[2], "/20240315" + S + "D7" + S + "1" + S + "12.50" + S + "12.50" + S + S + "Docket");
  std::string quantity, amount;
  PartHistoryTotals(rows, quantity, amount);
  EXPECT_EQ(quantity, "7.0");  // 1.5 + 2.5 + 1 + 2, one decimal as the longest quantity
  // The sum of the line totals: 16.50 + 10.13 + 12.50 + 25.00.
  EXPECT_EQ(amount, "64.13");

  // An open end takes every later date; an empty start every earlier one.
  ASSERT_EQ(CollectPartHistory(OilFilter, "", "99999999", rows), PartHistoryScanned);
  EXPECT_EQ(Numbers(rows), (std::vector<std::string>{"100020", "100015", "D7", "100010", "100003", "D2"}));
  // The model part of the same code is another item, with a history of its own.
  ASSERT_EQ(CollectPartHistory("corolla" + S + "OF1", "", "99999999", rows), PartHistoryScanned);
  EXPECT_EQ(Numbers(rows), std::vector<std::string>{"100017"});
}

TEST_F(PartHistoryTest, TotalsAndTheIndexKey) {
  // The sum takes as many decimals as the longest quantity, so 1.5 and 2.25 give 3.75. A whole
  // number gets a leading space, and a sum of zero or less is shown as nothing.
  struct Case {
    std::vector<std::string> quantities;
    const char* quantity;
  } cases[] = {{{"1", "2"}, " 3"}, {{"1.5", "2.25"}, "3.75"}, {{"-1"}, ""}, {{"2", "-2"}, ""}, {{"0.5"}, "0.5"}};
  for (const Case& c : cases) {
    std::vector<std::string> rows;
    for (const std::string& q : c.quantities) rows.push_back("/20240101" + S + "1" + S + q + S + "2.00" + S + "2.00");
    std::string quantity, amount;
    PartHistoryTotals(rows, quantity, amount);
    EXPECT_EQ(quantity, c.quantity);
    // The amount adds up the total field of each row and does not multiply again, so the row with
    // quantity -1 still counts 2.00.
    EXPECT_EQ(amount, FormatMoney(2.0 * static_cast<double>(rows.size())));
  }
  // The key of "ParIndex" is whole: "of1p" is not found in "of12p".
  WriteRecords("ParIndex", {"1001" + S + "of12p", "1002" + S + "xp" + S + "of1p", "1003" + S + "of1p" + S + "zzl",
                            "1004" + S + "of1m"});
  // OF1 with model "p" is looked up as "of1p", which may stand anywhere among a client's keys:
  // second for 1002, first for 1003. Client 1001 has only "of12p" and is passed over. The return
  // value is the number of clients in the list.
  std::string list;
  EXPECT_EQ(FindClientFilesUsingPart(list, OilFilter), 2);
  EXPECT_EQ(list, "1002,1003");
  // "O F1" also folds to "of1", but under a named model the key ends differently, so the two
  // clients with "of1p" are not reported.
  EXPECT_EQ(FindClientFilesUsingPart(list, "MAZDA" + S + "O F1"), 1);
  EXPECT_EQ(list, "1004");
}

namespace {
struct HistorySeen {
  std::string title, code, model, period, header, totals;
  std::vector<std::string> rows;
  int width = 0, height = 0;
} g_history;
// The code, model and period have no control number to look up, so they are taken by position
// among the static texts, each after its caption. Missing controls leave their fields empty, and
// the test then fails on a comparison instead of crashing.
auto g_seeHistory = [] {
  const ut::DialogInfo d = ut::OpenDialogs().back();
  g_history = HistorySeen();
  g_history.title = d.title;
  g_history.width = d.width;
  g_history.height = d.height;
  std::vector<std::string> texts;
  for (const ut::ControlInfo& c : d.controls)
    if (c.kind == "static") texts.push_back(c.text);
  if (texts.size() >= 8) {
    g_history.code = texts[1];
    g_history.model = texts[3];
    g_history.period = texts[7];
  }
  if (const ut::ControlInfo* l = ut::FindControl(d, 102)) g_history.rows = l->items;
  // The heading and totals controls keep their text in columns, so it is read through the window
  // handle rather than from the control's items.
  if (const ut::ControlInfo* h = ut::FindControl(d, 101)) g_history.header = HeaderLabelText(h->hwnd);
  if (const ut::ControlInfo* t = ut::FindControl(d, 103)) g_history.totals = HeaderLabelText(t->hwnd);
};
// Opening a row puts a second dialog over the history, and its title is enough to tell which kind
// it was.
std::string g_editorTitle, g_docketTitle;
auto g_seeEditor = [] { g_editorTitle = ut::OpenDialogs().back().title; };
auto g_seeDocket = [] { g_docketTitle = ut::OpenDialogs().back().title; };
}  // namespace

// The dialogs are nested, so each step names the title it is meant for. Button 105 opens the
// selected row, first an invoice and then a docket, each closed again before the next step, and
// 104 prints before the window is left.
TEST_F(PartHistoryTest, TheWindowShowsPrintsAndOpensTheInvoice) {
  plat::SetPdfOutputDirectory(homeDir + "/pdf");
  // Printing goes to the PDF printer, so that the page text can be read back below.
  WriteSetting("/prn", plat::PdfPrinterName);
  ut::TypeText(101, "1/1/2024", "Date Range - Part History");
  ut::TypeText(102, "31/12/2024", "Date Range - Part History");
  ut::Click(1, "Date Range - Part History");
  At(&g_seeHistory, "Part History");
  ut::PickRow(102, 1, "Part History");  // the invoice of Ann Brown
  ut::Click(105, "Part History");
  At(&g_seeEditor, "Invoice");
  ut::Click(2, "Invoice");
  // Row 2 is D7, third in the list because the newest sale comes first.
  ut::PickRow(102, 2, "Part History");  // the docket sale opens its docket
  ut::Click(105, "Part History");
  At(&g_seeDocket, "View Docket");
  ut::Click(143, "View Docket");
  ut::Click(104, "Part History");
  ut::Click(2, "Part History");
  ShowPartHistory(OilFilter);
  EXPECT_EQ(g_history.title, "Part History");
  EXPECT_EQ(g_history.width, 410);
  EXPECT_EQ(g_history.height, 335);
  EXPECT_EQ(g_history.code, "OF1");
  // A model of "p" is shown as "Global", both in the window and on paper.
  EXPECT_EQ(g_history.model, "Global");
  EXPECT_EQ(g_history.period, "1 / 1 / 2024 -- 31 / 12 / 2024");
  EXPECT_EQ(g_history.header, "Date" + S + "Invoice" + S + "Quantity" + S + "Price" + S + "Total" + S + S + "Client");
  // The quantity and the amount stand in the third and fifth columns, under the headings they add
  // up.
  EXPECT_EQ(g_history.totals, S + S + "7.0" + S + S + ":64.13");
  EXPECT_EQ(Numbers(g_history.rows), (std::vector<std::string>{"100020", "100015", "D7", "100010"}));
  EXPECT_EQ(g_editorTitle, "Invoice");
  EXPECT_EQ(g_docketTitle, "View Docket");

  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = PageText(pdf, 1);
  for (const char* expected : {"PART HISTORY", "Code:", "OF1", "Model:", "Global", "Oil filter", "Period:",
                               "Quantity", "Ann Brown", "John Smith", "10.13", "$ 64.13", "7.0"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("Docket"), std::string::npos);  // docket rows name no client
  EXPECT_TRUE(messages.empty());
}

TEST_F(PartHistoryTest, AWidgetAsksItsOwnWayAndNothingFoundIsSaid) {
  // Static, so that the lambda can reach it without a capture.
  static std::string rangeTitle;
  static auto seeRange = [] { rangeTitle = ut::OpenDialogs().back().title; };
  At(&seeRange);
  ut::TypeText(101, "1/1/2024");
  ut::Click(1);
  // The "w" at the start of the record decides the wording of both the period dialog and the
  // message.
  ShowPartHistory("w" + S + "W1" + S + "Widget");
  EXPECT_EQ(rangeTitle, "Date Range - Widget History");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Widget not found in selected period");
  // A cancelled period ends the command without a word.
  ut::Click(2);
  ShowPartHistory(OilFilter);
  // Still the one message from the widget: the cancelled call has added none.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PartHistoryTest, ThePartsOfAClientAndOfAVehicleUnderEveryOwner) {
  std::string name;
  std::vector<std::string> items = PartsUsedByClient("1001.wsc", name);
  EXPECT_EQ(name, "John Smith");
  // Invoice 100010 has two lines, and 100003 and 100020 have one each.
  ASSERT_EQ(items.size(), 4u);  // the work order's line is not among them
  std::vector<std::string> rows = PartsUsedRows(items);
  ASSERT_EQ(rows.size(), 4u);
  // Rows are ordered by code without regard to case: L1, then "of 1", whose space sorts before the
  // F, then OF1 twice with the earlier invoice first. The code keeps the spelling of the invoice.
  EXPECT_EQ(rows[0], "L1" + S + "Labour" + S + "100010" + S + "Item" + S + "90.00" + S + "ea" + S + "1" + S + "90.00" +
                         G + "1001.wsc");
  EXPECT_EQ(GetField(rows[1], 1), "of 1");
  EXPECT_EQ(GetField(rows[2], 3), "100003");
  EXPECT_EQ(GetField(rows[3], 3), "100010");

  // Vehicle 1001 has invoices at both owners; the invoices without a vehicle are not its.
  std::string model;
  // The registration is looked up in the given client file, and the vehicle number found there
  // then selects invoices in every client file.
  items = PartsUsedByVehicle("1001.wsc", "ABC123", model);
  EXPECT_EQ(model, "Corolla");
  rows = PartsUsedRows(items);
  std::vector<std::string> invoices;
  for (const std::string& r : rows) invoices.push_back(GetField(r, 3));
  // By code again: L1 on 100010, then OF1 on 100003, 100010 and 100015. The last one comes from
  // Ann Brown's file. Invoice 100020 is missing because it names no vehicle.
  EXPECT_EQ(invoices, (std::vector<std::string>{"100010", "100003", "100010", "100015"}));
  EXPECT_EQ(GetSegment(rows.back(), 2), "1002.wsc");
  // A vehicle without a number has no invoices of its own.
  WriteRecords("1004.wsc", {"nBlack" + S + "Al", "rNONUM" + S + "Ford" + S + "Falcon",
                            Invoice("20240101", "100030", "", {kit::Line("p", "OF1", "1.00", "1")})});
  RebuildIndexes();
  // Vehicle and invoice both have an empty number here, so a bare comparison would take them for a
  // match.
  EXPECT_TRUE(PartsUsedByVehicle("1004.wsc", "NONUM", model).empty());
}

TEST_F(PartHistoryTest, ThePartsUsedListJumpsOnALetter) {
  static std::vector<std::string> rows;
  static int selected = -1;
  static std::string title, header;
  static auto see = [] {
    const ut::DialogInfo d = ut::OpenDialogs().back();
    title = d.title;
    rows = ut::FindControl(d, 102)->items;
    selected = ut::FindControl(d, 102)->selection;
    header = HeaderLabelText(ut::FindControl(d, 101)->hwnd);
  };
  std::string name;
  std::vector<std::string> items = PartsUsedByClient("1001.wsc", name);
  // The letter goes to the list itself, and the callback has to read the selection before the next
  // click closes the window.
  ut::TypeText(102, "o");
  At(&see);
  ut::Click(2);
  ShowPartsUsedList(name, items);
  EXPECT_EQ(title, "Part History - John Smith");
  EXPECT_EQ(header, "Code" + S + "Model" + S + "Invoice" + S + "Description" + S + "Cost" + S + "Per" + S + "Qty" + S +
                        "Total");
  ASSERT_EQ(rows.size(), 4u);
  // The rows are L1, "of 1", OF1 and OF1. A lower-case "o" would match each of the last three, and
  // the first of them is selected.
  EXPECT_EQ(selected, 1);  // "of 1", the first code that begins with the letter
  EXPECT_TRUE(messages.empty());
}

TEST_F(PartHistoryTest, NothingOnAVehicleIsSaid) {
  WriteRecords("1004.wsc", {"nBlack" + S + "Al", "rNONUM" + S + "Ford" + S + "Falcon"});
  RebuildIndexes();
  std::string model;
  EXPECT_TRUE(PartsUsedByVehicle("1004.wsc", "NONUM", model).empty());
  // The model is filled in even when no items are found, so the caller can still say which vehicle
  // has nothing.
  EXPECT_EQ(model, "Falcon");
}

TEST_F(PartHistoryTest, MoreThanFiveFilesShowTheProgressWhoseCancelEndsTheScan) {
  // With the three files from SetUp, nine client files now name the filter in the index, enough to
  // bring up the progress window.
  for (int n = 1004; n < 1010; ++n)
    WriteRecords(std::to_string(n) + ".wsc",
                 {"nClient" + S + std::to_string(n), Invoice("20240601", std::to_string(n * 100), "",
                                                            {kit::Line("p", "OF1", "1.00", "1")})});
  RebuildIndexes();
  static std::string title;
  static auto see = [] { title = ut::OpenDialogs().back().title; };
  At(&see, "Part History");
  ut::Click(2, "Part History");
  // Filled beforehand to show that a cancelled scan empties the caller's list, leaving neither old
  // rows nor a partial result.
  std::vector<std::string> rows = {"left over"};
  EXPECT_EQ(CollectPartHistory(OilFilter, "", "99999999", rows), PartHistoryCancelled);
  EXPECT_EQ(title, "Part History");
  EXPECT_TRUE(rows.empty());
  // The progress window must be gone after the cancel as well, not just the scan ended.
  EXPECT_TRUE(ut::OpenDialogs().empty());
  // Left to run, the scan finds the six new sales besides the six of the period before.
  ASSERT_EQ(CollectPartHistory(OilFilter, "", "99999999", rows), PartHistoryScanned);
  EXPECT_EQ(rows.size(), 12u);
}

TEST_F(PartHistoryTest, ALongHistoryPrintsItsHeadingOnEveryPageAndTheTotalsOnce) {
  plat::SetPdfOutputDirectory(homeDir + "/pdf");
  WriteSetting("/prn", plat::PdfPrinterName);
  std::vector<std::string> rows;
  // The rows go straight to the printing function, so no client file has to match them. Each has
  // its own number, from 200000 to 200149, which lets the loop below notice a row lost at a page
  // break.
  for (int i = 0; i < 150; ++i)
    rows.push_back("/20240101" + S + std::to_string(200000 + i) + S + "1" + S + "2.00" + S + "2.00" + S + S +
                   "John Smith" + G + "1001.wsc");
  // The totals are passed as finished text, in the form PartHistoryTotals gives them: 150 rows at
  // 2.00 make 300.00.
  PrintPartHistory(OilFilter, rows, "All", " 150", "300.00");
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  int pages = PageCount(pdf);
  ASSERT_GE(pages, 2);
  std::string all;
  for (int p = 1; p <= pages; ++p) {
    std::string text = PageText(pdf, p);
    EXPECT_NE(text.find("PART HISTORY"), std::string::npos) << p;
    EXPECT_NE(text.find("Period:"), std::string::npos) << p;
    all += text;
  }
  for (int i = 0; i < 150; ++i) EXPECT_NE(all.find(std::to_string(200000 + i)), std::string::npos) << i;
  // First and last position agree when the total appears once, but also when it is absent, so the
  // next check is needed to prove it is there, on the last page.
  EXPECT_EQ(all.find("$ 300.00"), all.rfind("$ 300.00"));
  EXPECT_NE(PageText(pdf, pages).find("$ 300.00"), std::string::npos);
}

TEST_F(PartHistoryTest, ThePartDialogsOpenTheHistoryOfTheItemAsOpened) {
  static std::vector<std::string> titles;
  static auto see = [] { titles.push_back(ut::OpenDialogs().back().title); };
  // Static contents survive a repeated run in the same process, so the list is emptied before use.
  titles.clear();
  // The history button is 121 in the part dialog and 111 in the labour dialog. Cancelling the
  // period returns to the dialog below, which then needs a cancel of its own.
  ut::Click(121, "Edit Part");
  At(&see, "Date Range - Part History");
  ut::Click(2, "Date Range - Part History");
  ut::Click(2, "Edit Part");
  std::string record = OilFilter;
  EditPart(record, 0);
  ut::Click(111, "Edit Labour");
  At(&see, "Date Range - Part History");
  ut::Click(2, "Date Range - Part History");
  ut::Click(2, "Edit Labour");
  record = "l" + S + "L1" + S + "Tom";
  EditServiceItem(record, 0);
  // Labour asks for its period under the same title as a part, unlike a widget.
  EXPECT_EQ(titles, (std::vector<std::string>{"Date Range - Part History", "Date Range - Part History"}));
}
