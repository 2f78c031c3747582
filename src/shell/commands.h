// The command table of the main menu "BVMENU" and the accelerator table "ACCEL". The table is
// held once (resources/bvmenu.inc) and serves the menu layout, the dispatcher and the tests.
#pragma once
#include <string>
#include <vector>

enum CommandEntryKind { Popup, End, Separator, Item, RunTime };

struct CommandEntry {
  CommandEntryKind kind;
  int id = 0;
  const char* caption = "";
  const char* key = "";          // the key's name shown after a tab, "" for none
  const char* handler = nullptr; // nullptr: no handler (the day-change check only)
  std::vector<std::string> args; // fixed arguments as texts; "@today" is today's yyyymmdd
};

struct AcceleratorEntry {
  char letter;  // with Ctrl
  int id;
};

// Every entry of "BVMENU" in resource order.
const std::vector<CommandEntry>& CommandTable();
// The entry of a command number, nullptr when the table has none.
const CommandEntry* FindCommand(int id);
const std::vector<AcceleratorEntry>& AcceleratorTable();

// The command numbers 100..999 that the menus address (RunTime items included).
std::vector<int> AllCommandIds();

// Caption as the menu shows it: the caption, and when a key is given a tab and the key name.
std::string MenuItemText(const CommandEntry& entry);
