// Input for dialogs: the dialog manager (Enter, Escape) and the translation of Qt's input events
// into the messages that a control's procedure sees first (subclassing). What a procedure passes
// on to the class procedure reaches the control as the original event; what it makes up itself
// (a changed character, a key of its own) reaches the control as if typed.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cctype>
#include <memory>
#include <set>

#include "platform/qt/qtbridge.h"
#include "platform/text.h"

namespace plat::qtb {
namespace {

struct DispatchCtx {
  Hwnd hwnd;
  unsigned msg;
  WParam wParam;
  QObject* receiver;
  QEvent* event;
  bool delivered;
};
std::vector<DispatchCtx*> g_ctx;
std::set<const QEvent*> g_bypass;  // events the layer itself delivers: the filter lets them pass

void SendBypassing(QObject* receiver, QEvent* ev) {
  g_bypass.insert(ev);
  QCoreApplication::sendEvent(receiver, ev);
  g_bypass.erase(ev);
}

void DeliverOriginal(DispatchCtx* c) {
  if (c->delivered) return;
  c->delivered = true;
  std::unique_ptr<QEvent> copy(c->event->clone());
  SendBypassing(c->receiver, copy.get());
}

DispatchCtx* MatchingCtx(Hwnd h, unsigned msg, WParam w) {
  if (g_ctx.empty()) return nullptr;
  DispatchCtx* c = g_ctx.back();
  if (c->hwnd == h && c->msg == msg && c->wParam == w && !c->delivered && c->event) return c;
  return nullptr;
}

bool Dispatch(Hwnd h, unsigned msg, WParam w, LParam l, QObject* receiver, QEvent* ev) {
  DispatchCtx c{h, msg, w, receiver, ev, false};
  g_ctx.push_back(&c);
  SendMessage(h, msg, w, l);
  g_ctx.pop_back();
  return c.delivered;
}

// The modifier keys held now, as a control that is sent a key reads them: those of the key
// or click being handled (a search box passing its arrows on to the list, a Ctrl + click on a
// list row), else the keyboard's.
Qt::KeyboardModifiers HeldModifiers() {
  for (auto it = g_ctx.rbegin(); it != g_ctx.rend(); ++it) {
    if (!(*it)->event) continue;
    QEvent::Type t = (*it)->event->type();
    if (t == QEvent::KeyPress)
      return static_cast<QKeyEvent*>((*it)->event)->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    // A click with Ctrl or Shift held (a list's selection change reads it).
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
      return static_cast<QMouseEvent*>((*it)->event)->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  }
  return QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
}

bool IsEditKind(ControlKind k) { return k == CtlEdit || k == CtlMultiEdit || k == CtlComboEdit || k == CtlRichEdit; }
bool IsMultiLine(ControlKind k) { return k == CtlMultiEdit || k == CtlRichEdit; }

QWidget* EditWidget(WinRec* r) {
  QWidget* w = r->widget;
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
  return w;
}

// The character a key press types, as a cp1252 code: -1 none, -2 one that cp1252 cannot hold.
int TypedChar(QKeyEvent* k) {
  QString t = k->text();
  if (t.size() != 1) return t.isEmpty() ? -1 : -2;
  char32_t u = t.at(0).unicode();
  if (u == 0x7F) return -1;
  if (u < 32) {
    if (u == 8 || u == 13) return static_cast<int>(u);
    if (k->modifiers() & Qt::ControlModifier) return static_cast<int>(u);
    return -1;
  }
  int c = UnicodeToCp1252(u);
  return c < 0 ? -2 : c;
}

void InsertChar(WinRec* r, int c) {
  QWidget* w = EditWidget(r);
  if (auto* le = qobject_cast<QLineEdit*>(w)) {
    if (le->isReadOnly()) return;
    if (c == 8) le->backspace();
    else if (c >= 32) le->insert(QString(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c))))));
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    if (pe->isReadOnly()) return;
    QTextCursor cur = pe->textCursor();
    if (c == 8) cur.deletePreviousChar();
    else if (c == 13) cur.insertText("\n");
    else if (c >= 32) cur.insertText(QString(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c))))));
    pe->setTextCursor(cur);
  }
}

// A paste types the clipboard through the control's procedure, so its input rules apply to
// pasted text as to typed text.
void TypeClipboard(Hwnd h) {
  WinRec* r = Rec(h);
  if (!r) return;
  QString t = QGuiApplication::clipboard()->text();
  bool multi = IsMultiLine(r->kind);
  for (char32_t u : t.toUcs4()) {
    if (!Rec(h)) return;
    if (u == '\n') {
      if (multi) SendMessage(h, WM_CHAR, 13, 0);
      continue;
    }
    if (u == '\r') continue;
    if (u == '\t' && !multi) u = ' ';
    int c = UnicodeToCp1252(u);
    if (c >= 32 || c == 9) SendMessage(h, WM_CHAR, static_cast<WParam>(c), 0);
  }
}

LResult ControlClassProc(Hwnd h, unsigned msg, WParam w, LParam l) {
  WinRec* r = Rec(h);
  if (!r) return 0;
  DispatchCtx* c = MatchingCtx(h, msg, w);
  switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (c) DeliverOriginal(c);
      if (IsEditKind(r->kind)) NotifyDialog(h, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
      return 0;
    case WM_CHAR:
      if (c) DeliverOriginal(c);
      else InsertChar(r, static_cast<int>(w));
      return 0;
    case WM_KEYDOWN:
      if (c) {
        // A key that types a character does its work as that character (WM_CHAR).
        auto* k = static_cast<QKeyEvent*>(c->event);
        if (TypedChar(k) == -1) DeliverOriginal(c);
      } else if (int key = QtKeyOf(static_cast<unsigned>(w))) {
        QKeyEvent press(QEvent::KeyPress, key, HeldModifiers());
        SendBypassing(EditWidget(r), &press);
      }
      return 0;
    case WM_PASTE:
      if (c) c->delivered = true;
      TypeClipboard(h);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
      if (c) DeliverOriginal(c);
      else if (msg == WM_RBUTTONUP) return 0;
      else if (r->widget) {
        QWidget* target = r->widget;
        if (auto* lw = qobject_cast<QListWidget*>(target)) target = lw->viewport();
        QPointF p(static_cast<short>(LoWord(static_cast<std::uintptr_t>(l))),
                  static_cast<short>(HiWord(static_cast<std::uintptr_t>(l))));
        Qt::MouseButton b = msg == WM_RBUTTONDOWN ? Qt::RightButton : Qt::LeftButton;
        QEvent::Type t = msg == WM_LBUTTONDBLCLK ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        QMouseEvent press(t, p, target->mapToGlobal(p), b, b, Qt::NoModifier);
        SendBypassing(target, &press);
      }
      return 0;
  }
  if (c) DeliverOriginal(c);
  return 0;
}

LResult EditProc(Hwnd h, unsigned msg, WParam w, LParam l) { return ControlClassProc(h, msg, w, l); }
LResult ListProc(Hwnd h, unsigned msg, WParam w, LParam l) { return ControlClassProc(h, msg, w, l); }

bool IsSubclassed(WinRec* r) { return r->wndProc != EditProc && r->wndProc != ListProc; }

LParam PointParam(QWidget* control, QObject* receiver, QMouseEvent* m) {
  QPoint p = m->position().toPoint();
  if (auto* rw = qobject_cast<QWidget*>(receiver)) p = rw->mapTo(control->window(), p), p = control->mapFrom(control->window(), p);
  return MakeLParam(p.x(), p.y());
}

// An Alt + letter or digit (without Ctrl) pressed in one of the program's dialogs.
bool IsDialogMnemonic(QWidget* w, QEvent* e) {
  auto* k = static_cast<QKeyEvent*>(e);
  Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (mods != Qt::AltModifier) return false;
  int key = k->key();
  if (!((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))) return false;
  WinRec* r = RecOfWidget(w);
  if (!r || r->type == WinType::Top) return false;
  WinRec* d = r->type == WinType::Dialog ? r : Rec(r->dialog);
  return d && d->widget && w->window() == d->widget;
}

class InputFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* e) override {
    QEvent::Type t = e->type();
    if (t == QEvent::WindowActivate && obj->isWidgetType()) {
      if (WinRec* r = RecOfWidget(static_cast<QWidget*>(obj))) NoteActivated(r->hwnd);
      return false;
    }
    // Alt + letter in a dialog is the dialog manager's (Mnemonic below, which presses the button
    // at once, as the classic dialog manager does), not Qt's own shortcut, which clicks later.
    if (t == QEvent::ShortcutOverride && obj->isWidgetType() && IsDialogMnemonic(static_cast<QWidget*>(obj), e)) {
      e->accept();
      return true;
    }
    if (t != QEvent::KeyPress && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick &&
        t != QEvent::MouseButtonRelease && t != QEvent::FocusIn && t != QEvent::FocusOut &&
        t != QEvent::InputMethod)
      return false;
    if (g_bypass.count(e)) return false;
    if (!obj->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(obj);
    WinRec* r = RecOfWidget(w);
    if (!r || r->type == WinType::Top) return false;
    WinRec* d = r->type == WinType::Dialog ? r : Rec(r->dialog);
    if (!d || !d->widget || w->window() != d->widget) return false;  // a combo's popup list
    switch (t) {
      case QEvent::KeyPress: return Key(r, d, w, static_cast<QKeyEvent*>(e));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        // The middle button pastes the X11 selection into a line edit as it is, past every
        // input rule; the program's edits have no such paste.
        if (m->button() == Qt::MiddleButton && r->type == WinType::Control && IsEditKind(r->kind)) return true;
        if (r->type != WinType::Control || !IsSubclassed(r)) return false;
        if (t == QEvent::MouseButtonRelease) {
          if (m->button() != Qt::RightButton) return false;
          Dispatch(r->hwnd, WM_RBUTTONUP, 0, PointParam(r->widget, obj, m), obj, e);
          return true;
        }
        unsigned msg = t == QEvent::MouseButtonDblClick ? WM_LBUTTONDBLCLK
                       : m->button() == Qt::RightButton ? WM_RBUTTONDOWN
                       : m->button() == Qt::LeftButton  ? WM_LBUTTONDOWN
                                                        : 0;
        if (!msg) return false;
        Dispatch(r->hwnd, msg, 0, PointParam(r->widget, obj, m), obj, e);
        return true;
      }
      case QEvent::FocusIn:
      case QEvent::FocusOut: {
        if (r->type != WinType::Control) return false;
        if (w != r->widget && w != EditWidget(r)) return false;
        if (!IsEditKind(r->kind) && !IsSubclassed(r)) return false;
        // A popup menu over the control leaves it the focus, as far as the program can tell.
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason) return false;
        Dispatch(r->hwnd, t == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, obj, e);
        return true;
      }
      case QEvent::InputMethod: {
        if (r->type != WinType::Control || !IsEditKind(r->kind)) return false;
        auto* im = static_cast<QInputMethodEvent*>(e);
        if (im->commitString().isEmpty()) return false;
        // Composed text is typed character by character, so it meets the same rules as keys.
        Hwnd h = r->hwnd;
        for (char32_t u : im->commitString().toUcs4()) {
          int c = UnicodeToCp1252(u);
          if (c >= 32 && Rec(h)) SendMessage(h, WM_CHAR, static_cast<WParam>(c), 0);
        }
        return true;
      }
      default: return false;
    }
  }

 private:
  // Alt + letter: the button whose caption marks that letter with "&" is pressed; a caption of a
  // static moves the focus to the next control that takes it.
  static bool Mnemonic(WinRec* d, char letter) {
    std::vector<Hwnd> controls = DialogControls(d->hwnd);
    for (size_t i = 0; i < controls.size(); ++i) {
      WinRec* c = Rec(controls[i]);
      if (!c || !c->widget || c->widget->isHidden() || !c->widget->isEnabled() || (c->style & CsNoPrefix)) continue;
      std::string text = GetWindowText(controls[i]);
      bool marked = false;
      for (size_t p = 0; p + 1 < text.size(); ++p) {
        if (text[p] != '&') continue;
        if (text[p + 1] == '&') {
          ++p;
          continue;
        }
        marked = std::toupper(static_cast<unsigned char>(text[p + 1])) == letter;
        break;
      }
      if (!marked) continue;
      if (auto* b = qobject_cast<QAbstractButton*>(c->widget.data())) {
        b->setFocus(Qt::ShortcutFocusReason);
        b->click();
        return true;
      }
      if (c->kind == CtlStatic || c->kind == CtlStaticRight || c->kind == CtlStaticCentre || c->kind == CtlGroupBox) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
          WinRec* n = Rec(controls[j]);
          if (n && n->widget && !n->widget->isHidden() && n->widget->isEnabled() &&
              n->widget->focusPolicy() != Qt::NoFocus) {
            SetFocus(controls[j]);
            return true;
          }
        }
      }
    }
    return false;
  }

  bool Key(WinRec* r, WinRec* d, QWidget* w, QKeyEvent* k) {
    int key = k->key();
    Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The dialog manager first: Escape is Cancel (2) in every dialog, Enter the default button.
    if (key == Qt::Key_Escape && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
      SendMessage(d->hwnd, WM_COMMAND, MakeWParam(2, BN_CLICKED), 0);
      return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & Qt::AltModifier)) {
      bool wantReturn = r->type == WinType::Control && IsMultiLine(r->kind) && (r->style & CsWantReturn);
      if (!wantReturn) {
        int id = 1;
        Hwnd from = 0;
        if (r->type == WinType::Control && qobject_cast<QPushButton*>(r->widget.data())) {
          id = r->id;
          from = r->hwnd;
        } else if (int def = GetDefaultButtonId(d->hwnd)) {
          Hwnd b = GetDlgItem(d->hwnd, def);
          if (b && !IsWindowEnabled(b)) return true;
          id = def;
          from = b;
        }
        SendMessage(d->hwnd, WM_COMMAND, MakeWParam(static_cast<unsigned>(id), BN_CLICKED), static_cast<LParam>(from));
        return true;
      }
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) {
      if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        Mnemonic(d, static_cast<char>(key >= Qt::Key_A && key <= Qt::Key_Z ? 'A' + (key - Qt::Key_A)
                                                                            : '0' + (key - Qt::Key_0)));
      // A letter that no caption marks is not typed: it would enter the field past its rules.
      if (TypedChar(k) != -1) return true;
    }
    if (r->type != WinType::Control) return false;
    int ch = TypedChar(k);
    if (!IsSubclassed(r)) {
      // Characters that cp1252 cannot hold never enter the program's text.
      return IsEditKind(r->kind) && ch == -2;
    }
    Hwnd h = r->hwnd;
    if (k->matches(QKeySequence::Paste)) {
      Dispatch(h, WM_PASTE, 0, 0, w, k);
      return true;
    }
    if (unsigned vk = VirtualKeyOf(key)) Dispatch(h, WM_KEYDOWN, vk, 0, w, k);
    if (ch >= 0 && Rec(h)) Dispatch(h, WM_CHAR, static_cast<WParam>(ch), 0, w, k);
    return true;
  }
};

}  // namespace

void InstallInputFilter() {
  static InputFilter* filter = nullptr;
  if (filter) return;
  filter = new InputFilter;
  qApp->installEventFilter(filter);
}

}  // namespace plat::qtb

namespace plat {
WndProc EditClassProc() { return qtb::EditProc; }
WndProc ListBoxClassProc() { return qtb::ListProc; }

bool IsKeyHeld(unsigned vk) {
  Qt::KeyboardModifiers m = qtb::HeldModifiers();
  if (vk == VK_CONTROL) return m & Qt::ControlModifier;
  if (vk == VK_SHIFT) return m & Qt::ShiftModifier;
  return false;
}
}  // namespace plat
