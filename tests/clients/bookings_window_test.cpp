// The Bookings window driven as a user drives it: its own loop beside a main window, the day
// list's keys, the booking dialog, the day marks, the calendar and the reload after a Restore.
#include "clients/bookingswindow.h"

#include <string>
#include <vector>

#include "clients/bookingcalendar.h"
#include "clients/bookingstore.h"
#include "clients/clienthooks.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;

// Command ids that reached the main window, in order of arrival. SetUp empties the list, so
// whatever a test finds here was sent during that test.
std::vector<int> g_mainCommands;

// Joins the records with "|" and no leading bar, so a file holding one record gives just that
// record, such as "y20240315", and an extra record would show up in the comparison.
std::string BookingRecordsJoined() {
  std::string all;
  ReadEveryRecord(BookingFile, [&](const std::string& r) { all += (all.empty() ? "" : "|") + r; });
  return all;
}
// Notes the low word of each WM_COMMAND, which is the command id, and still hands the message to
// the default procedure.
plat::LResult MainProc(plat::Hwnd h, unsigned msg, plat::WParam w, plat::LParam l) {
  if (msg == plat::WM_COMMAND) g_mainCommands.push_back(static_cast<int>(plat::LoWord(w)));
  return plat::DefWindowProc(h, msg, w, l);
}

// Tests queue clicks, keys and At callbacks first and then call ShowBookings, which plays them in
// order and returns once the window has closed. Callbacks are passed by address, so they have to
// live until then. They capture nothing, so their results come back through static locals, which
// are checked after ShowBookings returns.
class BookingsWindowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    // The fixed clock makes March 15, 2024 the day the window opens on. Records dated 20240315 are
    // therefore visible without any navigation.
    plat::SetClockForTest({2024, 3, 15, 10, 0, 0, 0, 5});
    plat::WindowLayout layout;
    layout.title = "Main";
    layout.proc = MainProc;
    main = plat::CreateProcWindow(layout);
    plat::ShowWindow(main, true);
    plat::SetMainWindowHandle(main);
    // Emptied only after the window exists and is shown, so commands sent during its creation
    // cannot count.
    g_mainCommands.clear();
    SetDataChangedFlag("");
  }
  void TearDown() override {
    // The accelerators go before the window they point to. The handle check is needed because the
    // window may already be gone, and resetting the hooks keeps one test's lambdas out of the
    // next.
    plat::SetMainAccelerators(0, 0);
    if (plat::IsWindow(main)) plat::DestroyWindow(main);
    plat::SetMainWindowHandle(0);
    SetClientFeatureHooks(ClientFeatureHooks());
    plat::ResetClockForTest();
    UiTest::TearDown();
  }
  // Builds a booking without its kind letter, which callers put in front as "b". In the array,
  // slot 1 is the date, 2 the name, 6 the rego, 9 the notes and 10 the time; slot 0 is a filler.
  static std::string Booking(const std::string& date, const std::string& name, const std::string& time = "",
                             const std::string& rego = "", const std::string& notes = "") {
    FieldArray f{"", date, name, "", "", "", rego, "", "", notes, time};
    return JoinRecord(f);
  }
  // Describes the window afresh on each call and returns a reference into a static, so the result
  // holds only until the next call. An id that is not found gives a default ControlInfo instead of
  // a null pointer.
  static const ut::ControlInfo& Control(int id) {
    static ut::DialogInfo d;
    d = ut::DescribeDialog(BookingsWindowHandle);
    static ut::ControlInfo none;
    const ut::ControlInfo* c = ut::FindControl(d, id);
    return c ? *c : none;
  }
  static int Selection() { return plat::ListGetCurSel(plat::GetDlgItem(BookingsWindowHandle, 102)); }
  // Copies the texts out, because the list no longer exists when the expectations run after
  // ShowBookings.
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    plat::Hwnd list = plat::GetDlgItem(BookingsWindowHandle, 102);
    for (int i = 0; i < plat::ListCount(list); ++i) rows.push_back(plat::ListItemText(list, i));
    return rows;
  }
  plat::Hwnd main = 0;
};

// The flag proves that the callback ran. Without it, a skipped step would leave the expectations
// inside it untested and the test would still pass.
TEST_F(BookingsWindowTest, ADayWithoutBookingsShowsOneEmptyRowAndClosingWritesNothing) {
  static bool checked = false;
  checked = false;
  auto check = [] {
    checked = true;
    EXPECT_EQ(Rows(), (std::vector<std::string>{""}));
    EXPECT_EQ(Selection(), 0);
    // These commands need a booking to act on, and the empty row is not one. New (111) must stay
    // available.
    for (int id : {112, 113, 116, 120, 122, 123, 121}) EXPECT_FALSE(Control(id).enabled) << id;
    EXPECT_TRUE(Control(111).enabled);
    EXPECT_EQ(Control(103).text, "March 15, 2024");
    EXPECT_EQ(Control(117).text, "March 2024");
    EXPECT_EQ(ut::DescribeDialog(BookingsWindowHandle).width, 540);
    // The reference is used only until the next call to Control, which would overwrite it.
    const ut::ControlInfo& edit = Control(112);
    EXPECT_TRUE(edit.isDefault);
    EXPECT_EQ(edit.x, 295);
    EXPECT_EQ(edit.y, 283);
  };
  // Double-clicking the empty row must open no booking dialog, since the next steps are addressed
  // to the Bookings window itself.
  ut::DoubleClickRow(102, 0, "Bookings");
  At(&check, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  EXPECT_TRUE(checked);
  EXPECT_EQ(BookingsWindowHandle, 0);
  // Opening and closing without a change must not even create the booking file.
  EXPECT_FALSE(plat::FileExists(plat::ResolveName(BookingFile)));
  EXPECT_EQ(DataChangedFlag(), "");
}

// A booking takes two rows, its main row and its notes row, and an empty row separates it from the
// next. So n bookings fill 3n - 1 rows and booking k, counted from zero, starts at row 3k: two
// bookings give 5 rows and the second starts at row 3.
TEST_F(BookingsWindowTest, NewBookingsReplaceTheEmptyRowAndGetASeparator) {
  ut::Click(111, "Bookings");
  ut::TypeText(101, "Smith", "New Booking");
  ut::PickRow(100, 3, "New Booking");  // 9:00 AM
  ut::Click(1, "New Booking");
  static std::vector<std::string> afterFirst;
  auto first = [] { afterFirst = Rows(); };
  At(&first, "Bookings");
  ut::Click(111, "Bookings");
  ut::TypeText(101, "Jones", "New Booking");
  ut::Click(1, "New Booking");
  static std::vector<std::string> afterSecond;
  static int selection = -1;
  auto second = [] {
    afterSecond = Rows();
    selection = Selection();
  };
  At(&second, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  // A one-digit hour is stored with two spaces in front, so the expected text needs them too.
  std::string smith = Booking("20240315", "Smith", "  9:00 AM");
  ASSERT_EQ(afterFirst.size(), 2u);
  // A row holds the display text, then G, then the full record.
  EXPECT_EQ(afterFirst[0], FormatBookingRow(smith) + G + smith);
  // The notes row is present even when the notes are empty, and then holds only the separator and
  // a colon.
  EXPECT_EQ(afterFirst[1], S + ":");
  ASSERT_EQ(afterSecond.size(), 5u);
  EXPECT_EQ(afterSecond[2], "");
  // The new booking is added below Smith in the list and becomes the selected one, although the
  // file below holds Jones first.
  EXPECT_EQ(GetField(afterSecond[3], 2), "Jones");
  EXPECT_EQ(selection, 3);
  std::vector<std::string> stored = ReadRecords(BookingFile);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], "b" + Booking("20240315", "Jones"));
  EXPECT_EQ(stored[1], "b" + smith);
}

// Three bookings start at rows 0, 3 and 6. From row 4, Up goes to 3, the start of the same
// booking, then to 0, and a third Up stays at 0. Down goes to 3 and then 6, and the extra Down
// before the last reading stays at 6. That gives 3, 0, 0, 3, 6.
TEST_F(BookingsWindowTest, UpAndDownMoveByWholeBookingsLeftAndRightChangeTheDay) {
  WriteRecords(BookingFile, {"b" + Booking("20240315", "A", "  8:00 AM"), "b" + Booking("20240315", "B", "  9:00 AM"),
                             "b" + Booking("20240315", "C", "10:00 AM")});
  static std::vector<int> seen;
  seen.clear();
  auto note = [] { seen.push_back(Selection()); };
  auto select4 = [] { plat::ListSetCurSel(plat::GetDlgItem(BookingsWindowHandle, 102), 4); };
  // The arrow keys act on the list, so it needs the focus before the first one is pressed.
  ut::Focus(102, "Bookings");
  At(&select4, "Bookings");  // the notes row of the second booking
  ut::PressKey(plat::VK_UP, false, false, "Bookings");
  At(&note, "Bookings");
  ut::PressKey(plat::VK_UP, false, false, "Bookings");
  At(&note, "Bookings");
  ut::PressKey(plat::VK_UP, false, false, "Bookings");
  At(&note, "Bookings");
  ut::PressKey(plat::VK_DOWN, false, false, "Bookings");
  At(&note, "Bookings");
  ut::PressKey(plat::VK_DOWN, false, false, "Bookings");
  ut::PressKey(plat::VK_DOWN, false, false, "Bookings");
  At(&note, "Bookings");
  static std::string dateAfterRight, dateAfterLeft;
  auto right = [] { dateAfterRight = Control(103).text; };
  auto left = [] { dateAfterLeft = Control(103).text; };
  // One Right goes from the 15th to the 16th. The two Lefts then pass the 15th and end on the
  // 14th.
  ut::PressKey(plat::VK_RIGHT, false, false, "Bookings");
  At(&right, "Bookings");
  ut::PressKey(plat::VK_LEFT, false, false, "Bookings");
  ut::PressKey(plat::VK_LEFT, false, false, "Bookings");
  At(&left, "Bookings");
  ut::PressKey(plat::VK_ESCAPE, false, false, "Bookings");
  ShowBookings();
  EXPECT_EQ(seen, (std::vector<int>{3, 0, 0, 3, 6}));
  EXPECT_EQ(dateAfterRight, "March 16, 2024");
  EXPECT_EQ(dateAfterLeft, "March 14, 2024");
  EXPECT_EQ(BookingsWindowHandle, 0);
}

// Both records are identical, so text alone cannot tell them apart. An edit that replaced every
// record equal to the old one would change both; exactly one may gain the phone number.
TEST_F(BookingsWindowTest, EnterEditsTheSelectedBookingAndTwinsStayTwo) {
  std::string twin = Booking("20240315", "Twin", "  9:00 AM");
  WriteRecords(BookingFile, {"b" + twin, "b" + twin});
  ut::Focus(102, "Bookings");
  ut::PressKey(plat::VK_RETURN, false, false, "Bookings");
  ut::TypeText(103, "5551234", "Edit Booking");
  ut::Click(1, "Edit Booking");
  static std::vector<std::string> rows;
  auto read = [] { rows = Rows(); };
  At(&read, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  // Slot 4 is the phone. Only that field differs from the twin.
  FieldArray f{"", "20240315", "Twin", "", "5551234", "", "", "", "", "", "  9:00 AM"};
  std::string changed = JoinRecord(f);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], FormatBookingRow(changed) + G + changed);
  EXPECT_EQ(rows[3], FormatBookingRow(twin) + G + twin);
  std::vector<std::string> stored = ReadRecords(BookingFile);
  EXPECT_EQ(stored, (std::vector<std::string>{"b" + changed, "b" + twin}));
}

// Row 6 is the start of the third booking. Deleting it leaves 5 rows, and the selection has to
// fall back to row 3, the start of the booking before it, since row 6 no longer exists.
TEST_F(BookingsWindowTest, DeletingTheLastOfThreeSelectsTheSecond) {
  WriteRecords(BookingFile, {"b" + Booking("20240315", "A", "  8:00 AM"), "b" + Booking("20240315", "B", "  9:00 AM"),
                             "b" + Booking("20240315", "C", "10:00 AM")});
  // 6 is the Yes answer to the delete question; without a Yes the booking would stay.
  messageAnswers = {6};
  auto selectLast = [] { plat::ListSetCurSel(plat::GetDlgItem(BookingsWindowHandle, 102), 6); };
  At(&selectLast, "Bookings");
  ut::Click(112, "Bookings");
  ut::Click(203, "Edit Booking");
  static std::vector<std::string> rows;
  static int selection = -1;
  auto read = [] {
    rows = Rows();
    selection = Selection();
  };
  At(&read, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(selection, 3);
  EXPECT_EQ(GetField(rows[3], 2), "B");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].text, "Delete Booking for C?");
  EXPECT_EQ(ReadRecords(BookingFile).size(), 2u);
}

// The two boxes exclude each other. Ticking 131 and then 132 must leave 131 clear and a single "y"
// record for the day, not an "x" and a "y" record together.
TEST_F(BookingsWindowTest, DayMarksFollowTheBoxesAndTheCalendarTakesClicks) {
  static std::string afterModerate, afterClick, afterBand;
  static int upChecked = -1;
  ut::Click(131, "Bookings");
  ut::Click(132, "Bookings");
  auto moderate = [] {
    upChecked = Control(131).checked;
    afterModerate = BookingRecordsJoined();
  };
  At(&moderate, "Bookings");
  // Clicking the ticked box again removes the mark, which is why the file is empty at the end.
  ut::Click(132, "Bookings");
  // A click in the middle of the 20th's cell, then one in the weekday band.
  SetCalendarCellSize(plat::DuToPixelsX(125), plat::DuToPixelsY(88));
  // The frame is computed from the cell size set just above, so that call has to come first. The
  // centre of the frame is well away from the neighbouring days.
  plat::Rect r = CalendarFrameRect("20240320");
  ut::ClickPoint(199, (r.left + r.right) / 2, (r.top + r.bottom) / 2, "Bookings");
  // An empty step between a click and the reading of the label, so that the date is not read too
  // early.
  auto wait = [] {};
  At(&wait, "Bookings");
  auto clicked = [] { afterClick = Control(103).text; };
  At(&clicked, "Bookings");
  // This point lies in the weekday band above the days, so the date must stay on the 20th.
  ut::ClickPoint(199, 40, 3, "Bookings");
  At(&wait, "Bookings");
  auto band = [] { afterBand = Control(103).text; };
  At(&band, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  EXPECT_EQ(upChecked, 0);
  EXPECT_EQ(afterModerate, "y20240315");
  EXPECT_EQ(afterClick, "March 20, 2024");
  EXPECT_EQ(afterBand, "March 20, 2024");
  EXPECT_TRUE(ReadRecords(BookingFile).empty());
}

// The "z3" record keeps three months. Four steps back from March 2024 pass February, January and
// December and land on November 1, 2023, which is too old, so the list and New are both disabled.
TEST_F(BookingsWindowTest, ADayBeyondTheMonthsToKeepIsGreyed) {
  WriteRecords(BookingFile, {"z3", "b" + Booking("20231101", "Old")});
  // Both start as true, so the test fails if the callback never runs.
  static bool listEnabled = true, newEnabled = true;
  static std::string date;
  for (int i = 0; i < 4; ++i) ut::Click(118, "Bookings");
  auto check = [] {
    listEnabled = Control(102).enabled;
    newEnabled = Control(111).enabled;
    date = Control(103).text;
  };
  At(&check, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  EXPECT_EQ(date, "November 1, 2023");
  EXPECT_FALSE(listEnabled);
  EXPECT_FALSE(newEnabled);
  // Closing purged the old booking and kept the months.
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"z3"}));
}

// Stands in for a Restore by replacing the booking file behind the open window's back.
TEST_F(BookingsWindowTest, RestoreReloadsTheDayAndClosingTheMainWindowClosesTheWindow) {
  static std::vector<std::string> rows;
  auto restore = [] {
    int f = OpenDataFileForWrite(BookingFile);
    WriteRecord(f, "b" + Booking("20240315", "Restored"));
    WriteRecord(f, "x20240315");
    CloseDataFile(f);
    SetDataChangedFlag("");
    // Command 1000 tells the window to reload. It is posted, not sent, so it is handled after this
    // callback has returned and the file is closed.
    plat::PostMessage(BookingsWindowHandle, plat::WM_COMMAND, plat::MakeWParam(1000, 0), 0);
  };
  At(&restore, "Bookings");
  static int upChecked = 0;
  auto read = [] {
    rows = Rows();
    upChecked = Control(131).checked;
  };
  At(&read, "Bookings");
  // Box 201 holds the months to keep. Its new value is expected as "z6" in the file, though no
  // button is pressed to save it.
  ut::TypeText(201, "6", "Bookings");
  // Clearing the main window handle is the only thing that ends the window's loop here; no Close
  // click or Escape follows.
  auto closeMain = [] { plat::SetMainWindowHandle(0); };
  At(&closeMain, "Bookings");
  ShowBookings();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(GetField(rows[0], 2), "Restored");
  EXPECT_EQ(upChecked, 1);
  EXPECT_EQ(BookingsWindowHandle, 0);
  std::vector<std::string> stored = ReadRecords(BookingFile);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[0], "z6");
}

// Both keys are in the main window's table, but L is pressed in the Bookings window and K is
// posted to the main window. Only 210 may arrive, so a 111 in the list would mean that the main
// menu had taken a key from the wrong window.
TEST_F(BookingsWindowTest, KeysInTheWindowAreItsOwnKeysElsewhereReachTheMainMenu) {
  plat::SetMainAccelerators(main, plat::CreateAcceleratorTable({{'K', 210}, {'L', 111}}));
  ut::PressKey('L', false, true, "Bookings");
  auto toMain = [] { plat::PostKeyForTest(plat::MainWindowHandle(), 'K', true); };
  At(&toMain, "Bookings");
  static std::vector<int> commands;
  auto wait = [] {};
  // Several empty steps give the posted key time to be translated and delivered.
  for (int i = 0; i < 5; ++i) At(&wait, "Bookings");
  // Copied while the Bookings window is still open, which shows that the main menu works beside it
  // and not just after it closes.
  auto read = [] { commands = g_mainCommands; };
  At(&read, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  EXPECT_EQ(commands, (std::vector<int>{210}));
}

// Work Order is pressed on three bookings, at rows 0, 3 and 6. The first lacks a rego and the
// third names a vehicle that is not on file, so only the second may reach the hook.
TEST_F(BookingsWindowTest, WorkOrderNeedsARegoAndAKnownVehicle) {
  WriteRecords(BookingFile, {"b" + Booking("20240315", "NoRego"), "b" + Booking("20240315", "Known", "  9:00 AM", "ABC1"),
                             "b" + Booking("20240315", "Unknown", "10:00 AM", "ZZZ9")});
  WriteRecords("1001.wsc", {"nKnown" + S + "Kim" + S + S + S + S + S + S + S + S + S + "111" + S + "222",
                            "a20240101", "rABC1" + S + "Toyota" + S + "Camry"});
  // The client file was written directly, so its index entries have to be made here before the
  // window looks for ABC1.
  UpdateClientIndexes("1001.wsc");
  static std::string workOrderFile, workOrderRego;
  ClientFeatureHooks hooks;
  // Takes the place of the work order screen and keeps the client file and rego it was given.
  hooks.newWorkOrder = [](const std::string& file, const std::string&, const std::string& rego) {
    workOrderFile = file;
    workOrderRego = rego;
  };
  SetClientFeatureHooks(hooks);
  // The answers are used in order: 1 closes the message about the missing rego and 7 is No to
  // adding ZZZ9. The known vehicle asks nothing.
  messageAnswers = {1, 7};
  ut::Click(116, "Bookings");  // row 0: no rego
  auto second = [] { plat::ListSetCurSel(plat::GetDlgItem(BookingsWindowHandle, 102), 3); };
  At(&second, "Bookings");
  ut::Click(116, "Bookings");
  auto third = [] { plat::ListSetCurSel(plat::GetDlgItem(BookingsWindowHandle, 102), 6); };
  At(&third, "Bookings");
  ut::Click(116, "Bookings");  // unknown rego, answered No
  static std::vector<std::string> rows;
  auto read = [] { rows = Rows(); };
  At(&read, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "A Rego is required before starting a Work Order");
  EXPECT_EQ(messages[1].text, "Vehicle ZZZ9 is not currently in the system ..." + S + "Would you like to add it now?");
  EXPECT_EQ(workOrderFile, "1001.wsc");
  EXPECT_EQ(workOrderRego, "ABC1");
  // The booking was brought up to date from the client and vehicle records.
  ASSERT_GE(rows.size(), 4u);
  // These are columns of the display text, not slots of the record. Surname and first name share
  // column 2, which moves the phone to column 3.
  EXPECT_EQ(GetField(rows[3], 2), "Known, Kim");
  EXPECT_EQ(GetField(rows[3], 3), "111");
  EXPECT_EQ(GetField(rows[3], 6), "Toyota");
}

// The client is chosen inside the booking dialog, so its details have to appear in the fields
// first and reach the file only with OK.
TEST_F(BookingsWindowTest, GetClientFillsTheBookingFromTheClient) {
  WriteRecords("1001.wsc", {"nBrown" + S + "Ann" + S + S + S + S + S + S + S + S + S + "5550001" + S + "0400999888",
                            "a20240101"});
  UpdateClientIndexes("1001.wsc");
  ut::Click(111, "Bookings");
  ut::Click(204, "New Booking");
  ut::PickRow(103, 0, "Select Client");
  ut::Click(1, "Select Client");
  static std::string surname, phone;
  // By now Select Client has closed, so the innermost dialog is New Booking again.
  auto read = [] {
    surname = plat::GetDlgItemText(plat::InnermostDialog(), 101);
    phone = plat::GetDlgItemText(plat::InnermostDialog(), 103);
  };
  At(&read, "New Booking");
  ut::Click(1, "New Booking");
  ut::Click(2, "Bookings");
  ShowBookings();
  EXPECT_EQ(surname, "Brown");
  EXPECT_EQ(phone, "5550001");
  // The booking keeps the phone in slot 4 and the second number in slot 5, whatever their places
  // in the client record.
  FieldArray f{"", "20240315", "Brown", "Ann", "5550001", "0400999888"};
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"b" + JoinRecord(f)}));
}

// A booking whose vehicle is not on file and whose client is not known: Work Order asks for the
// owner first; cancelling that ends the command without a work order.
TEST_F(BookingsWindowTest, WorkOrderForAnUnknownVehicleAsksForItsOwner) {
  WriteRecords(BookingFile, {"b" + Booking("20240315", "New", "", "NEW1")});
  WriteRecords("1001.wsc", {"nSomeone", "a20240101"});
  UpdateClientIndexes("1001.wsc");
  static bool workOrder = false;
  ClientFeatureHooks hooks;
  hooks.newWorkOrder = [](const std::string&, const std::string&, const std::string&) { workOrder = true; };
  SetClientFeatureHooks(hooks);
  // Yes to adding the vehicle, which leads on to the choice of its owner.
  messageAnswers = {6};
  ut::Click(116, "Bookings");
  // With no owner chosen there is nothing to attach the vehicle to, so the hook must not run and
  // no second message may appear.
  ut::PressKey(plat::VK_ESCAPE, false, false, "Select Client for New Vehicle");
  ut::Click(2, "Bookings");
  ShowBookings();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(workOrder);
}

// The "x" record marks the 18th as booked up. That date is refused with a message and the date
// dialog stays open, so the next steps can enter the 20th in the same dialog.
TEST_F(BookingsWindowTest, MoveRefusesABookedUpDayAndMovesToAnother) {
  WriteRecords(BookingFile, {"b" + Booking("20240315", "Mover", "  9:00 AM"), "x20240318"});
  auto to18 = [] { plat::SetDlgItemText(plat::InnermostDialog(), 101, "18/3/2024"); };
  auto to20 = [] { plat::SetDlgItemText(plat::InnermostDialog(), 101, "20/3/2024"); };
  ut::Click(113, "Bookings");
  At(&to18, "Booking Entry Date");
  ut::Click(1, "Booking Entry Date");
  At(&to20, "Booking Entry Date");
  ut::Click(1, "Booking Entry Date");
  static std::vector<std::string> rows;
  auto read = [] { rows = Rows(); };
  At(&read, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Target day is Booked up");
  // The booking has left the 15th, so only the empty row remains there.
  EXPECT_EQ(rows, (std::vector<std::string>{""}));
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"b" + Booking("20240320", "Mover", "  9:00 AM"), "x20240318"}));
}

// History is enabled by the presence of a rego, not by the vehicle being on file. QQQ1 therefore
// enables the button, and the click then reports that nothing was found.
TEST_F(BookingsWindowTest, HistoryOfAVehicleNotOnFile) {
  WriteRecords(BookingFile, {"b" + Booking("20240315", "A", "", "QQQ1"), "b" + Booking("20240315", "B", "  9:00 AM")});
  static bool historyOnFirst = false, historyOnSecond = true;
  auto first = [] { historyOnFirst = Control(121).enabled; };
  At(&first, "Bookings");
  ut::Click(121, "Bookings");
  auto second = [] {
    // Row 4 belongs to booking B, which has no rego. The command sent next makes the window handle
    // something with that row selected before the button is read.
    plat::ListSetCurSel(plat::GetDlgItem(BookingsWindowHandle, 102), 4);  // the second booking's notes row
    plat::SendMessage(BookingsWindowHandle, plat::WM_COMMAND, plat::MakeWParam(131, 0), 0);
  };
  At(&second, "Bookings");
  auto read = [] { historyOnSecond = Control(121).enabled; };
  At(&read, "Bookings");
  ut::Click(2, "Bookings");
  ShowBookings();
  EXPECT_TRUE(historyOnFirst);
  EXPECT_FALSE(historyOnSecond);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Vehicle not found ... No History exists");
}

}  // namespace
