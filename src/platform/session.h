// The end of the desktop session (log off, shut down) while the program runs: the desktop's
// request reaches the main window as WM_QUERYENDSESSION, and its answer 0 refuses the end.
#pragma once

namespace plat {

// Starts passing the desktop's session-end requests to the main window. Call once the main
// window exists. A desktop that lets no program refuse (or has no session manager) still ends
// the session; this only refuses where refusing is possible.
void RefuseSessionEndWhileRunning();
// What one request does: asks the main window (WM_QUERYENDSESSION); true when the session may
// end (no main window, or it did not answer 0).
bool SessionMayEnd();

}  // namespace plat
