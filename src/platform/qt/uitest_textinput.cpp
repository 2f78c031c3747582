// Tests: text that comes into a control by the clipboard, a drop or an input method, made as the
// window system would deliver it.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>

#include "platform/qt/qtbridge.h"
#include "platform/uitest.h"

namespace plat::uitest {

void SetClipboardText(const std::string& utf8) {
  qtb::EnsureApp();
  QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.c_str(), static_cast<int>(utf8.size())));
}

void DropTextOn(Hwnd control, const std::string& utf8) {
  // As the drag-and-drop system does: the drop goes to the nearest widget under the pointer, the
  // control itself or one of its parents, that accepts drops; none may take it.
  QWidget* w = qtb::WidgetOf(control);
  if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit() ? combo->lineEdit() : w;
  // The widget under the pointer is the innermost one there (a text editor's viewport).
  if (w) {
    while (QWidget* inner = w->childAt(w->width() / 2, w->height() / 2)) w = inner;
  }
  while (w && !w->acceptDrops()) w = w->parentWidget();
  if (!w) return;
  QMimeData data;
  data.setText(QString::fromUtf8(utf8.c_str(), static_cast<int>(utf8.size())));
  QPointF at(w->width() / 2.0, w->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &drop);
}

void CommitInputText(Hwnd control, const std::string& utf8) {
  QWidget* w = qtb::WidgetOf(control);
  if (!w) return;
  QInputMethodEvent ev;
  ev.setCommitString(QString::fromUtf8(utf8.c_str(), static_cast<int>(utf8.size())));
  QCoreApplication::sendEvent(w, &ev);
}

}  // namespace plat::uitest
