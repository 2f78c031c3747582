// The progress window: one small modeless window with a status line, a percentage, a bar and,
// optionally, Cancel. Opening while it is open only counts; the close that matches the first
// open closes it, so an inner job never takes the outer job's window (and its Cancel) away.
#pragma once
#include <string>

#include "platform/window.h"

constexpr double ProgressOpen = -1, ProgressOpenWithCancel = -2, ProgressClose = -3;

// fraction: -1 / -2 open (text: the title, "Brenvale" when empty), -3 close, 0..1 an update
// (text: the status line). An update returns 2 after Cancel was pressed, else 0.
// Called from the statement worker it shows a window of the worker's own, through the interface
// thread, owned by no window.
int ShowProgress(double fraction, const std::string& text);
// The window while open, else 0 (for tests); the worker's own one.
plat::Hwnd ProgressWindowHandle();
plat::Hwnd WorkerProgressWindowHandle();
