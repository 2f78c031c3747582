// Window handles, top-level windows with a procedure, posting and sending messages, the loops
// and timers.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "platform/qt/qtbridge.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/uitest.h"

namespace plat::qtb {
namespace {

// Owns the records: NewHandle enters one and ForgetHandle deletes it.
std::map<Hwnd, WinRec*> g_recs;
// More than one widget may lead to the same handle, as a top window and its client area do.
std::map<const QWidget*, Hwnd> g_byWidget;
// Counts up and is not wound back, so a stale handle finds no record instead of a newer window.
// Starting above 0 leaves 0 free to mean "no window".
Hwnd g_nextHandle = 0x100;
Hwnd g_mainWindow = 0;
// May name a window that is hidden or gone by now, so GetActiveWindow checks it before use.
Hwnd g_active = 0;

bool g_quit = false;
int g_quitCode = 0;
int g_nesting = 0;        // loop steps running inside each other
int g_mainNesting = -1;   // the nesting level of the main loop's own steps

}  // namespace

// Null for an unknown handle. A window procedure may destroy its own window, so look the record up
// again after calling one instead of keeping the pointer.
WinRec* Rec(Hwnd h) {
  auto it = g_recs.find(h);
  return it == g_recs.end() ? nullptr : it->second;
}

// Climbs the parents until a registered widget turns up, so an inner part of a control, such as
// the line edit of a combo box, leads to the control's record. Null in gives null out.
WinRec* RecOfWidget(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    auto it = g_byWidget.find(w);
    if (it != g_byWidget.end()) return Rec(it->second);
  }
  return nullptr;
}

// Takes over the record, which must come from new because ForgetHandle deletes it. The widget has
// to be set beforehand, or RecOfWidget will not find it.
Hwnd NewHandle(WinRec* rec) {
  rec->hwnd = g_nextHandle++;
  g_recs[rec->hwnd] = rec;
  if (rec->widget) g_byWidget[rec->widget.data()] = rec->hwnd;
  return rec->hwnd;
}

// Clears every widget entry of the handle, not just the first, then frees the record. The widget
// itself is not deleted here. An unknown handle is ignored.
void ForgetHandle(Hwnd h) {
  WinRec* r = Rec(h);
  if (!r) return;
  for (auto it = g_byWidget.begin(); it != g_byWidget.end();)
    it = it->second == h ? g_byWidget.erase(it) : std::next(it);
  g_recs.erase(h);
  delete r;
}

std::vector<Hwnd> AllHandles() {
  std::vector<Hwnd> out;
  for (auto& [h, r] : g_recs) out.push_back(h);
  return out;  // handles grow with creation, so the map order is the creation order
}

QWidget* WidgetOf(Hwnd h) {
  WinRec* r = Rec(h);
  return r ? r->widget.data() : nullptr;
}

// Each loop step holds one of these, so the count also falls again on an early return.
LoopScope::LoopScope() { ++g_nesting; }
LoopScope::~LoopScope() { --g_nesting; }

// Runs one step without waiting. The result tells only whether the dispatcher handled something;
// posted events sent just before it do not count by themselves.
bool ProcessOnce() {
  EnsureApp();
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QThread::currentThread());
  QCoreApplication::sendPostedEvents();
  bool any = d ? d->processEvents(QEventLoop::AllEvents) : false;
  // Destroyed windows go at the outermost step only: deeper down, a destroyed control may still
  // be running the handler that destroyed it (Qt's own rule frees those when it is safe).
  if (g_nesting <= 1) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return any;
}

// The client area of a top window: painting, mouse and keys go to the window's procedure.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt then paints no background of its own, so paintEvent has to cover the whole update area.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  Hwnd hwnd = 0;

 protected:
  // Runs the erase and paint messages on one painter. The paint context is set first, so that it
  // is in place while the procedure handles WM_PAINT.
  void paintEvent(QPaintEvent* e) override {
    WinRec* r = Rec(hwnd);
    if (!r || !r->wndProc) return;
    QPainter painter(this);
    Dc dc = WrapPainter(&painter, 96, width(), height());
    QRect u = e->rect();
    // QRect's right and bottom are the last pixels inside, while Rect ends one past them: 10
    // pixels from left 0 give right() 9, stored as 10.
    Rect update{u.left(), u.top(), u.right() + 1, u.bottom() + 1};
    SetPaintContext(hwnd, dc, update);
    // An answer of 0 means the procedure did not erase, so the area is filled white.
    if (!r->wndProc(hwnd, WM_ERASEBKGND, static_cast<WParam>(dc), 0)) FillRect(dc, update, kWhite);
    // The erase handler may have destroyed the window, so the record is fetched again.
    if ((r = Rec(hwnd))) r->wndProc(hwnd, WM_PAINT, 0, 0);
    // The context is cleared before the Dc is released, so it does not go on naming a dead one.
    SetPaintContext(hwnd, 0, update);
    ReleaseDc(dc);
  }
  void resizeEvent(QResizeEvent*) override { SendMessage(hwnd, WM_SIZE, 0, MakeLParam(width(), height())); }
  // Replaces Qt's default, which would call mousePressEvent: the second press of a double click
  // sends WM_LBUTTONDBLCLK alone, with no further WM_LBUTTONDOWN.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton) SendMessage(hwnd, WM_LBUTTONDBLCLK, 0, MakeLParam(p.x(), p.y()));
  }
  void mousePressEvent(QMouseEvent* e) override {
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton) SendMessage(hwnd, WM_LBUTTONDOWN, 0, MakeLParam(p.x(), p.y()));
    if (e->button() == Qt::RightButton) SendMessage(hwnd, WM_RBUTTONDOWN, 0, MakeLParam(p.x(), p.y()));
  }
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent*) override { SendMessage(hwnd, WM_SETFOCUS, 0, 0); }
  void focusOutEvent(QFocusEvent*) override { SendMessage(hwnd, WM_KILLFOCUS, 0, 0); }
};

unsigned VirtualKeyOf(int qtKey);

// One key press can send two messages: WM_KEYDOWN when the key has a virtual code, then WM_CHAR
// when it produced a single character. The answer to WM_KEYDOWN does not hold back the WM_CHAR,
// but a window destroyed by it gets no more.
void ClientArea::keyPressEvent(QKeyEvent* e) {
  unsigned vk = VirtualKeyOf(e->key());
  if (vk) SendMessage(hwnd, WM_KEYDOWN, vk, 0);
  if (!Rec(hwnd)) return;
  QString t = e->text();
  if (t.size() == 1) {
    int c = UnicodeToCp1252(t.at(0).unicode());
    // Leaves out characters that the code page lacks (-1) and the null character.
    if (c > 0) SendMessage(hwnd, WM_CHAR, static_cast<WParam>(c), 0);
  }
}

class TopWindow : public QMainWindow {
 public:
  Hwnd hwnd = 0;
  ClientArea* client = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();  // the procedure decides; its default destroys the window
    SendMessage(hwnd, WM_CLOSE, 0, 0);
  }
  void showEvent(QShowEvent*) override { SendMessage(hwnd, WM_SHOWWINDOW, 1, 0); }
  void hideEvent(QHideEvent*) override {
    if (Rec(hwnd)) SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
  }
};

// Null for dialogs and controls too, since the cast holds only for records of type Top.
QMainWindow* MainWindowWidget(Hwnd h) {
  WinRec* r = Rec(h);
  return r && r->type == WinType::Top ? static_cast<QMainWindow*>(r->widget.data()) : nullptr;
}

// A control counts as its dialog. An unknown handle leaves the last active window as it was.
void NoteActivated(Hwnd h) {
  WinRec* r = Rec(h);
  if (r && r->type == WinType::Control) h = r->dialog;
  if (Rec(h)) g_active = h;
}

void RaiseWindow(QWidget* w) {
  // The offscreen platform has no stacking order (and says so on every raise).
  if (QGuiApplication::platformName() != "offscreen") w->raise();
}

// Letters, digits and function keys are runs in both numberings, so an offset converts them: Key_C
// is 2 past Key_A and gives 'A' + 2 = 'C'. Keys without an entry give 0, and keyPressEvent then
// sends no WM_KEYDOWN.
unsigned VirtualKeyOf(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<unsigned>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<unsigned>('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + static_cast<unsigned>(k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
  }
  return 0;
}

// The way back from VirtualKeyOf, except where two Qt keys share a code: VK_TAB gives Key_Tab, not
// Key_Backtab, and VK_RETURN gives Key_Return, not Key_Enter. Shift, Control and Alt have no entry
// and give 0.
int QtKeyOf(unsigned vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
  }
  return 0;
}

}  // namespace plat::qtb

namespace plat {
using namespace qtb;

// Builds the frame and client area, registers them, then lets the procedure set itself up. The
// window stays hidden until ShowWindow. Returns 0 without a procedure or when WM_CREATE destroys
// the window.
Hwnd CreateProcWindow(const WindowLayout& layout) {
  if (!layout.proc) return 0;
  EnsureApp();
  auto* w = new TopWindow;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->setWindowTitle(ToQ(layout.title));
  w->client = new ClientArea(w);
  w->setCentralWidget(w->client);
  w->setGeometry(layout.x, layout.y, std::max(layout.width, 1), std::max(layout.height, 1));
  auto* rec = new WinRec;
  rec->type = WinType::Top;
  rec->widget = w;
  rec->wndProc = layout.proc;
  rec->owner = layout.owner;
  Hwnd h = NewHandle(rec);
  g_byWidget[w->client] = h;
  // Until both widgets know the handle, their events go to handle 0, which has no record, and are
  // dropped.
  w->hwnd = h;
  w->client->hwnd = h;
  if (layout.owner) {
    if (QWidget* o = WidgetOf(layout.owner)) {
      // windowHandle() is null until a native window exists; winId() forces one for both, so the
      // owner can be set before the window is first shown.
      w->winId();
      o->winId();
      if (w->windowHandle() && o->window()->windowHandle())
        w->windowHandle()->setTransientParent(o->window()->windowHandle());
    }
  }
  // Called directly, not through SendMessage: if WM_CREATE swaps the procedure, WM_GETMINMAXINFO
  // below still goes to the one in the layout.
  layout.proc(h, WM_CREATE, 0, 0);
  // After this test fails the widget must not be touched any more.
  if (!Rec(h)) return 0;
  MinMaxInfo mm;
  // The procedure writes its limits into mm through the pointer in lParam. If it leaves both
  // minimums at 0 or less, no minimum is set.
  layout.proc(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&mm));
  if (mm.minTrackWidth > 0 || mm.minTrackHeight > 0) w->setMinimumSize(mm.minTrackWidth, mm.minTrackHeight);
  return h;
}

// Acts on WM_CLOSE only. The 0 it gives for everything else makes paintEvent fill the background
// white when a procedure passes WM_ERASEBKGND on.
LResult DefWindowProc(Hwnd hwnd, unsigned msg, WParam, LParam) {
  if (msg == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

// Accepts null, which SetWindowProc returns when there was no earlier procedure.
LResult CallWindowProc(WndProc proc, Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

bool IsWindow(Hwnd hwnd) { return Rec(hwnd) != nullptr; }

// Activation is for top-level widgets being shown; for a control inside a window only its
// visibility changes.
void ShowWindow(Hwnd hwnd, bool show) {
  if (QWidget* w = WidgetOf(hwnd)) {
    w->setVisible(show);
    if (show && w->isWindow()) {
      NoteActivated(hwnd);
      RaiseWindow(w);
      w->activateWindow();
    }
  }
}
void ShowWindowMaximised(Hwnd hwnd) {
  if (QWidget* w = WidgetOf(hwnd)) w->showMaximized();
}
void ShowWindowMinimised(Hwnd hwnd) {
  if (QWidget* w = WidgetOf(hwnd)) w->showMinimized();
}
// Also false while a parent is hidden, even if the widget itself was shown.
bool IsWindowVisible(Hwnd hwnd) {
  QWidget* w = WidgetOf(hwnd);
  return w && w->isVisible();
}
bool IsWindowMaximised(Hwnd hwnd) {
  QWidget* w = WidgetOf(hwnd);
  return w && w->isMaximized();
}
bool IsWindowMinimised(Hwnd hwnd) {
  QWidget* w = WidgetOf(hwnd);
  return w && w->isMinimized();
}
void RestoreWindow(Hwnd hwnd) {
  if (QWidget* w = WidgetOf(hwnd)) w->showNormal();
}
void BringWindowToFront(Hwnd hwnd) {
  if (QWidget* w = WidgetOf(hwnd)) {
    if (w->isMinimized()) w->showNormal();
    NoteActivated(hwnd);
    RaiseWindow(w);
    w->activateWindow();
  }
}

void EnableWindow(Hwnd hwnd, bool enable) {
  if (QWidget* w = WidgetOf(hwnd)) w->setEnabled(enable);
}
// Also false while a parent is disabled.
bool IsWindowEnabled(Hwnd hwnd) {
  QWidget* w = WidgetOf(hwnd);
  return w && w->isEnabled();
}

// Tries three sources in turn: the window noted by our own calls, the one Qt calls active, then
// the newest one usable. A control found on the way is answered with its dialog.
Hwnd GetActiveWindow() {
  EnsureApp();
  // The window last shown, brought to the front or activated by the user: activation by the
  // window system comes later than the call that asks for it.
  if (WinRec* r = Rec(g_active))
    if (r->widget && r->widget->isVisible()) return g_active;
  QWidget* a = QApplication::activeWindow();
  if (WinRec* r = RecOfWidget(a)) {
    if (r->type == WinType::Control) return r->dialog;
    return r->hwnd;
  }
  // Without a window manager nothing may be "active"; the newest visible enabled window of ours
  // is what the user sees on top.
  std::vector<Hwnd> hs = AllHandles();
  // Backwards through creation order, so the newest comes first. Disabled windows are skipped.
  for (auto it = hs.rbegin(); it != hs.rend(); ++it) {
    WinRec* r = Rec(*it);
    if (r && r->type != WinType::Control && r->widget && r->widget->isVisible() && r->widget->isEnabled())
      return r->hwnd;
  }
  return 0;
}

// Activates the window only if it is visible. In a hidden one the focus is just remembered by Qt
// until the window becomes active.
void SetFocus(Hwnd hwnd) {
  WinRec* r = Rec(hwnd);
  if (!r || !r->widget) return;
  QWidget* w = r->widget;
  // The client area is what turns keys into messages, so it takes the focus in place of the frame.
  if (r->type == WinType::Top) w = static_cast<TopWindow*>(w)->client;
  if (w->window()->isVisible()) {
    w->window()->activateWindow();
    NoteActivated(hwnd);
  }
  w->setFocus(Qt::OtherFocusReason);
}

// When Qt reports no focus, as before activation has arrived, the answer is the widget that the
// active window would give it to.
Hwnd GetFocus() {
  EnsureApp();
  QWidget* f = QApplication::focusWidget();
  if (!f) {
    Hwnd a = GetActiveWindow();
    if (QWidget* w = WidgetOf(a)) f = w->focusWidget();
  }
  WinRec* r = RecOfWidget(f);
  return r ? r->hwnd : 0;
}


Rect GetWindowRect(Hwnd hwnd) {
  QWidget* w = WidgetOf(hwnd);
  if (!w) return {};
  // The same kind of rectangle the window was made with: without the frame, whose size only the
  // window manager knows and only after the window is up. Mixing the two kinds made a saved
  // placement creep by the frame at every start.
  QRect g = w->geometry();
  // A maximised, minimised or full-screen window reports the place it will return to, unless Qt
  // knows none.
  if (w->isWindow() && (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
    QRect normal = w->normalGeometry();
    if (!normal.isEmpty()) g = normal;
  }
  // Right and bottom lie one past the last pixel: left 10 and width 200 give 210. SetWindowRect
  // subtracts them again, so a rectangle survives the round trip.
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void SetWindowRect(Hwnd hwnd, const Rect& r) {
  if (QWidget* w = WidgetOf(hwnd)) w->setGeometry(r.left, r.top, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top));
}

Rect GetClientRect(Hwnd hwnd) { return {0, 0, ClientWidth(hwnd), ClientHeight(hwnd)}; }

// A top window is measured by its client area, not its frame widget; 0 when the handle or widget
// is gone.
int ClientWidth(Hwnd hwnd) {
  WinRec* r = Rec(hwnd);
  if (!r || !r->widget) return 0;
  if (r->type == WinType::Top) return static_cast<TopWindow*>(r->widget.data())->client->width();
  return r->widget->width();
}
int ClientHeight(Hwnd hwnd) {
  WinRec* r = Rec(hwnd);
  if (!r || !r->widget) return 0;
  if (r->type == WinType::Top) return static_cast<TopWindow*>(r->widget.data())->client->height();
  return r->widget->height();
}

Rect DesktopWorkArea() {
  EnsureApp();
  QScreen* s = QGuiApplication::primaryScreen();
  // A fixed size stands in when there is no screen, so callers still get a usable area.
  if (!s) return {0, 0, 1024, 768};
  QRect a = s->availableGeometry();
  return {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
}

// Only schedules a repaint, and Qt merges several requests into one. The flag changes nothing:
// each paint sends WM_ERASEBKGND first.
void InvalidateWindow(Hwnd hwnd, bool) {
  WinRec* r = Rec(hwnd);
  if (!r || !r->widget) return;
  if (r->type == WinType::Top) static_cast<TopWindow*>(r->widget.data())->client->update();
  else r->widget->update();
}

// Paints before returning, so the procedure may run inside this call.
void UpdateWindow(Hwnd hwnd) {
  WinRec* r = Rec(hwnd);
  if (!r || !r->widget) return;
  if (r->type == WinType::Top) static_cast<TopWindow*>(r->widget.data())->client->repaint();
  else r->widget->repaint();
}

void SetMainWindowHandle(Hwnd hwnd) { g_mainWindow = hwnd; }
Hwnd MainWindowHandle() { return g_mainWindow; }

// Calls the procedure at once on the caller's thread. A result of 0 may also mean that the window
// or its procedure does not exist. The record may be freed during the call, so nothing reads it
// afterwards.
LResult SendMessage(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  WinRec* r = Rec(hwnd);
  if (!r) return 0;
  if (r->type == WinType::Dialog) return r->dlgProc ? r->dlgProc(hwnd, msg, wParam, lParam) : 0;
  return r->wndProc ? r->wndProc(hwnd, msg, wParam, lParam) : 0;
}

// Queues the message for the application's thread. True does not promise delivery: a window gone
// by then drops the message. Whatever lParam points to must live until that time.
bool PostMessage(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  EnsureApp();
  if (msg == WM_QUIT) {
    PostQuitMessage(static_cast<int>(wParam));
    return true;
  }
  // The records are looked up here only on the UI thread; other threads leave that test to the
  // queued call.
  if (IsUiThread() && !Rec(hwnd)) return false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [=] {
        if (Rec(hwnd)) SendMessage(hwnd, msg, wParam, lParam);
      },
      Qt::QueuedConnection);
  return true;
}

// Sets the flag before waking the dispatcher, so a loop that was waiting finds it on its next
// test.
void PostQuitMessage(int exitCode) {
  g_quit = true;
  g_quitCode = exitCode;
  if (QCoreApplication::instance())
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
      d->wakeUp();
}

// Writes the code even when no quit was requested, and leaves the request standing.
bool QuitRequested(int* exitCode) {
  if (exitCode) *exitCode = g_quitCode;
  return g_quit;
}

// Runs steps until a quit is requested, then clears the request so that a later loop can run. The
// previous main level is put back at the end, so one main loop may run inside another.
int RunMessageLoop() {
  EnsureApp();
  int savedMain = g_mainNesting;
  while (!g_quit) {
    LoopScope scope;
    // Read after the scope has counted itself: the outermost main loop has level 1.
    g_mainNesting = g_nesting;
    UiTestTick();
    if (!ProcessOnce()) {
      QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QThread::currentThread());
      // Waiting test actions need UiTestTick soon, so the loop naps for 1 ms and does not block
      // for events.
      if (uitest::PendingActions() > 0 || !d) QThread::msleep(1);
      else {
        // Wake at least every 50 ms so a quit request from inside a handler is seen.
        QTimer t;
        t.setSingleShot(true);
        t.start(50);
        d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      }
    }
  }
  g_mainNesting = savedMain;
  g_quit = false;
  return g_quitCode;
}

bool ProcessPendingMessages() {
  LoopScope scope;
  UiTestTick();
  return ProcessOnce();
}

// Polls about every millisecond until a step handles something. A timeout of 0 still runs one
// step; false means that nothing was handled in time.
bool WaitAndProcessMessages(int timeoutMs) {
  LoopScope scope;
  UiTestTick();
  if (ProcessOnce()) return true;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    QThread::msleep(1);
    if (ProcessOnce()) return true;
  }
  return false;
}

// True only directly in a step of the main loop: there both levels are 1, while a dialog's loop
// inside it raises the nesting to 2. The level is -1 while no main loop runs.
bool InMainLoop() { return g_mainNesting >= 0 && g_nesting == g_mainNesting; }

// Steps running inside the main loop's own: nesting 2 at main level 1 gives 1. Between main steps
// the difference would be -1, hence the lower bound. Without a main loop all steps count.
int DialogLoopDepth() { return g_mainNesting >= 0 ? std::max(0, g_nesting - g_mainNesting) : g_nesting; }

// An id already in use restarts with the new interval instead of getting a second timer. The
// widget is the timer's parent, so both go together.
bool SetTimer(Hwnd hwnd, int id, int ms) {
  WinRec* r = Rec(hwnd);
  if (!r || !r->widget) return false;
  QTimer*& t = r->timers[id];
  if (!t) {
    t = new QTimer(r->widget);
    // Captures the handle, not the record, so a tick after the window is forgotten finds nothing
    // and does no harm.
    QObject::connect(t, &QTimer::timeout, [hwnd, id] { SendMessage(hwnd, WM_TIMER, static_cast<WParam>(id), 0); });
  }
  // Qt fires a timer of 0 ms on every pass of the loop, so the shortest interval is 1.
  t->start(std::max(ms, 1));
  return true;
}

void KillTimer(Hwnd hwnd, int id) {
  WinRec* r = Rec(hwnd);
  if (!r) return;
  auto it = r->timers.find(id);
  if (it == r->timers.end()) return;
  it->second->stop();
  // Deleted later because a WM_TIMER handler may stop its own timer, which is still emitting at
  // that moment.
  it->second->deleteLater();
  r->timers.erase(it);
}

// Returns the old procedure for chaining through CallWindowProc. Dialogs are refused because
// SendMessage takes theirs from dlgProc.
WndProc SetWindowProc(Hwnd hwnd, WndProc proc) {
  WinRec* r = Rec(hwnd);
  if (!r || r->type == WinType::Dialog) return nullptr;
  WndProc old = r->wndProc;
  r->wndProc = proc;
  if (r->widget && r->type == WinType::Control && !IsRichEditWidget(r->widget)) {
    // A replaced procedure filters typed input; text dropped in would pass round it (a rich
    // editor types what is dropped through its procedure).
    r->widget->setAcceptDrops(false);
    // Inner widgets accept drops on their own account, such as the line edit in a combo box, so
    // each is switched off too.
    for (QWidget* c : r->widget->findChildren<QWidget*>()) c->setAcceptDrops(false);
  }
  return old;
}

WndProc GetWindowProc(Hwnd hwnd) {
  WinRec* r = Rec(hwnd);
  return r ? r->wndProc : nullptr;
}

}  // namespace plat
