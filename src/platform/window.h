// Windows and messages. The program keeps the classic shape of a windowed program: windows are
// integer handles, each with a procedure that receives numbered messages (a command with a control
// id and a notification code, a paint request, a timer, a typed character, ...), messages can be
// posted or sent, and loops pump them. The layer makes that shape real on the window system; the
// window system's own application object is created on the first call that needs it, so neither
// the program nor a test has to set anything up.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

using Hwnd = int;  // 0: none
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// A window procedure (main window, subclassed controls) and a dialog procedure (returns non-zero
// when it handled the message; then the default processing does not run).
using WndProc = LResult (*)(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam);
using DlgProc = std::intptr_t (*)(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam);

// Message numbers, with the classic numbering so that stored habits carry over.
enum : unsigned {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,           // after the window exists, before it is shown
  WM_DESTROY = 0x0002,          // the window is going; its controls still exist
  WM_SIZE = 0x0005,             // lParam: client width (low word), height (high word), pixels
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_PAINT = 0x000F,            // call BeginPaint/EndPaint (draw.h) from the handler
  WM_CLOSE = 0x0010,            // a close request; DefWindowProc destroys, a handler may veto
  WM_QUERYENDSESSION = 0x0011,  // return 0 to refuse the end of the session
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,       // wParam: the Dc; return non-zero when erased
  WM_SHOWWINDOW = 0x0018,       // wParam: 1 shown, 0 hidden
  WM_TIMECHANGE = 0x001E,
  WM_GETMINMAXINFO = 0x0024,    // lParam: MinMaxInfo*
  WM_DRAWITEM = 0x002B,         // wParam: control id; lParam: DrawItemInfo* (dialog.h)
  WM_KEYDOWN = 0x0100,          // wParam: virtual key (VK_*)
  WM_CHAR = 0x0102,             // wParam: the typed character, a cp1252 byte
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,          // wParam: MakeWParam(id, code); lParam: the control's Hwnd (0 from menus)
  WM_TIMER = 0x0113,            // wParam: timer id
  WM_INITMENU = 0x0116,
  WM_MENUCHAR = 0x0120,
  WM_CTLCOLORDLG = 0x0136,
  WM_CTLCOLORSTATIC = 0x0138,
  WM_LBUTTONDOWN = 0x0201,      // lParam: x (low word), y (high word), client pixels
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,        // subclassed controls only
  WM_PASTE = 0x0302,            // Ctrl+V, Shift+Insert; the default types the clipboard as WM_CHARs
  WM_USER = 0x0400,
};

// Notification codes of WM_COMMAND.
enum : unsigned {
  BN_CLICKED = 0,      // buttons, Enter (default button) and Escape (id 2); static clicks (STN_CLICKED)
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  CBN_SELCHANGE = 1,
  CBN_EDITCHANGE = 5,  // the text of an editable combo box changed by typing
  EN_SETFOCUS = 0x0100,
  EN_KILLFOCUS = 0x0200,
  EN_CHANGE = 0x0300,  // also when the program sets the text
};

// Virtual keys (WM_KEYDOWN); letters and digits are their upper-case ASCII codes.
enum : unsigned {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
  VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_F1 = 0x70, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
};

constexpr WParam MakeWParam(unsigned low, unsigned high) {
  return static_cast<WParam>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
constexpr LParam MakeLParam(int low, int high) {
  return static_cast<LParam>((static_cast<unsigned>(low) & 0xFFFF) | ((static_cast<unsigned>(high) & 0xFFFF) << 16));
}
constexpr unsigned LoWord(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
constexpr unsigned HiWord(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
struct MinMaxInfo {
  int minTrackWidth = 0, minTrackHeight = 0;
};

// ---- Top-level windows with a procedure (the main window, the modeless tool windows) ----

struct WindowLayout {
  std::string title;
  WndProc proc = nullptr;
  int x = 0, y = 0, width = 640, height = 480;  // pixels, the frame of the window manager left out
  Hwnd owner = 0;                              // 0: a free top-level window
};
// Creates the window hidden and sends it WM_CREATE; 0 on failure (a null procedure).
Hwnd CreateProcWindow(const WindowLayout& layout);
// The default processing of a message (WM_CLOSE destroys the window, the rest does nothing).
LResult DefWindowProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam);
// Calls a saved procedure (the class procedure of a subclassed control, or any other).
LResult CallWindowProc(WndProc proc, Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam);

// Sends WM_DESTROY, destroys the window and its controls, and forgets the handle (handles are
// never reused). Destroying 0 or a gone handle does nothing.
void DestroyWindow(Hwnd hwnd);
bool IsWindow(Hwnd hwnd);

void ShowWindow(Hwnd hwnd, bool show);
void ShowWindowMaximised(Hwnd hwnd);
void ShowWindowMinimised(Hwnd hwnd);
bool IsWindowVisible(Hwnd hwnd);
bool IsWindowMaximised(Hwnd hwnd);
bool IsWindowMinimised(Hwnd hwnd);
void RestoreWindow(Hwnd hwnd);        // from minimised or maximised
void BringWindowToFront(Hwnd hwnd);   // raise and activate

void EnableWindow(Hwnd hwnd, bool enable);
bool IsWindowEnabled(Hwnd hwnd);
// The active top-level window of the program (a dialog, the main window), 0 when none.
Hwnd GetActiveWindow();
void SetFocus(Hwnd hwnd);  // a control or a window
Hwnd GetFocus();           // the control or window with the keyboard focus, 0 when none is ours

// Title of a window or text of a control (cp1252).
void SetWindowText(Hwnd hwnd, const std::string& text);
std::string GetWindowText(Hwnd hwnd);

// Placement: the rectangle of the restored window (also while it is maximised or minimised), of
// the same kind that WindowLayout and SetWindowRect take, so that it round-trips: it leaves out the
// frame of the window manager, which the window sits inside. Then the client size, the work area.
Rect GetWindowRect(Hwnd hwnd);
void SetWindowRect(Hwnd hwnd, const Rect& r);
Rect GetClientRect(Hwnd hwnd);  // left = top = 0
Rect DesktopWorkArea();

// Repaints the window (the whole client area) at the next chance.
void InvalidateWindow(Hwnd hwnd, bool erase = true);
void UpdateWindow(Hwnd hwnd);  // paints now what is pending

// The program's main window (the owner of dialogs when nothing else is active; the window whose
// drawing context measures texts). Set by the shell.
void SetMainWindowHandle(Hwnd hwnd);
Hwnd MainWindowHandle();

// ---- Messages ----

// Calls the window's current procedure at once (a dialog's procedure for a dialog; for a
// control its current, possibly replaced, procedure) and returns its result.
LResult SendMessage(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam);
// Queues the message; a loop delivers it later in the order posted. False for a gone window.
bool PostMessage(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam);
// Asks the main loop to end with the code. Inner loops leave the request for the main loop.
void PostQuitMessage(int exitCode);
bool QuitRequested(int* exitCode = nullptr);

// Runs the main loop until PostQuitMessage; returns the exit code. While it is the innermost
// loop, InMainLoop() is true (accelerators act only then).
int RunMessageLoop();
// Delivers what is pending (posted messages, input, painting, timers) without waiting; returns
// true when anything was delivered.
bool ProcessPendingMessages();
// Like ProcessPendingMessages, then waits up to timeoutMs for something to arrive.
bool WaitAndProcessMessages(int timeoutMs);
bool InMainLoop();
// The number of dialog loops (hand-made modal loops, modal dialogs) running inside each other.
int DialogLoopDepth();

// ---- Timers ----
// Starts or restarts timer id of the window: WM_TIMER(id) reaches its procedure every ms.
bool SetTimer(Hwnd hwnd, int id, int ms);
void KillTimer(Hwnd hwnd, int id);

// ---- Subclassing ----
// Replaces a control's (or window's) procedure and returns the previous one. The procedure then
// sees typed characters (WM_CHAR), keys (WM_KEYDOWN), clicks (WM_LBUTTONDOWN, WM_RBUTTONDOWN),
// focus (WM_SETFOCUS, WM_KILLFOCUS) and pastes (WM_PASTE) before the control does; what it
// passes on with CallWindowProc reaches the control's own behaviour.
WndProc SetWindowProc(Hwnd hwnd, WndProc proc);
WndProc GetWindowProc(Hwnd hwnd);
// The class procedures of edit boxes and list boxes: the behaviour of the plain control.
WndProc EditClassProc();
WndProc ListBoxClassProc();

// While a procedure handles a key (WM_KEYDOWN, WM_CHAR): whether VK_CONTROL or VK_SHIFT is held
// with it (otherwise: held on the keyboard now).
bool IsKeyHeld(unsigned vk);

// The clipboard's text (cp1252; characters it cannot hold become '?').
void SetClipboardText(const std::string& text);
std::string GetClipboardText();

// A pixel-exact size of the window's client area, for painters.
int ClientWidth(Hwnd hwnd);
int ClientHeight(Hwnd hwnd);

}  // namespace plat
