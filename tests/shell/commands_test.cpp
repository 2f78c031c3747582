// Every command of the main menu: where it stands, what it shows, and that dispatching its number
// reaches its handler with its fixed arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dates.h"
#include "core/settings.h"
#include "platform/menu.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/mainwindow.h"
#include "support/testdir.h"

namespace {

// Holds a second description of the main menu and compares the program with it from three sides:
// what a dispatched number calls, where the item stands in the loaded menu, and which letter sends
// it. While the fixture's trace is set, a dispatch ends in Record instead of opening a feature, so
// commands such as Exit or Restore can be sent without effect. Record appends to g_calls, which
// the tests share and must clear before they count calls. A command added to the program needs a
// row here too, or the count of commands no longer agrees.
struct Expected {
  // The number ties the checks together: it is dispatched, searched for in the menu and printed
  // with a failure. The rows need no order of their own, since each is looked up by number.
  int id;
  // Compared character for character, so the ampersands and the odd spaces count: 652 ends in a
  // space and 547 begins with seven. The captions of 535 and 811 are not compared, because those
  // two are missing from the menu as first loaded.
  const char* caption;
  // Empty when the command has no key. Otherwise the menu shows it after a tab, so 102 reads "Load
  // &Client", a tab, then "Ctrl+C".
  const char* key;
  const char* path;     // the titles of the menus that hold it, from the bar down
  const char* handler;  // "" when the command has none
  // Arguments are text even when they look like numbers, and their count matters: {} is a call
  // with none, while {""} is a call with one empty string. The word @today is a marker for the
  // current date, filled in when the test runs.
  std::vector<std::string> args;
};

// Written out from the workshop's menu layout, independently of the program's own table.
const std::vector<Expected> kExpected = {
    {101, "&New Client", "", "&Client", "EditClient", {"", "0"}},
    {102, "Load &Client", "Ctrl+C", "&Client", "LoadClient", {}},
    {107, "&Print Clients", "", "&Client", "PrintClients", {}},
    {103, "&Write Letter", "", "&Client", "WriteLetterForClient", {}},
    {104, "Print &Letters", "", "&Client", "PrintClientLettersOrEnvelopes", {"0"}},
    {105, "Print &Envelopes", "", "&Client", "PrintClientLettersOrEnvelopes", {"1"}},
    {106, "Print &Statement", "", "&Client", "PrintStatementForClient", {}},
    {201, "&New Vehicle", "", "&Vehicle", "NewVehicle", {""}},
    {202, "&Load Vehicle", "Ctrl+V", "&Vehicle", "LoadVehicle", {}},
    {203, "Change Vehicle &Rego", "", "&Vehicle", "ChangeVehicleRego", {}},
    {204, "Change Vehicle &Owner", "", "&Vehicle", "ChangeVehicleOwner", {}},
    {205, "&Vehicle History", "Ctrl+H", "&Vehicle", "ShowVehicleHistory", {"", ""}},
    {209, "&History by Date", "", "&Vehicle", "ShowVehicleHistoryByDate", {}},
    {211, "&Match Models", "", "&Vehicle", "EditMatchModels", {}},
    {206, "New Re&minder", "", "&Vehicle", "NewReminder", {}},
    {207, "Load &All Reminders", "", "&Vehicle", "ShowVehicleReminders", {"1", "", "", ""}},
    {208, "Load Reminders &Due", "", "&Vehicle", "ShowVehicleReminders", {"1", "", "", "@today"}},
    {210, "Boo&kings", "Ctrl+K", "&Vehicle", "ShowBookings", {}},
    {311, "&New Quote / Client", "", "&Invoice", "NewDocumentForClient", {"1"}},
    {312, "New Q&uote / Vehicle", "", "&Invoice", "NewDocumentForVehicle", {"1"}},
    {313, "Load &Quote", "", "&Invoice", "LoadWorkOrderOrQuote", {"1"}},
    {315, "E&mail Quote", "", "&Invoice", "EmailDocument", {"u", "", ""}},
    {301, "New Work Order / &Client", "", "&Invoice", "NewDocumentForClient", {"0"}},
    {302, "New &Work Order / Vehicle", "Ctrl+O", "&Invoice", "NewDocumentForVehicle", {"0"}},
    {303, "Load Work &Order", "", "&Invoice", "LoadWorkOrderOrQuote", {"0"}},
    {317, "Default Note&s", "", "&Invoice", "EditDefaultInvoiceNotes", {}},
    {305, "Invoice &Register", "", "&Invoice", "ShowInvoiceRegister", {}},
    {306, "&View Invoice", "Ctrl+I", "&Invoice", "ViewInvoices", {}},
    {307, "&Print Invoice", "", "&Invoice", "PrintInvoices", {"", ""}},
    {314, "&Email Invoice", "", "&Invoice", "EmailDocument", {"i", "", ""}},
    {308, "Invoice Print / Email &Dates", "", "&Invoice", "ShowPrintEmailDates", {"i"}},
    {309, "New Ta&x Adjustment", "", "&Invoice", "NewTaxAdjustment", {}},
    {310, "&Load Tax Adjustment", "", "&Invoice", "LoadTaxAdjustment", {}},
    {316, "Email Tax &Adjustment", "", "&Invoice", "EmailDocument", {"q", "", ""}},
    {401, "New &Payment", "Ctrl+P", "&Accounts", "NewPayments", {}},
    {402, "&Load Payment", "", "&Accounts", "LoadPaymentOrReverseCredit", {"0"}},
    {407, "&Email Payment", "", "&Accounts", "EmailDocument", {"p", "", ""}},
    {406, "&New Reverse Credit", "", "&Accounts", "EditReverseCredit", {"", ""}},
    {410, "Load &Reverse Credit", "", "&Accounts", "LoadPaymentOrReverseCredit", {"1"}},
    {403, "&Account Enquiry", "Ctrl+A", "&Accounts", "ShowAccountEnquiry", {""}},
    {404, "&Outstanding Accounts", "", "&Accounts", "ShowOutstandingAccounts", {"0"}},
    {409, "&Clients in Credit", "", "&Accounts", "ShowOutstandingAccounts", {"1"}},
    {408, "E&mail Statement", "", "&Accounts", "EmailDocument", {"s", "", ""}},
    {405, "Print &Statements", "", "&Accounts", "PrintStatementsBatch", {}},
    {501, "&Deposit", "", "&Ledger>&Do the Banking", "NewLedgerTransfer", {"d", "0"}},
    {502, "&Interest", "", "&Ledger>&Do the Banking", "NewLedgerTransfer", {"i", "0"}},
    {503, "&Other -> Bank", "", "&Ledger>&Do the Banking", "NewLedgerTransfer", {"o", "0"}},
    {541, "&New Credit Card", "", "&Ledger>&Credit Card", "NewLedgerColumn", {"1"}},
    {542, "&Edit Credit Card", "", "&Ledger>&Credit Card", "EditLedgerColumn", {"1"}},
    {552, "&View Credit Card", "", "&Ledger>&Credit Card", "ViewLedgerColumn", {"1"}},
    {553, "&Delete Credit Card", "", "&Ledger>&Credit Card", "DeleteLedgerColumn", {"1"}},
    {543, "From &Cash", "", "&Ledger>&Credit Card>&Pay Credit Card", "NewLedgerTransfer", {"c", "1"}},
    {550, "From &Bank", "", "&Ledger>&Credit Card>&Pay Credit Card", "NewLedgerTransfer", {"b", "1"}},
    {544, "Credit Card -> &Bank", "", "&Ledger>&Credit Card", "NewLedgerTransfer", {"t", "1"}},
    {545, "Credit Card -> Cas&h", "", "&Ledger>&Credit Card", "NewLedgerTransfer", {"s", "1"}},
    {546, "From &Cash", "", "&Ledger>&Credit Card>Edit Pa&y Credit Card", "EditLedgerTransfer", {"c", "1"}},
    {551, "From &Bank", "", "&Ledger>&Credit Card>Edit Pa&y Credit Card", "EditLedgerTransfer", {"b", "1"}},
    {547, "       C&ash -> Credit Card", "", "&Ledger>&Credit Card", "", {}},
    {548, "       C&redit Card -> Bank", "", "&Ledger>&Credit Card", "EditLedgerTransfer", {"t", "1"}},
    {549, "       Credit Card -> Ca&sh", "", "&Ledger>&Credit Card", "EditLedgerTransfer", {"s", "1"}},
    {504, "From &Bank", "", "&Ledger>&Pay Supplier", "NewLedgerTransfer", {"b", "0"}},
    {540, "From &Credit Card", "", "&Ledger>&Pay Supplier", "NewLedgerTransfer", {"u", "1"}},
    {505, "&Bank -> Cash", "", "&Ledger>&Other Transfers", "NewLedgerTransfer", {"e", "0"}},
    {506, "&Cash -> Supplier", "", "&Ledger>&Other Transfers", "NewLedgerTransfer", {"c", "0"}},
    {507, "&Supplier -> Bank", "", "&Ledger>&Other Transfers", "NewLedgerTransfer", {"t", "0"}},
    {508, "S&upplier -> Cash", "", "&Ledger>&Other Transfers", "NewLedgerTransfer", {"s", "0"}},
    {509, "Su&pplier -> Supplier", "", "&Ledger>&Other Transfers", "NewLedgerTransfer", {"u", "0"}},
    {510, "&Deposit", "", "&Ledger>&Edit Transfer", "EditLedgerTransfer", {"d", "0"}},
    {511, "&Interest", "", "&Ledger>&Edit Transfer", "EditLedgerTransfer", {"i", "0"}},
    {512, "&Other -> Bank", "", "&Ledger>&Edit Transfer", "EditLedgerTransfer", {"o", "0"}},
    {513, "&Pay Supplier", "", "&Ledger>&Edit Transfer", "EditLedgerTransfer", {"b", "0"}},
    {514, "&Bank -> Cash", "", "&Ledger>&Edit Transfer", "EditLedgerTransfer", {"e", "0"}},
    {515, "&Cash -> Supplier", "", "&Ledger>&Edit Transfer", "EditLedgerTransfer", {"c", "0"}},
    {516, "&Supplier -> Bank", "", "&Ledger>&Edit Transfer", "EditLedgerTransfer", {"t", "0"}},
    {517, "S&upplier -> Cash", "", "&Ledger>&Edit Transfer", "EditLedgerTransfer", {"s", "0"}},
    {519, "Supp&lier -> Supplier", "", "&Ledger>&Edit Transfer", "EditLedgerTransfer", {"u", "0"}},
    {518, "&Move Column Entry", "", "&Ledger>&Edit Transfer", "MoveLedgerEntryColumn", {}},
    {520, "&New Category", "", "&Ledger>Categor&y", "NewLedgerCategory", {}},
    {521, "&Edit Category Name", "", "&Ledger>Categor&y", "EditLedgerCategory", {}},
    {522, "&Delete Category", "", "&Ledger>Categor&y", "DeleteLedgerCategory", {}},
    {523, "&New Column", "", "&Ledger>Colu&mn", "NewLedgerColumn", {"0"}},
    {524, "&Edit Column", "", "&Ledger>Colu&mn", "EditLedgerColumn", {"0"}},
    {525, "&View Column", "", "&Ledger>Colu&mn", "ViewLedgerColumn", {"0"}},
    {526, "&Move Column", "", "&Ledger>Colu&mn", "MoveLedgerColumn", {}},
    {527, "&Delete Column", "", "&Ledger>Colu&mn", "DeleteLedgerColumn", {"0"}},
    {528, "Column &Listing", "", "&Ledger", "ShowColumnListing", {}},
    {532, "&Transactions Report", "", "&Ledger", "TransactionsReport", {}},
    {533, "Outsta&nding Debtors", "", "&Ledger", "ShowOutstandingDebtors", {}},
    {534, "&Uncleared Payments", "", "&Ledger", "ShowUnclearedPayments", {}},
    {538, "Creditors O&wed", "", "&Ledger", "ShowCreditorsOwed", {}},
    {537, "&Process Creditor", "", "&Ledger", "ProcessCreditor", {""}},
    {536, "Reconcile &Bank", "", "&Ledger", "ReconcileBank", {}},
    {531, "&Income / Expenditure", "", "&Ledger", "IncomeExpenditureReport", {}},
    {535, " &Report", "", "&Ledger", "TaxSummaryReport", {}},
    {601, "New &Part", "", "&Parts", "EditPart", {"", "0"}},
    {602, "New &Labour", "", "&Parts", "EditServiceItem", {"l", "0"}},
    {603, "New &Sublet Work", "", "&Parts", "EditServiceItem", {"s", "0"}},
    {604, "New &Other Revenue", "", "&Parts", "EditServiceItem", {"o", "0"}},
    {605, "Load Part / &Code", "", "&Parts", "LoadPartByCode", {}},
    {606, "Load Part / &Model", "", "&Parts", "LoadPartByModel", {}},
    {607, "Part &History / Code", "", "&Parts", "ShowPartHistoryByCode", {}},
    {608, "Part History / Mo&del", "", "&Parts", "ShowPartHistoryByModel", {}},
    {609, "Part History / C&lient", "", "&Parts", "ShowPartHistoryForClient", {}},
    {610, "Part History / &Vehicle", "", "&Parts", "ShowPartHistoryForVehicle", {}},
    {651, "&New Purchase Order", "", "&Orders", "EditPurchaseOrder", {""}},
    {652, "Load Order / &Client ", "", "&Orders", "LoadPurchaseOrder", {"0"}},
    {653, "Load Order / &PO ", "", "&Orders", "LoadPurchaseOrder", {"1"}},
    {654, "Load Order / &Date", "", "&Orders", "LoadPurchaseOrder", {"2"}},
    {655, "Load Order / &Supplier", "", "&Orders", "LoadPurchaseOrder", {"3"}},
    {662, "E&mail Order", "", "&Orders", "EmailDocument", {"o", "", ""}},
    {656, "Lo&ad Outstanding Order / Client", "", "&Orders", "LoadPurchaseOrder", {"4"}},
    {657, "Load &Outstanding Order / PO", "", "&Orders", "LoadPurchaseOrder", {"5"}},
    {658, "Ne&w Supplier", "", "&Orders", "NewSupplier", {}},
    {659, "Load S&upplier", "", "&Orders", "LoadSupplier", {}},
    {660, "Print &Letters", "", "&Orders", "PrintSupplierLetters", {}},
    {661, "Print &Envelopes", "", "&Orders", "PrintSupplierEnvelopes", {}},
    {701, "Change &Password", "", "&Utilities", "ChangePassword", {}},
    {715, "Large Dial&ogs", "", "&Utilities", "", {}},
    {702, "&Backup", "Ctrl+B", "&Utilities", "Backup", {}},
    {703, "&Restore", "Ctrl+R", "&Utilities", "Restore", {}},
    {730, "Rebuild &Index", "", "&Utilities", "RebuildIndexes", {}},
    {731, "Send Back&up to BV Zovudud", "", "&Utilities", "SendBackupFile", {}},
    {704, "&New Text Entry", "", "&Utilities", "EditTextEntry", {"", "", "", ""}},
    {705, "Load Text Entry / &Code", "", "&Utilities", "LoadTextEntryByCode", {}},
    {706, "Load Text Entry / &Model", "", "&Utilities", "LoadTextEntryByModel", {}},
    {721, "New &Kit", "", "&Utilities", "LoadKit", {""}},
    {722, "&Load Kit / Code", "", "&Utilities", "LoadKit", {"c"}},
    {723, "Load Kit / Mo&del", "", "&Utilities", "LoadKit", {"m"}},
    {707, "Ta&x Information / Currency", "", "&Utilities", "EditTaxInformation", {}},
    {709, "&Select Default Printer", "", "&Utilities", "SelectPrinter", {"0"}},
    {710, "&Envelope Setup", "", "&Utilities", "EnvelopeSetup", {}},
    {711, "Print &Job Sheet", "", "&Utilities", "PrintJobSheet", {""}},
    {712, "Conversion &Table", "Ctrl+T", "&Utilities", "ShowConversionTable", {}},
    {713, "C&alculator", "", "&Utilities", "RunCalculator", {}},
    {714, "&Graphics", "Ctrl+G", "&Utilities", "ShowGraphics", {"0"}},
    {901, "New &Docket", "Ctrl+D", "&Docket", "NewDocket", {}},
    {902, "&Load Docket", "", "&Docket", "LoadDocket", {}},
    {903, "Cash &Return ", "", "&Docket", "NewCashReturn", {}},
    {904, "Select &Printer", "", "&Docket", "SelectPrinter", {"1"}},
    {802, "Company &Details", "", "&Workshop", "CompanyDetails", {}},
    {803, "&Company Logo", "", "&Workshop", "CompanyLogo", {}},
    {806, "Print Letter&head", "", "&Workshop", "PrintLetterhead", {}},
    {807, "&New Letter", "", "&Workshop", "EditLetter", {"", "", ""}},
    {812, "Load &Letter", "", "&Workshop", "LoadLetter", {"", ""}},
    {814, "&Turnover", "", "&Workshop", "ShowTurnover", {}},
    {804, "Monthly &Statistics", "", "&Workshop", "ShowMonthlyStatistics", {}},
    {805, "Technicians &Performance", "", "&Workshop", "ShowTechnicianPerformance", {}},
    {808, "&Inventory", "", "&Workshop", "ShowInventory", {""}},
    {809, "&Restocking", "", "&Workshop", "ShowRestocking", {""}},
    {811, "&Distributor Details", "", "&Workshop", "ShowAboutBox", {"1"}},
    {810, "&About", "", "&Workshop", "ShowAboutBox", {"0"}},
    {999, "E&xit", "Ctrl+X", "&Workshop", "ExitProgram", {}},
};

// One call as the trace saw it: the name of the handler and the arguments it would have been
// given.
struct Call {
  std::string handler;
  std::vector<std::string> args;
};
// Lives outside the fixture because Record is a free function with no object to write to. It
// therefore keeps its contents from one test to the next until someone clears it.
std::vector<Call> g_calls;
void Record(const std::string& handler, const std::vector<std::string>& args) { g_calls.push_back({handler, args}); }

// The path of titles to the menu that holds the item, "" when it is not in the menu.
bool FindPath(plat::MenuHandle menu, int id, std::string prefix, std::string& path) {
  // Searches depth first and stops at the first match. It goes by number because captions repeat:
  // "From &Cash" is both 543 and 546, in different menus.
  for (int p = 0; p < plat::MenuItemCount(menu); ++p) {
    // An entry that opens a menu is entered and never compared by number; only the entries without
    // a submenu are candidates.
    if (plat::MenuHandle sub = plat::GetSubMenu(menu, p)) {
      std::string title = plat::MenuItemTextAt(menu, p);
      // The prefix is passed by value, so a branch that finds nothing leaves the caller's copy as
      // it was. The separator is added only after the first title: for 543 the prefix grows from
      // "&Ledger" to "&Ledger>&Credit Card" and then to "&Ledger>&Credit Card>&Pay Credit Card".
      if (FindPath(sub, id, prefix.empty() ? title : prefix + ">" + title, path)) return true;
    } else if (plat::MenuItemIdAt(menu, p) == id) {
      // The path stops at the menu that holds the item and leaves out the item's own caption. It
      // is written here alone, so after a failed search it still has the value the caller gave it.
      path = prefix;
      return true;
    }
  }
  return false;
}

class CommandTableTest : public DataDirTest {
 protected:
  // The data directory is set up first, then the state that outlives a test is put back: the
  // recorded calls, the trace and the reminder check date. Without this the outcome of a test
  // could depend on which one ran before it.
  void SetUp() override {
    DataDirTest::SetUp();
    g_calls.clear();
    SetHandlerTraceForTest(Record);
    ResetReminderCheckDateForTest();
  }
  void TearDown() override {
    // The trace is global, so it is taken off again; a later test in the same process would
    // otherwise record its commands instead of running them.
    SetHandlerTraceForTest(nullptr);
    DataDirTest::TearDown();
  }
};

TEST_F(CommandTableTest, EveryCommandReachesItsHandlerWithItsArguments) {
  for (const Expected& e : kExpected) {
    // Cleared for each row, so that the count of one below belongs to this command and not to the
    // rows before it.
    g_calls.clear();
    DispatchMenuCommand(e.id);
    SCOPED_TRACE(e.id);
    // This covers 547, which only heads a group of commands, and 715, which changes a setting
    // within the dispatcher. For both, reaching a handler at all would be wrong.
    if (std::string(e.handler).empty()) {
      EXPECT_TRUE(g_calls.empty());
      continue;
    }
    // A copy, because the table is constant and the marker has to be replaced. For 208 the list
    // {"1", "", "", "@today"} becomes the same list with the current date in last place, while 207
    // keeps an empty string there.
    std::vector<std::string> args = e.args;
    for (std::string& a : args)
      if (a == "@today") a = TodayYmd();
    // Exactly one call is required before g_calls[0] is read; with none recorded, the two checks
    // after it would index an empty vector.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].handler, e.handler);
    EXPECT_EQ(g_calls[0].args, args);
  }
}

TEST_F(CommandTableTest, EveryMenuItemStandsInItsPlaceWithItsCaptionAndKey) {
  plat::MenuHandle menu = LoadMainMenu();
  ASSERT_NE(menu, 0);
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.id);
    // The two are expected to be absent rather than skipped: finding either in the freshly loaded
    // menu is a failure. They still have rows in the table because they can be dispatched and are
    // part of the total count.
    if (e.id == 535 || e.id == 811) {
      EXPECT_FALSE(plat::MenuHasItem(menu, e.id));  // put in by the menu state
      continue;
    }
    // Declared inside the loop so that it starts empty for each command, as FindPath leaves it
    // alone when it finds nothing.
    std::string path;
    ASSERT_TRUE(FindPath(menu, e.id, "", path));
    EXPECT_EQ(path, e.path);
    std::string text = e.caption;
    // The key is joined on only when there is one, since a lone tab at the end would make the
    // texts differ.
    if (*e.key) text += std::string("\t") + e.key;
    EXPECT_EQ(plat::MenuItemTextById(menu, e.id), text);
  }
  // Nothing more than the listed commands (the Help topics apart).
  EXPECT_EQ(AllCommandIds().size(), kExpected.size());
  plat::DestroyMenu(menu);
}

TEST_F(CommandTableTest, MenuBarHasTheTenMenusThenHelp) {
  // Has to be written before the menu is loaded, which is when the topics are read. The four lines
  // cover a topic, a separator, a line with nothing before the equals sign, and a second topic.
  WriteWholeFile("Help.txt", "Home = https://www.brenvale.example/\r\n-\r\n=nothing\r\nMail = help@brenvale.example\r\n");
  plat::MenuHandle menu = LoadMainMenu();
  std::vector<std::string> titles;
  for (int p = 0; p < plat::MenuItemCount(menu); ++p) titles.push_back(plat::MenuItemTextAt(menu, p));
  EXPECT_EQ(titles, (std::vector<std::string>{"&Client", "&Vehicle", "&Invoice", "&Accounts", "&Ledger", "&Parts",
                                              "&Orders", "&Utilities", "&Docket", "&Workshop", "Help"}));
  // Eleven is the ten fixed menus and Help, so the added menu must carry a picture like the
  // others.
  for (int p = 0; p < 11; ++p) EXPECT_TRUE(plat::MenuItemHasBitmap(menu, p)) << p;
  // Positions count from 0, which puts Help, the eleventh title, at 10.
  plat::MenuHandle help = plat::GetSubMenu(menu, 10);
  // Four lines give three entries, as the one without a title is dropped. The count is settled
  // before the positions are read.
  ASSERT_EQ(plat::MenuItemCount(help), 3);
  EXPECT_EQ(plat::MenuItemIdAt(help, 0), 1001);
  EXPECT_TRUE(plat::MenuItemIsSeparator(help, 1));
  // Numbers go to topics and not to lines: the separator and the dropped line use none up, so the
  // second topic is 1002 although it stands on the fourth line.
  EXPECT_EQ(plat::MenuItemIdAt(help, 2), 1002);
  plat::DestroyMenu(menu);
}

TEST_F(CommandTableTest, NoHelpFileGivesNoHelpMenu) {
  // The test writes no Help.txt, so the bar ends with the ten fixed menus and has no empty Help
  // title.
  plat::MenuHandle menu = LoadMainMenu();
  EXPECT_EQ(plat::MenuItemCount(menu), 10);
  plat::DestroyMenu(menu);
}

TEST_F(CommandTableTest, AcceleratorsSendTheirCommands) {
  // Listed by hand like the table above, so that a letter moved to another command in the program
  // shows up as a difference.
  const std::vector<std::pair<char, int>> keys = {{'C', 102}, {'V', 202}, {'H', 205}, {'K', 210}, {'O', 302},
                                                  {'T', 712}, {'D', 901}, {'I', 306}, {'P', 401}, {'A', 403},
                                                  {'B', 702}, {'R', 703}, {'G', 714}, {'X', 999}};
  // The program's entries are copied into the platform's own form first, so the lookups below go
  // through a real accelerator table and not through the program's list.
  std::vector<plat::AcceleratorKey> table;
  for (const AcceleratorEntry& a : AcceleratorTable()) table.push_back({a.letter, a.id});
  plat::AcceleratorHandle accel = plat::CreateAcceleratorTable(table);
  // Equal sizes together with a match for every listed letter leave no room for an extra key in
  // the program.
  EXPECT_EQ(table.size(), keys.size());
  for (auto [letter, id] : keys) {
    EXPECT_EQ(plat::AcceleratorCommand(accel, letter), id) << letter;
    // The menu shows the same key beside the command.
    const CommandEntry* e = FindCommand(id);
    // The entry is read through the pointer next, so a number missing from the command table has
    // to stop the test here.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->key), std::string("Ctrl+") + letter);
  }
  // A letter without a command gives 0, which is no command's number.
  EXPECT_EQ(plat::AcceleratorCommand(accel, 'Z'), 0);
}

TEST_F(CommandTableTest, HelpTopicsAndUnknownNumbers) {
  // A topic number is passed on as its distance from 1000, in text: 1001 calls HelpMenu with "1"
  // and 1003 with "3". The number 1000 itself is no topic.
  DispatchMenuCommand(1001);
  DispatchMenuCommand(1003);
  DispatchMenuCommand(1000);
  DispatchMenuCommand(547);
  DispatchMenuCommand(12345 % 1000);  // 345: no command
  // Five numbers are sent and two calls remain, so 1000, 547 and 345 passed without a call and
  // without an error.
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].handler, "HelpMenu");
  EXPECT_EQ(g_calls[0].args, std::vector<std::string>{"1"});
  EXPECT_EQ(g_calls[1].args, std::vector<std::string>{"3"});
}

TEST_F(CommandTableTest, LargeDialogsToggles) {
  struct Case {
    const char* before;
    const char* after;
  };
  // The setting works as a switch: empty turns to "x", and anything else turns to empty. The value
  // "yes" shows that the test is for any text and not for the letter x.
  for (Case c : {Case{"", "x"}, Case{"x", ""}, Case{"yes", ""}}) {
    WriteSetting("/scr", c.before);
    DispatchMenuCommand(715);
    EXPECT_EQ(ReadSetting("/scr"), c.after) << c.before;
  }
  // The dispatcher does this work itself, so after three dispatches no handler has been recorded.
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(CommandTableTest, AFeatureNotBuiltShowsOneMessage) {
  // With the trace on, the name would only be recorded. It is taken off so that the call goes on
  // to search for a handler and finds none.
  SetHandlerTraceForTest(nullptr);
  // Called by name and not through a menu number, because each row above that names a handler
  // names a listed feature, and this case needs a name that none has.
  CallCommandHandler("NoSuchFeatureHandler", {});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "This command is not available yet.");
}

}  // namespace
