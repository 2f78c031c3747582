// Every bound command of the main menu, through the real dispatcher over a data directory as the
// first run leaves it with a small data set: each window or dialog it opens is left by its
// cancel or quit path, and afterwards no dialog is left open, the main window answers and takes
// input, and no data file changed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/datafile.h"
#include "core/password.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/featurehooks.h"
#include "shell/mainwindow.h"
#include "shell/menustate.h"
#include "shell/startup.h"
#include "support/documents_kit.h"
#include "support/records.h"
#include "support/standin.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// What opens for a command that has no script of its own (one bound after this table was
// written): each dialog is left by Cancel, Escape or the message box's Cancel or No, and the
// titles are kept for the report.
std::vector<std::string> g_unscripted;
void LeaveWhateverOpens(void*);
void LeaveWhateverOpens(void*) {
  std::vector<ut::DialogInfo> ds = ut::OpenDialogs();
  if (ds.empty()) return;
  const ut::DialogInfo& d = ds.back();
  g_unscripted.push_back(d.title);
  if (g_unscripted.size() > 50) return;
  if (d.messageBox) {
    ut::AnswerMessage(ut::FindControl(d, 2) ? 2 : ut::FindControl(d, 7) ? 7 : 1);
  } else if (const ut::ControlInfo* c = ut::FindControl(d, 2); c && c->enabled && c->visible) {
    ut::Click(2, d.title);
  } else {
    ut::PressKey(plat::VK_ESCAPE, false, false, d.title);
  }
  ut::Call(LeaveWhateverOpens, nullptr);
}

// Ends the test run when a command does not come back: a hang then fails with the command's
// number instead of running into the test runner's time limit.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Run(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void Arm(int command, int seconds) {
    std::lock_guard<std::mutex> l(m_);
    command_ = command;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    armed_ = true;
    cv_.notify_all();
  }
  void Disarm() {
    std::lock_guard<std::mutex> l(m_);
    armed_ = false;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> l(m_);
    while (!stop_) {
      if (!armed_) {
        cv_.wait(l);
        continue;
      }
      if (cv_.wait_until(l, deadline_) == std::cv_status::timeout && armed_ && !stop_ &&
          std::chrono::steady_clock::now() >= deadline_) {
        std::fprintf(stderr, "menu smoke: command %d did not return\n", command_);
        std::fflush(stderr);
        std::_Exit(3);
      }
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false, armed_ = false;
  int command_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

const char* kWelcome = "Welcome to Brenvale";

class MenuSmokeTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    plat::SetClockForTest({2026, 12, 21, 9, 30, 0, 0, 1});
    SetPasswordHashCostForTest(1, 8192);
    InitUiMetrics();
    TempFileName = ChooseTempFileName();
    WriteSetting("/prn", plat::PdfPrinterName);
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    // The first run: no password, the opening balances, then the company's name.
    ut::TypeText(103, "1000.00", kWelcome);
    ut::TypeText(104, "200.00", kWelcome);
    ut::Click(1, kWelcome);
    ut::TypeText(101, "SMITH MOTORS", "Company Details");
    ut::Click(1, "Company Details");
    ASSERT_EQ(StartUpToMainWindow(false), MainWindowShown);
    StartOfDayChecks();
    InstallFeatureHooks();
    WriteDataSet();
    main = plat::MainWindowHandle();
    ASSERT_NE(main, 0);
    messages.clear();
  }
  void TearDown() override {
    plat::CloseOpenMenus();
    if (plat::Hwnd h = plat::MainWindowHandle()) plat::DestroyWindow(h);
    plat::SetMainWindowHandle(0);
    if (plat::QuitRequested()) plat::RunMessageLoop();
    SetPasswordHashCostForTest(0, 0);
    plat::ResetClockForTest();
    UiTest::TearDown();
  }
  // A few clients, vehicles and documents, catalogue items, a kit, a text entry, a docket and
  // ledger entries beside the opening balances.
  void WriteDataSet() {
    std::vector<kit::ClientFile> clients = kit::StandardClients();
    clients[0].extra.push_back("s20261201" + S + "ABC123" + S + "Service");
    for (const kit::ClientFile& c : clients) kit::WriteClientFile(c);
    WriteSetting("gst", kit::TaxHistory);
    WriteRecords("Parts.wsd", {"p" + S + "OF1" + S + "Oil filter" + S + "10.00" + G + "1" + S + "2" + S + "5",
                               "COROLLA" + S + "AF1" + S + "Air filter" + S + "20.00" + G + "9" + S + "1",
                               "l" + S + "L1" + S + "Labour" + S + "90.00"});
    WriteRecords("Kit.wsd", {"" + S + "K1" + S + "Service kit" + G + G + "p" + S + "OF1" + S + "1",
                             "COROLLA" + S + "K2" + S + "Corolla kit" + G + G + "p" + S + "OF1" + S + "1"});
    WriteRecords("Txtlib.wsd", {S + "T1" + G + "Check the level", "COROLLA" + S + "T2" + G + "Check the belt"});
    WriteRecords("Docket.wsd", {"p20261220" + S + "10:05" + S + "D1" + S + "44.00" + S + "50" + S + "4.00" + G + "p" + S +
                                    "OF1" + S + "Oil filter" + S + "1" + S + "40.00"});
    WriteRecords("Letter.wsd", {"REM" + S + "Service reminder" + G + "Your vehicle is due for its service."});
    // The first run's credit-card category, with a card in it.
    std::vector<std::string> ledger;
    for (const std::string& r : ReadRecords("Ledger.wsd"))
      ledger.push_back(r == "zCREDIT CARD" ? r + G + "VISA" + S + "3" : r);
    ledger.push_back("zPARTS" + G + "NORTH" + S + "1" + G + "SOUTH" + S + "2" + S + "x");
    ledger.push_back("b20261210" + S + "110.00" + S + "brake pads" + S + "1" + S + "10.00" + S + "501");
    ledger.push_back("d20261215" + S + "300.00" + S + "banked takings");
    ledger.push_back("q20261201" + S + "99.00" + S + "R1" + S + "" + S + "1");
    // One transfer of every kind.
    for (const char* r : {"e20261201\x86" "50.00\x86" "float", "i20261130\x86" "5.00", "o20261201\x86" "20.00",
                          "t20261205\x86" "22.00\x86" "refund\x86" "1", "s20261206\x86" "11.00\x86\x86" "2",
                          "c20261205\x86" "33.00\x86\x86" "1\x86" "3.00", "u20261207\x86" "40.00\x86\x86" "2\x86\x86" "1"})
      ledger.push_back(r);
    WriteRecords("Ledger.wsd", ledger);
    WriteWholeFile("Distrib.txt", "Brenvale Distribution\r\n1 Main St\r\n");
    RebuildIndexes();
  }
  plat::Hwnd main = 0;
};

// Every file of the data directory with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out[std::filesystem::relative(e.path(), dir).string()] = ss.str();
  }
  return out;
}

}  // namespace


namespace {

enum : int { kEscape = -1 };
// One window of a command's way out: its title and the button that leaves it (kEscape: the key).
struct Step {
  std::string title;
  int button;
};
struct Script {
  int command;
  std::vector<Step> steps;
  std::vector<int> answers;                  // to the messages shown, in order
  std::vector<std::string> messages;         // their texts, as shown
  std::set<std::string> writes;              // data files the command writes even so, and why:
  const char* why = "";
};

// Commands whose features are being built now: they join this test when they are done.
const std::map<int, const char*> kSkipped = {
    {314, "e-mail documents are being built"}, {315, "e-mail documents are being built"},
    {316, "e-mail documents are being built"}, {407, "e-mail documents are being built"},
    {408, "e-mail documents are being built"}, {662, "e-mail documents are being built"},
    {405, "the statement batch is being built"},
    {651, "purchase orders are being built"},  {652, "purchase orders are being built"},
    {653, "purchase orders are being built"},  {654, "purchase orders are being built"},
    {655, "purchase orders are being built"},  {656, "purchase orders are being built"},
    {657, "purchase orders are being built"},  {658, "suppliers are being built"},
    {659, "suppliers are being built"},        {660, "suppliers are being built"},
    {661, "suppliers are being built"},
    {804, "the workshop reports are being built"}, {805, "the workshop reports are being built"},
    {814, "the workshop reports are being built"},
    {999, "Exit ends the main window: ExitLeavesThroughTheCloseSequence"},
};

std::vector<Script> Scripts() {
  return {
      {101, {{"New Client", 2}}},
      {102, {{"Load Client", 2}}},
      {107, {{"Print Clients", 2}}},
      {103, {{"Write Letter", 2}}},
      {104, {{"Print Letter for Client", 2}}},
      {105, {{"Print Envelope for Client", 2}}},
      {106, {{"Print Statement", 2}}},
      {201, {{"Select Client for New Vehicle", 2}}},
      {202, {{"Load Vehicle", 2}}},
      {203, {{"Change Rego for Vehicle", 2}}},
      {204, {{"Change Owner for Vehicle", 2}}},
      {205, {{"Vehicle History", 2}}},
      {209, {{"Vehicle Invoice History", 2}}},
      {211, {{"Match Models", 2}}},
      {206, {{"Select Vehicle for New Reminder", 2}}},
      {207, {{"Vehicle Reminders", 2}}},
      {208, {{"Reminders Due for the following Vehicles", 2}}},
      {210, {{"Bookings", 2}}},
      {311, {{"Select Client for New Work Order", 2}}},
      {312, {{"Select Vehicle for New Work Order", 2}}},
      {313, {{"Load Quote", 2}}},
      {301, {{"Select Client for New Work Order", 2}}},
      {302, {{"Select Vehicle for New Work Order", 2}}},
      {303, {{"Load Work Order", 2}}},
      {317, {{"Notes - Invoice Default", 2}}, {}, {}, {"UserDic.tlx"}, "the spelling engine makes its empty user dictionary"},
      {305, {{"Date Range - Invoice Register", 2}}},
      {306, {{"View Invoice", 2}}},
      {307, {{"Print Invoice", 2}}},
      {308, {{"Invoice Print Dates", 2}}},
      {309, {{"New Tax Adjustment", 2}}},
      {310, {{"Load Tax Adjustment", 2}}},
      {401, {{"Select Client for New Payment", 2}}},
      {402, {{"Payment", 2}}},
      {406, {{"Select Client for Reverse Credit", 2}}},
      {410, {{"Reverse Credit", 2}}},
      {403, {{"Account Enquiry", 2}}},
      {404, {{"Outstanding Accounts", 2}}},
      {409, {}, {}, {"There are no Clients in Credit"}},
      {501, {{"New Deposit", 2}}},
      {502, {{"New Interest", 2}}},
      {503, {{"New Other -> BANK", 2}}},
      {541, {{"New Credit Card ", 2}}},
      {542, {{"Select Credit Card to Edit", 2}}},
      {552, {{"Select Credit Card to View", 2}}},
      {553, {{"Select Credit Card to Delete", 2}}},
      {543, {{"Select Credit Card to Receive Transfer (from CASH)", 2}}},
      {550, {{"Select Credit Card to Receive Transfer (from BANK)", 2}}},
      {544, {{"Select Credit Card to Transfer From", 2}}},
      {545, {{"Select Credit Card to Transfer From", 2}}},
      {546, {{"Select Credit Card ", 2}}},
      {551, {{"Select Credit Card ", 2}}},
      {548, {{"Select Credit Card ", 2}}},
      {549, {{"Select Credit Card ", 2}}},
      {504, {{"Select Column to Receive Transfer (from BANK)", 2}}},
      {540, {{"Select Credit Card to Transfer From", 2}}},
      {505, {{"New BANK -> CASH", 2}}},
      {506, {{"Select Column to Receive Transfer (from CASH)", 2}}},
      {507, {{"Select Column to Transfer From", 2}}},
      {508, {{"Select Column to Transfer From", 2}}},
      {509, {{"Select Column to Transfer From", 2}}},
      {510, {{"Select Ledger Entry", 2}}},
      {511, {{"Select Ledger Entry", 2}}},
      {512, {{"Select Ledger Entry", 2}}},
      {513, {{"Select Column ", 2}}},
      {514, {{"Select Ledger Entry", 2}}},
      {515, {{"Select Column ", 2}}},
      {516, {{"Select Column ", 2}}},
      {517, {{"Select Column ", 2}}},
      {519, {{"Select Column ", 2}}},
      {518, {{"Select Column ", 2}}},
      {520, {{"New Category Name", 2}}},
      {521, {{"Select Category to Edit", 2}}},
      {522, {{"Select Category to Delete", 2}}},
      {523, {{"Select Category for New Column", 2}}},
      {524, {{"Select Column to Edit", 2}}},
      {525, {{"Select Column to View", 2}}},
      {526, {{"Select Column to Move", 2}}},
      {527, {{"Select Column to Delete", 2}}},
      {528, {{"Ledger Column Listing", 2}}},
      {532, {{"Date Range - Transactions Report", 2}}},
      {533, {{"Outstanding Debtors", 2}}},
      {534, {{"Uncleared Payments", 2}}},
      {538, {{"Creditors Owed", 2}}, {}, {"There are no Creditors Owed as of December 21, 2026"}},
      {537, {{"Select Column Name", 2}}},
      {536, {{"Reconcile", 2}}},
      {531, {{"Date Range - Income / Expenditure Report", 2}}},
      {535, {{"Date Range - GST Report", 2}}},
      {601, {{"New Part", 2}}},
      {602, {{"New Labour", 2}}},
      {603, {{"New Sublet Work", 2}}},
      {604, {{"New Other Revenue", 2}}},
      {605, {{"Select Part", 2}}},
      {606, {{"Select Part", 2}}},
      {607, {{"Select Part", 2}}},
      {608, {{"Select Part", 2}}},
      {609, {{"Part History for Client", 2}}},
      {610, {{"Part History for Vehicle", 2}}},
      {701, {{"Password", 2}}},
      {702, {{"Select Drive for Backup", 2}}},
      {703, {{"Select Drive for Restore", 2}}},
      {730, {}, {}, {}, {"Index", "Make.wst", "Model.wst", "Suburb.wst"}, "Rebuild Index has no cancel"},
      {731, {}, {2}, {"Sending the Backup File will give the personnel at BV Zovudud access"}},
      {704, {{"New Text Entry", 2}}},
      {705, {{"Select Text Entry", 2}}},
      {706, {{"Select Text Entry", 2}}},
      {721, {{"New Kit", 143}}},
      {722, {{"Select Kit", 2}}},
      {723, {{"Select Kit", 2}}},
      {707, {{"Tax Information / Currency", 2}}},
      {709, {{"Select Default Printer", 2}}},
      {710, {{"Envelope Setup", 1}}, {}, {}, {"Data.wsp"}, "Envelope Setup has only OK"},
      {711, {{"Print Job Sheet", 2}}},
      {712, {}, {}, {}, {"Convert.wsd"}, "the table is written with its defaults when missing"},
      {713, {}},  // the stand-in calculator starts and the command returns
      {714, {{"Brenvale - Graphics", 2}}},
      {901, {{"Select Part", 2}, {"New Docket", 143}}},
      {902, {{"Select Docket", 2}}},
      {903, {{"Select Part", 2}, {"Cash Return", 143}}},
      {904, {{"Select Docket Printer", 2}}},
      {802, {{"Company Details", 2}}},
      {803, {{"Header", 2}}},
      {806, {{"Print Letterhead", 2}}},
      {807, {{"New Letter", 2}}},
      {812, {{"Load Letter", 2}}},
      {808, {{"Inventory as of December 21, 2026", 2}}},
      {809, {{"Restocking", 2}}},
      {811, {{"Brenvale", 2}}},
      {810, {{"Brenvale", 2}}},
  };
}

std::vector<std::string> g_titles;
void NoteTitle(void*) { g_titles.push_back(ut::OpenDialogs().empty() ? "" : ut::OpenDialogs().back().title); }

// What differs between two pictures of the data directory, the scratch file left out (it is this
// workstation's own and is written by every rewrite, kept or abandoned).
std::vector<std::string> Differences(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : after) {
    if (name == TempFileName) continue;
    auto it = before.find(name);
    if (it == before.end()) out.push_back(name + " (new)");
    else if (it->second != bytes) out.push_back(name);
  }
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) out.push_back(name + " (removed)");
  return out;
}

}  // namespace

TEST_F(MenuSmokeTest, EveryBoundCommandLeavesByItsCancelPath) {
  StandInPrograms tools(homeDir + "/bin");
  tools.Add("gnome-calculator");
  Watchdog dog;
  // A window that waits this long with nothing to play has missed its script; generous, as the
  // first dialogs load the spelling dictionary and a sanitizer build is slow.
  ut::SetStallTimeoutMs(10000);
  std::map<int, Script> scripts;
  for (const Script& s : Scripts()) scripts[s.command] = s;
  std::vector<std::string> titleStore;
  int run = 0;
  for (const CommandEntry& e : CommandTable()) {
    if ((e.kind != Item && e.kind != RunTime) || !e.handler || !FindCommandHandler(e.handler)) continue;
    if (kSkipped.count(e.id)) continue;
    SCOPED_TRACE(std::to_string(e.id) + " " + e.caption);
    ++run;
    // The data set is such that the menu offers every command it shows (nothing greyed); the
    // calculator and the pictures leave the menu on a machine without them, and are run anyway.
    RefreshMenuState(MainMenu());
    if (plat::MenuHasItem(MainMenu(), e.id)) EXPECT_TRUE(plat::MenuItemEnabled(MainMenu(), e.id)) << "greyed in the menu";
    auto it = scripts.find(e.id);
    std::vector<std::string> expected;
    g_titles.clear();
    g_unscripted.clear();
    messages.clear();
    messageAnswers.clear();
    if (it != scripts.end()) {
      for (const Step& step : it->second.steps) {
        ut::Call(NoteTitle, nullptr, step.title);
        if (step.button == kEscape) ut::PressKey(plat::VK_ESCAPE, false, false, step.title);
        else ut::Click(step.button, step.title);
        expected.push_back(step.title);
      }
      messageAnswers = it->second.answers;
    } else {
      ut::Call(LeaveWhateverOpens, nullptr);
    }
    std::map<std::string, std::string> before = Snapshot(dataDir);
    ut::ResetStallCount();
    dog.Arm(e.id, 30);
    DispatchMenuCommand(e.id);
    dog.Disarm();
    if (e.id == 712) CallCommandHandler("CloseConversionTable", {});

    if (it == scripts.end()) {
      ut::ClearActions();
      std::string seen;
      for (const std::string& t : g_unscripted) seen += " \"" + t + "\"";
      std::string msgs;
      for (const CapturedMessage& m : messages) msgs += " <" + m.text + ">";
      std::printf("menu smoke: command %d has no script; it showed%s%s\n", e.id, seen.c_str(), msgs.c_str());
    } else {
      EXPECT_EQ(g_titles, expected);
      // A message is told by the start of its text.
      std::vector<std::string> texts;
      for (size_t k = 0; k < messages.size(); ++k) {
        const std::string& want = k < it->second.messages.size() ? it->second.messages[k] : "";
        texts.push_back(!want.empty() && messages[k].text.rfind(want, 0) == 0 ? want : messages[k].text);
      }
      EXPECT_EQ(texts, it->second.messages);
    }
    EXPECT_EQ(ut::PendingActions(), 0) << "a window of the script did not open";
    ut::ClearActions();
    EXPECT_EQ(ut::StallCount(), 0) << "a window did not end by its cancel path";
    ut::ResetStallCount();
    std::vector<std::string> open;
    for (const ut::DialogInfo& d : ut::OpenDialogs()) open.push_back(d.title);
    EXPECT_TRUE(open.empty()) << "left open: " << (open.empty() ? "" : open.back());
    for (const ut::DialogInfo& d : ut::OpenDialogs()) plat::DestroyWindow(d.hwnd);
    // The main window is there, enabled and answers: a typed letter opens its menu.
    ASSERT_TRUE(MainWindowExists());
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_EQ(plat::SendMessage(main, plat::WM_CHAR, 'c', 0), 2);
    plat::CloseOpenMenus();
    std::vector<std::string> changed = Differences(before, Snapshot(dataDir));
    if (it != scripts.end())
      changed.erase(std::remove_if(changed.begin(), changed.end(),
                                   [&](const std::string& n) { return it->second.writes.count(n.substr(0, n.find(' '))) > 0; }),
                    changed.end());
    EXPECT_TRUE(changed.empty()) << "written on cancel: " << ::testing::PrintToString(changed);
  }
  EXPECT_GT(run, 100);
}

TEST_F(MenuSmokeTest, ExitLeavesThroughTheCloseSequence) {
  Watchdog dog;
  messageAnswers = {7};  // Backup system files? No
  std::map<std::string, std::string> before = Snapshot(dataDir);
  dog.Arm(999, 30);
  DispatchMenuCommand(999);
  dog.Disarm();
  std::vector<std::string> texts;
  for (const CapturedMessage& m : messages) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Backup system files?", "Thank you for using Brenvale"}));
  EXPECT_FALSE(MainWindowExists());
  EXPECT_TRUE(plat::QuitRequested());
  EXPECT_TRUE(ut::OpenDialogs().empty());
  // Only the window's place and the workstation's settings are kept.
  std::vector<std::string> changed = Differences(before, Snapshot(dataDir));
  changed.erase(std::remove(changed.begin(), changed.end(), "Data.wsp"), changed.end());
  EXPECT_TRUE(changed.empty()) << ::testing::PrintToString(changed);
}
