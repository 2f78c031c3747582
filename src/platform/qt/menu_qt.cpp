// Menus on the window system: a painted menu bar that shows the title pictures (a QMenuBar would
// squeeze them to icon size and give them native mnemonics), drop-downs rebuilt from the menu
// tree every time they open, popups at a point, and the accelerator filter of the main loop.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <map>

#include "platform/clock.h"
#include "platform/qt/menu_internal.h"
#include "platform/qt/qtbridge.h"

namespace plat {
namespace {
using namespace menu_detail;

class BarWidget;

// A monochrome title picture in the bar's colours: black is the text, white the background, as
// the platform draws such pictures in menus.
QPixmap PixmapOf(const ItemData& it, QColor text, QColor back) {
  QImage img(it.bitmapWidth, it.bitmapHeight, QImage::Format_RGB32);
  for (int y = 0; y < it.bitmapHeight; ++y)
    for (int x = 0; x < it.bitmapWidth; ++x) {
      unsigned c = it.bitmapPixels[y * it.bitmapWidth + x];
      int lightness = ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
      img.setPixel(x, y, (lightness < 600 ? text : back).rgb());
    }
  return QPixmap::fromImage(img);
}

// The first letter after a single "&" (the item's mnemonic), 0 when none.
QChar Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return qtb::ToQ(text.substr(i + 1, 1)).at(0).toLower();
  }
  return QChar();
}

// A drop-down: its items are made again from the tree whenever it is about to show.
class DropMenu : public QMenu {
 public:
  DropMenu(MenuHandle handle, Hwnd owner, BarWidget* bar, int barPosition, QWidget* parent)
      : QMenu(parent), handle_(handle), owner_(owner), bar_(bar), barPosition_(barPosition) {
    connect(this, &QMenu::aboutToShow, this, [this] { Rebuild(); });
  }
  MenuHandle handle() const { return handle_; }
  int chosen = 0;
  bool postChoice = true;

  void Rebuild() {
    clear();
    // The submenus of the last opening go with their actions.
    for (QPointer<DropMenu>& sub : subs_)
      if (sub) sub->deleteLater();
    subs_.clear();
    MenuData* m = Find(handle_);
    if (!m) return;
    for (const ItemData& it : m->items) {
      if (it.separator) {
        addSeparator();
      } else if (it.sub) {
        auto* sub = new DropMenu(it.sub, owner_, nullptr, -1, this);
        sub->setTitle(qtb::ToQ(it.text));
        sub->root_ = root_ ? root_ : this;
        sub->setEnabled(it.enabled);
        addMenu(sub);
        subs_.push_back(sub);
      } else {
        QString text = qtb::ToQ(it.text);
        QAction* a = addAction(text);  // the tab and the key name show as the shortcut column
        a->setEnabled(it.enabled);
        if (it.checked) {
          a->setCheckable(true);
          a->setChecked(true);
        }
        int id = it.id;
        connect(a, &QAction::triggered, this, [this, id] { Choose(id); });
      }
    }
  }

  void Choose(int id) {
    DropMenu* root = root_ ? root_ : this;
    root->chosen = id;
    if (root->postChoice && qtb::Rec(owner_))
      PostMessage(owner_, WM_COMMAND, MakeWParam(id, 0), 0);
  }

  // As the user reaches an item through the submenus: any enabled item below this menu.
  bool ChooseById(int id) {
    if (!MenuOfItem(handle_, id) || !MenuItemEnabled(handle_, id)) return false;
    Choose(id);
    close();
    return true;
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  MenuHandle handle_;
  Hwnd owner_;
  BarWidget* bar_;
  int barPosition_;
  DropMenu* root_ = nullptr;
  std::vector<QPointer<DropMenu>> subs_;
};

// The menu bar: title pictures side by side; a click opens the drop-down below its title.
class BarWidget : public QWidget {
 public:
  BarWidget(Hwnd owner, MenuHandle menu, QWidget* parent) : QWidget(parent), owner_(owner), menu_(menu) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Relayout();
  }
  MenuHandle menu() const { return menu_; }

  // Titles go side by side; one that does not fit the rest of the row starts another row, as
  // the desktop's menu bars do, so that every title stays within reach at the smallest width.
  void Relayout() {
    rects_.clear();
    pixmaps_.clear();
    highlighted_.clear();
    int h = 20;
    MenuData* m = Find(menu_);
    QFontMetrics fm(font());
    if (m) {
      for (const ItemData& it : m->items) {
        QPixmap pm;
        int w;
        QPixmap hi;
        if (it.hasBitmap) {
          pm = PixmapOf(it, palette().color(QPalette::WindowText), palette().color(QPalette::Window));
          hi = PixmapOf(it, palette().color(QPalette::HighlightedText), palette().color(QPalette::Highlight));
          w = pm.width();
          h = std::max(h, pm.height() + 4);
        } else {
          QString t = qtb::ToQ(it.text).remove('&');
          w = fm.horizontalAdvance(t) + 20;
          h = std::max(h, fm.height() + 8);
        }
        pixmaps_.push_back(pm);
        highlighted_.push_back(hi);
        rects_.push_back(QRect(0, 0, w, h));
      }
    }
    int x = 0, row = 0;
    for (QRect& r : rects_) {
      if (x > 0 && x + r.width() > width()) {
        x = 0;
        ++row;
      }
      r = QRect(x, row * h, r.width(), h);
      x += r.width();
    }
    setFixedHeight(h * (row + 1));
    laidOutWidth_ = width();
    generation_ = Generation();
    update();
  }

  void Sync() {
    if (generation_ != Generation()) Relayout();
  }

  QRect ItemRect(int position) const {
    return position >= 0 && position < (int)rects_.size() ? rects_[position] : QRect();
  }
  int PositionAt(const QPoint& local) const {
    for (int i = 0; i < (int)rects_.size(); ++i)
      if (rects_[i].contains(local)) return i;
    return -1;
  }
  int open() const { return open_; }

  // Opens the drop-down of a title, as a click on it does.
  void OpenAt(int position) {
    MenuHandle sub = GetSubMenu(menu_, position);
    if (!sub) return;
    if (qtb::Rec(owner_)) SendMessage(owner_, WM_INITMENU, (WParam)menu_, 0);
    Sync();
    if (!isVisible()) return;
    auto* drop = new DropMenu(sub, owner_, this, position, this);
    drop->setAttribute(Qt::WA_DeleteOnClose);
    open_ = position;
    update();
    QPointer<BarWidget> self(this);
    connect(drop, &QMenu::aboutToHide, this, [self, drop] {
      if (self && self->current_ == drop) {
        self->open_ = -1;
        self->current_ = nullptr;
        self->update();
      }
      drop->deleteLater();
    });
    current_ = drop;
    QRect r = ItemRect(position);
    drop->popup(mapToGlobal(r.bottomLeft() + QPoint(0, 1)));
  }

  void SwitchTo(int position) {
    if (position == open_ || position < 0) return;
    if (current_) current_->close();
    OpenAt(position);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    Sync();
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    MenuData* m = Find(menu_);
    if (!m) return;
    for (int i = 0; i < (int)rects_.size() && i < (int)m->items.size(); ++i) {
      const QRect& r = rects_[i];
      if (!pixmaps_[i].isNull()) {
        const QPixmap& pm = i == open_ ? highlighted_[i] : pixmaps_[i];
        if (i == open_) p.fillRect(r, palette().color(QPalette::Highlight));
        p.drawPixmap(r.left(), r.top() + (r.height() - pm.height()) / 2, pm);
      } else {
        if (i == open_) p.fillRect(r, palette().color(QPalette::Highlight));
        p.setPen(palette().color(i == open_ ? QPalette::HighlightedText : QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, qtb::ToQ(m->items[i].text));
      }
    }
  }
  void resizeEvent(QResizeEvent*) override {
    if (width() != laidOutWidth_) Relayout();
  }
  void mousePressEvent(QMouseEvent* e) override {
    int p = PositionAt(e->position().toPoint());
    if (p >= 0) OpenAt(p);
  }

 private:
  Hwnd owner_;
  MenuHandle menu_;
  std::vector<QRect> rects_;
  std::vector<QPixmap> pixmaps_, highlighted_;
  unsigned generation_ = 0;
  int laidOutWidth_ = -1;
  int open_ = -1;
  QPointer<DropMenu> current_;
};

void DropMenu::keyPressEvent(QKeyEvent* e) {
  // Left and Right move along the bar, as they do in the platform's menus (Right opens a
  // submenu first when the active item has one).
  if (bar_ && (e->key() == Qt::Key_Left || (e->key() == Qt::Key_Right && !(activeAction() && activeAction()->menu())))) {
    int count = MenuItemCount(bar_->menu());
    int p = barPosition_;
    for (int step = 0; step < count; ++step) {
      p = (p + (e->key() == Qt::Key_Left ? count - 1 : 1)) % count;
      if (GetSubMenu(bar_->menu(), p)) break;
    }
    QPointer<BarWidget> bar(bar_);
    QMetaObject::invokeMethod(bar_, [bar, p] {
      if (bar) bar->SwitchTo(p);
    }, Qt::QueuedConnection);
    return;
  }
  QString t = e->text();
  if (t.size() == 1 && t.at(0).isLetterOrNumber() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    QChar c = t.at(0).toLower();
    bool known = false;
    if (MenuData* m = Find(handle_))
      for (const ItemData& it : m->items)
        if (!it.separator && Mnemonic(it.text) == c) known = true;
    if (!known) {
      // A letter that no item answers goes to the window as the platform's menu character
      // (a drop-down is open: the window beeps).
      if (qtb::Rec(owner_))
        SendMessage(owner_, WM_MENUCHAR, MakeWParam(qtb::FromQ(t)[0] & 0xFF, 16), (LParam)handle_);
      else
        Beep();
      return;
    }
  }
  QMenu::keyPressEvent(e);
}

void DropMenu::mouseMoveEvent(QMouseEvent* e) {
  // Moving along the bar while a drop-down is open opens the title under the pointer.
  if (bar_) {
    QPoint local = bar_->mapFromGlobal(e->globalPosition().toPoint());
    int p = bar_->PositionAt(local);
    if (p >= 0 && p != barPosition_) {
      QPointer<BarWidget> bar(bar_);
      QMetaObject::invokeMethod(bar_, [bar, p] {
        if (bar) bar->SwitchTo(p);
      }, Qt::QueuedConnection);
      return;
    }
  }
  QMenu::mouseMoveEvent(e);
}

std::map<Hwnd, QPointer<BarWidget>> g_bars;
std::map<Hwnd, MenuHandle> g_windowMenus;

BarWidget* BarOf(Hwnd hwnd) {
  auto it = g_bars.find(hwnd);
  return it == g_bars.end() ? nullptr : it->second.data();
}

// ---- Accelerators ----
Hwnd g_accelWindow = 0;
AcceleratorHandle g_accelTable = 0;

bool IsTextField(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
        qobject_cast<QAbstractSpinBox*>(w))
      return true;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable();
    if (w->isWindow()) break;
  }
  return false;
}

class AcceleratorFilter : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    if (!g_accelWindow || !g_accelTable || !InMainLoop() || QApplication::activePopupWidget()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != Qt::ControlModifier || k->key() < Qt::Key_A || k->key() > Qt::Key_Z) return false;
    char letter = char('A' + (k->key() - Qt::Key_A));
    int id = AcceleratorCommand(g_accelTable, letter);
    if (!id) return false;
    // Copy, paste and cut keep their meaning in the text fields of the windows this loop serves.
    if ((letter == 'C' || letter == 'V' || letter == 'X') && IsTextField(QApplication::focusWidget())) return false;
    if (!qtb::Rec(g_accelWindow)) return false;
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // we take the key; no shortcut of a widget may
      return true;
    }
    PostMessage(g_accelWindow, WM_COMMAND, MakeWParam(id, 1), 0);
    return true;
  }
};
AcceleratorFilter* g_accelFilter = nullptr;

}  // namespace

bool SetWindowMenu(Hwnd hwnd, MenuHandle menu) {
  qtb::EnsureApp();
  QMainWindow* mw = qtb::MainWindowWidget(hwnd);
  if (!mw) return false;
  if (BarWidget* old = BarOf(hwnd)) {
    mw->setMenuWidget(nullptr);
    old->deleteLater();
  }
  g_bars.erase(hwnd);
  g_windowMenus.erase(hwnd);
  if (!menu) return true;
  if (!Find(menu)) return false;
  auto* bar = new BarWidget(hwnd, menu, mw);
  mw->setMenuWidget(bar);
  g_bars[hwnd] = bar;
  g_windowMenus[hwnd] = menu;
  return true;
}

MenuHandle GetWindowMenu(Hwnd hwnd) {
  auto it = g_windowMenus.find(hwnd);
  return it == g_windowMenus.end() ? 0 : it->second;
}

void DrawMenuBar(Hwnd hwnd) {
  if (BarWidget* bar = BarOf(hwnd)) bar->Sync();
}

Rect GetMenuItemRect(Hwnd hwnd, int position) {
  BarWidget* bar = BarOf(hwnd);
  if (!bar) return {};
  bar->Sync();
  QRect r = bar->ItemRect(position);
  if (r.isNull()) return {};
  QPoint tl = bar->mapToGlobal(r.topLeft());
  return Rect{tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height()};
}

namespace {
// Opens a popup. For a drop-down of a window's bar at its own title, the bar opens it (so the
// title shows open and moving along the bar works).
DropMenu* OpenPopup(MenuHandle menu, int x, int y, Hwnd owner) {
  qtb::EnsureApp();
  if (!Find(menu)) return nullptr;
  if (BarWidget* bar = BarOf(owner)) {
    for (int p = 0; p < MenuItemCount(bar->menu()); ++p) {
      if (GetSubMenu(bar->menu(), p) != menu) continue;
      Rect r = GetMenuItemRect(owner, p);
      if (r.left == x && r.bottom == y) {
        bar->OpenAt(p);
        return nullptr;
      }
    }
  }
  if (qtb::Rec(owner)) SendMessage(owner, WM_INITMENU, (WParam)menu, 0);
  auto* drop = new DropMenu(menu, owner, nullptr, -1, qtb::WidgetOf(owner));
  drop->setAttribute(Qt::WA_DeleteOnClose);
  drop->popup(QPoint(x, y));
  return drop;
}
}  // namespace

bool TrackPopupMenu(MenuHandle menu, int x, int y, Hwnd owner) {
  if (!Find(menu)) return false;
  OpenPopup(menu, x, y, owner);
  return true;
}

int TrackPopupMenuReturnCmd(MenuHandle menu, int x, int y, Hwnd owner) {
  qtb::EnsureApp();
  if (!Find(menu)) return 0;
  if (qtb::Rec(owner)) SendMessage(owner, WM_INITMENU, (WParam)menu, 0);
  DropMenu drop(menu, owner, nullptr, -1, qtb::WidgetOf(owner));
  drop.postChoice = false;
  // The menu's own loop holds the program's loops up; a scripted user still acts in it.
  QTimer player;
  QObject::connect(&player, &QTimer::timeout, [] { qtb::UiTestTick(); });
  player.start(5);
  drop.exec(QPoint(x, y));
  return drop.chosen;
}

MenuHandle OpenPopupMenu() {
  if (auto* d = dynamic_cast<DropMenu*>(QApplication::activePopupWidget())) return d->handle();
  return 0;
}

void CloseOpenMenus() {
  while (QWidget* w = QApplication::activePopupWidget()) {
    if (!w->close()) break;
    QApplication::processEvents();
  }
}

bool ChooseOpenMenuItem(int id) {
  // The outermost open drop-down chooses for the whole chain.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* d = dynamic_cast<DropMenu*>(w);
    if (d && d->isVisible() && !dynamic_cast<DropMenu*>(d->parentWidget()) && d->ChooseById(id)) return true;
  }
  return false;
}

void SetMainAccelerators(Hwnd hwnd, AcceleratorHandle table) {
  qtb::EnsureApp();
  g_accelWindow = table ? hwnd : 0;
  g_accelTable = hwnd ? table : 0;
  if (!g_accelFilter) {
    g_accelFilter = new AcceleratorFilter;
    qApp->installEventFilter(g_accelFilter);
  }
}

void PostKeyForTest(Hwnd hwnd, char letter, bool ctrl) {
  qtb::EnsureApp();
  QWidget* w = qtb::WidgetOf(hwnd);
  if (!w) return;
  QWidget* focus = QApplication::focusWidget();
  QWidget* target = focus && focus->window() == w->window() ? focus : w;
  char upper = letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
  int key = upper >= 'A' && upper <= 'Z' ? Qt::Key_A + (upper - 'A') : 0;
  Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
  QString text = ctrl ? QString(QChar(upper - 'A' + 1)) : QString(QChar(letter));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, mods, text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

}  // namespace plat
