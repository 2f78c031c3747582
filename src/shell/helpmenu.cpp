#include "shell/helpmenu.h"

#include <vector>

#include "core/datafile.h"
#include "core/record.h"
#include "ui/maillinks.h"

namespace {
std::vector<std::string> g_targets;
}  // namespace

void BuildHelpMenu(plat::MenuHandle bar) {
  std::vector<std::string> targets;
  plat::MenuHandle help = plat::CreateMenu();
  RecordsRead read = ForEachTextLine("Help.txt", [&](const std::string& line) {
    size_t eq = line.find('=');
    std::string caption = TrimBlanks(line.substr(0, eq));
    std::string target = eq == std::string::npos ? "" : TrimBlanks(line.substr(eq + 1));
    if (caption.empty()) return true;
    if (caption == "-") {
      plat::AppendMenuSeparator(help);
      return true;
    }
    targets.push_back(target);
    plat::AppendMenuItem(help, 1000 + (int)targets.size(), caption);
    return true;
  });
  if (read != RecordsRead::Read) {
    plat::DestroyMenu(help);
    return;
  }
  g_targets = targets;
  plat::AppendSubMenu(bar, help, "Help");
}

std::string HelpTarget(int n) {
  return n >= 1 && n <= (int)g_targets.size() ? g_targets[n - 1] : std::string();
}

void OpenHelpTopic(int n) { OpenMailOrPage(HelpTarget(n)); }
