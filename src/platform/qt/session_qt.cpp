// The desktop's session manager asks every program, before a log off or shut down, whether it
// may end; a program that is allowed to talk to the user may cancel the end.
#include <QGuiApplication>
#include <QSessionManager>

#include "platform/qt/qtbridge.h"
#include "platform/session.h"
#include "platform/window.h"

namespace plat {

bool SessionMayEnd() {
  Hwnd main = MainWindowHandle();
  if (!main || !IsWindow(main)) return true;
  return SendMessage(main, WM_QUERYENDSESSION, 0, 0) != 0;
}

void RefuseSessionEndWhileRunning() {
  static bool connected = false;
  qtb::EnsureApp();
  if (connected || !qApp) return;
  connected = true;
#if QT_CONFIG(sessionmanager)
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager& manager) {
    // The main window answers with a message box, so it needs the user's attention first;
    // a session manager that grants none ends the session whatever we say.
    if (!manager.allowsInteraction()) return;
    bool mayEnd = SessionMayEnd();
    manager.release();
    if (!mayEnd) manager.cancel();
  });
#endif
}

}  // namespace plat
