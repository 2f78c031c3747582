#include "ui/progress.h"

#include <cmath>

#include "core/version.h"
#include "platform/dialog.h"
#include "ui/metrics.h"

namespace {

plat::Hwnd g_window = 0;
plat::Hwnd g_owner = 0;
int g_lastPercent = 0;
int g_cancel = 0;
int g_opens = 0;  // opens not yet matched by a close

std::intptr_t ProgressDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam) {
  // Only a window with Cancel can be cancelled (Escape reports 2 in every dialog).
  if (msg == plat::WM_COMMAND && plat::LoWord(wParam) == 2 && plat::GetDlgItem(hwnd, 2)) g_cancel = 2;
  return 0;
}

}  // namespace

plat::Hwnd ProgressWindowHandle() { return plat::IsWindow(g_window) ? g_window : 0; }

int ShowProgress(double fraction, const std::string& text) {
  if (g_window && !plat::IsWindow(g_window)) {
    g_window = 0;
    g_opens = 0;
  }
  if (g_window) plat::ProcessPendingMessages();
  if (fraction == ProgressOpen || fraction == ProgressOpenWithCancel) {
    if (g_window) {
      ++g_opens;
      return 0;
    }
    if (ProgramCollation.empty()) InitUiMetrics();
    bool withCancel = fraction == ProgressOpenWithCancel;
    g_owner = plat::GetActiveWindow();
    if (g_owner) plat::EnableWindow(g_owner, false);
    int height = withCancel ? 80 : 60;
    g_window = plat::CreateDialog(text.empty() ? ProductName : text, 212, height, ProgressDialogCallback, g_owner);
    plat::MarkDialogWithoutLoop(g_window);
    plat::AddControl(g_window, plat::CtlStatic, 101, "", 15, 15, 182, DialogLineHeight, plat::CsNoPrefix);
    plat::AddControl(g_window, plat::CtlStaticRight, 102, "", 180, 30, 20, DialogLineHeight, plat::CsNoPrefix);
    plat::Hwnd bar = plat::AddControl(g_window, plat::CtlProgress, 103, "", 15, 28, 162, DialogLineHeight);
    plat::ProgressSetRange(bar, 0, 100);
    if (withCancel)
      plat::AddControl(g_window, plat::CtlButton, 2, "Cancel", 106 - ButtonWidth / 2, height - 10 - ButtonHeight,
                       ButtonWidth, ButtonHeight);
    g_cancel = 0;
    g_lastPercent = 0;
    g_opens = 1;
    plat::ShowDialog(g_window);
    if (!plat::ProcessPendingMessages()) plat::WaitAndProcessMessages(1);
    return 0;
  }
  if (fraction == ProgressClose) {
    if (!g_window) return 0;
    if (--g_opens > 0) return 0;  // an inner job's close: the outer job's window stays
    plat::DestroyWindow(g_window);
    g_window = 0;
    g_opens = 0;
    if (plat::IsWindow(g_owner)) {
      plat::EnableWindow(g_owner, true);
      plat::BringWindowToFront(g_owner);
      plat::SetFocus(g_owner);
    }
    g_owner = 0;
    return 0;
  }
  if (!g_window) return 0;
  int percent = static_cast<int>(std::nearbyint(fraction * 100.0));
  if (percent != g_lastPercent) {
    g_lastPercent = percent;
    plat::SetDlgItemText(g_window, 102, std::to_string(percent) + "%");
    plat::ProgressSetPos(plat::GetDlgItem(g_window, 103), percent);
  }
  if (plat::GetDlgItemText(g_window, 101) != text) plat::SetDlgItemText(g_window, 101, text);
  return g_cancel;
}
