// The application object, created on the first call that needs a window, the dialog font, text
// conversion at the Qt boundary, and threads with the hand-over of work to the interface thread.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMetaObject>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QThread>

#include <pthread.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/clock.h"
#include "platform/product.h"
#include "platform/qt/qtbridge.h"
#include "platform/text.h"
#include "platform/thread.h"

namespace plat::qtb {
namespace {

QFont* g_dialogFont = nullptr;
QThread* g_uiThread = nullptr;

// The dialog font is Liberation Sans at 11 pixels: its cell is 13 pixels high and its average
// letter 6 pixels wide, the metrics the dialog units of the program were made for. Loading the
// file itself keeps the font the same wherever fontconfig would pick another "Sans".
QFont MakeDialogFont() {
  QString family = "Liberation Sans";
  static const char* const files[] = {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"};
  for (const char* f : files) {
    if (!QFile::exists(f)) continue;
    int id = QFontDatabase::addApplicationFont(f);
    if (id >= 0) {
      QStringList fams = QFontDatabase::applicationFontFamilies(id);
      if (!fams.isEmpty()) family = fams.first();
    }
    break;
  }
  QFont font(family);
  font.setPixelSize(11);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Fusion with the check-box and radio-button indicator of the dialogs the program was laid out
// for: 13 pixels and a gap of 3, so the caption starts 16 pixels in. Fusion's 14 and 6 cut the
// last letter off captions that fit their control in dialog units ("Chassis No", "Work Order").
class DialogStyle : public QProxyStyle {
 public:
  explicit DialogStyle(QStyle* base) : QProxyStyle(base) {}
  int pixelMetric(PixelMetric m, const QStyleOption* option, const QWidget* widget) const override {
    switch (m) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight: return 13;
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing: return 3;
      default: return QProxyStyle::pixelMetric(m, option, widget);
    }
  }
};

}  // namespace

void EnsureApp() {
  if (qApp && qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (QCoreApplication::instance()) return;  // a non-window application made by someone else
  static int argc = 1;
  static std::string name = ProductFileName;
  static char* argv[] = {name.data(), nullptr};
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  new QApplication(argc, argv);
  // Qt has just taken the whole C locale from the environment; under a decimal comma strtod and
  // printf would read "1234.5" as 1234 and write "0,5". Numbers in files and printouts must be
  // the same on every workstation, so the numeric part stays "C" for the life of the program.
  setlocale(LC_NUMERIC, "C");
  g_uiThread = QThread::currentThread();
  QApplication::setStyle(new DialogStyle(QStyleFactory::create("Fusion")));
  QApplication::setQuitOnLastWindowClosed(false);
  g_dialogFont = new QFont(MakeDialogFont());
  QApplication::setFont(*g_dialogFont);
  InstallInputFilter();
  // Beeps counted before the window system was up stay counted; from now on they sound too.
  plat::SetBeepHandler([] { QApplication::beep(); });
}

const QFont& DialogQFont() {
  EnsureApp();
  if (!g_dialogFont) g_dialogFont = new QFont(MakeDialogFont());
  return *g_dialogFont;
}

QString ToQ(const std::string& s) {
  QString out;
  out.reserve(static_cast<int>(s.size()));
  for (unsigned char c : s) out.append(QChar(static_cast<char32_t>(Cp1252ToUnicode(c))));
  return out;
}

std::string FromQ(const QString& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s.toUcs4()) {
    int b = UnicodeToCp1252(cp);
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

}  // namespace plat::qtb

namespace plat {

bool IsUiThread() {
  if (!qtb::g_uiThread) {
    if (!QCoreApplication::instance()) return true;  // no interface yet: whoever asks first
    return QThread::currentThread() == QCoreApplication::instance()->thread();
  }
  return QThread::currentThread() == qtb::g_uiThread;
}

void RunOnUiThread(const std::function<void()>& fn) {
  if (IsUiThread()) {
    qtb::EnsureApp();
    fn();
    return;
  }
  // The interface thread runs it in its next loop step while this thread waits.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&fn] { fn(); }, Qt::BlockingQueuedConnection);
}

void PostToUiThread(std::function<void()> fn) {
  if (IsUiThread()) {
    qtb::EnsureApp();
    fn();
    return;
  }
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void SetClipboardText(const std::string& text) {
  qtb::EnsureApp();
  QGuiApplication::clipboard()->setText(qtb::ToQ(text));
}

std::string GetClipboardText() {
  qtb::EnsureApp();
  return qtb::FromQ(QGuiApplication::clipboard()->text());
}

namespace {

struct ThreadStart {
  void (*fn)(void*);
  void* arg;
  std::atomic<bool>* done;
};

std::mutex g_threadMutex;
std::map<ThreadHandle, std::atomic<bool>*> g_threads;
int g_nextThread = 1;

void* ThreadMain(void* p) {
  ThreadStart start = *static_cast<ThreadStart*>(p);
  delete static_cast<ThreadStart*>(p);
  start.fn(start.arg);
  start.done->store(true);
  return nullptr;
}

}  // namespace

ThreadHandle StartThread(void (*fn)(void* arg), void* arg, std::size_t stackBytes) {
  if (!fn) return 0;
  auto* done = new std::atomic<bool>(false);  // kept for the life of the process: the thread may outlive its handle
  auto* start = new ThreadStart{fn, arg, done};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (stackBytes < 65536) stackBytes = 65536;
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t tid;
  int rc = pthread_create(&tid, &attr, ThreadMain, start);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete start;
    delete done;
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_threadMutex);
  ThreadHandle h = g_nextThread++;
  g_threads[h] = done;
  return h;
}

void ReleaseThread(ThreadHandle thread) {
  std::lock_guard<std::mutex> lock(g_threadMutex);
  g_threads.erase(thread);
}

bool ThreadFinished(ThreadHandle thread) {
  std::lock_guard<std::mutex> lock(g_threadMutex);
  auto it = g_threads.find(thread);
  return it == g_threads.end() || it->second->load();
}

}  // namespace plat
