// The user-action player for tests: queued actions are played one per loop step through real
// input events into the dialog they are meant for; a stalled dialog is ended with Escape.
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <deque>

#include "platform/menu.h"
#include "platform/qt/qtbridge.h"
#include "platform/text.h"
#include "platform/uitest.h"

namespace plat::qtb {
namespace {

// Scripted user input is queued by the uitest functions and played by UiTestTick, which takes one
// action from the front per call. Play finds the target dialog and sends key, mouse or focus
// events, or makes a menu choice or a direct call; an action whose target is not ready returns to
// the front, so the order holds. Playing an action or showing a dialog restarts the stall clock,
// and when that runs out the remaining script is dropped and the open menu or innermost running
// dialog is ended. DescribeDialog reads the resulting state back. The shared state has no lock, so
// use it from the user interface thread only.
enum class Act { Type, Key, Click, Pick, DoubleClick, Focus, Answer, Call, TextClick, Menu };
struct Action {
  Act act;
  // The control to act on; for Menu it is the item to choose, with 0 closing the menu, and Key and
  // Call do not use it.
  int id = 0;
  std::string text;
  // A virtual key for Key, but the kind of click for TextClick.
  unsigned vk = 0;
  bool shift = false, ctrl = false;
  // A list or combo row, but a text position for TextClick.
  int row = 0;
  std::string title;
  void (*fn)(void*) = nullptr;
  void* arg = nullptr;
  // Stands after title because the positional initialisers below stop there; a new field placed
  // earlier would shift their values.
  bool alt = false;
};

std::deque<Action> g_actions;
// Zero or less turns the stall guard off.
int g_stallMs = 0;
int g_stalls = 0;
std::chrono::steady_clock::time_point g_lastProgress = std::chrono::steady_clock::now();
// Set only while the stall guard sends its closing command, so that a tick from a nested loop does
// nothing. It is not set while an ordinary action is played.
bool g_playing = false;

void Progress() { g_lastProgress = std::chrono::steady_clock::now(); }

// Searches from the newest dialog down. An Answer takes only message boxes and ignores the title;
// a title finds its dialog even beneath another one; without either the innermost visible dialog
// is used.
Hwnd TargetDialog(const Action& a) {
  std::vector<Hwnd> ds = OpenDialogHandles();
  for (auto it = ds.rbegin(); it != ds.rend(); ++it) {
    WinRec* r = Rec(*it);
    if (!r || !r->widget || !r->widget->isVisible()) continue;
    if (a.act == Act::Answer) {
      if (r->messageBox) return *it;
      continue;
    }
    if (!a.title.empty()) {
      if (FromQ(r->widget->windowTitle()) == a.title) return *it;
      continue;
    }
    return *it;  // the innermost visible dialog
  }
  return 0;
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  if (target) QCoreApplication::sendEvent(target, &release);
}

// Prefers the real focus when it is inside the dialog, then the focus the dialog remembers from
// when it was last active, then the dialog itself.
QWidget* FocusTarget(Hwnd dlg) {
  QWidget* d = WidgetOf(dlg);
  if (!d) return nullptr;
  QWidget* f = QApplication::focusWidget();
  if (f && f->window() == d) return f;
  f = d->focusWidget();
  return f ? f : d;
}

void ClickAt(QWidget* w, QPoint p, bool twice = false) {
  QPointF pf(p);
  QPointF g = w->mapToGlobal(pf);
  QMouseEvent press(QEvent::MouseButtonPress, pf, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pf, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
  // A double click arrives as press, release, double-click event, release: the third event stands
  // in for the second press.
  if (twice) {
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pf, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &dbl);
    QMouseEvent release2(QEvent::MouseButtonRelease, pf, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release2);
  }
}

void FocusControl(Hwnd ctl) {
  QWidget* w = WidgetOf(ctl);
  if (!w) return;
  w->window()->activateWindow();
  SetFocus(ctl);
  // Delivers the pending activation and focus events, so the input that follows meets the control
  // already focused.
  ProcessOnce();
}

void MouseAt(QWidget* w, QPoint p, Qt::MouseButton b, bool twice) {
  QPointF pf(p);
  QPointF g = w->mapToGlobal(pf);
  QMouseEvent press(QEvent::MouseButtonPress, pf, g, b, b, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pf, g, b, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
  if (twice) {
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pf, g, b, b, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &dbl);
    QMouseEvent release2(QEvent::MouseButtonRelease, pf, g, b, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release2);
  }
}

// The middle of the character at pos (CR LF counted as two) in an editor's viewport.
QPoint CharPoint(QPlainTextEdit* e, int pos) {
  QString t = e->toPlainText();
  int doc = DocumentPosition(t, pos);
  QTextCursor c(e->document());
  c.setPosition(doc);
  QRect left = e->cursorRect(c);
  // At the end of a line or of the text there is no next character to measure to, so a width of 4
  // is assumed. With the left edge at 40 the click is at 42; with a next character at 48 it is at
  // 44.
  int right = left.left() + 4;
  if (doc < t.size() && t.at(doc) != '\n') {
    c.setPosition(doc + 1);
    right = e->cursorRect(c).left();
  }
  return QPoint((left.left() + right) / 2, left.center().y());
}

// Plays the action; false when its dialog or control is not there yet.
bool Play(const Action& a) {
  // Menu and Call are handled before the search for a dialog, since a menu needs none and an
  // untitled call runs even when no dialog is open.
  if (a.act == Act::Menu) {
    if (!OpenPopupMenu()) return false;
    if (a.id == 0) CloseOpenMenus();
    else ChooseOpenMenuItem(a.id);
    return true;
  }
  if (a.act == Act::Call) {
    if (!a.title.empty() && !TargetDialog(a)) return false;
    a.fn(a.arg);
    return true;
  }
  Hwnd dlg = TargetDialog(a);
  if (!dlg) return false;
  QWidget* dw = WidgetOf(dlg);
  // A disabled dialog cannot take user input, so the action waits until it is enabled again.
  if (!dw || !dw->isEnabled()) return false;
  if (!dw->isActiveWindow()) {
    // What a user sees: the window is active and its focus events have been delivered.
    dw->activateWindow();
    ProcessOnce();
    // Delivering events can close the dialog; the action is then tried again on a later tick.
    if (!Rec(dlg)) return false;
  }
  Hwnd ctl = a.act == Act::Key ? 0 : GetDlgItem(dlg, a.id);
  if (a.act != Act::Key && !ctl) return false;
  QWidget* w = WidgetOf(ctl);
  switch (a.act) {
    case Act::Type: {
      FocusControl(ctl);
      QWidget* target = FocusTarget(dlg);
      for (unsigned char c : a.text) {
        // Line feeds are skipped so that CR LF in the text presses Return once.
        if (c == '\n') continue;
        // An earlier key may have destroyed the control. The rest of the text is dropped and the
        // action still counts as played.
        if (!Rec(ctl)) break;
        // Looked up for each character, because a Tab or the dialog's own code may have moved the
        // focus.
        target = FocusTarget(dlg);
        int key = c == '\r' ? Qt::Key_Return : c == 8 ? Qt::Key_Backspace : c == '\t' ? Qt::Key_Tab : Qt::Key_unknown;
        QString text = QString(QChar(static_cast<char16_t>(Cp1252ToUnicode(c))));
        // Qt has one key code for both cases of a letter, so 'c' and 'C' both give Key_C; the case
        // is carried by the text and the Shift modifier.
        if (c >= 'a' && c <= 'z') key = Qt::Key_A + (c - 'a');
        else if (c >= 'A' && c <= 'Z') key = Qt::Key_A + (c - 'A');
        else if (c >= '0' && c <= '9') key = Qt::Key_0 + (c - '0');
        else if (c == ' ') key = Qt::Key_Space;
        else if (key == Qt::Key_unknown && c >= 32 && c < 127) key = c;  // Qt's keys for ASCII marks are their codes
        SendKey(target, key, (c >= 'A' && c <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier, text);
      }
      return true;
    }
    case Act::Key: {
      QWidget* target = FocusTarget(dlg);
      Qt::KeyboardModifiers mods = Qt::NoModifier;
      if (a.shift) mods |= Qt::ShiftModifier;
      if (a.ctrl) mods |= Qt::ControlModifier;
      if (a.alt) mods |= Qt::AltModifier;
      int key = QtKeyOf(a.vk);
      // Qt has a separate key code for Shift+Tab, and focus handling looks for that one.
      if (a.vk == VK_TAB && a.shift) key = Qt::Key_Backtab;
      QString text;
      if (a.vk == VK_RETURN) text = "\r";
      else if (a.vk == VK_ESCAPE) text = QString(QChar(27));
      else if (a.vk == VK_BACK) text = "\b";
      else if (a.vk == VK_SPACE) text = " ";
      else if (a.vk == VK_TAB) text = "\t";
      else if (a.vk >= 'A' && a.vk <= 'Z') {
        // Ctrl with a letter carries the control character: for C, 67 - 65 + 1 = 3. In the
        // branches below, adding 32 gives the lower-case letter.
        if (a.ctrl) text = QString(QChar(static_cast<char16_t>(a.vk - 'A' + 1)));
        else if (a.alt) text = QString(QChar(static_cast<char16_t>(a.vk + 32)));
        else text = QString(QChar(static_cast<char16_t>(a.shift ? a.vk : a.vk + 32)));
      } else if (a.vk >= '0' && a.vk <= '9' && !a.ctrl && !a.alt) text = QString(QChar(static_cast<char16_t>(a.vk)));
      SendKey(target, key, mods, text);
      return true;
    }
    case Act::Click:
    case Act::Answer: {
      if (!w->isVisible() || !w->isEnabled()) return false;
      // A click focuses what takes the focus by clicking (the window system does this only for
      // its own events).
      if (w->focusPolicy() & Qt::ClickFocus) FocusControl(ctl);
      // Moving the focus can run dialog code that removes the control. Reporting the action as
      // played keeps it from being tried on another dialog.
      if (!Rec(ctl)) return true;
      if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        ClickAt(b, b->rect().center());
      } else {
        ClickAt(w, w->rect().center());
      }
      return true;
    }
    case Act::Pick:
    case Act::DoubleClick: {
      if (auto* l = qobject_cast<QListWidget*>(w)) {
        // The row may not have been filled in yet, so the action waits for it.
        if (a.row < 0 || a.row >= l->count()) return false;
        // Scroll before asking for the rectangle, which depends on the scroll position; a row out
        // of view would put the click outside the viewport.
        l->scrollToItem(l->item(a.row));
        QRect r = l->visualItemRect(l->item(a.row));
        FocusControl(ctl);
        ClickAt(l->viewport(), r.center(), a.act == Act::DoubleClick);
        return true;
      }
      if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (a.row < 0 || a.row >= c->count()) return false;
        FocusControl(ctl);
        c->setCurrentIndex(a.row);
        // setCurrentIndex does not emit activated, the signal of a user's choice, so it is raised
        // here.
        emit c->activated(a.row);
        return true;
      }
      return false;
    }
    case Act::Focus:
      FocusControl(ctl);
      return true;
    case Act::TextClick: {
      auto* e = qobject_cast<QPlainTextEdit*>(w);
      if (!e) return false;
      FocusControl(ctl);
      if (!Rec(ctl)) return true;
      QPoint p = CharPoint(e, a.row);
      // The point from CharPoint is in viewport coordinates, so the viewport must receive the
      // events.
      MouseAt(e->viewport(), p, a.vk == uitest::RightClick ? Qt::RightButton : Qt::LeftButton,
              a.vk == uitest::DoubleClick);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

void NoteDialogShown(Hwnd) { Progress(); }

void UiTestTick() {
  // An action may open a dialog or a menu at once (a key the editor answers with a dialog): the
  // loop of that dialog plays the next actions while this one is still being played.
  if (g_playing) return;
  // While the innermost dialog still holds codes its loop has not read (the click of the last
  // action, the changes of the keys before it), the next action would overtake the program: a
  // check would look too early, a key would land before the dialog has answered the click.
  static int deferred = 0;
  WinRec* inner = Rec(InnermostDialog());
  // While a popup menu is open its dialog's loop is held up: the codes wait for the choice.
  bool menuOpen = OpenPopupMenu() != 0;
  // The wait is limited to 500 ticks in a row; after that the action is played even if the codes
  // are still unread, and the count starts again.
  if (!g_actions.empty() && inner && !inner->commands.empty() && deferred < 500 && !menuOpen) {
    ++deferred;
    return;
  }
  deferred = 0;
  if (!g_actions.empty()) {
    Action a = g_actions.front();
    // Taken off the queue before it is played, because a nested loop started by the action runs
    // this function too and would otherwise play the same action again.
    g_actions.pop_front();
    bool played = Play(a);
    if (played) {
      Progress();
      return;
    }
    // Back at the front, so later actions cannot overtake it; control then goes on to the stall
    // check.
    g_actions.push_front(a);
  }
  if (g_stallMs <= 0) return;
  auto now = std::chrono::steady_clock::now();
  if (now - g_lastProgress < std::chrono::milliseconds(g_stallMs)) return;
  // Restarting the clock gives the next dialog down a full timeout of its own before it is ended
  // as well.
  Progress();
  // The script is off its track (its next action has no dialog or control to go to, or it ran
  // out): the rest of it would only go to the wrong dialogs.
  g_actions.clear();
  if (menuOpen) {
    ++g_stalls;
    CloseOpenMenus();
    return;
  }
  std::vector<Hwnd> ds = OpenDialogHandles();
  for (auto it = ds.rbegin(); it != ds.rend(); ++it) {
    WinRec* r = Rec(*it);
    // Dialogs without a loop are passed over, and the return below limits each stall to one
    // dialog.
    if (r && r->widget && r->widget->isVisible() && !r->noLoop) {
      ++g_stalls;
      g_playing = true;
      SendMessage(*it, WM_COMMAND, MakeWParam(2, BN_CLICKED), 0);
      g_playing = false;
      return;
    }
  }
}

}  // namespace plat::qtb

namespace plat::uitest {
using namespace qtb;

namespace {
void Push(Action a) {
  EnsureApp();
  // Time spent idle with an empty queue must not count towards a stall, but adding to a waiting
  // queue does not prolong the wait.
  if (g_actions.empty()) Progress();
  g_actions.push_back(std::move(a));
}
}  // namespace

void TypeText(int controlId, const std::string& text, const std::string& dialogTitle) {
  // The values follow the field order of Action: act, id, text, vk, shift, ctrl, row, title.
  Push({Act::Type, controlId, text, 0, false, false, 0, dialogTitle});
}
void PressKey(unsigned vk, bool shift, bool ctrl, const std::string& dialogTitle) {
  Push({Act::Key, 0, "", vk, shift, ctrl, 0, dialogTitle});
}
void PressAltKey(unsigned letter, const std::string& dialogTitle) {
  Action a;
  a.act = Act::Key;
  a.vk = letter;
  a.alt = true;
  a.title = dialogTitle;
  Push(a);
}
void Click(int controlId, const std::string& dialogTitle) { Push({Act::Click, controlId, "", 0, false, false, 0, dialogTitle}); }
void PickRow(int controlId, int row, const std::string& dialogTitle) {
  Push({Act::Pick, controlId, "", 0, false, false, row, dialogTitle});
}
void DoubleClickRow(int controlId, int row, const std::string& dialogTitle) {
  Push({Act::DoubleClick, controlId, "", 0, false, false, row, dialogTitle});
}
void Focus(int controlId, const std::string& dialogTitle) { Push({Act::Focus, controlId, "", 0, false, false, 0, dialogTitle}); }
void ClickText(int controlId, int pos, TextClick how, const std::string& dialogTitle) {
  // The kind of click travels in vk and the position in row, where Play reads them.
  Push({Act::TextClick, controlId, "", static_cast<unsigned>(how), false, false, pos, dialogTitle});
}
void ChooseMenuItem(int id) {
  Action a;
  a.act = Act::Menu;
  a.id = id;
  Push(a);
}
// Finds only dialogs that MarkMessageBox has flagged; until one is visible the action waits.
void AnswerMessage(int buttonId) {
  Action a;
  a.act = Act::Answer;
  a.id = buttonId;
  Push(a);
}
// Only the pointer is queued, so whatever arg points to must live until the action is played or
// cleared.
void Call(void (*fn)(void*), void* arg, const std::string& dialogTitle) {
  Action a;
  a.act = Act::Call;
  a.fn = fn;
  a.arg = arg;
  a.title = dialogTitle;
  Push(a);
}

// An action being played is already off the queue and is not counted.
int PendingActions() { return static_cast<int>(g_actions.size()); }
void ClearActions() { g_actions.clear(); }
void SetStallTimeoutMs(int ms) {
  g_stallMs = ms;
  Progress();
}
int StallCount() { return g_stalls; }
void ResetStallCount() { g_stalls = 0; }

void MarkMessageBox(Hwnd dlg) {
  if (WinRec* r = Rec(dlg)) r->messageBox = true;
}

namespace {
const char* KindName(ControlKind k) {
  switch (k) {
    case CtlButton: return "button";
    case CtlDefButton: return "defbutton";
    case CtlStatic: return "static";
    case CtlStaticCentre: return "staticcentre";
    case CtlStaticRight: return "staticright";
    case CtlFrame: return "frame";
    case CtlGroupBox: return "groupbox";
    case CtlRadio: return "radio";
    case CtlCheckBox: return "checkbox";
    case CtlEdit: return "edit";
    case CtlMultiEdit: return "multiedit";
    case CtlListBox: return "listbox";
    case CtlOwnerStatic: return "ownerstatic";
    case CtlComboList: return "combolist";
    case CtlComboEdit: return "comboedit";
    case CtlProgress: return "progress";
    case CtlRichEdit: return "richedit";
  }
  return "?";
}

// Whether the style leaves the caption as much room as its letters take.
bool CaptionWhole(QAbstractButton* b) {
  QString text = b->text();
  if (text.isEmpty()) return true;
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = text;
  QStyle::SubElement room = qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                            : qobject_cast<QCheckBox*>(b)  ? QStyle::SE_CheckBoxContents
                                                           : QStyle::SE_PushButtonContents;
  QRect r = b->style()->subElementRect(room, &opt, b);
  QString shown;
  for (int i = 0; i < text.size(); ++i) {
    // A single & marks the shortcut letter and takes no room, while a pair shows as one: "&Save &&
    // Quit" is measured as "Save & Quit".
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return b->fontMetrics().horizontalAdvance(shown) <= r.width();
}
}  // namespace

DialogInfo DescribeDialog(Hwnd dlg) {
  DialogInfo info;
  WinRec* d = Rec(dlg);
  // Anything but a live dialog gives a default-constructed description.
  if (!d || d->type != WinType::Dialog) return info;
  info.hwnd = dlg;
  info.title = FromQ(d->widget ? d->widget->windowTitle() : QString());
  info.width = d->duW;
  info.height = d->duH;
  info.enabled = d->widget && d->widget->isEnabled();
  info.visible = d->widget && d->widget->isVisible();
  info.messageBox = d->messageBox;
  info.backColor = d->backColor;
  Hwnd focus = GetFocus();
  for (Hwnd h : DialogControls(dlg)) {
    WinRec* r = Rec(h);
    ControlInfo c;
    c.id = r->id;
    c.hwnd = h;
    c.kind = KindName(r->kind);
    c.isDefault = r->isDefault;
    c.x = r->duX;
    c.y = r->duY;
    c.w = r->duW;
    c.h = r->duH;
    c.enabled = r->widget && r->widget->isEnabled();
    // isHidden looks at the control's own state, so controls of a dialog not yet shown still count
    // as visible, unlike the dialog's own flag above.
    c.visible = r->widget && !r->widget->isHidden();
    c.focused = h == focus;
    c.text = GetWindowText(h);
    c.checked = GetCheck(h);
    c.textColor = r->textColor;
    c.backColor = r->backColor;
    if (auto* b = qobject_cast<QAbstractButton*>(r->widget.data())) c.captionWhole = CaptionWhole(b);
    if (r->kind == CtlListBox) {
      c.items = r->items;
      c.selection = ListGetCurSel(h);
    } else if (r->kind == CtlComboList || r->kind == CtlComboEdit) {
      c.items = r->items;
      c.selection = ComboGetCurSel(h);
    } else if (r->kind == CtlProgress) {
      // For a progress bar the selection field carries its position.
      c.selection = ProgressGetPos(h);
    }
    info.controls.push_back(std::move(c));
  }
  return info;
}

std::vector<DialogInfo> OpenDialogs() {
  std::vector<DialogInfo> out;
  for (Hwnd h : OpenDialogHandles()) out.push_back(DescribeDialog(h));
  return out;
}

// The pointer leads into d, so it is valid only while d lives unchanged. With duplicate ids the
// first control wins, and an absent id gives null.
const ControlInfo* FindControl(const DialogInfo& d, int id) {
  for (const ControlInfo& c : d.controls)
    if (c.id == id) return &c;
  return nullptr;
}

bool SaveWindowPng(Hwnd hwnd, const std::string& path) {
  QWidget* w = WidgetOf(hwnd);
  if (!w) return false;
  // grab has the widget paint itself into the pixmap, so other windows covering it do not show.
  QPixmap p = w->grab();
  return !p.isNull() && p.save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

}  // namespace plat::uitest
