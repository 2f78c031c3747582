// A view of a small HTML page with its pictures (the graphics viewer's page), and the hand cursor
// over clickable lines.
#pragma once
#include <string>

#include "platform/window.h"

namespace plat {

// Adds a page view to the dialog at x, y (pixels of the dialog's client area), w x h pixels.
// Pictures are read by the window system's image readers with a cap on their memory, so a
// damaged or hostile file cannot exhaust it.
Hwnd AddPageView(Hwnd dlg, int id, int x, int y, int w, int h);
// Shows the page file (a full path); its relative picture names are taken from its folder.
bool ShowPageFile(Hwnd view, const std::string& path);
// The file the view shows now ("" when none), for tests.
std::string PageViewSource(Hwnd view);

// The pointing-hand cursor over the control.
void SetHandCursor(Hwnd control);

}  // namespace plat
