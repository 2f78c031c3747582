#include "shell/dispatch.h"

#include "core/dates.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/version.h"
#include "shell/commands.h"
#include "shell/mainwindow.h"

namespace {
std::string g_reminderCheckDate;
HandlerTrace g_trace = nullptr;

constexpr int LoadRemindersDue = 208;
constexpr int LargeDialogs = 715;
constexpr int HelpTopicBase = 1000;

void ToggleLargeDialogs() {
  // Any non-empty value counts as on, so it always goes back to empty.
  WriteSetting("/scr", ReadSetting("/scr").empty() ? "x" : "");
}

// After every command: a new day since the last check shows the reminders due. The first
// command of the run and "Load Reminders Due" (which has just shown them) only note the date.
void DayChangeCheck(int command) {
  // Once the close sequence has run there is no window to show the reminders over, and their
  // dialog loop would swallow the quit request.
  if (!MainWindowExists()) return;
  std::string today = TodayYmd();
  if (g_reminderCheckDate.empty() || command == LoadRemindersDue) {
    g_reminderCheckDate = today;
    return;
  }
  if (today != g_reminderCheckDate) {
    g_reminderCheckDate = today;
    CallCommandHandler("ShowVehicleReminders", {"0", "", "", today});
  }
}
}  // namespace

void CommandNotAvailableYet() {
  ShowMessage("This command is not available yet.", "o", ProductName);
}

void CallCommandHandler(const std::string& name, std::vector<std::string> args) {
  for (std::string& a : args)
    if (a == "@today") a = TodayYmd();
  if (g_trace) {
    g_trace(name, args);
    return;
  }
  if (CommandHandler handler = FindCommandHandler(name)) {
    handler(args);
    return;
  }
  CommandNotAvailableYet();
}

void DispatchMenuCommand(int command) {
  if (command == LargeDialogs) {
    ToggleLargeDialogs();
  } else if (command > HelpTopicBase) {
    CallCommandHandler("HelpMenu", {std::to_string(command - HelpTopicBase)});
  } else if (const CommandEntry* entry = FindCommand(command)) {
    if (entry->handler) CallCommandHandler(entry->handler, entry->args);
  }
  DayChangeCheck(command);
}

std::string ReminderCheckDate() { return g_reminderCheckDate; }
void SetHandlerTraceForTest(HandlerTrace trace) { g_trace = trace; }
void ResetReminderCheckDateForTest() { g_reminderCheckDate.clear(); }
