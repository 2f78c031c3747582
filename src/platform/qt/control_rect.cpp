// A control's place in its dialog, for code that puts a control beside another one.
#include "platform/qt/qtbridge.h"

namespace plat {

Rect GetControlRect(Hwnd control) {
  Rect r;
  if (qtb::WinRec* rec = qtb::Rec(control)) {
    r.left = rec->duX;
    r.top = rec->duY;
    r.right = rec->duX + rec->duW;
    r.bottom = rec->duY + rec->duH;
  }
  return r;
}

}  // namespace plat
