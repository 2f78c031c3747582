// A control's place in its dialog, for code that puts a control beside another one.
#include "platform/qt/qtbridge.h"

namespace plat {

void GetControlClickPoint(Hwnd control, int& x, int& y) {
  qtb::WinRec* rec = qtb::Rec(control);
  x = rec ? rec->clickX : 0;
  y = rec ? rec->clickY : 0;
}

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
