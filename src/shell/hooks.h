// The lower libraries reach the ones above them only through handlers they are given. The shell
// gives them all here, once, at the start of the program: the message box for ShowMessage (core),
// the printer's wrapping for View Text (ui). Other calls upward go the other way round: the
// printer dialog says whether the printer changed and the shell repaints the status strip.
#pragma once

void InstallHooks();
