#include "core/tax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/dates.h"
#include "core/record.h"
#include "core/settings.h"

std::string BusinessIdCaption = "ABN";
std::string TaxName = "GST";
std::string CurrencySymbol = "$";

namespace {

// The number at the start of a text, as the rate was typed ("12.5", "10 %"); 0 when none.
// Locale-free: the window system may have switched the C locale to one with a decimal comma.
double LeadingNumber(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return 0;
  double v = 0;
  auto r = std::from_chars(s.data() + b, s.data() + s.size(), v);
  return r.ec == std::errc() && std::isfinite(v) ? v : 0;
}

}  // namespace

void LoadTaxLabels() {
  std::string abn = ReadSetting("abn");
  // Taken as stored: the first run and the Tax Information dialog write every field.
  BusinessIdCaption = GetField(abn, 1);
  TaxName = GetField(abn, 2);
  CurrencySymbol = GetField(abn, 3);
}

double GetTaxRateForDate(const std::string& date) {
  std::string when = date.empty() ? TodayYmd() : date;
  std::string gst = ReadSetting("gst");
  if (gst.empty()) gst = "20000701,10";
  std::vector<std::string> entries;
  SplitOn(gst, FieldSeparator, entries);
  // Whole-entry byte order: among entries of one date the one sorting last wins.
  std::sort(entries.begin(), entries.end());
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    size_t comma = it->find(',');
    std::string entryDate = it->substr(0, comma);
    if (entryDate > when) continue;
    return comma == std::string::npos ? 0 : LeadingNumber(it->substr(comma + 1)) / 100;
  }
  return 0;
}
