// Dialogs built in memory and their controls: creation in dialog units, the command queues behind
// the command cell, the wait step of hand-made modal loops and true modal dialogs.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "platform/qt/qtbridge.h"
#include "platform/uitest.h"

namespace plat::qtb {

// The dialog window: a popup with a title bar and no close box. It is not a QDialog, so that
// Enter and Escape reach the dialog manager instead of Qt's own default-button handling.
class DialogWidget : public QWidget {
 public:
  // Filled in by CreateDialog once the handle exists; the event handlers below need it to find the
  // record.
  Hwnd hwnd = 0;
  // AddControl starts a new group when a radio does not follow another radio directly or carries
  // CsGroup.
  QButtonGroup* radioGroup = nullptr;  // the group the next radio joins
  // The control added last. It decides whether a radio continues a group and whether a label
  // becomes the key caption of the next control. It may name a control destroyed since, so it is
  // looked up through Rec each time.
  Hwnd lastControl = 0;

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();  // no close box; a close request from the system counts as Escape
    SendMessage(hwnd, WM_COMMAND, MakeWParam(2, BN_CLICKED), 0);
  }
  // A double click on the dialog's own surface (not on a control) reaches its procedure.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    WinRec* r = Rec(hwnd);
    if (!r || !r->dlgProc || e->button() != Qt::LeftButton) return;
    QPoint p = e->position().toPoint();
    // Calls the procedure directly with the point in pixels of the dialog's own surface, the x in
    // the low half and the y in the high half.
    r->dlgProc(hwnd, WM_LBUTTONDBLCLK, 0, MakeLParam(p.x(), p.y()));
  }
};

// Owner-drawn rows: each row is painted by the dialog's procedure through WM_DRAWITEM.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  explicit OwnerDrawDelegate(QListWidget* list, Hwnd h) : QStyledItemDelegate(list), list_(list), hwnd_(h) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    WinRec* r = Rec(hwnd_);
    if (!r) return;
    WinRec* d = Rec(r->dialog);
    DrawItemInfo info;
    info.controlId = r->id;
    info.control = hwnd_;
    info.itemId = index.row();
    if (index.row() >= 0 && index.row() < static_cast<int>(r->items.size())) info.itemText = r->items[index.row()];
    QRect q = option.rect;
    // QRect::right() is the last pixel inside, while this rectangle ends one past it: left 0 and
    // width 100 give a right edge of 100, not 99.
    info.rect = {q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    info.selected = option.state & QStyle::State_Selected;
    info.focused = (option.state & QStyle::State_HasFocus) != 0;
    painter->save();
    Dc dc = WrapPainter(painter, 96, list_->viewport()->width(), list_->viewport()->height());
    info.dc = dc;
    // A plain list skips the procedure. For the others its return value decides: false, or no
    // procedure at all, leads to the default row painted below.
    bool done = !(r->style & CsPlainList) && d && d->dlgProc && d->dlgProc(r->dialog, WM_DRAWITEM, static_cast<WParam>(r->id),
                                              reinterpret_cast<LParam>(&info));
    if (!done) {
      FillRect(dc, info.rect, info.selected ? Rgb(0, 0, 128) : kWhite);
      SetTextColor(dc, info.selected ? kWhite : kBlack);
      SetBackgroundMode(dc, true);
      TextOut(dc, info.rect.left + 2, info.rect.top + 1, info.itemText);
    }
    ReleaseDc(dc);
    // Qt uses the same painter for the next row, so pen, font and clipping changed by the
    // procedure must not stay behind.
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    WinRec* r = Rec(hwnd_);
    // Rows are as wide as the viewport and as high as ListSetItemHeight made them; the record is
    // asked each time, so a change needs only a new layout.
    return QSize(list_->viewport()->width(), r ? r->itemHeight : 17);
  }

 private:
  QListWidget* list_;
  Hwnd hwnd_;
};

// A static control whose whole surface is painted by the dialog's procedure through WM_DRAWITEM,
// with itemId -1 because there are no rows. A left press is remembered in the record and, with
// CsNotify, reported as BN_CLICKED.
class OwnerStatic : public QWidget {
 public:
  Hwnd hwnd = 0;
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    WinRec* r = Rec(hwnd);
    if (!r) return;
    WinRec* d = Rec(r->dialog);
    QPainter painter(this);
    Dc dc = WrapPainter(&painter, 96, width(), height());
    DrawItemInfo info;
    info.controlId = r->id;
    info.control = hwnd;
    info.itemId = -1;
    info.rect = {0, 0, width(), height()};
    info.dc = dc;
    if (d && d->dlgProc) d->dlgProc(r->dialog, WM_DRAWITEM, static_cast<WParam>(r->id), reinterpret_cast<LParam>(&info));
    ReleaseDc(dc);
  }
  void mousePressEvent(QMouseEvent* e) override {
    WinRec* r = Rec(hwnd);
    if (!r || e->button() != Qt::LeftButton) return;
    QPoint p = e->position().toPoint();
    // Stored before the notification, so the dialog can ask GetControlClickPoint while it handles
    // the click.
    r->clickX = p.x();
    r->clickY = p.y();
    if (r->style & CsNotify) NotifyDialog(hwnd, BN_CLICKED);
  }
};

// A text label that reports a left press to the dialog if it was made with CsNotify. The style is
// read at each press, and the press then goes on to QLabel.
class ClickLabel : public QLabel {
 public:
  Hwnd hwnd = 0;
  using QLabel::QLabel;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    WinRec* r = Rec(hwnd);
    if (r && (r->style & CsNotify) && e->button() == Qt::LeftButton) NotifyDialog(hwnd, BN_CLICKED);
    QLabel::mousePressEvent(e);
  }
};

// A Windows radio button takes a click anywhere in its rectangle; Qt's only on its mark and
// caption, which misses the room a short caption leaves.
class WholeRectRadio : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Sends WM_COMMAND to the control's dialog with the control id and the notification code packed
// into one value and the control's handle as the other. If the control's handle has been
// forgotten, nothing is sent, so a late signal from its widget does no harm.
void NotifyDialog(Hwnd control, unsigned code) {
  WinRec* r = Rec(control);
  if (!r || !r->dialog) return;
  SendMessage(r->dialog, WM_COMMAND, MakeWParam(static_cast<unsigned>(r->id), code), static_cast<LParam>(control));
}

// Above zero while a Quiet object in controls.cpp is alive; the list selection and combo edit
// handlers below then stay silent.
int g_listProgrammatic = 0;
// CreateDialog appends and DestroyWindow removes, so the last entry is the newest dialog, which
// InnermostDialog relies on.
std::vector<Hwnd> g_dialogOrder;  // dialogs alive, oldest first

// Returns a copy, so the caller may destroy dialogs while going through it.
std::vector<Hwnd> OpenDialogHandles() {
  std::vector<Hwnd> out;
  for (Hwnd h : g_dialogOrder)
    if (Rec(h)) out.push_back(h);
  return out;
}  // list and combo selections set by the program do not notify

void ApplyColors(WinRec* r);

}  // namespace plat::qtb

namespace plat {
using namespace qtb;

namespace {

// Rounds to the nearest pixel, unlike DuToPixelsX, which cuts off: 5 units are 7.5 pixels, which
// gives 8 here and 7 there. Windows and controls are placed with this pair, so their sizes can
// differ by a pixel from what the public functions say.
int PxX(int du) { return static_cast<int>(std::lround(du * DialogBaseX() / 4.0)); }
int PxY(int du) { return static_cast<int>(std::lround(du * DialogBaseY() / 8.0)); }

}  // namespace

int DialogBaseX() { return 6; }
int DialogBaseY() { return 13; }
// Width in the low 16 bits and height in the high 16, here 6 and 13.
int GetDialogBaseUnits() { return DialogBaseX() | (DialogBaseY() << 16); }
int DuToPixelsX(int du) { return du * DialogBaseX() / 4; }
int DuToPixelsY(int du) { return du * DialogBaseY() / 8; }

// Builds a hidden window of a fixed size in dialog units, centres it in the work area and sends
// WM_INITDIALOG before returning the handle. Controls are added through that handle, so at that
// message the dialog has only those the procedure adds itself. ShowDialog or RunModalDialog makes
// it visible.
Hwnd CreateDialog(const std::string& title, int width, int height, DlgProc proc, Hwnd owner) {
  EnsureApp();
  // kActiveOwner stands for the active window or, if there is none, the main window. It is
  // resolved before the new window exists, so the dialog cannot become its own owner.
  if (owner == kActiveOwner) {
    owner = GetActiveWindow();
    if (!owner) owner = MainWindowHandle();
  }
  auto* w = new DialogWidget;
  w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  w->setWindowTitle(ToQ(title));
  w->setFixedSize(PxX(width), PxY(height));
  w->setFont(DialogQFont());
  auto* rec = new WinRec;
  rec->type = WinType::Dialog;
  rec->widget = w;
  rec->dlgProc = proc;
  rec->owner = owner;
  rec->duW = width;
  rec->duH = height;
  Hwnd h = NewHandle(rec);
  w->hwnd = h;
  g_dialogOrder.push_back(h);
  // Owned by the owner's window (stays above it) without being its child widget, so that
  // disabling the owner does not disable the dialog.
  w->winId();
  if (QWidget* o = WidgetOf(owner)) {
    // The transient parent is a native window, which Qt may not have created yet for the owner;
    // calling winId() forces that, and the second test then sees the handle.
    if (o->window()->windowHandle() || (o->window()->winId(), o->window()->windowHandle()))
      w->windowHandle()->setTransientParent(o->window()->windowHandle());
  }
  Rect wa = DesktopWorkArea();
  // In a work area 1920 pixels wide a dialog of 200 units is 300 pixels wide and lands 810 from
  // the left edge.
  w->move(wa.left + (wa.right - wa.left - w->width()) / 2, wa.top + (wa.bottom - wa.top - w->height()) / 2);
  if (proc) proc(h, WM_INITDIALOG, 0, 0);
  return h;
}

// Changes the size and moves the window by dx and dy, all in dialog units, from where it stands
// now. SetDialogSize centres it again instead. Controls keep their places in both.
void ResizeDialog(Hwnd dlg, int width, int height, int dx, int dy) {
  WinRec* r = Rec(dlg);
  if (!r || !r->widget || r->type != WinType::Dialog) return;
  QWidget* w = r->widget;
  QPoint at = w->pos();
  w->setFixedSize(PxX(width), PxY(height));
  w->move(at.x() + PxX(dx), at.y() + PxY(dy));
  r->duW = width;
  r->duH = height;
}

Hwnd DialogOwner(Hwnd dlg) {
  WinRec* r = Rec(dlg);
  return r ? r->owner : 0;
}

void SetDialogSize(Hwnd dlg, int width, int height) {
  WinRec* r = Rec(dlg);
  if (!r || r->type != WinType::Dialog || !r->widget) return;
  QWidget* w = r->widget;
  w->setFixedSize(PxX(width), PxY(height));
  r->duW = width;
  r->duH = height;
  Rect wa = DesktopWorkArea();
  w->move(wa.left + (wa.right - wa.left - w->width()) / 2, wa.top + (wa.bottom - wa.top - w->height()) / 2);
}

void ShowDialog(Hwnd dlg) {
  WinRec* r = Rec(dlg);
  if (!r || !r->widget) return;
  // Showing and activating a window can move the focus, so the widget that had it is noted first
  // and gets it back at the end.
  QWidget* focus = r->widget->focusWidget();
  r->widget->show();
  NoteActivated(dlg);
  RaiseWindow(r->widget);
  r->widget->activateWindow();
  if (focus) focus->setFocus(Qt::OtherFocusReason);
  NoteDialogShown(dlg);
}

bool IsDialog(Hwnd hwnd) {
  WinRec* r = Rec(hwnd);
  return r && r->type == WinType::Dialog;
}

// Runs the dialog until EndDialog marks it and returns that result, 0 if the dialog was destroyed
// meanwhile, or -1 if the handle was unknown from the start. The dialog is hidden at the end but
// not destroyed, so its controls can still be read and it can be run again.
int RunModalDialog(Hwnd dlg) {
  WinRec* r = Rec(dlg);
  if (!r) return -1;
  Hwnd owner = r->owner;
  // The owner is enabled again at the end only if this call disabled it. With one modal dialog
  // inside another, an owner that was already disabled stays so until the outer loop is done.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, false);
  // Clears the mark left by an earlier run; only an EndDialog made after this point ends the loop.
  r->modalEnded = false;
  ShowDialog(dlg);
  int result = 0;
  for (;;) {
    // Handlers run during each step and may destroy the dialog, so the record is looked up on
    // every pass and the pointer from before the loop is not used again.
    WinRec* cur = Rec(dlg);
    if (!cur) break;
    if (cur->modalEnded) {
      result = cur->modalResult;
      break;
    }
    // The returned command code is dropped: in a true modal dialog the procedure does the work,
    // and only EndDialog ends the loop.
    WaitDialogStep(dlg);
  }
  if (WinRec* cur = Rec(dlg)) {
    if (cur->widget) cur->widget->hide();
    // Codes nobody has read must not turn up the next time this dialog is waited on.
    cur->commands.clear();
  }
  if (ownerWasEnabled && IsWindow(owner)) {
    EnableWindow(owner, true);
    BringWindowToFront(owner);
    SetFocus(owner);
  }
  return result;
}

// Accepts the dialog or one of its controls. It only sets the mark and the result; RunModalDialog
// notices them on its next pass, so the calling handler still runs to its end.
void EndDialog(Hwnd dlg, int result) {
  WinRec* r = Rec(GetParentDialog(dlg));
  if (!r) return;
  r->modalEnded = true;
  r->modalResult = result;
}

DlgProc GetDialogProcedure(Hwnd dlg) {
  WinRec* r = Rec(dlg);
  return r ? r->dlgProc : nullptr;
}

// Returns the former procedure, so that a replacement can pass on messages it does not handle and
// be taken out again.
DlgProc SetDialogProcedure(Hwnd dlg, DlgProc proc) {
  WinRec* r = Rec(dlg);
  if (!r || r->type != WinType::Dialog) return nullptr;
  DlgProc old = r->dlgProc;
  r->dlgProc = proc;
  return old;
}

std::intptr_t GetDialogUserData(Hwnd dlg) {
  WinRec* r = Rec(dlg);
  return r ? r->userData : 0;
}

void SetDialogUserData(Hwnd dlg, std::intptr_t data) {
  if (WinRec* r = Rec(dlg)) r->userData = data;
}

void StoreDialogCommand(Hwnd dlgOrControl, int code) {
  // TakeDialogCommand returns 0 for an empty queue, so a code of 0 could not be told from no
  // command.
  if (code == 0) return;
  if (WinRec* r = Rec(GetParentDialog(dlgOrControl))) r->commands.push_back(code);
}

// Takes the oldest code first, so quick clicks are answered in the order they were made.
int TakeDialogCommand(Hwnd dlg) {
  WinRec* r = Rec(dlg);
  if (!r || r->commands.empty()) return 0;
  int c = r->commands.front();
  r->commands.pop_front();
  return c;
}

void ClearDialogCommands(Hwnd dlg) {
  if (WinRec* r = Rec(dlg)) r->commands.clear();
}

// One step of a modal loop: handles events if no code is waiting, then hands back the oldest code
// or 0. It does not wait until a command arrives, so callers call it again and again. While codes
// are queued no events are processed, which lets the program use them up first.
int WaitDialogStep(Hwnd dlg) {
  {
    LoopScope scope;
    WinRec* r = Rec(dlg);
    // A scripted user acts on what the program has taken in: the next action waits until the
    // loop has read every code the last one caused (a click read after later typing would see
    // that typing).
    if (!r || r->commands.empty()) UiTestTick();
    // The scripted action may have queued a code or destroyed the dialog, so the earlier pointer
    // cannot be relied on.
    r = Rec(dlg);
    if (!r || r->commands.empty()) {
      if (!ProcessOnce()) {
        // With nothing to process, a pause of a millisecond keeps a loop around this function from
        // using a whole processor core.
        QThread::msleep(1);
        ProcessOnce();
      }
    }
  }
  return TakeDialogCommand(dlg);
}

void MarkDialogWithoutLoop(Hwnd dlg) {
  if (WinRec* r = Rec(dlg)) r->noLoop = true;
}

// Goes from the newest dialog to the oldest and passes over those marked by MarkDialogWithoutLoop.
// Gives 0 if none is left.
Hwnd InnermostDialog() {
  for (auto it = g_dialogOrder.rbegin(); it != g_dialogOrder.rend(); ++it) {
    WinRec* r = Rec(*it);
    if (r && !r->noLoop) return *it;
  }
  return 0;
}


// Tears a window down in a fixed order: WM_DESTROY, the handles of its controls, the windows it
// owns, then its own timers, handle and widget. Code that runs on the way may destroy the same
// window, so the record is looked up again after each such step, and the function stops if it is
// gone.
void DestroyWindow(Hwnd hwnd) {
  WinRec* r = Rec(hwnd);
  if (!r) return;
  if (r->type != WinType::Control) {
    // The procedure hears WM_DESTROY while the controls still exist.
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (!(r = Rec(hwnd))) return;
    for (Hwnd h : AllHandles()) {
      WinRec* c = Rec(h);
      // Only the handles are dropped here. The control widgets are children of the dialog's
      // widget, and Qt deletes them along with it.
      if (c && c->type == WinType::Control && c->dialog == hwnd) ForgetHandle(h);
    }
    // Windows owned by this one go with it.
    for (Hwnd h : AllHandles()) {
      WinRec* c = Rec(h);
      // The recursion gives owned windows their own WM_DESTROY and takes the windows they own in
      // turn. The test against hwnd stops a window that owns itself from recursing without end.
      if (c && c->type != WinType::Control && c->owner == hwnd && h != hwnd) DestroyWindow(h);
    }
    if (!(r = Rec(hwnd))) return;
  } else if (r->type == WinType::Control) {
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (!(r = Rec(hwnd))) return;
  }
  for (auto& [id, t] : r->timers) t->stop();
  // Copied out because the record is not to be used once its handle is forgotten; a QPointer also
  // turns null by itself if the widget is deleted first.
  QPointer<QWidget> w = r->widget;
  g_dialogOrder.erase(std::remove(g_dialogOrder.begin(), g_dialogOrder.end(), hwnd), g_dialogOrder.end());
  if (hwnd == MainWindowHandle()) SetMainWindowHandle(0);
  ForgetHandle(hwnd);
  if (w) {
    w->hide();
    // The call often comes from a handler of this very widget, such as a button's click, so the
    // deletion waits until control is back in the event loop.
    w->deleteLater();
  }
}

// Creates the widget for a kind, registers its handle, wires its signals and places it, with the
// position and size in dialog units. Returns 0 if dlg is not a dialog. The order of calls matters:
// radios are grouped by following each other, and a label with "&" serves the control added right
// after it.
Hwnd AddControl(Hwnd dlg, ControlKind kind, int id, const std::string& text, int x, int y, int w, int h,
                unsigned style) {
  WinRec* d = Rec(dlg);
  if (!d || d->type != WinType::Dialog) return 0;
  // The cast relies on CreateDialog, which gives records of type Dialog a DialogWidget.
  auto* dw = static_cast<DialogWidget*>(d->widget.data());
  QString qt = ToQ(text);
  QWidget* widget = nullptr;
  auto* rec = new WinRec;
  rec->type = WinType::Control;
  rec->dialog = dlg;
  rec->id = id;
  rec->kind = kind;
  rec->style = style;
  rec->duX = x;
  rec->duY = y;
  rec->duW = w;
  rec->duH = h;
  rec->wndProc = (kind == CtlEdit || kind == CtlMultiEdit || kind == CtlComboEdit || kind == CtlRichEdit) ? EditClassProc()
                 : kind == CtlListBox                                               ? ListBoxClassProc()
                                                                                    : EditClassProc();
  switch (kind) {
    case CtlButton:
    case CtlDefButton: {
      auto* b = new QPushButton(qt, dw);
      b->setAutoDefault(false);
      b->setDefault(kind == CtlDefButton);
      rec->isDefault = kind == CtlDefButton;
      widget = b;
      break;
    }
    case CtlStatic:
    case CtlStaticCentre:
    case CtlStaticRight: {
      auto* l = new ClickLabel(dw);
      l->setTextFormat(Qt::PlainText);
      // A static's CR LF is one line break, as the classic static control shows it.
      qt.replace("\r\n", "\n");
      l->setWordWrap(false);
      Qt::Alignment a = kind == CtlStatic ? Qt::AlignLeft : kind == CtlStaticCentre ? Qt::AlignHCenter : Qt::AlignRight;
      l->setAlignment(a | Qt::AlignTop);
      if (!(style & CsNoPrefix) && qt.contains('&')) {
        // A caption with "&" names the key that jumps to the next control; the buddy is set when
        // that control is added.
        l->setText(qt);
      } else {
        l->setText(qt);
        // Set for captions without "&" as well. The buddy step at the end reads this property and
        // passes over such labels.
        l->setProperty("bvNoPrefix", true);
      }
      widget = l;
      break;
    }
    case CtlFrame: {
      auto* f = new QFrame(dw);
      // A frame at most one unit high is a separator line; anything higher is a box.
      f->setFrameShape(h <= 1 ? QFrame::HLine : QFrame::Box);
      f->setFrameShadow(QFrame::Sunken);
      widget = f;
      break;
    }
    case CtlGroupBox:
      widget = new QGroupBox(qt, dw);
      break;
    case CtlRadio: {
      auto* b = new WholeRectRadio(qt, dw);
      b->setAutoExclusive(false);
      // A radio joins the current group only if the control added just before it was a radio too
      // and it has no CsGroup. Radios A and B, an edit, then radio C give the groups A with B and
      // C alone.
      if (!dw->radioGroup || (style & CsGroup) || !(Rec(dw->lastControl) && Rec(dw->lastControl)->kind == CtlRadio)) {
        dw->radioGroup = new QButtonGroup(dw);
        dw->radioGroup->setExclusive(true);
      }
      dw->radioGroup->addButton(b);
      widget = b;
      break;
    }
    case CtlCheckBox:
      widget = new QCheckBox(qt, dw);
      break;
    case CtlEdit: {
      auto* e = new QLineEdit(qt, dw);
      if (style & CsPassword) e->setEchoMode(QLineEdit::Password);
      if (style & CsReadOnly) e->setReadOnly(true);
      if (style & CsRightAlign) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      e->setContextMenuPolicy(Qt::NoContextMenu);
      e->setTextMargins(0, 0, 0, 0);
      e->setCursorPosition(0);
      widget = e;
      break;
    }
    case CtlMultiEdit: {
      auto* e = new QPlainTextEdit(dw);
      e->setPlainText(qt);
      // Tab leaves the edit for the next control instead of typing a tab character.
      e->setTabChangesFocus(true);
      e->setReadOnly(style & CsReadOnly);
      e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      e->setContextMenuPolicy(Qt::NoContextMenu);
      // A drop would put text in past the control's procedure.
      e->setAcceptDrops(false);
      e->viewport()->setAcceptDrops(false);
      widget = e;
      break;
    }
    case CtlRichEdit:
      widget = CreateRichEditWidget(dw, qt, style);
      break;
    case CtlListBox: {
      auto* l = new QListWidget(dw);
      l->setSelectionMode((style & CsExtendedSel) ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
      l->setUniformItemSizes(true);
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      l->setEditTriggers(QAbstractItemView::NoEditTriggers);
      widget = l;
      break;
    }
    case CtlOwnerStatic:
      widget = new OwnerStatic(dw);
      break;
    case CtlComboList:
    case CtlComboEdit: {
      auto* c = new QComboBox(dw);
      c->setEditable(kind == CtlComboEdit);
      if (kind == CtlComboEdit) {
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        c->setEditText(qt);
      }
      widget = c;
      break;
    }
    case CtlProgress: {
      auto* p = new QProgressBar(dw);
      p->setRange(0, 100);
      p->setValue(0);
      p->setTextVisible(false);
      widget = p;
      break;
    }
  }
  rec->widget = widget;
  // The handle must exist before the signals are wired, because the handlers below capture it by
  // value.
  Hwnd ch = NewHandle(rec);
  if (auto* l = dynamic_cast<ClickLabel*>(widget)) l->hwnd = ch;
  if (auto* o = dynamic_cast<OwnerStatic*>(widget)) o->hwnd = ch;
  if (kind == CtlRichEdit) AttachRichEdit(widget, ch);

  // Wire the notifications.
  if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
    // The signals are connected after the initial text and state are set, so creating a control
    // sends no notification. clicked comes from the user's click and not from setChecked, so
    // SetCheck stays silent.
    QObject::connect(b, &QAbstractButton::clicked, [ch] { NotifyDialog(ch, BN_CLICKED); });
  } else if (auto* e = qobject_cast<QLineEdit*>(widget)) {
    // textChanged also fires when the program sets the text; SetWindowText counts on that.
    QObject::connect(e, &QLineEdit::textChanged, [ch] { NotifyDialog(ch, EN_CHANGE); });
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(widget)) {
    QObject::connect(e, &QPlainTextEdit::textChanged, [ch, e] {
      if (!RichEditMuted(e)) NotifyDialog(ch, EN_CHANGE);
    });
  } else if (auto* l = qobject_cast<QListWidget*>(widget)) {
    l->setItemDelegate(new OwnerDrawDelegate(l, ch));
    QObject::connect(l, &QListWidget::itemSelectionChanged, [ch] {
      // Qt reports selection changes made by the program too, so the counter has to sort them out.
      if (!g_listProgrammatic) NotifyDialog(ch, LBN_SELCHANGE);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, [ch] { NotifyDialog(ch, LBN_DBLCLK); });
  } else if (auto* c = qobject_cast<QComboBox*>(widget)) {
    // activated is sent only when the user picks an item, so no test of the counter is needed,
    // unlike editTextChanged below.
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), [ch] { NotifyDialog(ch, CBN_SELCHANGE); });
    if (c->isEditable())
      QObject::connect(c, &QComboBox::editTextChanged, [ch] {
        if (!g_listProgrammatic) NotifyDialog(ch, CBN_EDITCHANGE);
      });
  }

  widget->setFont(DialogQFont());
  // A size of 0 units still gives a widget one pixel wide or high, so a thin line stays visible.
  widget->setGeometry(PxX(x), PxY(y), std::max(PxX(w), 1), std::max(PxY(h), 1));
  // Controls that take the keyboard are stops for Tab unless CsNoTabStop is given. The rest refuse
  // the focus, except an owner-drawn static, which can take it by a click.
  bool tabStop = !(style & CsNoTabStop) &&
                 (kind == CtlButton || kind == CtlDefButton || kind == CtlRadio || kind == CtlCheckBox ||
                  kind == CtlEdit || kind == CtlMultiEdit || kind == CtlRichEdit || kind == CtlListBox ||
                  kind == CtlComboList ||
                  kind == CtlComboEdit);
  if (!tabStop) widget->setFocusPolicy(kind == CtlOwnerStatic ? Qt::ClickFocus : Qt::NoFocus);
  else if (kind == CtlButton || kind == CtlDefButton || kind == CtlRadio || kind == CtlCheckBox)
    widget->setFocusPolicy(Qt::StrongFocus);
  if (style & CsDisabled) widget->setEnabled(false);
  // Qt does not show a child added to a window that is already visible until show is called on it.
  if (style & CsHidden) widget->hide();
  else widget->show();

  // A caption with "&" before this control makes Alt+letter jump here.
  if (WinRec* prev = Rec(dw->lastControl)) {
    if (auto* l = qobject_cast<QLabel*>(prev->widget.data()))
      if (!l->property("bvNoPrefix").toBool() && tabStop) l->setBuddy(widget);
  }
  dw->lastControl = ch;
  return ch;
}

// Searches all handles for a control of this dialog with this id and gives 0 if there is none. If
// several share an id, the first in the order of AllHandles is found, so the others can be reached
// only by their handles.
Hwnd GetDlgItem(Hwnd dlg, int id) {
  for (Hwnd h : AllHandles()) {
    WinRec* r = Rec(h);
    if (r && r->type == WinType::Control && r->dialog == dlg && r->id == id) return h;
  }
  return 0;
}

int GetControlId(Hwnd control) {
  WinRec* r = Rec(control);
  return r ? r->id : 0;
}

// A handle that is not a control's gives itself back, so callers such as EndDialog and
// StoreDialogCommand can take a dialog or a control.
Hwnd GetParentDialog(Hwnd control) {
  WinRec* r = Rec(control);
  if (!r) return 0;
  return r->type == WinType::Control ? r->dialog : r->hwnd;
}

// An unknown handle gives CtlStatic, which cannot be told from a real static control.
ControlKind GetControlKind(Hwnd control) {
  WinRec* r = Rec(control);
  return r ? r->kind : CtlStatic;
}

// Lists only controls whose records exist, so SetDefaultButton and GetDefaultButtonId use the
// records without a null test.
std::vector<Hwnd> DialogControls(Hwnd dlg) {
  std::vector<Hwnd> out;
  for (Hwnd h : AllHandles()) {
    WinRec* r = Rec(h);
    if (r && r->type == WinType::Control && r->dialog == dlg) out.push_back(h);
  }
  return out;
}

// Takes dialog units and updates the record along with the widget, so GetControlRect keeps giving
// the control's real place.
void MoveControl(Hwnd control, int x, int y, int w, int h) {
  WinRec* r = Rec(control);
  if (!r || !r->widget) return;
  r->duX = x;
  r->duY = y;
  r->duW = w;
  r->duH = h;
  r->widget->setGeometry(PxX(x), PxY(y), std::max(PxX(w), 1), std::max(PxY(h), 1));
}

}  // namespace plat
