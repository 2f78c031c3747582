// A workshop's day, end to end, through the menus only: every step is a menu command through
// the dispatcher and the dialogs a user fills in, then the files and screens are checked. Each
// test is one stretch of the day; it starts from a fresh data directory after the first run and
// replays the earlier stretches it builds on, so each reads as the next part of the story.
//
// The day (Monday 21 December 2026, GST 10 %): Brake & Clutch opens for the first time, sets
// its tax, takes Ann Brown and her Corolla ABC123 on, quotes her a service, books the car in,
// turns the quote into a work order and an invoice she pays in part, sells a filter over the
// counter, banks the day's cash and sees the day's figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clients/clienthooks.h"
#include "core/datafile.h"
#include "core/password.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/editorhooks.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "shell/dispatch.h"
#include "shell/featurehooks.h"
#include "shell/startup.h"
#include "support/pdftext.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

const char* kWelcome = "Welcome to Brenvale";

// The innermost dialog as it stands at that point of the script.
struct Screen {
  ut::DialogInfo d;
  static void Take(void* p) { static_cast<Screen*>(p)->d = ut::OpenDialogs().back(); }
  std::string Text(int id) const {
    const ut::ControlInfo* c = ut::FindControl(d, id);
    return c ? c->text : "<none>";
  }
  std::vector<std::string> Items(int id) const {
    const ut::ControlInfo* c = ut::FindControl(d, id);
    return c ? c->items : std::vector<std::string>{};
  }
  // The dialog's labels and figures (the controls without an id), in their order, joined by "|".
  std::string Texts() const {
    std::string all;
    for (const ut::ControlInfo& c : d.controls)
      if (!c.text.empty() && c.id < 0) all += (all.empty() ? "" : "|") + c.text;
    return all;
  }
};

class WorkdayTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    plat::SetClockForTest({2026, 12, 21, 8, 0, 0, 0, 1});
    SetPasswordHashCostForTest(1, 8192);
    InitUiMetrics();
    TempFileName = ChooseTempFileName();
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    messages.clear();
    messageAnswers.clear();
  }
  void TearDown() override {
    if (plat::Hwnd h = plat::MainWindowHandle()) plat::DestroyWindow(h);
    plat::SetMainWindowHandle(0);
    SetDocumentEditorHooks(DocumentEditorHooks());
    SetClientFeatureHooks(ClientFeatureHooks());
    plat::SetPdfOutputDirectory("");
    SetPasswordHashCostForTest(0, 0);
    plat::ResetClockForTest();
    UiTest::TearDown();
  }

  // Records of one kind in a record file.
  std::vector<std::string> Kind(const std::string& file, char kind) {
    std::vector<std::string> out;
    for (const std::string& r : ReadRecords(file))
      if (r[0] == kind) out.push_back(r);
    return out;
  }
  void Expect(const std::vector<std::string>& texts) {
    std::vector<std::string> said;
    for (const CapturedMessage& m : messages) said.push_back(m.text);
    EXPECT_EQ(said, texts);
    messages.clear();
  }

  // 8:00. The program starts on an empty directory: the first-run set-up (password, the bank's
  // and the till's opening balances), then Company Details; the printers are the PDF printer.
  void OpenTheWorkshop() {
    ASSERT_EQ(StartUpToMainWindow(false), MainWindowShown);
    ut::TypeText(101, "Spanner", kWelcome);
    ut::TypeText(102, "Spanner", kWelcome);
    ut::TypeText(103, "1000.00", kWelcome);
    ut::TypeText(104, "200.00", kWelcome);
    ut::Click(1, kWelcome);
    ut::TypeText(101, "BRAKE & CLUTCH", "Company Details");
    ut::Click(1, "Company Details");
    StartOfDayChecks();
    InstallFeatureHooks();
    WriteSetting("/prn", plat::PdfPrinterName);
    WriteSetting("/prd", plat::PdfPrinterName);
    Expect({});
  }
  // Tax Information: the year ends 30 June, GST at 10 % since 1 July 2000, dollars.
  void SetTheTax() {
    ut::TypeText(101, "30/6", "Tax Information / Currency");
    ut::TypeText(103, "GST", "Tax Information / Currency");
    ut::TypeText(104, "10", "Tax Information / Currency");
    ut::TypeText(105, "1/7/2000", "Tax Information / Currency");
    ut::Click(1, "Tax Information / Currency");
    DispatchMenuCommand(707);
    Expect({});
  }
  // The catalogue: an oil filter at 20.00 (cost 8.00) and an hour's labour at 90.00, both
  // before tax.
  void StockTheCatalogue() {
    ut::TypeText(102, "OF1", "New Part");
    ut::TypeText(103, "Oil filter", "New Part");
    ut::TypeText(104, "20.00", "New Part");
    ut::TypeText(107, "8.00", "New Part");
    ut::Click(1, "New Part");
    DispatchMenuCommand(601);
    ut::TypeText(101, "LAB", "New Labour");
    ut::TypeText(102, "Tom", "New Labour");
    ut::TypeText(103, "90.00", "New Labour");
    ut::Click(1, "New Labour");
    DispatchMenuCommand(602);
    Expect({});
  }
  // Ann Brown rings: a new client, then her Corolla.
  void TakeTheClientOn() {
    ut::TypeText(101, "Brown", "New Client");
    ut::TypeText(102, "Ann", "New Client");
    ut::TypeText(107, "Newtown", "New Client");
    ut::Click(1, "New Client");
    DispatchMenuCommand(101);
    ut::PickRow(103, 0, "Select Client for New Vehicle");
    ut::Click(1, "Select Client for New Vehicle");
    ut::TypeText(101, "abc123", "New Vehicle - Ann Brown");
    ut::Click(1, "New Vehicle - Ann Brown");
    ut::TypeText(103, "Toyota", "New Vehicle");
    ut::TypeText(104, "Corolla", "New Vehicle");
    ut::Click(1, "New Vehicle");
    DispatchMenuCommand(201);
    Expect({"New Client saved: Ann Brown", "New Vehicle saved - Rego: ABC123"});
  }

  // 8:30. A quote for the Corolla's service: an oil filter and an hour and a half of labour from
  // the catalogue, printed on the PDF printer, saved at Quit.
  void QuoteTheService() {
    ut::PickRow(103, 0, "Select Vehicle for New Work Order");
    ut::Click(1, "Select Vehicle for New Work Order");
    ut::TypeText(102, "Service");
    ut::Click(1);  // the header
    InsertFromCatalogue("Quote", 1, "1");    // OF1
    InsertFromCatalogue("Quote", 0, "1.5");  // LAB
    ut::Click(148, "Quote");
    ut::Click(1, "Print Options");
    ut::Click(2, "Quote");
    messageAnswers = {6};  // Save Quote?
    DispatchMenuCommand(312);
    Expect({"Save Quote?"});
  }
  // The catalogue chooser (code order: LAB, OF1), then the quantity.
  static void InsertFromCatalogue(const std::string& editor, int row, const std::string& quantity) {
    ut::Click(122, editor);
    ut::PickRow(103, row);
    ut::Click(1);
    ut::TypeText(101, quantity);
    ut::Click(1);
  }
  // 8:45. She books the car in for 9:00 through Bookings, her details from her client record.
  void BookTheCarIn() {
    ut::Click(111, "Bookings");
    ut::Click(204, "New Booking");
    ut::PickRow(103, 0, "Select Client");
    ut::Click(1, "Select Client");
    ut::PickRow(100, 3, "New Booking");  // 9:00 AM
    ut::Click(1, "New Booking");
    ut::Click(2, "Bookings");
    DispatchMenuCommand(210);
    Expect({});
  }
  // 9:00. The car is in: the quote becomes a work order, a second filter goes on it, it is
  // finalised into invoice 100001 and Ann pays 100.00 cash of its 192.50 at Quit.
  void InvoiceTheJob() {
    ut::PickRow(103, 0, "Load Quote");
    ut::Click(1, "Load Quote");
    ut::Click(150, "Quote");  // Convert Quote
    InsertFromCatalogue("Work Order", 1, "1");
    ut::Click(150, "Work Order");  // Finalise
    ut::Click(2, "Invoice");
    ut::TypeText(101, "100.00", "Ann Brown");
    ut::TypeText(102, "Cash", "Ann Brown");
    ut::Click(111, "Ann Brown");  // no receipt
    ut::Click(1, "Ann Brown");
    messageAnswers = {6, 1};  // Finalise this Invoice? Yes; Invoice Finalised
    DispatchMenuCommand(313);
    Expect({"Finalise this Invoice?", "Invoice Finalised - Number 100001"});
  }
  // 11:00. A filter sold over the counter for 22.00 cash, the docket printed.
  void SellAFilterOverTheCounter() {
    ut::PickRow(103, 0, "Select Part");
    ut::Click(1, "Select Part");
    ut::Click(1, "Part Quantity");
    ut::Click(2, "Select Part");
    ut::TypeText(114, "22.00", "New Docket");
    ut::Click(125, "New Docket");
    DispatchMenuCommand(901);
    Expect({});
  }
  // 12:00. Ann asks what she owes: her statement for December, no envelope.
  void PrintAnnsStatement() {
    ut::PickRow(103, 0, "Print Statement");
    ut::Click(1, "Print Statement");
    ut::TypeText(100, "12/2026", "Print Statement - Ann Brown");
    ut::Click(1, "Print Statement - Ann Brown");
    messageAnswers = {7};
    DispatchMenuCommand(106);
    Expect({"Print Envelope?"});
  }
};

}  // namespace

TEST_F(WorkdayTest, TheWorkshopOpensSetsItsTaxAndTakesAClientOn) {
  OpenTheWorkshop();
  EXPECT_EQ(GetField(ReadSetting("cpy"), 1), "BRAKE & CLUTCH");
  EXPECT_EQ(CheckPassword("Spanner"), 0);
  std::vector<std::string> ledger = ReadRecords("Ledger.wsd");
  ASSERT_GE(ledger.size(), 2u);
  EXPECT_EQ(ledger[0], "a20261221" + S + "1000.00" + S + S + "B");
  EXPECT_EQ(ledger[1], "a20261221" + S + "200.00" + S + S + "C");

  SetTheTax();
  EXPECT_EQ(ReadSetting("fyr"), "0630");
  EXPECT_EQ(TaxName, "GST");

  StockTheCatalogue();
  std::vector<std::string> parts = ReadRecords("Parts.wsd");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(GetField(parts[0], 2), "OF1");
  EXPECT_EQ(GetField(parts[0], 4), "20.00");
  EXPECT_EQ(GetField(parts[1], 1) + GetField(parts[1], 2), "lLAB");

  TakeTheClientOn();
  std::vector<std::string> client = ReadRecords("1001.wsc");
  ASSERT_FALSE(client.empty());
  EXPECT_EQ(GetField(client[0], 1), "nBrown");
  std::vector<std::string> vehicles = Kind("1001.wsc", 'r');
  ASSERT_EQ(vehicles.size(), 1u);
  EXPECT_EQ(GetField(vehicles[0], 1), "rABC123");
}

TEST_F(WorkdayTest, AQuoteIsPrintedTheCarBookedInAndTheJobInvoicedAndPartPaid) {
  OpenTheWorkshop();
  SetTheTax();
  StockTheCatalogue();
  TakeTheClientOn();

  QuoteTheService();
  std::vector<std::string> quotes = Kind("1001.wsc", 'u');
  ASSERT_EQ(quotes.size(), 1u);
  EXPECT_EQ(GetField(quotes[0], 4), "Service");
  EXPECT_EQ(GetField(quotes[0], 5), "170.50");  // 20.00 + 1.5 x 90.00 = 155.00, GST 15.50
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  std::string printed = PageText(pdf, 1);
  EXPECT_NE(printed.find("BRAKE & CLUTCH"), std::string::npos);
  EXPECT_NE(printed.find("170.50"), std::string::npos);

  BookTheCarIn();
  std::vector<std::string> bookings = ReadRecords("Booking.wsd");
  ASSERT_EQ(bookings.size(), 1u);
  EXPECT_EQ(GetField(bookings[0], 1), "b20261221");
  EXPECT_EQ(GetField(bookings[0], 2) + " " + GetField(bookings[0], 3), "Brown Ann");

  InvoiceTheJob();
  EXPECT_TRUE(Kind("1001.wsc", 'u').empty());
  EXPECT_TRUE(Kind("1001.wsc", 'o').empty());
  std::vector<std::string> invoices = Kind("1001.wsc", 'i');
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_EQ(GetField(invoices[0], 2), "100001");
  EXPECT_EQ(GetField(invoices[0], 5), "192.50");  // 2 x 20.00 + 135.00 = 175.00, GST 17.50
  std::vector<std::string> payments = Kind("1001.wsc", 'p');
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(GetField(payments[0], 1), "p20261221");
  EXPECT_EQ(GetField(payments[0], 7), "100.00");
}

TEST_F(WorkdayTest, ACounterSaleThenTheStatementAndTheDebtorsShowWhatIsOwed) {
  OpenTheWorkshop();
  SetTheTax();
  StockTheCatalogue();
  TakeTheClientOn();
  QuoteTheService();
  InvoiceTheJob();

  SellAFilterOverTheCounter();
  std::vector<std::string> dockets = ReadRecords("Docket.wsd");
  ASSERT_EQ(dockets.size(), 1u);
  EXPECT_EQ(GetField(dockets[0], 1), "p20261221");
  EXPECT_EQ(GetField(dockets[0], 3), "D1");
  EXPECT_EQ(GetField(dockets[0], 4), "22.00");  // 20.00 and GST 2.00
  EXPECT_EQ(GetField(dockets[0], 6), "2.00");
  std::string docket = PageText(plat::LastPdfOutputFile(), 1);
  EXPECT_NE(docket.find("Docket No. D1"), std::string::npos) << docket;
  EXPECT_NE(docket.find("$ 22.00"), std::string::npos) << docket;

  // Ann's statement for December: the invoice, the cash, 92.50 still owed and current.
  PrintAnnsStatement();
  std::string statement = PageText(plat::LastPdfOutputFile(), 1);
  EXPECT_NE(statement.find("STATEMENT"), std::string::npos) << statement;
  EXPECT_NE(statement.find("192.50"), std::string::npos) << statement;
  EXPECT_NE(statement.find("92.50"), std::string::npos) << statement;

  // Outstanding Debtors as of today agrees with the statement and the payment dialog.
  Screen debtors;
  ut::Click(1, "Outstanding Debtors");  // As of today
  ut::Call(Screen::Take, &debtors, "Outstanding Debtors");
  ut::Click(2, "Outstanding Debtors");
  DispatchMenuCommand(533);
  Expect({});
  EXPECT_EQ(debtors.Items(102), std::vector<std::string>{"Ann Brown" + S + "92.50" + G + "1001.wsc"});
}

TEST_F(WorkdayTest, TheBalanceIsPaidTheDayBankedAndItsFiguresAgree) {
  OpenTheWorkshop();
  SetTheTax();
  StockTheCatalogue();
  TakeTheClientOn();
  QuoteTheService();
  InvoiceTheJob();
  SellAFilterOverTheCounter();

  // 15:00. Ann pays the 92.50 left by cheque, banked at once.
  ut::TypeText(101, "Brown", "Select Client for New Payment");
  ut::Click(1, "Select Client for New Payment");
  ut::TypeText(103, "Cheque", "New Payment");
  ut::TypeText(108, "92.50", "New Payment");
  ut::Click(120, "New Payment");  // Deposit in Bank
  ut::Click(1, "New Payment");
  ut::Click(2, "Select Client for New Payment");
  DispatchMenuCommand(401);
  Expect({});
  std::vector<std::string> payments = Kind("1001.wsc", 'p');
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(GetField(payments[1], 2) + " " + GetField(payments[1], 7), "Cheque 92.50");

  // 17:00. The till's takings go to the bank: the 100.00 of the invoice and the 22.00 docket.
  ut::TypeText(102, "122.00", "New Deposit");
  ut::Click(1, "New Deposit");
  DispatchMenuCommand(501);
  Expect({});
  std::vector<std::string> ledger = ReadRecords("Ledger.wsd");
  std::vector<std::string> banked;
  for (const std::string& r : ledger)
    if (r[0] == 'p' || r[0] == 'd') banked.push_back(GetField(r, 1) + " " + GetField(r, 2));
  EXPECT_EQ(banked, (std::vector<std::string>{"p20261221 92.50", "d20261221 122.00"}));

  // A reminder for the next service in six months.
  ut::PickRow(103, 0, "Select Vehicle for New Reminder");
  ut::Click(1, "Select Vehicle for New Reminder");
  ut::TypeText(191, "21/6/2027", "Reminder for Ann Brown / Rego ABC123");
  ut::TypeText(192, "Next service", "Reminder for Ann Brown / Rego ABC123");
  ut::Click(1, "Reminder for Ann Brown / Rego ABC123");
  Screen reminders;  // then the vehicle's reminders
  ut::Call(Screen::Take, &reminders, "Vehicle Reminders");
  ut::PressKey(plat::VK_ESCAPE, false, false, "Vehicle Reminders");
  DispatchMenuCommand(206);
  Expect({});
  EXPECT_EQ(reminders.Items(103), std::vector<std::string>{"/20270621" + S + "Ann Brown" + S + "ABC123" + S +
                                                           "Next service" + S + "1001.wsc"});
  EXPECT_EQ(Kind("1001.wsc", 's'), std::vector<std::string>{"s20270621" + S + "ABC123" + S + "Next service"});

  // The invoice register of the day: the one invoice.
  Screen reg;
  ut::TypeText(101, "21/12/2026", "Date Range - Invoice Register");
  ut::TypeText(102, "21/12/2026", "Date Range - Invoice Register");
  ut::Click(1, "Date Range - Invoice Register");
  ut::Call(Screen::Take, &reg, "Invoice Register");
  ut::Click(2, "Invoice Register");
  DispatchMenuCommand(305);
  Expect({});
  std::vector<std::string> rows;
  for (const std::string& r : reg.Items(102))
    if (!r.empty()) rows.push_back(r);
  EXPECT_EQ(rows, std::vector<std::string>{"/20261221" + S + "100001" + S + "ABC123" + S + "192.50" + S + "Ann Brown" +
                                           G + "1001.wsc"});

  // The GST report of the day, against the sums by hand: sales 192.50 + 22.00, GST 17.50 +
  // 2.00; deposits 92.50 + 122.00; payments 100.00 + 92.50; nothing bought.
  Screen gst;
  ut::TypeText(101, "Spanner", "Password");
  ut::Click(1, "Password");
  ut::TypeText(101, "21/12/2026", "Date Range - GST Report");
  ut::TypeText(102, "21/12/2026", "Date Range - GST Report");
  ut::Click(1, "Date Range - GST Report");
  ut::Call(Screen::Take, &gst, "GST Report");
  ut::Click(2, "GST Report");
  DispatchMenuCommand(535);
  Expect({});
  EXPECT_EQ(gst.Texts(),
            "Period: 21 / 12 / 2026 -- 21 / 12 / 2026|Total|GST|Total Deposits|214.50|Total Invoices (Sales)|"
            "214.50|Acquisitions|Tax Adjustments|Payments Taken|192.50|19.50|Total GST Payable|19.50|"
            "Total GST Exempt|Total GST Free Sales");

  // The day ends with a backup to the home folder (drive C).
  ut::Click(1, "Select Drive for Backup");
  DispatchMenuCommand(702);
  Expect({"Backup completed"});
  std::string backup = ReadWholeFile(homeDir + "/BVauto.bkp");
  EXPECT_EQ(backup.substr(0, 6), "WS3.45");
  EXPECT_GT(backup.size(), 100u);
  EXPECT_EQ(ReadSetting("/bkp").empty(), false);
}

// 13:00. Brakes for the Corolla: the pads are not on the shelf, so a purchase order for them is
// raised against the work order with the parts supplier, receipted into the work order when they
// come, and the job is finalised with them on it.
TEST_F(WorkdayTest, AMissingPartIsOrderedForTheWorkOrderReceiptedIntoItAndInvoiced) {
  OpenTheWorkshop();
  SetTheTax();
  StockTheCatalogue();
  TakeTheClientOn();
  ut::TypeText(101, "Acme Parts", "New Supplier");
  ut::Click(1, "New Supplier");
  DispatchMenuCommand(658);
  Expect({"New Supplier saved: Acme Parts"});
  ut::TypeText(102, "BP1", "New Part");
  ut::TypeText(103, "Brake pads", "New Part");
  ut::TypeText(104, "60.00", "New Part");
  ut::TypeText(107, "30.00", "New Part");
  ut::Click(1, "New Part");
  DispatchMenuCommand(601);
  Expect({});

  // The work order, with its labour only for now.
  ut::PickRow(103, 0, "Select Vehicle for New Work Order");
  ut::Click(1, "Select Vehicle for New Work Order");
  ut::TypeText(102, "Brakes");
  ut::Click(1);
  InsertFromCatalogue("Work Order", 1, "1");  // LAB, after BP1 in code order
  ut::Click(2, "Work Order");
  messageAnswers = {6};
  DispatchMenuCommand(302);
  Expect({"Save Work Order?"});
  std::vector<std::string> workOrders = Kind("1001.wsc", 'o');
  ASSERT_EQ(workOrders.size(), 1u);
  EXPECT_EQ(GetField(workOrders[0], 2), "900001");

  // The purchase order: the pads for work order 900001.
  ut::Click(1, "Select Supplier");
  ut::Click(121, "New Purchase Order");  // Work Order
  ut::PickRow(103, 0, "Load Work Order");
  ut::Click(1, "Load Work Order");
  ut::PickRow(103, 0);  // BP1, first in code order
  ut::Click(1);
  ut::Click(1, "Part");
  ut::Click(2, "New Purchase Order");
  messageAnswers = {6};
  DispatchMenuCommand(651);
  Expect({"Save Purchase Order?"});
  std::vector<std::string> orders = Kind("Orders.wsd", 'p');
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(GetField(orders[0], 2), "100001");
  EXPECT_NE(orders[0].find("900001" + S + "1001.wsc"), std::string::npos);
  EXPECT_NE(orders[0].find("BP1"), std::string::npos);

  // The pads arrive: the work order's Orders receipts them into it; then Finalise, paid in full.
  ut::PickRow(103, 0, "Load Work Order");
  ut::Click(1, "Load Work Order");
  ut::Click(152, "Work Order");  // Orders
  ut::Click(1, "Select Purchase Order");
  ut::PickRow(112, 0, "Edit Purchase Order");
  ut::Click(128, "Edit Purchase Order");  // Receipt Entry
  ut::Click(2, "Edit Purchase Order");
  ut::Click(150, "Work Order");  // Finalise
  ut::Click(2, "Invoice");
  ut::TypeText(101, "165.00", "Ann Brown");
  ut::TypeText(102, "EFTPOS", "Ann Brown");
  ut::Click(1, "Ann Brown");
  messageAnswers = {6, 6, 1};
  DispatchMenuCommand(303);
  Expect({"Enter Item in Work Order 900001?", "Finalise this Invoice?", "Invoice Finalised - Number 100001"});
  std::vector<std::string> invoices = Kind("1001.wsc", 'i');
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_EQ(GetField(invoices[0], 5), "165.00");  // 60.00 + 90.00 = 150.00, GST 15.00
  EXPECT_NE(invoices[0].find("BP1"), std::string::npos);
  // Every line receipted: the order is a received one now.
  std::vector<std::string> order = Kind("Orders.wsd", 'r');
  ASSERT_EQ(order.size(), 1u);
  EXPECT_TRUE(Kind("Orders.wsd", 'p').empty());
  EXPECT_NE(order[0].find("100001" + S + "1001.wsc"), std::string::npos) << "the line follows the job to its invoice";
  EXPECT_TRUE(Kind("1001.wsc", 'o').empty());
}
