// Menus and accelerators. A menu is a tree of items addressed by command id anywhere below it
// (enable, grey, check, insert, delete), built from a resource table; the menu bar of a window
// and popups at a point are shown through the window system. Accelerators (Ctrl + letter) act
// only while the main message loop is the innermost loop, so inside dialogs Ctrl+C, Ctrl+V and
// Ctrl+X keep their editing meaning.
#pragma once
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/window.h"

namespace plat {

using MenuHandle = int;  // 0: none

// One line of a menu resource: Popup opens a submenu titled text, End closes it.
enum MenuTemplateKind { MenuPopup, MenuEnd, MenuItem, MenuSeparator };
struct MenuTemplateEntry {
  MenuTemplateKind kind;
  int id;
  std::string text;  // caption, optionally a tab and the key's name
};

// Builds a menu bar from a resource table; 0 when the table is unbalanced.
MenuHandle LoadMenuFromTable(const std::vector<MenuTemplateEntry>& table);
MenuHandle CreateMenu();
void DestroyMenu(MenuHandle menu);

bool AppendMenuItem(MenuHandle menu, int id, const std::string& text);
bool AppendMenuSeparator(MenuHandle menu);
bool AppendSubMenu(MenuHandle menu, MenuHandle sub, const std::string& title);
// Inserts a text item before the item with command beforeId anywhere below menu.
bool InsertMenuItemBefore(MenuHandle menu, int beforeId, int id, const std::string& text);
// Inserts a text item at position (0: first; separators count) of the menu itself.
bool InsertMenuItemAt(MenuHandle menu, int position, int id, const std::string& text);
// Deletes the item with the command id anywhere below menu; false when there is none.
bool DeleteMenuItem(MenuHandle menu, int id);

// By command id anywhere below menu; false when no item has that id (nothing happens).
bool EnableMenuItem(MenuHandle menu, int id, bool enabled);
bool CheckMenuItem(MenuHandle menu, int id, bool checked);
bool MenuHasItem(MenuHandle menu, int id);
bool MenuItemEnabled(MenuHandle menu, int id);
bool MenuItemChecked(MenuHandle menu, int id);
std::string MenuItemTextById(MenuHandle menu, int id);
// The submenu that holds the item with the command id (directly), 0 when none.
MenuHandle MenuOfItem(MenuHandle menu, int id);

// By position in one menu (separators count).
int MenuItemCount(MenuHandle menu);
MenuHandle GetSubMenu(MenuHandle menu, int position);
int MenuItemIdAt(MenuHandle menu, int position);  // 0 for separators and submenus
std::string MenuItemTextAt(MenuHandle menu, int position);
bool MenuItemIsSeparator(MenuHandle menu, int position);

// Shows the item at position as the picture instead of its text (the text is kept for reading
// back; it no longer gives a keyboard mnemonic). The menu keeps its own copy of the picture.
bool SetMenuItemBitmap(MenuHandle menu, int position, BitmapHandle bitmap);
bool MenuItemHasBitmap(MenuHandle menu, int position);

// ---- Menus on windows ----
// Gives the window its menu bar (0 removes it). Before any menu of the bar opens, the window's
// procedure gets WM_INITMENU with the bar's handle in wParam; the chosen item arrives as
// WM_COMMAND with the item's id (notification 0, lParam 0).
bool SetWindowMenu(Hwnd hwnd, MenuHandle menu);
MenuHandle GetWindowMenu(Hwnd hwnd);
// Shows changes of the bar at once (drop-downs always show their current state).
void DrawMenuBar(Hwnd hwnd);
// The screen rectangle of the bar's item at position.
Rect GetMenuItemRect(Hwnd hwnd, int position);
// Opens a menu at a screen point, owned by the window: WM_INITMENU first, the choice arrives as
// WM_COMMAND. Returns at once; the menu stays open until chosen or dismissed.
bool TrackPopupMenu(MenuHandle menu, int x, int y, Hwnd owner);
// Opens and returns at once the choice: the chosen id, 0 when dismissed (nothing is posted).
int TrackPopupMenuReturnCmd(MenuHandle menu, int x, int y, Hwnd owner);
// The drop-down menu open now (the innermost), 0 when none; closes every open menu.
MenuHandle OpenPopupMenu();
void CloseOpenMenus();
// Chooses the item of the open drop-downs as the user would (tests).
bool ChooseOpenMenuItem(int id);

// ---- Accelerators ----
// Ctrl + letter (upper case) -> command id.
struct AcceleratorKey {
  char letter;
  int id;
};
using AcceleratorHandle = int;
AcceleratorHandle CreateAcceleratorTable(const std::vector<AcceleratorKey>& keys);
// The command of a Ctrl + letter, 0 when the table has none.
int AcceleratorCommand(AcceleratorHandle table, char letter);
// While the main message loop is the innermost loop, Ctrl + a letter of the table typed in any
// window of the program posts WM_COMMAND (id, notification 1) to the window. Inside dialog loops
// the keys keep their own meaning, and so do Ctrl+C, Ctrl+V and Ctrl+X in a text field of a
// window the main loop serves. 0 for either argument removes the binding.
void SetMainAccelerators(Hwnd hwnd, AcceleratorHandle table);
// Tests: queues a key press of a letter (with Ctrl or not) for the window's focused widget, as
// if typed; it is delivered by whichever loop runs next.
void PostKeyForTest(Hwnd hwnd, char letter, bool ctrl);

}  // namespace plat
