/*
 * Reads the Help text into menu items and remembers their targets in the same order, so an item
 * number alone leads back to its target.
 */
#include "shell/helpmenu.h"

#include <vector>

#include "core/datafile.h"
#include "core/record.h"
#include "ui/maillinks.h"

namespace {
// Entry i belongs to item i + 1; separators and lines without a caption take no place here.
std::vector<std::string> g_targets;
}  // namespace

void BuildHelpMenu(plat::MenuHandle bar) {
  int file = OpenDataFileForRead("Help.txt");
  if (!file) return;
  g_targets.clear();
  plat::MenuHandle help = plat::CreateMenu();
  std::string line;
  while (DataFileHasMore(file)) {
    ReadTextLine(file, line);
    size_t eq = line.find('=');
    // Without an "=", eq is npos and the whole line becomes the caption, with an empty target.
    std::string caption = TrimBlanks(line.substr(0, eq));
    std::string target = eq == std::string::npos ? "" : TrimBlanks(line.substr(eq + 1));
    if (caption.empty()) continue;
    if (caption == "-") {
      plat::AppendMenuSeparator(help);
      continue;
    }
    // Stored before the number is computed, so the first item gets 1001 and not 1000.
    g_targets.push_back(target);
    plat::AppendMenuItem(help, 1000 + (int)g_targets.size(), caption);
  }
  CloseDataFile(file);
  plat::AppendSubMenu(bar, help, "Help");
}

std::string HelpTarget(int n) {
  // The range test turns a number outside the list into "".
  return n >= 1 && n <= (int)g_targets.size() ? g_targets[n - 1] : std::string();
}

void OpenHelpTopic(int n) { OpenMailOrPage(HelpTarget(n)); }
