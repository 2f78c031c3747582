// The Bookings window over a large "Booking.wsd": opening it on a day and moving a week on (a
// click on the calendar), each against a plain read of the file.
//   bench_bookings [data directory holding a "Booking.wsd"]
// Without an argument it runs the data generator for 20,000 bookings into a scratch directory.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "clients/bookingcalendar.h"
#include "clients/bookingstore.h"
#include "clients/bookingswindow.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/paths.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

// Times one pass over the bookings file, from open to close, as the reference for the other
// figures. The handle is 0 when the open fails; the loop and the close are then skipped and the
// short time is still returned, with the note about an empty file as the sign.
double PlainReadMs() {
  auto t0 = Clock::now();
  int f = OpenDataFileForRead(BookingFile);
  std::string line;
  size_t records = 0;
  while (f != 0 && DataFileHasMore(f)) {
    ReadRecord(f, line);
    ++records;
  }
  if (f != 0) CloseDataFile(f);
  double ms = Ms(Clock::now() - t0);
  if (records == 0) std::printf("(empty Booking.wsd)\n");
  return ms;
}

// Results of one round. The steps queued in the window are called with a null argument, so they
// share this state through g_run.
struct Run {
  Clock::time_point start, moveStart;
  double openMs = 0, moveMs = 0;
  std::string target;
  int rows = 0, movedRows = 0;
};
Run g_run;

// Takes the eight characters after the first SegmentSeparator of the top row, to be compared with
// a yyyymmdd target. An empty list or a row without the separator gives "", which matches no
// target.
std::string FirstRowDate() {
  plat::Hwnd list = plat::GetDlgItem(BookingsWindowHandle, 102);
  if (plat::ListCount(list) == 0) return "";
  std::string row = plat::ListItemText(list, 0);
  size_t p = row.find(SegmentSeparator);
  return p == std::string::npos ? "" : row.substr(p + 1, 8);
}

void Opened(void*) {
  g_run.openMs = Ms(Clock::now() - g_run.start);
  g_run.rows = plat::ListCount(plat::GetDlgItem(BookingsWindowHandle, 102));
}
void StartMove(void*) { g_run.moveStart = Clock::now(); }
// Queued several times after the click. The first call that finds the target date on top stops the
// clock, and a moveMs above 0 makes the later calls return, so they can't lengthen the time. If
// the date doesn't appear, moveMs stays 0.
void CheckMoved(void*) {
  if (g_run.moveMs > 0 || FirstRowDate() != g_run.target) return;
  g_run.moveMs = Ms(Clock::now() - g_run.moveStart);
  g_run.movedRows = plat::ListCount(plat::GetDlgItem(BookingsWindowHandle, 102));
}

}  // namespace

int main(int argc, char** argv) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string dir;
  bool scratch = argc < 2;
  if (scratch) {
    char tmpl[] = "/tmp/bench-bookings-XXXXXX";
    dir = mkdtemp(tmpl);
    auto t0 = Clock::now();
    if (bench::RunGenerator({dir, "0", "0", "0", "0", "20000"}) != 0) {
      std::fprintf(stderr, "the data generator failed\n");
      return 1;
    }
    std::printf("generated 20000 bookings in %.1f ms (%s)\n", Ms(Clock::now() - t0), dir.c_str());
  } else {
    dir = argv[1];
  }
  if (!plat::SetCurrentDirectory(dir)) {
    std::fprintf(stderr, "cannot enter %s\n", dir.c_str());
    return 1;
  }
  TempFileName = ChooseTempFileName();
  InitUiMetrics();
  // The 10th of this month: a week on is the 17th, in the same month's calendar.
  plat::LocalTime now = plat::Now();
  now.day = 10;
  // Must come before TodayYmd: run on 25 March 2024, today becomes 20240310 and the target below
  // 20240317.
  plat::SetClockForTest(now);
  std::string today = TodayYmd();
  plat::WindowLayout layout;
  layout.title = "Main";
  layout.proc = plat::DefWindowProc;
  plat::Hwnd main = plat::CreateProcWindow(layout);
  plat::SetMainWindowHandle(main);

  std::vector<double> reads, opens, moves, loads;
  for (int i = 0; i < 7; i++) reads.push_back(PlainReadMs());
  for (int i = 0; i < 7; i++) {
    FieldArray rows;
    int mark = 0;
    std::string keep, up, moderate;
    auto t0 = Clock::now();
    // The same day's load without a window, to show how much of the opening is file work.
    LoadBookingDay(today, rows, mark, keep, up, moderate);
    loads.push_back(Ms(Clock::now() - t0));
  }

  plat::uitest::SetStallTimeoutMs(0);
  for (int i = 0; i < 7; i++) {
    // Clears moveMs from the round before, which would otherwise make CheckMoved return at once.
    g_run = Run();
    g_run.target = today.substr(0, 6) + "17";
    // The cell size has to be set before the cell's rectangle is asked for, as the click point is
    // worked out before the window exists.
    SetCalendarCellSize(plat::DuToPixelsX(125), plat::DuToPixelsY(88));
    plat::Rect cell = CalendarFrameRect(g_run.target);
    // The whole script is queued ahead of ShowBookings, which runs it: note the opening, start the
    // move's clock, click the target day's cell, look for the result, then press button 2 to end.
    plat::uitest::Call(Opened, nullptr, "Bookings");
    plat::uitest::Call(StartMove, nullptr, "Bookings");
    plat::uitest::ClickPoint(199, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, "Bookings");
    for (int k = 0; k < 6; k++) plat::uitest::Call(CheckMoved, nullptr, "Bookings");
    plat::uitest::Click(2, "Bookings");
    g_run.start = Clock::now();
    ShowBookings();
    opens.push_back(g_run.openMs);
    moves.push_back(g_run.moveMs);
    // One more plain read beside each round; with the seven taken earlier the median is over 14.
    reads.push_back(PlainReadMs());
  }
  double read = Median(reads), open = Median(opens), move = Median(moves);
  double load = Median(loads);
  std::printf("plain read of Booking.wsd (median of %zu):       %8.2f ms\n", reads.size(), read);
  std::printf("the file's part of opening and of moving: one read of the day, its marks and its rows (median of 7):"
              " %.2f ms  ratio %.2f\n",
              load, load / read);
  std::printf("open the Bookings window on a day, window built and shown (median of 7): %.2f ms, %d rows  ratio %.2f\n",
              open, g_run.rows, open / read);
  std::printf("move a week on by a calendar click, from the click to the new day listed (median of 7): %.2f ms,"
              " %d rows  ratio %.2f\n",
              move, g_run.movedRows, move / read);
  std::printf("goal: each under 100 ms and at most 2x the plain read\n");
  plat::DestroyWindow(main);
  if (scratch) {
    // Steps out of the scratch directory before deleting it; the error code keeps a failed removal
    // from throwing.
    chdir("/tmp");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return 0;
}
