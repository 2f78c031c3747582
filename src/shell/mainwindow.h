// The main window: creates it, runs the message loop until it closes, returns the exit code.
#pragma once

int RunMainWindow();
