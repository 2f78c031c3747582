#include "ui/progress.h"

#include <cmath>

#include "core/version.h"
#include "platform/dialog.h"
#include "platform/thread.h"
#include "ui/metrics.h"

namespace {

// One progress window and its counts. The interface thread has one; a job on the statement
// worker gets a window of its own (shown by the interface thread for it), so the two never
// share a window or a Cancel.
struct Progress {
  plat::Hwnd window = 0;
  plat::Hwnd owner = 0;
  int lastPercent = 0;
  int cancel = 0;
  int opens = 0;  // opens not yet matched by a close
};

// Both are touched only on the interface thread.
Progress g_ui, g_worker;

std::intptr_t ProgressDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam) {
  // Only a window with Cancel can be cancelled (Escape reports 2 in every dialog).
  if (msg == plat::WM_COMMAND && plat::LoWord(wParam) == 2 && plat::GetDlgItem(hwnd, 2)) {
    if (hwnd == g_worker.window) g_worker.cancel = 2;
    else g_ui.cancel = 2;
  }
  return 0;
}

int Step(Progress& p, double fraction, const std::string& text, bool worker) {
  if (p.window && !plat::IsWindow(p.window)) {
    p.window = 0;
    p.opens = 0;
  }
  if (p.window && !worker) plat::ProcessPendingMessages();
  if (fraction == ProgressOpen || fraction == ProgressOpenWithCancel) {
    if (p.window) {
      ++p.opens;
      return 0;
    }
    if (ProgramCollation.empty()) InitUiMetrics();
    bool withCancel = fraction == ProgressOpenWithCancel;
    // The worker's window leaves the user's windows usable: the user goes on working meanwhile.
    p.owner = worker ? 0 : plat::GetActiveWindow();
    if (p.owner) plat::EnableWindow(p.owner, false);
    int height = withCancel ? 80 : 60;
    p.window = plat::CreateDialog(text.empty() ? ProductName : text, 212, height, ProgressDialogCallback, p.owner);
    plat::MarkDialogWithoutLoop(p.window);
    plat::AddControl(p.window, plat::CtlStatic, 101, "", 15, 15, 182, DialogLineHeight, plat::CsNoPrefix);
    plat::AddControl(p.window, plat::CtlStaticRight, 102, "", 180, 30, 20, DialogLineHeight, plat::CsNoPrefix);
    plat::Hwnd bar = plat::AddControl(p.window, plat::CtlProgress, 103, "", 15, 28, 162, DialogLineHeight);
    plat::ProgressSetRange(bar, 0, 100);
    if (withCancel)
      plat::AddControl(p.window, plat::CtlButton, 2, "Cancel", 106 - ButtonWidth / 2, height - 10 - ButtonHeight,
                       ButtonWidth, ButtonHeight);
    p.cancel = 0;
    p.lastPercent = 0;
    p.opens = 1;
    plat::ShowDialog(p.window);
    if (!worker && !plat::ProcessPendingMessages()) plat::WaitAndProcessMessages(1);
    return 0;
  }
  if (fraction == ProgressClose) {
    if (!p.window) return 0;
    if (--p.opens > 0) return 0;  // an inner job's close: the outer job's window stays
    plat::DestroyWindow(p.window);
    p.window = 0;
    p.opens = 0;
    if (plat::IsWindow(p.owner)) {
      plat::EnableWindow(p.owner, true);
      plat::BringWindowToFront(p.owner);
      plat::SetFocus(p.owner);
    }
    p.owner = 0;
    return 0;
  }
  if (!p.window) return 0;
  int percent = static_cast<int>(std::nearbyint(fraction * 100.0));
  if (percent != p.lastPercent) {
    p.lastPercent = percent;
    plat::SetDlgItemText(p.window, 102, std::to_string(percent) + "%");
    plat::ProgressSetPos(plat::GetDlgItem(p.window, 103), percent);
  }
  if (plat::GetDlgItemText(p.window, 101) != text) plat::SetDlgItemText(p.window, 101, text);
  return p.cancel;
}

}  // namespace

plat::Hwnd ProgressWindowHandle() { return plat::IsWindow(g_ui.window) ? g_ui.window : 0; }

plat::Hwnd WorkerProgressWindowHandle() {
  plat::Hwnd w = 0;
  plat::RunOnUiThread([&] { w = plat::IsWindow(g_worker.window) ? g_worker.window : 0; });
  return w;
}

int ShowProgress(double fraction, const std::string& text) {
  if (plat::IsUiThread()) return Step(g_ui, fraction, text, false);
  // Another thread has no windows: the interface thread shows its window while it waits.
  int result = 0;
  plat::RunOnUiThread([&] { result = Step(g_worker, fraction, text, true); });
  return result;
}
