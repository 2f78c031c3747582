// The command dispatcher: every menu command, accelerator and Help topic arrives here as a
// number, reaches its handler with the table's fixed arguments, and is followed by the
// day-change check that shows the reminders due after midnight.
#pragma once
#include <string>
#include <vector>

void DispatchMenuCommand(int command);

using CommandHandler = void (*)(const std::vector<std::string>& args);
// The handler bound to a handler name of the command table, nullptr while its feature is not
// built (handlers.cpp holds the bindings).
CommandHandler FindCommandHandler(const std::string& name);

// What a command whose feature is not built yet does: one message, then back to the menu.
void CommandNotAvailableYet();

// Calls a handler of the table by name with its arguments ("@today" becomes today's date).
void CallCommandHandler(const std::string& name, std::vector<std::string> args);

// The date of the last day-change check ("" before the first command of the run).
std::string ReminderCheckDate();

// Tests: while a trace is set, handler calls are recorded by it instead of being run.
using HandlerTrace = void (*)(const std::string& handler, const std::vector<std::string>& args);
void SetHandlerTraceForTest(HandlerTrace trace);
void ResetReminderCheckDateForTest();
