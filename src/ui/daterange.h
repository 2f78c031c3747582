// The date-range question of the reports and listings.
#pragma once
#include <string>

// Asks for a start and an end date (titled "Date Range - " + title, or "Date Range " alone). On OK
// start is the first date or empty, end the second or "99999999" (open end), swapped when start
// is the later one; on Cancel both keep their values.
void AskDateRange(std::string& start, std::string& end, const std::string& title);
