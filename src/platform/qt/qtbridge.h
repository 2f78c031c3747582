// The window layer's Qt side, shared by its backend files (and by the menu and print backends,
// which attach to windows and paint through drawing contexts). Never included outside qt/.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/window.h"

class QPainter;
class QMainWindow;
class QTimer;
class QFont;
class QImage;

namespace plat::qtb {

// Makes sure the application object exists (and the dialog font, the style, the input filter).
void EnsureApp();
QString ToQ(const std::string& cp1252);
std::string FromQ(const QString& s);  // characters outside cp1252 become '?'

enum class WinType { Top, Dialog, Control };

struct WinRec {
  Hwnd hwnd = 0;
  WinType type = WinType::Control;
  QPointer<QWidget> widget;
  WndProc wndProc = nullptr;  // top windows and controls (the current, maybe replaced, one)
  DlgProc dlgProc = nullptr;  // dialogs
  Hwnd owner = 0;             // top windows and dialogs
  Hwnd dialog = 0;            // controls: their dialog
  int id = -1;
  ControlKind kind = CtlStatic;
  unsigned style = 0;
  std::intptr_t userData = 0;
  std::deque<int> commands;
  int duX = 0, duY = 0, duW = 0, duH = 0;  // as created, dialog units
  Color textColor = kNoColor, backColor = kNoColor;
  bool isDefault = false;
  bool messageBox = false, noLoop = false;
  bool modalEnded = false;
  int modalResult = 0;
  int itemHeight = 17;
  std::map<int, QTimer*> timers;
  std::vector<std::string> items;  // list and combo item texts, cp1252, whole
};

WinRec* Rec(Hwnd h);
WinRec* RecOfWidget(const QWidget* w);  // the record of w or of its nearest registered ancestor
Hwnd NewHandle(WinRec* rec);            // registers rec (rec->widget must be set)
void ForgetHandle(Hwnd h);
std::vector<Hwnd> AllHandles();         // in creation order
QWidget* WidgetOf(Hwnd h);
QMainWindow* MainWindowWidget(Hwnd h);  // the QMainWindow of a top window (for its menu bar)

// Loop bookkeeping shared by windows.cpp and dialogs.cpp.
struct LoopScope {
  LoopScope();
  ~LoopScope();
};
bool ProcessOnce();  // delivers what is pending; true when anything was delivered

// Drawing contexts over a painter (painting, bitmaps, printer pages made by the print backend).
// The context does not own the painter unless ownsPainter.
Dc WrapPainter(QPainter* painter, int dotsPerInch, int width, int height, bool ownsPainter = false);
QPainter* PainterOf(Dc dc);
QFont QtFont(FontHandle font, int dotsPerInch = 96);  // the dialog font for 0
const QFont& DialogQFont();
QImage* BitmapImage(BitmapHandle bmp);

// Painting of a top window: the current painting context while WM_PAINT runs.
void SetPaintContext(Hwnd h, Dc dc, const Rect& update);

// Subclassing and the dialog manager: installed on the application once.
void InstallInputFilter();
// Delivers a control notification to its dialog's procedure.
void NotifyDialog(Hwnd control, unsigned code);

// The rich edit control's widget (richedit.cpp): made by AddControl, told its handle once it has one.
QWidget* CreateRichEditWidget(QWidget* parent, const QString& text, unsigned style);
void AttachRichEdit(QWidget* w, Hwnd h);
bool IsRichEditWidget(const QWidget* w);
bool RichEditMuted(const QWidget* w);  // a change the editor's marks made, not its text
// Positions in a multi-line editor's text: the control's count (a line break is CR LF, two)
// and the document's (a line break is one character).
int DocumentPosition(const QString& text, int controlPos);
int ControlPosition(const QString& text, int documentPos);

// Tests: one step of the user-action player and the stall guard (called from every loop step).
void UiTestTick();
void NoteDialogShown(Hwnd dlg);
std::vector<Hwnd> OpenDialogHandles();  // oldest first
unsigned VirtualKeyOf(int qtKey);
void RaiseWindow(QWidget* w);
void NoteActivated(Hwnd h);  // the window (or the dialog of a control) is now the active one
int QtKeyOf(unsigned vk);

}  // namespace plat::qtb
