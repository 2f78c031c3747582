// The reminder list in its four modes, New Reminder, and the list's search box.
#pragma once
#include <string>

#include "platform/window.h"

// mode: ReminderListMode (clients/reminders.h); clientFile and rego name the vehicle in modes 2
// and 3; asOf yyyymmdd lists the reminders due by then, "" every one. Mode 0 shows nothing when
// nothing is due.
void ShowVehicleReminders(int mode, const std::string& clientFile, const std::string& rego, const std::string& asOf);
// Command 206: picks a vehicle, asks for its reminder and shows the vehicle's list after a save.
// Returns 1 when no vehicle was chosen, else 0.
int NewReminder();
// The search box: F12 reports 997 (the next match) and is swallowed; letters go in upper case.
plat::LResult SearchEditF12Proc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
