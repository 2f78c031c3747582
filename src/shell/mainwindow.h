// The main window: background picture, shadowed titles, status strip, the menu bar with its
// picture titles and typed letters, the 60-second date refresh and the close sequence.
#pragma once
#include <atomic>
#include <string>

#include "platform/draw.h"
#include "platform/menu.h"
#include "platform/window.h"

// Client-area size, pixels (set from the placement, then on every size change).
extern int MainWindowWidth;
extern int MainWindowHeight;
// 1 to 7; 0 until the first paint reads "/clr".
extern int TitleColourIndex;
// StatementThreadHandle: non-zero while statements print; negated to pause the worker, cleared
// to stop it.
#include "accounts/statement_worker.h"

// Creates the main window (placement from "/pos", the menu "BVMENU" with the Help menu and
// picture titles, the menu state) hidden. Returns 0, or the exit code 2 or 3 on failure.
int CreateMainWindow();
// Shows it normal or maximised as the placement says, and paints it at once.
void ShowMainWindow();
// Runs the message loop with the accelerators "ACCEL" until the close sequence ends it.
int RunMainMessageLoop();

bool MainWindowExists();
plat::MenuHandle MainMenu();
// The menu bar "BVMENU" with the Help menu from "Help.txt" and its title pictures.
plat::MenuHandle LoadMainMenu();

plat::LResult MainWindowProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);

// Command 999: the close request to the main window, handled before this returns.
void ExitProgram();

void PaintStatusStrip();
// Paints the strip on a context whose client rectangle is given (the main window's, or a test's).
void PaintStatusStripOn(plat::Dc dc, const plat::Rect& client);
// The date text of the strip: weekday, month name, day ("Tuesday December 15").
std::string StatusDateText();
// The title colour for index k (bit 0 red, bit 1 green, bit 2 blue), L = 164 or 220.
plat::Color TitleColour(int index, bool shadow);

// Opens the menu of a typed letter of "cvialpoudwh"; -1 (and a beep) for any other letter.
int OpenMenuByLetter(char letter);

plat::BitmapHandle LoadBitmapCached(const std::string& path);
plat::BitmapHandle MakeMenuTitleBitmap(const std::string& title);
void MakeMenuBarBitmaps(plat::MenuHandle menu);

// The window placement "/pos" describes, widened to two fifths of the work area at least.
struct MainPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximised = false;
};
MainPlacement PlacementFromSetting(const std::string& pos, const plat::Rect& workArea);
