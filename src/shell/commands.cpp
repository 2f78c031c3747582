/*
 * Fills the menu and accelerator tables from the resource includes at program start and answers
 * lookups by scanning them in table order.
 */
#include "shell/commands.h"

// Separators and ends leave the later members at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
const std::vector<CommandEntry> kTable = {
#include "../../resources/bvmenu.inc"
};
const std::vector<AcceleratorEntry> kAccel = {
#include "../../resources/accel.inc"
};
}  // namespace

const std::vector<CommandEntry>& CommandTable() { return kTable; }
const std::vector<AcceleratorEntry>& AcceleratorTable() { return kAccel; }

const CommandEntry* FindCommand(int id) {
  // The kind is tested before the number, so Popup, End and Separator rows never match, whatever
  // id they carry; if a number is repeated, the first row wins.
  for (const CommandEntry& e : kTable)
    if ((e.kind == Item || e.kind == RunTime) && e.id == id) return &e;
  return nullptr;
}

std::vector<int> AllCommandIds() {
  std::vector<int> ids;
  for (const CommandEntry& e : kTable)
    if (e.kind == Item || e.kind == RunTime) ids.push_back(e.id);
  return ids;
}

std::string MenuItemText(const CommandEntry& entry) {
  std::string text = entry.caption;
  if (entry.key && *entry.key) text += std::string("\t") + entry.key;
  return text;
}
