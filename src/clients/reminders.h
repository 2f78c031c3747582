// Service reminders: client-file records "s" + due date, rego, description. Between the
// reminder features a reminder travels as its text without the kind letter
// (date 0x86 rego 0x86 description).
#pragma once
#include <string>

#include "core/layouts.h"  // the record's fields

bool IsReminderRecord(const std::string& record);
// The eight characters after the kind letter of a record or index segment beginning "s".
std::string ReminderDueDate(const std::string& record);

// Removes every "s" record of the client file with the old reminder's date and rego, appends
// "s" + the new text when it is not empty, commits and refreshes the client's index lines.
// Returns 0 when saved, 1 when the client file could not be rewritten.
int SaveReminder(const std::string& clientFile, const std::string& oldReminder, const std::string& newReminder);
