// Cash dockets and cash returns: numbering, totals, the stored record, the printout's pages, the
// docket window through the user's actions, Print and Save on the PDF printer as the docket
// printer, the stock movement, Load Docket's list and view, two workstations saving at once, and
// the failures that must never drop a sale silently.
#include "documents/dockets.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <set>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/docket_window.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/pdftext.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace ut = plat::uitest;

namespace {

// Joins the fields with S, with none at the end. An empty field still takes its place, which keeps
// the field numbers after it right.
std::string Record(const std::vector<std::string>& fields) {
  std::string r;
  for (size_t i = 0; i < fields.size(); ++i) r += (i ? S : "") + fields[i];
  return r;
}

// Fixes what a docket takes from its surroundings: the clock, the printer, the business details,
// the tax wording and the stock. Stored records and printed text can then be compared literally,
// down to 20240315 and 09:05.
class DocketTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    PickerSortColumn.clear();
    plat::SetClockForTest({2024, 3, 15, 9, 5, 0, 0, 5});
    // The docket printer is the PDF printer writing below homeDir, so a test can read back what
    // was printed.
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prd", plat::PdfPrinterName);
    WriteSetting("cpy", Record({"Acme Motors", "", "12 High St", "Bendigo", "", "03 5555 1234", "", "", "51 824 753 556"}));
    TaxName = "GST";
    CurrencySymbol = "$";
    BusinessIdCaption = "ABN";
    // Stocked: the oil filter (5 on hand) and the model part; the exempt part is not stocked.
    WriteRecords("Parts.wsd", {"p" + S + "OF1" + S + "Oil filter" + S + "4.95" + S + "ea" + G + "5" + S + "1",
                               "p" + S + "BK2" + S + "Book" + S + "10.00" + S + S + S + S + "x",
                               "COROLLA" + S + "AF1" + S + "Air filter" + S + "20.00" + G + "3"});
  }
  // The printer folder and the clock are settings of the whole process, so they are put back for
  // the tests that follow.
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    plat::ResetClockForTest();
    UiTest::TearDown();
  }
  // A code that is not on file gives "?", which cannot be mistaken for a stock figure.
  std::string StockOf(const std::string& code) {
    for (const std::string& r : ReadRecords("Parts.wsd"))
      if (GetField(r, 2) == code) return GetField(GetSegment(r, 2), 1);
    return "?";
  }
  std::string PdfText() {
    std::string pdf = plat::LastPdfOutputFile();
    // Gives empty text when nothing has been printed, without starting the tool. The layout option
    // keeps the printed columns side by side, so "2 x 4.95" can be found as one piece.
    return pdf.empty() ? "" : RunTool("pdftotext -layout '" + pdf + "' -");
  }
  // Choose the row of the chooser that opens with the window, with that quantity.
  void ChooseItem(int row, const std::string& quantity) {
    // After the quantity is accepted the chooser comes back for another item. Callers therefore
    // queue a Cancel for "Select Part" after their last item, or the steps meant for the docket
    // window would not get their turn.
    ut::PickRow(103, row, "Select Part");
    ut::Click(1, "Select Part");
    ut::TypeText(101, quantity, "Part Quantity");
    ut::Click(1, "Part Quantity");
  }
};

struct WindowSeen {
  std::string title, change, totals, tenderedLabel;
  std::vector<std::string> rows, labels;
  bool save = false, quantity = false, hasTendered = false;
};
// Shared by the tests that use g_see. Those that look more than once in a run copy it after each
// look, since the next one overwrites it.
WindowSeen g_seen;
void SeeWindow() {
  const ut::DialogInfo d = ut::OpenDialogs().back();
  // Starts from an empty snapshot; otherwise the labels would pile up and a flag could survive
  // from an earlier window.
  g_seen = WindowSeen();
  g_seen.title = d.title;
  // The list, the save button and the totals bar are used without a check, so this may run only
  // while a docket window is in front, not a chooser. The quantity button, the tendered box and
  // the change are tested first because some forms lack them.
  g_seen.rows = ut::FindControl(d, 112)->items;
  g_seen.save = ut::FindControl(d, 125)->enabled;
  if (const ut::ControlInfo* q = ut::FindControl(d, 123)) g_seen.quantity = q->enabled;
  g_seen.hasTendered = ut::FindControl(d, 114) != nullptr;
  if (const ut::ControlInfo* c = ut::FindControl(d, 115)) g_seen.change = c->text;
  g_seen.totals = HeaderLabelText(ut::FindControl(d, 113)->hwnd);
  // Static texts are kept in the order of the controls; the view form's tests read the number from
  // the first and the time of writing from the second.
  for (const ut::ControlInfo& c : d.controls)
    if (c.kind == "static") g_seen.labels.push_back(c.text);
}
// At takes an address and uses it later, so the callback is a named object that outlives the
// queued steps.
auto g_see = [] { SeeWindow(); };

}  // namespace

// Sales and returns share one series. The next number follows the highest, 12, though D7 comes
// later in the file; Dxy has no number and is passed over. A missing file and an empty one both
// start at D1.
TEST_F(DocketTest, NumbersRunOnFromTheHighestWhateverTheKind) {
  EXPECT_EQ(NextDocketNumber(), "D1");
  WriteRecords(DocketFileName, {});
  EXPECT_EQ(NextDocketNumber(), "D1");
  WriteRecords(DocketFileName, {Record({"q20240101", "10:00", "D12", "5.00", "q"}),
                                Record({"p20240102", "10:00", "D7", "5.00", "5"}),
                                Record({"p20240103", "10:00", "Dxy", "5.00", "5"})});
  EXPECT_EQ(NextDocketNumber(), "D13");
}

TEST_F(DocketTest, TotalsSubtotalAndTheStoredRecord) {
  // 1 x 4.95 at 10 %: the tax is 0.495 unrounded, printed 0.50, and the subtotal 4.95 adds up.
  DocketLines one = {MakeDocketLine("p", "OF1", "Oil filter", "1", "4.95", "")};
  double total = 0, tax = 0, taxFree = 0;
  // 4.95 x 1.10 = 5.445, and the total comes back already rounded to 5.45, while the tax stays
  // unrounded.
  ComputeDocketTotals(one, "20240315", total, tax, taxFree);
  EXPECT_DOUBLE_EQ(total, 5.45);
  EXPECT_NEAR(tax, 0.495, 1e-9);
  EXPECT_EQ(FormatMoney(DocketTaxInCents(tax)), "0.50");
  // The subtotal uses the rounded tax: 5.45 - 0.50 = 4.95. With 0.495 it would be 4.955, and the
  // printed figures might not add up.
  EXPECT_EQ(FormatMoney(DocketSubtotal(total, tax)), "4.95");
  EXPECT_EQ(BuildDocketRecord(one, "D3", "10.00", "20240315", "09:05"),
            Record({"p20240315", "09:05", "D3", "5.45", "10.00", "0.50"}) + G + Record({"p", "OF1", "Oil filter", "1", "4.95"}));

  // All exempt: no tax, field 7 the total, the exempt mark on the item; a zero quantity is empty.
  DocketLines exempt = {MakeDocketLine("p", "BK2", "Book", "2", "10.00", "x"),
                        MakeDocketLine("p", "BK2", "Book", "", "10.00", "x")};
  // In memory field 6 is the line total and an exempt mark comes after it. The stored item leaves
  // the total out, so there the mark moves up to field 6.
  EXPECT_EQ(GetField(exempt[0], DocketLineTotal), "20.00");
  EXPECT_EQ(GetField(exempt[1], DocketLineTotal), "");
  EXPECT_EQ(BuildDocketRecord(exempt, "D4", "q", "20240315", "09:05"),
            Record({"q20240315", "09:05", "D4", "20.00", "q", "", "20.00"}) + G + Record({"p", "BK2", "Book", "2", "10.00", "x"}) +
                G + Record({"p", "BK2", "Book", "", "10.00", "x"}));

  // The rate is the one in force on the docket's date.
  WriteSetting("gst", "20000701,10" + S + "20240301,15");
  ComputeDocketTotals(one, "20240229", total, tax, taxFree);
  EXPECT_DOUBLE_EQ(total, 5.45);
  ComputeDocketTotals(one, "20240315", total, tax, taxFree);
  EXPECT_DOUBLE_EQ(total, 5.69);
}

// D10 stands before D1 in the file, so a search by the beginning of the number would return the
// wrong docket for D1, and "D" alone would match as well.
TEST_F(DocketTest, ReadingAStoredDocketKeepsItsExemptMarksAndFindsTheNumberExactly) {
  WriteRecords(DocketFileName,
               {Record({"p20240314", "13:00", "D10", "1.00", "1"}),
                Record({"p20240315", "09:05", "D1", "31.00", "40.00", "1.00", "20.00"}) + G +
                    Record({"p", "OF1", "Oil filter", "2", "5.00"}) + G + Record({"p", "BK2", "Book", "2", "10.00", "x"}),
                Record({"q20240316", "10:00", "D2", "5.50", "q", "0.50"}) + G + Record({"COROLLA", "AF1", "Air", "1", "5.00"})});
  DocketLines lines;
  std::string date = "unchanged", time, tendered;
  EXPECT_FALSE(ReadDocketRecord(lines, "D", date, time, tendered));
  // A number that is not found leaves the caller's date as it was.
  EXPECT_EQ(date, "unchanged");
  ASSERT_TRUE(ReadDocketRecord(lines, "D1", date, time, tendered));
  EXPECT_EQ(date, "20240315");
  EXPECT_EQ(time, "09:05");
  EXPECT_EQ(tendered, "40.00");
  ASSERT_EQ(lines.size(), 2u);
  // The line total is not in the file; it is worked out again on reading as 2 x 5.00. In the next
  // line the exempt mark goes behind the total, back to its place in memory.
  EXPECT_EQ(lines[0], Record({"p", "OF1", "Oil filter", "2", "5.00", "10.00"}));
  EXPECT_EQ(lines[1], Record({"p", "BK2", "Book", "2", "10.00", "20.00", "x"}));
  double total = 0, tax = 0, taxFree = 0;
  ComputeDocketTotals(lines, date, total, tax, taxFree);
  // 10.00 taxed with 1.00 tax, plus 20.00 exempt.
  EXPECT_EQ(FormatMoney(total), "31.00");
  EXPECT_EQ(FormatMoney(taxFree), "20.00");
  ASSERT_TRUE(ReadDocketRecord(lines, "D2", date, time, tendered));
  EXPECT_EQ(tendered, "q");
  // The same list is reused, and its first line is now the return's item, so the lines of D1 did
  // not stay in front.
  EXPECT_EQ(GetField(lines[0], 1), "COROLLA");
}

TEST_F(DocketTest, PagesBreakSafelyForAnyLinesPerPage) {
  DocketLines lines;
  for (int i = 1; i <= 5; ++i) lines.push_back(MakeDocketLine("p", "C" + std::to_string(i), "Item " + std::to_string(i), "1", "1.00", ""));
  // Counts the items on each page. A record with the docket number starts a page, and the item
  // records after it are added to that page, so a 0 stands for a page with a header and no items.
  // The check for an empty list keeps back() from being called before the first header.
  auto headersBeforeItems = [&](int linesPerPage) {
    std::vector<int> itemsOnPage;
    for (const std::string& r : DocketPrintRecords(lines, "D1", "20240315", "09:05", "10", linesPerPage)) {
      if (r.find("Docket No. D1") != std::string::npos) itemsOnPage.push_back(0);
      else if (r.find("Item ") != std::string::npos && !itemsOnPage.empty()) ++itemsOnPage.back();
    }
    return itemsOnPage;
  };
  // L - 24 items a page: item L - 23 starts a new page under the header; the totals need 10
  // lines more than the header and items, or they go to a page of their own.
  // (The header here takes 7 lines, so the counter starts at 12.)
  EXPECT_EQ(headersBeforeItems(26), (std::vector<int>{2, 2, 1}));
  // 60 - 24 leaves room for 36 items, so all five share the first page.
  EXPECT_EQ(headersBeforeItems(60), (std::vector<int>{5}));
  // Printers too short for the header never divide by zero or stop breaking pages: one item a
  // page, and the totals on a page of their own once they no longer fit.
  for (int linesPerPage : {25, 24}) {
    SCOPED_TRACE(linesPerPage);
    EXPECT_EQ(headersBeforeItems(linesPerPage), (std::vector<int>{1, 1, 1, 1, 1}));
  }
  // Those 23 lines no longer fit, so a last page appears with the header and totals but no item.
  // Zero and negative settings behave in the same way.
  for (int linesPerPage : {10, 0, -3}) {
    SCOPED_TRACE(linesPerPage);
    EXPECT_EQ(headersBeforeItems(linesPerPage), (std::vector<int>{1, 1, 1, 1, 1, 0}));
  }
  std::vector<std::string> records = DocketPrintRecords(lines, "D1", "20240315", "09:05", "10", 60);
  // The first item is shaded and the second is not, which helps the eye across the page. The
  // amount is padded on the left so the figures line up.
  EXPECT_EQ(records[1], PdStep(1) + PdShade() + PdLeft(2) + "Item 1" + PdRight(79) + "1 x 1.00" + PdRight(97) + "     1.00");
  EXPECT_EQ(records[2].find(PdShade()), std::string::npos);
  EXPECT_EQ(records.back(), PdPageEnd(0));
  // A docket of no items still has its header.
  EXPECT_NE(DocketPrintRecords({}, "D2", "20240315", "09:05", "5", 60)[0].find("Docket No. D2"), std::string::npos);
}

TEST_F(DocketTest, ASaleRungUpPrintedStoredAndTakenOutOfStock) {
  // The chooser opens with the window: the oil filter twice, then the exempt book; cancelling the
  // chooser ends the run. The tendered amount is typed as cents.
  ChooseItem(1, "2");  // global parts by code: BK2, OF1
  ut::Click(2, "Select Part");
  WindowSeen first;
  auto keepFirst = [&] {
    SeeWindow();
    first = g_seen;
  };
  At(&keepFirst, "New Docket");
  // Typed without a decimal point: 1000 means 10.00.
  ut::TypeText(114, "1000", "New Docket");
  WindowSeen shortPaid;
  auto keepShort = [&] {
    SeeWindow();
    shortPaid = g_seen;
  };
  // The look comes before the refused save, so it shows the change box as the user sees it while
  // the payment is short: empty.
  At(&keepShort, "New Docket");
  ut::Click(125, "New Docket");  // 10.00 < 10.89: refused, the window stays
  // Opens the chooser again, this time from the window. The book then brings the total to 10.89 +
  // 10.00 = 20.89, with no tax on it.
  ut::Click(121, "New Docket");
  ChooseItem(0, "1");
  ut::Click(2, "Select Part");
  ut::TypeText(114, "2089", "New Docket");
  WindowSeen exact;
  auto keepExact = [&] {
    SeeWindow();
    exact = g_seen;
  };
  At(&keepExact, "New Docket");
  // The payment now covers the total, so the save goes through and closes the window, which lets
  // NewDocket return.
  ut::Click(125, "New Docket");
  NewDocket();

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Docket total exceeds amount tendered ..." + S + "Full payment must be received to finalise a docket");
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_EQ(first.title, "New Docket");
  EXPECT_EQ(first.rows, (std::vector<std::string>{Record({"p", "OF1", "Oil filter", "2", "4.95", "9.90"}), ""}));
  EXPECT_EQ(first.totals, S + S + S + ":GST   $ 0.99" + S + S + ":Total   $ 10.89");
  EXPECT_TRUE(first.hasTendered);
  EXPECT_EQ(shortPaid.change, "");
  EXPECT_EQ(exact.change, "Zero");
  EXPECT_EQ(exact.rows.size(), 3u);

  std::vector<std::string> dockets = ReadRecords(DocketFileName);
  ASSERT_EQ(dockets.size(), 1u);
  // The book went before the selected row, the blank one.
  EXPECT_EQ(dockets[0], Record({"p20240315", "09:05", "D1", "20.89", "20.89", "0.99", "10.00"}) + G +
                            Record({"p", "OF1", "Oil filter", "2", "4.95"}) + G + Record({"p", "BK2", "Book", "1", "10.00", "x"}));
  // Two of the five filters are gone. The model part was not sold and keeps its 3.
  EXPECT_EQ(StockOf("OF1"), "3");
  EXPECT_EQ(StockOf("AF1"), "3");

  std::string text = PdfText();
  for (const char* expected : {"Acme Motors", "TAX INVOICE", "Phone: 03 5555 1234", "ABN: 51 824 753 556",
                               "Docket No. D1", "Mar 15, 2024", "09:05", "Oil filter", "2 x 4.95", "9.90", "* 1 x 10.00",
                               "* indicates a tax free item", "SubTotal:", "$ 19.90", "GST:", "$ 0.99", "Total:",
                               "$ 20.89", "Amount tendered:"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // Exact tendering prints no change amount.
  size_t change = text.find("Change:");
  ASSERT_NE(change, std::string::npos);
  EXPECT_EQ(text.find('$', change), std::string::npos) << text;
}

// A return takes no payment, so it can be saved as soon as it has an item.
TEST_F(DocketTest, ACashReturnPutsStockBackAndPrintsATaxAdjustment) {
  // The chooser that opens with the window lists the global parts, and the air filter is a model
  // part. It is cancelled here and the other list opened with 122.
  ut::Click(2, "Select Part");
  ut::Click(122, "Cash Return");  // the model parts
  ChooseItem(0, "1");
  ut::Click(2, "Select Part");
  At(&g_see, "Cash Return");
  ut::Click(125, "Cash Return");
  NewCashReturn();
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(g_seen.hasTendered);
  EXPECT_EQ(g_seen.rows[0], Record({"COROLLA", "AF1", "Air filter", "1", "20.00", "20.00"}));
  std::vector<std::string> dockets = ReadRecords(DocketFileName);
  ASSERT_EQ(dockets.size(), 1u);
  // The q stands in two places: as the kind before the date, and in the tendered field, where a
  // sale has its amount. The sum is stored without a sign, 20.00 + 2.00 tax.
  EXPECT_EQ(dockets[0], Record({"q20240315", "09:05", "D1", "22.00", "q", "2.00"}) + G +
                            Record({"COROLLA", "AF1", "Air filter", "1", "20.00"}));
  // The stock goes up from 3 to 4, the opposite of a sale.
  EXPECT_EQ(StockOf("AF1"), "4");
  std::string text = PdfText();
  EXPECT_NE(text.find("TAX ADJUSTMENT"), std::string::npos) << text;
  EXPECT_EQ(text.find("Amount tendered"), std::string::npos);
  EXPECT_EQ(text.find("Change"), std::string::npos);
}

TEST_F(DocketTest, QuantityDeleteAndTheExitQuestion) {
  ChooseItem(0, "2");  // the book, exempt
  ut::Click(2, "Select Part");
  // A double click on a row opens the quantity dialog.
  ut::DoubleClickRow(112, 0, "New Docket");
  ut::TypeText(101, "3", "Part Quantity");
  ut::Click(1, "Part Quantity");
  WindowSeen changed;
  auto keepChanged = [&] {
    SeeWindow();
    changed = g_seen;
  };
  At(&keepChanged, "New Docket");
  ut::PickRow(112, 0, "New Docket");
  ut::Click(124, "New Docket");
  WindowSeen deleted;
  auto keep = [&] {
    SeeWindow();
    deleted = g_seen;
  };
  At(&keep, "New Docket");
  ut::Click(143, "New Docket");  // nothing left and nothing tendered: closes without a question
  // The one answer is for the delete question. Closing the emptied window asks nothing, so it
  // needs none.
  messageAnswers = {6};
  NewDocket();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Delete Part BK2?");
  // Changing an exempt item's quantity keeps it exempt.
  EXPECT_EQ(changed.rows[0], Record({"p", "BK2", "Book", "3", "10.00", "30.00"}));
  // The row on show carries no exempt mark, so it is the bar that proves the mark was kept: with
  // tax the total would be 33.00. The tax cell has no amount when there is no tax.
  EXPECT_EQ(changed.totals, S + S + S + ":GST   " + S + S + ":Total   $ 30.00");
  EXPECT_EQ(deleted.rows, std::vector<std::string>{""});
  // With only the blank row left there is nothing to save or change, so both commands are off.
  EXPECT_FALSE(deleted.save);
  EXPECT_FALSE(deleted.quantity);

  // With lines, Exit asks; No drops the docket.
  messages.clear();
  messageAnswers = {7};
  ChooseItem(0, "1");
  ut::Click(2, "Select Part");
  ut::Click(143, "New Docket");
  NewDocket();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Save and Print Docket before quitting?");
  // After No nothing is written, so the next docket would still be D1.
  EXPECT_TRUE(ReadRecords(DocketFileName).empty());
}

// Numbers are sorted as text, so D10 comes before D2 and row 2 of the list is D2. The return is
// listed with a minus sign though its stored total has none.
TEST_F(DocketTest, LoadDocketListsByNumberAsTextAndShowsTheViewForm) {
  WriteRecords(DocketFileName,
               {Record({"p20240315", "09:05", "D2", "5.45", "10.00", "0.50"}) + G + Record({"p", "OF1", "Oil filter", "1", "4.95"}),
                Record({"q20240316", "00:15", "D10", "5.45", "q", "0.50"}) + G + Record({"p", "OF1", "Oil filter", "1", "4.95"}),
                Record({"p20240317", "13:00", "D1", "5.00", "5"})});
  std::vector<std::string> listed;
  auto seeList = [&] { listed = ut::FindControl(ut::OpenDialogs().back(), 103)->items; };
  At(&seeList, "Select Docket");
  ut::PickRow(103, 2, "Select Docket");
  ut::Click(1, "Select Docket");
  At(&g_see, "View Docket");
  ut::Click(125, "View Docket");
  LoadDocket();
  EXPECT_EQ(listed, (std::vector<std::string>{Record({"D1", "/20240317", "5.00"}), Record({"D10", "/20240316", "-5.45"}),
                                              Record({"D2", "/20240315", "5.45"})}));
  EXPECT_EQ(g_seen.title, "View Docket");
  // The view form has no blank row, as nothing can be added to a stored docket.
  EXPECT_EQ(g_seen.rows, std::vector<std::string>{Record({"p", "OF1", "Oil filter", "1", "4.95", "4.95"})});
  // 10.00 tendered less the total of 5.45.
  EXPECT_EQ(g_seen.change, "4.55");
  ASSERT_GE(g_seen.labels.size(), 2u);
  EXPECT_EQ(g_seen.labels[0], "Docket Number : D2");
  EXPECT_EQ(g_seen.labels[1], "Written at 9:05 am on Mar 15, 2024");
  // A reprint stores nothing and moves no stock.
  EXPECT_EQ(ReadRecords(DocketFileName).size(), 3u);
  EXPECT_EQ(StockOf("OF1"), "5");
  EXPECT_NE(PdfText().find("Docket No. D2"), std::string::npos);

  // The view of a return.
  At(&g_see, "View Cash Return");
  ut::Click(143, "View Cash Return");
  DocketLines lines;
  std::string date, time, tendered;
  ASSERT_TRUE(ReadDocketRecord(lines, "D10", date, time, tendered));
  EditDocket(lines, "D10", date, time, tendered);
  EXPECT_EQ(g_seen.labels[1], "Written at 12:15 am on Mar 16, 2024");
  EXPECT_FALSE(g_seen.hasTendered);
}

// Noon and midnight are the edge cases: 12:30 stays 12 and becomes pm, hour 0 is written as 12 am.
// Later hours lose 12, and the leading zero of the hour is dropped.
TEST(DocketWrittenAt, TwelveHourClock) {
  EXPECT_EQ(DocketWrittenAt("09:05", "20240315"), "Written at 9:05 am on Mar 15, 2024");
  EXPECT_EQ(DocketWrittenAt("12:30", "20240315"), "Written at 12:30 pm on Mar 15, 2024");
  EXPECT_EQ(DocketWrittenAt("13:00", "20240315"), "Written at 1:00 pm on Mar 15, 2024");
  EXPECT_EQ(DocketWrittenAt("00:15", "20240315"), "Written at 12:15 am on Mar 15, 2024");
}

// The two failures pin the order of the work. A failed append leaves no printout, so storing comes
// before printing; a missing printer leaves no record, so the printer must be found before
// storing. Stock moves only when both succeed.
TEST_F(DocketTest, ASaleThatCannotBeStoredOrPrintedIsToldAndKeptInTheWindow) {
  DocketLines lines = {MakeDocketLine("p", "OF1", "Oil filter", "1", "4.95", "")};
  // The append fails: nothing stored, nothing printed, no stock moved, the window stays.
  WriteRecords(DocketFileName, {Record({"p20240314", "10:00", "D1", "1.00", "1"})});
  std::string before = ReadWholeFile(DocketFileName);
  std::string pdfBefore = plat::LastPdfOutputFile();
  // Makes the next write fail with an input/output error. The fault stays set until cleared, so it
  // is removed before the test reads or writes files of its own.
  plat::InjectFileFaultForTest(plat::CallWrite, EIO, 1);
  EXPECT_EQ(PrintAndSaveDocket(lines, "", "", "10.00", false), DocketSaveRefused);
  plat::ClearFileFaultsForTest();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(GetField(messages[0].text, 1), "Error writing file Docket.wsd - the docket has not been saved");
  // The whole file is compared, so half a record left at its end would show up too.
  EXPECT_EQ(ReadWholeFile(DocketFileName), before);
  EXPECT_EQ(plat::LastPdfOutputFile(), pdfBefore);
  EXPECT_EQ(StockOf("OF1"), "5");

  // No docket printer answers: told, nothing stored.
  messages.clear();
  WriteSetting("/prd", "Nowhere");
  messageAnswers = {2};  // Cancel at "Printer Nowhere not responding"
  EXPECT_EQ(PrintAndSaveDocket(lines, "", "", "10.00", false), DocketSaveRefused);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(GetField(messages[0].text, 1), "Printer Nowhere not responding");
  EXPECT_EQ(GetField(messages[1].text, 1), "No docket printer could be opened - the docket has not been saved");
  EXPECT_EQ(ReadWholeFile(DocketFileName), before);
  EXPECT_EQ(StockOf("OF1"), "5");

  // Both well again: saved as the next number.
  messages.clear();
  WriteSetting("/prd", plat::PdfPrinterName);
  EXPECT_EQ(PrintAndSaveDocket(lines, "", "", "10.00", false), DocketSaveDone);
  EXPECT_TRUE(messages.empty());
  // The refused attempts used up no number: D1 is followed by D2.
  EXPECT_EQ(GetField(ReadRecords(DocketFileName).back(), 3), "D2");
  EXPECT_EQ(StockOf("OF1"), "4");
}

// Used in the child processes, where nobody can answer a message: OK is returned at once, so a
// child does not stop at a question.
int AnswerOk(const std::string&, const std::string&, const std::string&, int) { return 1; }

// Two processes append 25 dockets each to the same file. Picking the number and writing the record
// must act as one step, or both could read the same highest number and store it twice.
TEST_F(DocketTest, TwoWorkstationsSavingAtOnceGetDifferentNumbers) {
  const int perChild = 25;
  std::vector<pid_t> pids;
  for (int k = 0; k < 2; ++k) {
    pid_t p = fork();
    if (p == 0) {
      SetShowMessageHandler(AnswerOk);
      // A fork copies the parent's name for the temporary file, so each child chooses one of its
      // own; otherwise the two would share it.
      TempFileName = ChooseTempFileName();
      while (!plat::FileExists("go")) usleep(200);
      DocketLines lines = {MakeDocketLine("p", "OF1", "Oil filter", "1", "4.95", "")};
      for (int i = 0; i < perChild; ++i) {
        std::string number;
        // A docket that is not appended ends the child with status 1, which the parent checks.
        // _exit leaves without running the parent's exit handlers or the rest of the test program
        // in the child.
        if (AppendDocketRecord(lines, number, "10.00", "20240315", "09:05") != DocketAppended) _exit(1);
      }
      _exit(0);
    }
    pids.push_back(p);
  }
  // The starting signal. Both children wait for this file, so it is written only after both have
  // been forked and they begin at nearly the same moment.
  std::ofstream("go") << "go";
  for (pid_t p : pids) {
    int status = 0;
    waitpid(p, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> numbers;
  std::vector<std::string> dockets = ReadRecords(DocketFileName);
  for (const std::string& d : dockets) numbers.insert(GetField(d, 3));
  // Fifty records mean that none was lost or overwritten; fifty different numbers mean that none
  // was given out twice. With D51 next, the numbers run from D1 to D50 without a gap.
  EXPECT_EQ(dockets.size(), 2u * perChild);
  EXPECT_EQ(numbers.size(), 2u * perChild);
  EXPECT_EQ(NextDocketNumber(), "D" + std::to_string(2 * perChild + 1));
}
