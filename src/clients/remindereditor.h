// The reminder dialog and the next-service estimate that fills in its date and description.
#pragma once
#include <string>
#include <vector>

#include "platform/window.h"

// reminder (in and out): date 0x86 rego 0x86 description; 0x86 + rego for a new one.
// Returns 0 after the reminder was saved (reminder then holds the new text), 1 after Cancel.
int EditReminder(const std::string& clientFile, std::string& reminder);

// What the estimate is worked out from: the vehicle's last service date ("" when none) and its
// odometer readings (date 0x86 reading) from the invoices of its client file, sorted by date.
struct ServiceBasis {
  std::string lastService;
  std::vector<std::string> readings;
};
ServiceBasis ReadServiceBasis(const std::string& clientFile, const std::string& rego);
// The distance items can be chosen: two readings at least, kilometres E >= 1 and months D >= 1
// between the first and the last.
bool DistanceEstimateEnabled(const ServiceBasis& basis, double* km = nullptr, int* months = nullptr);
// The due date (yyyymmdd) and description of popup choice 101..112 on today (yyyymmdd); false
// for any other id.
bool NextServiceEstimate(const ServiceBasis& basis, int choice, const std::string& today, std::string& date,
                         std::string& description);
// The popup's captions, item 101 first ("" for the separator between 104 and 105).
std::vector<std::string> NextServiceCaptions(const ServiceBasis& basis);

// Receives the command id chosen in the estimate popup; 0 when it closed without a choice.
extern int PopupMenuChoice;
// Shows the estimate popup under the dialog's control 193; 0 after it filled control 191 (the
// due date, d / m / yyyy) and 192 (the description), 1 when nothing was chosen.
int NextServiceOptions(plat::Hwnd dialog, const std::string& clientFile, const std::string& rego);
std::intptr_t PopupMenuHostProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
