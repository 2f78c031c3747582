// The main window: the day-change check after commands, typed menu letters, the close sequence,
// clicks, the placement, and a picture of the window with its status strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "shell/dispatch.h"
#include "shell/mainwindow.h"
#include "support/testdir.h"

namespace {

struct Call {
  std::string handler;
  std::vector<std::string> args;
};
std::vector<Call> g_calls;
bool g_closeAfterEditClient = false;
int g_backupsToFail = 0;  // backups that end without completing before one completes
void Record(const std::string& handler, const std::vector<std::string>& args) {
  g_calls.push_back({handler, args});
  if (handler == "Backup") {
    if (g_backupsToFail > 0) --g_backupsToFail;
    else SetDataChangedFlag("");  // what a completed backup does
  }
  if (handler == "ExitProgram") ExitProgram();
  if (handler == "EditClient" && g_closeAfterEditClient)
    plat::PostMessage(plat::MainWindowHandle(), plat::WM_CLOSE, 0, 0);
}

plat::LocalTime At(int y, int m, int d, int hh, int mm, int weekday) { return {y, m, d, hh, mm, 0, 0, weekday}; }

class MainWindowTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    g_calls.clear();
    SetHandlerTraceForTest(Record);
    ResetReminderCheckDateForTest();
    StatementThreadHandle = 0;
    TitleColourIndex = 0;
    WriteWholeFile("Help.txt", "Home page = https://www.brenvale.example/\r\n");
    ASSERT_EQ(CreateMainWindow(), 0);
    hwnd = plat::MainWindowHandle();
    ASSERT_NE(hwnd, 0);
  }
  void TearDown() override {
    plat::CloseOpenMenus();
    if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    plat::SetMainWindowHandle(0);
    if (plat::QuitRequested()) plat::RunMessageLoop();  // takes the quit request of a close
    SetHandlerTraceForTest(nullptr);
    plat::ResetClockForTest();
    StatementThreadHandle = 0;
    DataDirTest::TearDown();
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) plat::WaitAndProcessMessages(10);
  }
  std::vector<std::string> Handlers() {
    std::vector<std::string> h;
    for (const Call& c : g_calls) h.push_back(c.handler);
    return h;
  }
  plat::Hwnd hwnd = 0;
};

using Names = std::vector<std::string>;

TEST_F(MainWindowTest, DayChangeShowsTheRemindersDueOnce) {
  plat::SetClockForTest(At(2026, 12, 21, 23, 59, 1));
  DispatchMenuCommand(101);  // the first command only notes the date
  EXPECT_EQ(Handlers(), Names{"EditClient"});
  EXPECT_EQ(ReminderCheckDate(), "20261221");

  plat::SetClockForTest(At(2026, 12, 22, 0, 1, 2));
  g_calls.clear();
  DispatchMenuCommand(101);
  ASSERT_EQ(Handlers(), (Names{"EditClient", "ShowVehicleReminders"}));
  EXPECT_EQ(g_calls[1].args, (std::vector<std::string>{"0", "", "", "20261222"}));
  g_calls.clear();
  DispatchMenuCommand(101);
  EXPECT_EQ(Handlers(), Names{"EditClient"});

  // Load Reminders Due after midnight shows its own list only.
  plat::SetClockForTest(At(2026, 12, 23, 0, 1, 3));
  g_calls.clear();
  DispatchMenuCommand(208);
  ASSERT_EQ(Handlers(), Names{"ShowVehicleReminders"});
  EXPECT_EQ(g_calls[0].args, (std::vector<std::string>{"1", "", "", "20261223"}));

  // The clock set back a day counts as a change too.
  plat::SetClockForTest(At(2026, 12, 22, 9, 0, 2));
  g_calls.clear();
  DispatchMenuCommand(101);
  EXPECT_EQ(Handlers(), (Names{"EditClient", "ShowVehicleReminders"}));
}

TEST_F(MainWindowTest, ExitJustAfterMidnightShowsNoReminders) {
  plat::SetClockForTest(At(2026, 12, 21, 23, 59, 1));
  DispatchMenuCommand(101);
  plat::SetClockForTest(At(2026, 12, 22, 0, 0, 2));
  g_calls.clear();
  DispatchMenuCommand(999);  // runs the close sequence, which ends the main window
  EXPECT_EQ(Handlers(), Names{"ExitProgram"});
  EXPECT_FALSE(MainWindowExists());
  EXPECT_TRUE(plat::QuitRequested());
}

TEST_F(MainWindowTest, TypedLettersOpenTheirMenus) {
  ShowMainWindow();
  Settle();
  struct Case {
    char letter;
    int position;
  };
  for (Case c : {Case{'c', 0}, Case{'v', 1}, Case{'p', 5}, Case{'P', 5}, Case{'w', 9}, Case{'h', 10}}) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_CHAR, (unsigned char)c.letter, 0), 2);
    Settle();
    EXPECT_EQ(plat::OpenPopupMenu(), plat::GetSubMenu(MainMenu(), c.position));
    plat::CloseOpenMenus();
    Settle();
  }
  for (char other : {'z', '1', ' '}) {
    EXPECT_EQ(OpenMenuByLetter(other), -1);
    Settle();
    EXPECT_EQ(plat::OpenPopupMenu(), 0);
  }
}

TEST_F(MainWindowTest, MenuCharacterClosesTheBarOrBeeps) {
  ShowMainWindow();
  Settle();
  // The bar is selected, no drop-down open: the letter comes back as a typed character.
  EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_MENUCHAR, plat::MakeWParam('l', 0), 0), 0x10000);
  Settle();
  EXPECT_EQ(plat::OpenPopupMenu(), plat::GetSubMenu(MainMenu(), 4));
  plat::CloseOpenMenus();
  // A drop-down is open, or Tab: beep only.
  EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_MENUCHAR, plat::MakeWParam('l', 16), 0), 0);
  EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_MENUCHAR, plat::MakeWParam(9, 0), 0), 0);
}

TEST_F(MainWindowTest, OpeningAMenuRefreshesItsStateAndAChoiceIsDispatched) {
  ShowMainWindow();
  Settle();
  EXPECT_FALSE(plat::MenuItemEnabled(MainMenu(), 102));
  int f = OpenDataFileForWrite("Index");
  WriteRecord(f, "1001\x87nSMITH\x86John\x86St");
  CloseDataFile(f);
  OpenMenuByLetter('c');
  Settle();
  EXPECT_TRUE(plat::MenuItemEnabled(MainMenu(), 102));
  EXPECT_TRUE(plat::ChooseOpenMenuItem(102));
  Settle();
  EXPECT_EQ(Handlers(), Names{"LoadClient"});
  EXPECT_EQ(plat::OpenPopupMenu(), 0);

  // An item two submenus down (Ledger, Credit Card, Pay Credit Card, From Cash), once a credit
  // card exists.
  f = OpenDataFileForWrite("Ledger.wsd");
  WriteRecord(f, "zCREDIT CARD\x87VISA\x86V\x86\x86");
  CloseDataFile(f);
  g_calls.clear();
  OpenMenuByLetter('l');
  Settle();
  EXPECT_TRUE(plat::ChooseOpenMenuItem(543));
  Settle();
  ASSERT_EQ(Handlers(), Names{"NewLedgerTransfer"});
  EXPECT_EQ(g_calls[0].args, (std::vector<std::string>{"c", "1"}));
}

struct CloseCase {
  const char* name;
  int worker;  // StatementThreadHandle before the close
  const char* changed;
  std::vector<int> answers;
  std::vector<std::string> texts;  // the questions and messages in order
  bool closes;
  int workerAfter;
  bool backup;
};

const std::vector<CloseCase> kCloseCases = {
    {"nothing pending", 0, "", {}, {"Thank you for using Brenvale"}, true, 0, false},
    {"backup due, Cancel", 0, "x", {2}, {"Backup system files?"}, false, 0, false},
    {"backup due, Yes", 0, "x", {6}, {"Backup system files?", "Thank you for using Brenvale"}, true, 0, true},
    {"backup due, No", 0, "x", {7}, {"Backup system files?", "Thank you for using Brenvale"}, true, 0, false},
    // A backup that did not complete asks again.
    {"backup due, Yes but not completed, then No", 0, "x", {6, 7},
     {"Backup system files?", "Backup system files?", "Thank you for using Brenvale"}, true, 0, true},
    {"statements printing, No", 5, "", {7}, {"Statement print job is still running. Exit anyway?"}, false, 5, false},
    {"statements printing, Yes, backup Cancel", 5, "x", {6, 2},
     {"Statement print job is still running. Exit anyway?", "Backup system files?"}, false, 5, false},
    {"statements printing, Yes, backup No", 5, "x", {6, 7},
     {"Statement print job is still running. Exit anyway?", "Backup system files?", "Thank you for using Brenvale"},
     true, 0, false},
};

TEST_F(MainWindowTest, CloseSequenceBranches) {
  for (const CloseCase& c : kCloseCases) {
    SCOPED_TRACE(c.name);
    if (!plat::IsWindow(hwnd)) {
      if (plat::QuitRequested()) plat::RunMessageLoop();
      ASSERT_EQ(CreateMainWindow(), 0);
      hwnd = plat::MainWindowHandle();
    }
    WriteSetting("/pos", "");
    messages.clear();
    g_calls.clear();
    messageAnswers = c.answers;
    g_backupsToFail = c.answers.size() > 1 && c.answers[0] == 6 && c.worker == 0 ? 1 : 0;
    StatementThreadHandle = c.worker;
    SetDataChangedFlag(c.changed);
    TitleColourIndex = 3;
    plat::Rect r = plat::GetWindowRect(hwnd);

    plat::SendMessage(hwnd, plat::WM_CLOSE, 0, 0);

    std::vector<std::string> texts;
    for (const CapturedMessage& m : messages) texts.push_back(m.text);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(plat::IsWindow(hwnd), !c.closes);
    EXPECT_EQ(MainWindowExists(), !c.closes);
    EXPECT_EQ(plat::QuitRequested(), c.closes);
    EXPECT_EQ(StatementThreadHandle.load(), c.workerAfter);
    EXPECT_EQ(!g_calls.empty() && g_calls[0].handler == "Backup", c.backup);
    if (c.closes) {
      EXPECT_EQ(ReadSetting("/pos"), std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                                         std::to_string(r.right) + "," + std::to_string(r.bottom));
      // A completed backup leaves nothing unsaved.
      bool completed = c.backup && c.answers.back() == 6;
      EXPECT_EQ(ReadSetting("/bak"), completed ? std::string() : std::string(c.changed));
      EXPECT_EQ(ReadSetting("/clr"), "3");
    } else {
      EXPECT_EQ(ReadSetting("/pos"), "");  // nothing saved while the program stays
    }
  }
}

TEST_F(MainWindowTest, StartAndCloseThroughTheMessageLoop) {
  ShowMainWindow();
  // The close box, Alt+F4 and Exit all arrive as the close request.
  plat::PostMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(101, 0), 0);
  plat::PostMessage(hwnd, plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(RunMainMessageLoop(), 0);
  EXPECT_EQ(Handlers(), Names{"EditClient"});
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "Thank you for using Brenvale");
  EXPECT_FALSE(plat::IsWindow(hwnd));
  EXPECT_FALSE(plat::QuitRequested());
}

TEST_F(MainWindowTest, AcceleratorsActOnlyInTheMainLoop) {
  ShowMainWindow();
  Settle();
  // Outside the main loop (as inside every dialog loop) the keys keep their own meaning.
  plat::PostKeyForTest(hwnd, 'k', true);
  Settle();
  EXPECT_TRUE(g_calls.empty());

  // The accelerator's command is posted behind what is queued already: a command queued after
  // the key ends the loop once both have run.
  g_closeAfterEditClient = true;
  plat::PostKeyForTest(hwnd, 'k', true);
  plat::PostMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(101, 0), 0);
  EXPECT_EQ(RunMainMessageLoop(), 0);
  g_closeAfterEditClient = false;
  EXPECT_EQ(Handlers(), (Names{"EditClient", "ShowBookings"}));
}

TEST_F(MainWindowTest, MaximisedPlacementIsMarked) {
  ShowMainWindow();
  plat::ShowWindowMaximised(hwnd);
  Settle();
  plat::SendMessage(hwnd, plat::WM_CLOSE, 0, 0);
  std::string pos = ReadSetting("/pos");
  ASSERT_GE(pos.size(), 2u);
  EXPECT_EQ(pos.substr(pos.size() - 2), ",x");
}

TEST_F(MainWindowTest, PlacementFromTheSavedSetting) {
  struct Case {
    const char* pos;
    MainPlacement want;
  };
  plat::Rect work{0, 0, 1600, 1000};
  for (Case c : {Case{"100,50,900,650", {100, 50, 800, 600, false}}, Case{"0,0,300,200", {0, 0, 640, 400, false}},
                 Case{"0,0,300,200,x", {0, 0, 640, 400, true}}, Case{"", {0, 0, 1600, 1000, false}},
                 Case{"10.4,20.6,810,620", {10, 21, 800, 599, false}}}) {
    MainPlacement p = PlacementFromSetting(c.pos, work);
    EXPECT_EQ(p.x, c.want.x) << c.pos;
    EXPECT_EQ(p.y, c.want.y) << c.pos;
    EXPECT_EQ(p.width, c.want.width) << c.pos;
    EXPECT_EQ(p.height, c.want.height) << c.pos;
    EXPECT_EQ(p.maximised, c.want.maximised) << c.pos;
  }
}

TEST_F(MainWindowTest, PlacementOnAWorkAreaThatDoesNotStartAtTheCorner) {
  // A panel 60 pixels wide on the left and 30 high at the top.
  plat::Rect work{60, 30, 1660, 1030};
  MainPlacement p = PlacementFromSetting("", work);
  EXPECT_EQ(p.x, 60);
  EXPECT_EQ(p.y, 30);
  EXPECT_EQ(p.width, 1600);
  EXPECT_EQ(p.height, 1000);
  p = PlacementFromSetting("100,50,300,200", work);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 400);
}

TEST_F(MainWindowTest, RightClickCyclesTheTitleColour) {
  TitleColourIndex = 7;
  plat::SendMessage(hwnd, plat::WM_RBUTTONDOWN, 0, plat::MakeLParam(5, 5));
  EXPECT_EQ(TitleColourIndex, 1);
  EXPECT_EQ(TitleColour(1, false), plat::Rgb(220, 0, 0));
  EXPECT_EQ(TitleColour(6, true), plat::Rgb(0, 164, 164));
  plat::SendMessage(hwnd, plat::WM_RBUTTONDOWN, 0, plat::MakeLParam(5, 5));
  EXPECT_EQ(TitleColourIndex, 2);
}

TEST_F(MainWindowTest, StoredColourZeroOrNoneGivesCyan) {
  for (const char* stored : {"", "0"}) {
    WriteSetting("/clr", stored);
    TitleColourIndex = 0;
    ShowMainWindow();
    plat::InvalidateWindow(hwnd);
    plat::UpdateWindow(hwnd);
    Settle();
    EXPECT_EQ(TitleColourIndex, 6) << stored;
  }
}

TEST_F(MainWindowTest, DoubleClicksOnTheStrip) {
  struct Case {
    int x, y;
    const char* handler;
  };
  int w = MainWindowWidth, h = MainWindowHeight;
  for (Case c : {Case{10, h - 10, "SelectPrinter"}, Case{10, 10, "ShowAboutBox"}, Case{w / 2 + 5, h - 10, "ShowAboutBox"}}) {
    g_calls.clear();
    plat::SendMessage(hwnd, plat::WM_LBUTTONDBLCLK, 0, plat::MakeLParam(c.x, c.y));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].handler, c.handler);
    EXPECT_EQ(g_calls[0].args, std::vector<std::string>{"0"});
  }
}

TEST_F(MainWindowTest, MinimumSizeIsTwoFifthsOfTheWorkArea) {
  plat::MinMaxInfo info;
  plat::SendMessage(hwnd, plat::WM_GETMINMAXINFO, 0, reinterpret_cast<plat::LParam>(&info));
  plat::Rect work = plat::DesktopWorkArea();
  EXPECT_EQ(info.minTrackWidth, (work.right - work.left) * 2 / 5);
  EXPECT_EQ(info.minTrackHeight, (work.bottom - work.top) * 2 / 5);
}

TEST_F(MainWindowTest, EndOfSessionIsRefused) {
  EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_QUERYENDSESSION, 0, 0), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Brenvale still running.\x86Please exit program and Shutdown again");
  EXPECT_TRUE(plat::IsWindow(hwnd));
}

TEST_F(MainWindowTest, StatusDateText) {
  plat::SetClockForTest(At(2026, 12, 15, 10, 0, 2));
  EXPECT_EQ(StatusDateText(), "Tuesday December 15");
  plat::SetClockForTest(At(2027, 3, 1, 10, 0, 1));
  EXPECT_EQ(StatusDateText(), "Monday March 1");
}

TEST_F(MainWindowTest, PictureOfTheWindowWithItsStatusStrip) {
  plat::SetClockForTest(At(2026, 12, 15, 10, 0, 2));
  WriteSetting("/prn", "Workshop Laser");
  WriteSetting("cpy", "Smith Motors\x86" "1 Main St");
  // A fresh window: its date text is made on creation.
  plat::DestroyWindow(hwnd);
  ASSERT_EQ(CreateMainWindow(), 0);
  hwnd = plat::MainWindowHandle();
  ShowMainWindow();
  Settle();

  std::string png = dataDir + "/../main.png";
  ASSERT_TRUE(plat::uitest::SaveWindowPng(hwnd, png));
  plat::BitmapHandle shot = plat::LoadBitmapFile(png);
  ASSERT_NE(shot, 0);
  plat::Size s = plat::GetBitmapSize(shot);
  ASSERT_GT(s.cx, 100);
  ASSERT_GT(s.cy, 100);
  // Somewhere along the bottom lies the light-grey strip; the top left of the client is black.
  int grey = 0;
  for (int y = s.cy - 25; y < s.cy; ++y)
    if (plat::GetBitmapPixel(shot, s.cx - 3, y) == plat::kLightGrey) ++grey;
  EXPECT_GT(grey, 10);
  plat::DeleteBitmap(shot);

  // What the strip shows, read from a recording of its painting.
  plat::Rect client = plat::GetClientRect(hwnd);
  plat::Dc dc = plat::CreateRecordingDc(96, client.right, client.bottom);
  PaintStatusStripOn(dc, client);
  std::string all;
  for (const std::string& op : plat::RecordedOperations(dc)) all += op + "\n";
  plat::ReleaseDc(dc);
  EXPECT_NE(all.find("Workshop Laser"), std::string::npos) << all;
  EXPECT_NE(all.find("Tuesday December 15"), std::string::npos) << all;
}

}  // namespace

// The saved placement gives back the window it was made from, so the window does not creep at
// every start; a minimised window saves its normal rectangle and no maximised mark.
TEST_F(MainWindowTest, SavedPlacementRoundTrips) {
  enum Show { Normal, Maximised, MinimisedAfterMaximised, Minimised };
  struct Case {
    const char* pos;
    Show show;
    const char* saved;
  };
  for (Case c : {Case{"100,50,900,650", Normal, "100,50,900,650"},
                 Case{"100,50,900,650,x", Normal, "100,50,900,650,x"},
                 Case{"120,80,920,680", Maximised, "120,80,920,680,x"},
                 Case{"120,80,920,680", MinimisedAfterMaximised, "120,80,920,680"},
                 Case{"120,80,920,680,x", Minimised, "120,80,920,680"}}) {
    SCOPED_TRACE(std::string(c.pos) + " " + std::to_string(c.show));
    if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    WriteSetting("/pos", c.pos);
    ASSERT_EQ(CreateMainWindow(), 0);
    hwnd = plat::MainWindowHandle();
    ShowMainWindow();
    Settle();
    if (c.show == Maximised || c.show == MinimisedAfterMaximised) plat::ShowWindowMaximised(hwnd);
    Settle();
    if (c.show == Minimised || c.show == MinimisedAfterMaximised) plat::ShowWindowMinimised(hwnd);
    Settle();
    plat::SendMessage(hwnd, plat::WM_CLOSE, 0, 0);
    EXPECT_EQ(ReadSetting("/pos"), c.saved);
    if (plat::QuitRequested()) plat::RunMessageLoop();
  }
}

// At the smallest width the titles wrap onto further rows: each lies whole inside the window,
// none on another, and the window's client area starts below the last row.
TEST_F(MainWindowTest, MenuTitlesStayWithinTheSmallestWindow) {
  plat::DestroyWindow(hwnd);
  WriteSetting("/pos", "0,0,10,10");
  ASSERT_EQ(CreateMainWindow(), 0);
  hwnd = plat::MainWindowHandle();
  ShowMainWindow();
  Settle();
  plat::Rect win = plat::GetWindowRect(hwnd);
  ASSERT_EQ(win.right - win.left, plat::DesktopWorkArea().right * 2 / 5);
  std::vector<plat::Rect> titles;
  for (int p = 0; p <= 10; ++p) {
    plat::Rect r = plat::GetMenuItemRect(hwnd, p);
    SCOPED_TRACE(p);
    EXPECT_GT(r.right, r.left);
    EXPECT_GE(r.left, win.left);
    EXPECT_LE(r.right, win.right);
    for (const plat::Rect& o : titles)
      EXPECT_TRUE(r.left >= o.right || r.right <= o.left || r.top >= o.bottom || r.bottom <= o.top);
    titles.push_back(r);
  }
  EXPECT_GT(titles.back().top, titles.front().top) << "the titles should take more than one row";
  EXPECT_LE(plat::ClientHeight(hwnd), win.bottom - titles.back().bottom);
}

TEST_F(MainWindowTest, TheDataChangedMarkIsKeptBeforeTheClose) {
  // A program killed after a change must still offer the backup at its next start.
  ASSERT_EQ(ReadSetting("/bak"), "");
  SetDataChangedFlag("");
  int f = OpenDataFileForWrite("Ledger.wsd");
  ASSERT_NE(f, 0);
  WriteRecord(f, "zBANK");
  ASSERT_TRUE(CloseDataFile(f));
  ASSERT_EQ(DataChangedFlag(), "x");
  plat::SendMessage(hwnd, plat::WM_TIMER, 999, 0);
  EXPECT_EQ(ReadSetting("/bak"), "x");

  // The next start, with no close in between.
  plat::DestroyWindow(hwnd);
  plat::SetMainWindowHandle(0);
  SetDataChangedFlag("");
  ASSERT_EQ(CreateMainWindow(), 0);
  hwnd = plat::MainWindowHandle();
  EXPECT_EQ(DataChangedFlag(), "x");

  // A completed backup takes the mark away at once too.
  plat::SendMessage(hwnd, plat::WM_COMMAND, 702, 0);
  EXPECT_EQ(Handlers(), Names{"Backup"});
  EXPECT_EQ(ReadSetting("/bak"), "");
}
