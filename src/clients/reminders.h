// Service reminders: client-file records "s" + due date, rego, description. Between the
// reminder features a reminder travels as its text without the kind letter
// (date 0x86 rego 0x86 description). The rows of the reminder list come from "Index" alone.
#pragma once
#include <string>
#include <vector>

#include "core/layouts.h"  // the record's fields

bool IsReminderRecord(const std::string& record);
// The eight characters after the kind letter of a record or index segment beginning "s".
std::string ReminderDueDate(const std::string& record);

// Removes the reminder that is the old text (its date, rego and description; the first such
// record only, so a second reminder of that vehicle and date stays), appends "s" + the new text
// when it is not empty, commits and refreshes the client's index lines.
// Returns 0 when saved, 1 when the client file could not be rewritten.
int SaveReminder(const std::string& clientFile, const std::string& oldReminder, const std::string& newReminder);

// Hides the rego inspection of the vehicle until next year: its field 19 becomes its mmdd, ","
// and today. Returns 0 when saved, 1 when not (told), 2 when the client file holds no such vehicle.
int DismissRegoInspection(const std::string& clientFile, const std::string& rego);

// The list's modes.
enum ReminderListMode {
  RemindersDueAlone = 0,   // start-up and the first command of a new day
  RemindersFromMenu = 1,   // Load All Reminders, Load Reminders Due
  VehicleReminders = 2,    // one vehicle's, after New Reminder
  VehicleAfterPayment = 3  // one vehicle's, after the payment dialog set its next service
};

// A list row: "/" + due date ("/" alone for a rego inspection), client name, rego,
// description, client file.
enum ReminderRowCell { RowDate = 1, RowClient = 2, RowRego = 3, RowDescription = 4, RowClientFile = 5 };
bool IsInspectionRow(const std::string& row);
// The reminder text of a reminder row.
std::string RowReminderText(const std::string& row);
// The row of a reminder text of the client file.
std::string ReminderRow(const std::string& reminder, const std::string& clientName, const std::string& clientFile);

// The rows of one "Index" line, as the list builds them (today: yyyymmdd of the local date).
void AddReminderRowsOfIndexLine(const std::string& line, int mode, const std::string& rego, const std::string& asOf,
                                const std::string& today, std::vector<std::string>& rows);
// Every row of the mode from "Index", sorted (inspections first, then by due date). An unreadable
// "Index" gives none.
std::vector<std::string> BuildReminderRows(int mode, const std::string& clientFile, const std::string& rego,
                                           const std::string& asOf);
