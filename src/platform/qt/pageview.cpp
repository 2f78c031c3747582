#include "platform/pageview.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextBrowser>
#include <QUrl>

#include "platform/qt/qtbridge.h"

namespace plat {
using namespace qtb;

namespace {
// Megabytes one picture may take once decoded; a workshop diagram needs far less.
constexpr int kPictureMemoryLimitMb = 128;
}  // namespace

Hwnd AddPageView(Hwnd dlg, int id, int x, int y, int w, int h) {
  WinRec* d = Rec(dlg);
  if (!d || d->type != WinType::Dialog || !d->widget) return 0;
  QImageReader::setAllocationLimit(kPictureMemoryLimitMb);
  auto* view = new QTextBrowser(d->widget);
  view->setOpenLinks(false);
  view->setOpenExternalLinks(false);
  view->setFrameShape(QFrame::StyledPanel);
  view->setContextMenuPolicy(Qt::NoContextMenu);
  view->setFocusPolicy(Qt::NoFocus);
  view->setGeometry(x, y, w, h);
  auto* rec = new WinRec;
  rec->type = WinType::Control;
  rec->dialog = dlg;
  rec->id = id;
  rec->kind = CtlOwnerStatic;
  rec->widget = view;
  Hwnd handle = NewHandle(rec);
  view->show();
  return handle;
}

bool ShowPageFile(Hwnd view, const std::string& path) {
  auto* browser = qobject_cast<QTextBrowser*>(WidgetOf(view));
  if (!browser) return false;
  // The page is read here and handed over as text: the same name is shown again after each
  // rewrite, and a browser given the same source twice would keep the old page.
  QFile file(QString::fromLocal8Bit(path.c_str()));
  if (!file.open(QIODevice::ReadOnly)) return false;
  QString html = QString::fromUtf8(file.readAll());
  QFileInfo info(file);
  browser->setSearchPaths({info.absolutePath()});
  browser->document()->setBaseUrl(QUrl::fromLocalFile(info.absolutePath() + "/"));
  browser->setHtml(html);
  browser->setProperty("bvPageSource", info.absoluteFilePath());
  browser->viewport()->update();
  return true;
}

std::string PageViewSource(Hwnd view) {
  auto* browser = qobject_cast<QTextBrowser*>(WidgetOf(view));
  return browser ? browser->property("bvPageSource").toString().toLocal8Bit().toStdString() : std::string();
}

void SetHandCursor(Hwnd control) {
  if (QWidget* w = WidgetOf(control)) w->setCursor(Qt::PointingHandCursor);
}

}  // namespace plat
