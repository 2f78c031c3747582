/*
 * Runs the main window: its menu bar, painted titles, status strip, saved placement and close
 * sequence. CreateMainWindow has to come first, then ShowMainWindow, then RunMainMessageLoop; from
 * there MainWindowProc receives the messages and passes commands to the dispatcher. Painting is
 * driven by shared state: code changes the colour index or the strip's date and asks for a
 * repaint, and the paint handler reads them. The data-changed mark is read from "/bak" at
 * creation, written back when it changes and decides at the close whether a backup is offered.
 */
#include "shell/mainwindow.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "print/printers.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/helpmenu.h"
#include "shell/menustate.h"

// Set from the placement before the window exists; each WM_SIZE then replaces it with the client
// width.
int MainWindowWidth = 0;
int MainWindowHeight = 0;
// 0 means not read from the settings yet; the colours in use are 1 to 7.
int TitleColourIndex = 0;

namespace {
using namespace plat;

constexpr int DateTimerId = 999;
constexpr int DateTimerMs = 60000;
constexpr int StripHeight = 25;
// A letter's position here is the position of its menu on the bar: "c" is 0 and "h" is 10.
// Reordering the menus means reordering this string.
constexpr const char* MenuLetters = "cvialpoudwh";
constexpr int IdYes = 6, IdNo = 7, IdCancel = 2;

Hwnd g_hwnd = 0;
MenuHandle g_menu = 0;
bool g_showMaximised = false;
std::string g_statusStripDate;
BitmapHandle g_background = 0;
std::string g_bakWritten;  // what "/bak" holds as this window last read or wrote it

struct CachedBitmap {
  std::string path;
  BitmapHandle bitmap;
};
// Bitmaps stay here for the whole run, so callers must not delete a handle they got from
// LoadBitmapCached.
std::vector<CachedBitmap> g_bitmapCache;

void DateRefresh() {
  std::string text = StatusDateText();
  if (text != g_statusStripDate) {
    // The strip paints the remembered text, so remember it first.
    g_statusStripDate = text;
    PaintStatusStrip();
  }
}

// Black goes down first because the picture need not cover the window. It is centred: a 600 wide
// picture in a 1000 wide window starts at 200, and a larger one gets a negative start and is
// cropped on both sides.
void EraseBackground(Dc dc) {
  FillRect(dc, Rect{0, 0, MainWindowWidth, MainWindowHeight}, kBlack);
  if (!g_background) g_background = LoadBitmapCached("Main");
  if (g_background) {
    Size s = GetBitmapSize(g_background);
    DrawBitmap(dc, g_background, (MainWindowWidth - s.cx) / 2, (MainWindowHeight - s.cy) / 2);
  }
}

// Each pass moves one pixel up and left. All but the last use the shadow shade, so the bright text
// must come last to lie on top; with 5 passes it ends at x - 5, y - 5.
void DrawShadowed(Dc dc, const std::string& text, int x, int y, int passes) {
  for (int i = 1; i <= passes; ++i) {
    SetTextColor(dc, TitleColour(TitleColourIndex, i < passes));
    TextOut(dc, x - i, y - i, text);
  }
}

void PaintTitles(Dc dc) {
  if (TitleColourIndex == 0) {
    // A missing or out-of-range setting falls back to 6. The result is never 0, so the setting is
    // read only once.
    TitleColourIndex = (int)std::lround(LeadingValue(ReadSetting("/clr")));
    if (TitleColourIndex < 1 || TitleColourIndex > 7) TitleColourIndex = 6;
  }
  SetBackgroundMode(dc, true);
  // Font sizes follow the window: at a width of 1000 the product name gets 60 and the company name
  // 50.
  FontHandle product = CreateFont("Times New Roman", MainWindowWidth * 6 / 100, 700);
  FontHandle old = SelectFont(dc, product);
  DrawShadowed(dc, ProductName, 50, 50, 5);
  FontHandle company = CreateFont("Times New Roman", MainWindowWidth * 5 / 100, 500);
  SelectFont(dc, company);
  std::string name = GetField(ReadSetting("cpy"), 1);
  if (!name.empty()) DrawShadowed(dc, name, 70, 150, 4);
  // The old font goes back first, so neither new font is deleted while still selected.
  SelectFont(dc, old);
  DeleteFont(product);
  DeleteFont(company);
}

void Paint(Hwnd hwnd) {
  Rect update;
  Dc dc = BeginPaint(hwnd, &update);
  PaintTitles(dc);
  // Skips the strip when the update ends above it: at height 600 the strip starts at 575, and an
  // update with bottom 575 does not touch it.
  if (MainWindowHeight - StripHeight < update.bottom) PaintStatusStripOn(dc, GetClientRect(hwnd));
  EndPaint(hwnd, dc);
}

std::string RemoveBlanks(std::string s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// "/bak" follows the mark as soon as data has changed (or a backup took the change), not only at
// the close: a program that is killed or crashes must not forget that a backup is due.
void KeepDataChangedMark() {
  std::string now = DataChangedFlag();
  // Runs after each command and timer tick, so the setting is written only when the mark differs
  // from the last value.
  if (now == g_bakWritten) return;
  WriteSetting("/bak", now);
  g_bakWritten = now;
}

void SaveWindowSettings(Hwnd hwnd) {
  g_bakWritten = DataChangedFlag();
  WriteSetting("/bak", g_bakWritten);
  WriteSetting("/clr", std::to_string(TitleColourIndex));
  // Stored as left, top, right, bottom, the order PlacementFromSetting reads.
  Rect r = GetWindowRect(hwnd);
  std::string pos = std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                    std::to_string(r.bottom);
  // A minimised window that was maximised before still says maximised, but it is to come back
  // as its normal rectangle.
  if (IsWindowMaximised(hwnd) && !IsWindowMinimised(hwnd)) pos += ",x";
  WriteSetting("/pos", RemoveBlanks(pos));
}

// Undoes a pause of the statement worker, unless the worker has finished meanwhile.
void ResumeWorker(int paused) {
  if (paused == 0) return;
  // A paused worker is held as its negated handle: for 42 the exchange succeeds only while the
  // value is still -42. If it has become 0, it stays 0.
  int expected = -paused;
  StatementThreadHandle.compare_exchange_strong(expected, paused);
}

// The close sequence; true when the window is to go.
bool CloseSequence(Hwnd hwnd) {
  int paused = 0;
  // Positive means running, negative paused and 0 no worker.
  int running = StatementThreadHandle.load();
  // Compare-exchange, so a worker that finishes (and writes 0) in between is not revived.
  if (running > 0 && StatementThreadHandle.compare_exchange_strong(running, -running)) {
    paused = running;
    if (ShowMessage("Statement print job is still running. Exit anyway?", "yn", ProductName) == IdNo) {
      ResumeWorker(paused);
      return false;
    }
  }
  // A backup that did not complete leaves the data unsaved: the question comes again.
  while (DataChangedFlag() == "x") {
    int answer = ShowMessage("Backup system files?", "ync", ProductName);
    // "No" leaves the mark at "x". SaveWindowSettings stores it, so the question returns at the
    // close of the next run.
    if (answer == IdNo) break;
    // Any answer but yes or no calls the close off, so the worker has to be resumed first.
    if (answer != IdYes) {
      ResumeWorker(paused);
      return false;
    }
    CallCommandHandler("Backup", {});
  }
  // Takes the handle and clears it in one step. It may be negative here because of the pause,
  // hence the abs below.
  int worker = StatementThreadHandle.exchange(0);
  // Releasing does not stop the worker: the 0 above tells it to stop before its next job.
  if (worker != 0) ReleaseThread(std::abs(worker));
  // Needs the window's rectangle, so it must run while the window still exists.
  SaveWindowSettings(hwnd);
  ShowMessage(std::string("Thank you for using ") + ProductName, "o", ProductName);
  PostQuitMessage(0);
  // From here on MainWindowExists is false and ExitProgram does nothing.
  SetMainWindowHandle(0);
  return true;
}

std::vector<MenuTemplateEntry> MenuTemplate() {
  std::vector<MenuTemplateEntry> t;
  for (const CommandEntry& e : CommandTable()) {
    switch (e.kind) {
      case Popup: t.push_back({MenuPopup, 0, e.caption}); break;
      case End: t.push_back({MenuEnd, 0, ""}); break;
      case Separator: t.push_back({MenuSeparator, 0, ""}); break;
      case Item: t.push_back({MenuItem, e.id, MenuItemText(e)}); break;
      case RunTime: break;  // the menu state adds these
    }
  }
  return t;
}
}  // namespace

// The index is a bit mask: 1 adds red, 2 green and 4 blue. Index 6 gives (0, 220, 220), or (0,
// 164, 164) as shadow.
Color TitleColour(int index, bool shadow) {
  int l = shadow ? 164 : 220;
  return Rgb((index & 1) ? l : 0, (index & 2) ? l : 0, (index & 4) ? l : 0);
}

std::string StatusDateText() {
  LocalTime t = Now();
  return WeekdayName(t.weekday) + " " + MonthName(t.month) + " " + std::to_string(t.day);
}

void PaintStatusStripOn(Dc dc, const Rect& client) {
  Rect strip = client;
  strip.top = client.bottom - StripHeight;
  FillRect(dc, strip, kLightGrey);
  FontHandle font = CreateFont("MS Sans Serif", -15);
  FontHandle old = SelectFont(dc, font);
  SetBackgroundMode(dc, true);
  SetTextColor(dc, DefaultTextColor());
  SetTextAlign(dc, AlignLeft);
  TextOut(dc, 8, strip.top + 5, ReadSetting("/prn"));
  // Covers a paint that comes before the first DateRefresh.
  if (g_statusStripDate.empty()) g_statusStripDate = StatusDateText();
  SetTextAlign(dc, AlignRight);
  TextOut(dc, client.right - 8, strip.top + 5, g_statusStripDate);
  SetTextAlign(dc, AlignLeft);
  SelectFont(dc, old);
  DeleteFont(font);
}

void PaintStatusStrip() {
  // The window system paints only from its paint requests: ask for one (the strip is painted
  // with the titles, and the whole client is cheap to paint).
  if (g_hwnd && IsWindowVisible(g_hwnd)) InvalidateWindow(g_hwnd, true);
}

int OpenMenuByLetter(char letter) {
  char c = (char)LowerChar((unsigned char)letter);
  // A zero character is kept out because strchr would find the string's terminator and return a
  // position past the last menu.
  const char* at = c ? std::strchr(MenuLetters, c) : nullptr;
  int position = at ? int(at - MenuLetters) : -1;
  MenuHandle popup = position >= 0 ? GetSubMenu(g_menu, position) : 0;
  if (!popup || !g_hwnd) {
    Beep();
    return -1;
  }
  Rect r = GetMenuItemRect(g_hwnd, position);
  TrackPopupMenu(popup, r.left, r.bottom, g_hwnd);
  return position;
}

// Cases that return have dealt with the message; those that break also get the default handling at
// the end.
LResult MainWindowProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  switch (msg) {
    case WM_CREATE:
      // Must precede DateRefresh, whose repaint request goes through g_hwnd.
      g_hwnd = hwnd;
      SetTimer(hwnd, DateTimerId, DateTimerMs);
      DateRefresh();
      g_bakWritten = ReadSetting("/bak");
      SetDataChangedFlag(g_bakWritten);
      return 0;
    case WM_ERASEBKGND:
      EraseBackground((Dc)wParam);
      return 1;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SETFOCUS:
      PaintStatusStrip();
      break;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
      Rect wa = DesktopWorkArea();
      if (info) {
        // Two fifths of the work area, the same minimum PlacementFromSetting applies: 1920 gives
        // 768.
        info->minTrackWidth = (wa.right - wa.left) * 2 / 5;
        info->minTrackHeight = (wa.bottom - wa.top) * 2 / 5;
      }
      return 0;
    }
    case WM_SIZE:
      MainWindowWidth = (int)LoWord((WParam)lParam);
      MainWindowHeight = (int)HiWord((WParam)lParam);
      InvalidateWindow(hwnd, true);
      return 0;
    case WM_TIMER:
    case WM_TIMECHANGE:
    case WM_SHOWWINDOW:
      // The time-change and show messages always refresh; a timer message does so only for the
      // date timer.
      if (msg != WM_TIMER || wParam == DateTimerId) DateRefresh();
      if (msg == WM_TIMER) KeepDataChangedMark();
      break;
    case WM_COMMAND:
      DispatchMenuCommand((int)LoWord(wParam));
      KeepDataChangedMark();
      break;
    case WM_CHAR:
      OpenMenuByLetter((char)wParam);
      return 2;
    case WM_MENUCHAR: {
      unsigned c = LoWord(wParam);
      if (c == 9 || HiWord(wParam) == 16) {
        Beep();
        return 0;
      }
      // Posted, not sent, so the letter reaches WM_CHAR only after this message has been answered.
      PostMessage(hwnd, WM_CHAR, c, 0);
      return 0x10000;
    }
    case WM_INITMENU:
      // Whatever menu opens, the state of the whole bar is made again.
      RefreshMenuState(g_menu);
      DrawMenuBar(hwnd);
      break;
    case WM_LBUTTONDBLCLK: {
      int x = (int)LoWord((WParam)lParam), y = (int)HiWord((WParam)lParam);
      // A double click on the left half of the strip, where the printer name stands, selects a
      // printer; anywhere else shows the About box.
      if (x < MainWindowWidth / 2 && y > MainWindowHeight - StripHeight)
        CallCommandHandler("SelectPrinter", {"0"});
      else
        CallCommandHandler("ShowAboutBox", {"0"});
      break;
    }
    case WM_RBUTTONDOWN:
      // Steps 1 to 7 and back to 1. It skips 0, which would make PaintTitles read the stored
      // colour again.
      TitleColourIndex = TitleColourIndex + 1 >= 8 ? 1 : TitleColourIndex + 1;
      InvalidateWindow(hwnd, true);
      break;
    case WM_QUERYENDSESSION:
      ShowMessage(std::string(ProductName) + " still running.\x86Please exit program and Shutdown again", "o",
                  ProductName);
      // Zero refuses the end of the session, so the user has to close the program first.
      return 0;
    case WM_CLOSE:
      // When the sequence agrees, the default handling destroys the window; otherwise the message
      // ends here and the window stays.
      if (!CloseSequence(hwnd)) return 0;
      break;
    case WM_DESTROY:
      KillTimer(hwnd, DateTimerId);
      if (g_hwnd == hwnd) g_hwnd = 0;
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

BitmapHandle LoadBitmapCached(const std::string& path) {
  std::string key = UpperText(path);
  for (const CachedBitmap& c : g_bitmapCache)
    if (UpperText(c.path) == key) return c.bitmap;  // a failed load is not tried again
  BitmapHandle b = LoadBitmapFile(ResolveName(path));
  // A failed load is stored as well, which is what lets the search above answer for it without
  // touching the disk.
  g_bitmapCache.push_back({path, b});
  return b;
}

BitmapHandle MakeMenuTitleBitmap(const std::string& title) {
  std::string text;
  for (char c : title.substr(0, 99))
    if (c != '&') text += c;
  // The final size depends on the text, so a one-pixel bitmap serves only to measure it.
  BitmapHandle scratch = CreateBitmap(1, 1, true);
  Dc measure = CreateBitmapDc(scratch);
  int defaultHeight = GetFontMetrics(measure).height;
  FontHandle font = CreateFont("MS Sans Serif", defaultHeight * 5 / 4);
  FontHandle old = SelectFont(measure, font);
  Size s = MeasureText(measure, text);
  int firstWidth = text.empty() ? 0 : MeasureText(measure, text.substr(0, 1)).cx;
  SelectFont(measure, old);
  ReleaseDc(measure);
  DeleteBitmap(scratch);

  BitmapHandle bitmap = CreateBitmap(s.cx + 20, s.cy + 6, true);
  Dc dc = CreateBitmapDc(bitmap);
  old = SelectFont(dc, font);
  SetPen(dc, kNoColor);
  SetBrush(dc, kWhite);
  Rectangle(dc, 0, 0, s.cx + 21, s.cy + 7);
  SetBackgroundMode(dc, true);
  SetTextColor(dc, kBlack);
  TextOut(dc, 10, 2, text);
  // The bar under the first letter stands for the letter that opens this menu.
  SetBrush(dc, kBlack);
  Rectangle(dc, 10, s.cy + 1, 10 + firstWidth + 1, s.cy + 3);
  SelectFont(dc, old);
  ReleaseDc(dc);
  DeleteFont(font);
  return bitmap;
}

void MakeMenuBarBitmaps(MenuHandle menu) {
  // Positions 0 to 10 match the eleven letters of MenuLetters; positions without text are skipped.
  for (int p = 0; p <= 10; ++p) {
    std::string title = MenuItemTextAt(menu, p).substr(0, 99);
    if (title.empty()) continue;
    BitmapHandle b = MakeMenuTitleBitmap(title);
    SetMenuItemBitmap(menu, p, b);
    DeleteBitmap(b);
  }
}

MainPlacement PlacementFromSetting(const std::string& pos, const Rect& workArea) {
  MainPlacement p;
  // The work area need not start at the screen's corner (a panel on the left or at the top): the
  // window is placed on it and the minima are its sizes, not its far edges.
  const int workWidth = workArea.right - workArea.left, workHeight = workArea.bottom - workArea.top;
  if (pos.empty()) {
    p.x = workArea.left;
    p.y = workArea.top;
    p.width = workWidth;
    p.height = workHeight;
  } else {
    std::vector<std::string> f;
    SplitOn(pos, ',', f);
    // Guarantees five fields, since ",x" is present only for a maximised window and a damaged
    // setting may be shorter.
    f.resize(5);
    auto num = [](const std::string& s) { return (int)std::lround(LeadingValue(s)); };
    p.x = num(f[0]);
    p.y = num(f[1]);
    // Turns edges into sizes: "10,20,810,620,x" gives position 10, 20, size 800 by 600, maximised.
    // With "10,20" the width would be -10, which the minimum below corrects.
    p.width = num(f[2]) - p.x;
    p.height = num(f[3]) - p.y;
    p.maximised = f[4] == "x";
  }
  p.width = std::max(p.width, workWidth * 2 / 5);
  p.height = std::max(p.height, workHeight * 2 / 5);
  return p;
}

// Returns 0 on success and 3 when the menu or the window cannot be made. The menu is built first
// because it is attached right after creation; the main handle is set last, so a failure leaves it
// untouched.
int CreateMainWindow() {
  MainPlacement placement = PlacementFromSetting(ReadSetting("/pos"), DesktopWorkArea());
  MainWindowWidth = placement.width;
  MainWindowHeight = placement.height;
  g_showMaximised = placement.maximised;

  g_menu = LoadMainMenu();
  if (!g_menu) return 3;
  RefreshMenuState(g_menu);

  WindowLayout layout;
  layout.title = ProductName;
  layout.proc = MainWindowProc;
  layout.x = placement.x;
  layout.y = placement.y;
  layout.width = placement.width;
  layout.height = placement.height;
  Hwnd hwnd = CreateProcWindow(layout);
  if (!hwnd) return 3;
  SetWindowMenu(hwnd, g_menu);
  SetMainWindowHandle(hwnd);
  return 0;
}

void ShowMainWindow() {
  Hwnd hwnd = plat::MainWindowHandle();
  if (!hwnd) return;
  if (g_showMaximised)
    ShowWindowMaximised(hwnd);
  else
    ShowWindow(hwnd, true);
  UpdateWindow(hwnd);
}

int RunMainMessageLoop() {
  std::vector<AcceleratorKey> keys;
  for (const AcceleratorEntry& a : AcceleratorTable()) keys.push_back({a.letter, a.id});
  Hwnd hwnd = plat::MainWindowHandle();
  AcceleratorHandle accel = CreateAcceleratorTable(keys);
  SetMainAccelerators(hwnd, accel);
  int code = RunMessageLoop();
  // The accelerators are detached once the loop has ended, when the window is normally gone.
  SetMainAccelerators(0, 0);
  // A normal close has already stopped the timer in WM_DESTROY; this covers a loop that ended with
  // the window still there.
  if (IsWindow(hwnd)) KillTimer(hwnd, DateTimerId);
  return code;
}

MenuHandle LoadMainMenu() {
  MenuHandle menu = LoadMenuFromTable(MenuTemplate());
  if (!menu) return 0;
  // Help is added before the bitmaps are made, so its title gets one too.
  BuildHelpMenu(menu);
  MakeMenuBarBitmaps(menu);
  return menu;
}

bool MainWindowExists() { return plat::MainWindowHandle() != 0; }
MenuHandle MainMenu() { return g_menu; }

void ExitProgram() {
  // Sent, not posted: the close questions are over when this returns, and the program goes on if
  // the user cancelled.
  if (Hwnd hwnd = plat::MainWindowHandle()) SendMessage(hwnd, WM_CLOSE, 0, 0);
}
