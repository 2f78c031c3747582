/*
 * Runs a two-field entry dialog and turns its answer into an ordered yyyymmdd range.
 */
#include "ui/daterange.h"

#include <vector>

#include "ui/entrydialog.h"

void AskDateRange(std::string& start, std::string& end, const std::string& title) {
  std::vector<std::string> labels = {"", "/Start", "/End"};
  std::vector<std::string> values = {"", "", ""};
  std::string caption = title.empty() ? "Date Range " : "Date Range - " + title;
  if (RunEntryDialog(labels, values, caption, 150, "") != 1) return;
  start = values[1];
  end = values[2].empty() ? "99999999" : values[2];
  // Text order is date order here; an empty start sorts first and stays.
  if (start > end) std::swap(start, end);
}
