/*
 * Takes record strings apart and puts them together by scanning for the separator bytes on every
 * call; no position is remembered between calls. The field readers stop at MainLength, so a field
 * separator inside a later segment never counts as one of the main part. A missing field or
 * segment reads as empty text, and as 0 where a number is wanted, so callers cannot tell absent
 * from empty.
 */
#include "core/record.h"

#include <charconv>

#include "platform/text.h"

namespace {

// The main part: everything before the first segment separator.
size_t MainLength(const std::string& record) {
  size_t p = record.find(SegmentSeparator);
  return p == std::string::npos ? record.size() : p;
}

}  // namespace

std::string GetField(const std::string& record, int n) {
  if (n < 1) return "";
  size_t end = MainLength(record);
  size_t p = 0;
  for (int k = 1; k < n; ++k) {
    size_t sep = record.find(FieldSeparator, p);
    // A separator past the main part belongs to a later segment, so field n does not exist.
    if (sep == std::string::npos || sep >= end) return "";
    p = sep + 1;
  }
  size_t sep = record.find(FieldSeparator, p);
  // The last field has no separator of its own and ends with the main part.
  if (sep == std::string::npos || sep > end) sep = end;
  return record.substr(p, sep - p);
}

double GetFieldValue(const std::string& record, int n) { return LeadingValue(GetField(record, n)); }

// Marks out the longest numeric prefix by hand, then converts just that stretch: " +12.5kg" gives
// 12.5, "-.5" gives -0.5, and "." has no digit and gives 0.
double LeadingValue(std::string_view f) {
  size_t i = 0;
  while (i < f.size() && (f[i] == ' ' || f[i] == '\t')) ++i;
  size_t start = i;
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
  size_t digits = 0;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i, ++digits;
  if (i < f.size() && f[i] == '.') {
    ++i;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
    size_t j = i + 1;
    if (j < f.size() && (f[j] == '+' || f[j] == '-')) ++j;
    size_t e = j;
    while (j < f.size() && f[j] >= '0' && f[j] <= '9') ++j;
    // The exponent is taken only when digits follow it, so "3e+" reads as 3.
    if (j > e) i = j;
  }
  // from_chars ignores the locale (the window system may set a decimal comma) and rejects '+'.
  const char* b = f.data() + start;
  if (*b == '+') ++b;
  double v = 0;
  auto res = std::from_chars(b, f.data() + i, v);
  // A number too large for a double, such as "1e999", also reads as 0.
  if (res.ec != std::errc()) return 0;
  return v;
}

// Absent fields still get their place: fields 2 to 4 of a two-field record come back as field 2
// and two separators.
std::string GetFields(const std::string& record, int first, int count) {
  if (count <= 1) return GetField(record, first);
  std::string out;
  for (int k = 0; k < count; ++k) {
    if (k) out += FieldSeparator;
    out += GetField(record, first + k);
  }
  return out;
}

void SplitRecord(const std::string& record, FieldArray& fields) {
  // The size of the array passed in sets how many fields are wanted, with 20 as the least, so
  // elements 1 to 20 can be used without a size test. The assign below also clears values left
  // from an earlier record.
  size_t upper = fields.empty() ? 0 : fields.size() - 1;
  if (upper < 20) upper = 20;
  fields.assign(upper + 1, std::string());
  size_t m = MainLength(record);
  size_t p = 0, c = 0;
  while (p < m) {
    size_t sep = record.find(FieldSeparator, p);
    if (sep == std::string::npos || sep > m) sep = m;
    ++c;
    // Fields beyond the array are dropped, not appended: to get 30 fields, pass an array of 31
    // elements.
    if (c > upper) break;
    fields[c].assign(record, p, sep - p);
    p = sep + 1;
  }
}

namespace {

std::string Cleaned(const std::string& text, bool keepFieldSeparator) {
  // Text with nothing to clean is returned as it came, without the copy loop.
  if (text.find_first_of(std::string("\r\n") + FieldSeparator + SegmentSeparator) == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else if (c == SegmentSeparator || (c == FieldSeparator && !keepFieldSeparator)) {
      continue;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string FieldText(const std::string& text) { return Cleaned(text, false); }
std::string FieldsText(const std::string& fields) { return Cleaned(fields, true); }

// Trailing empty fields are not stored: "a", "", "b", "" becomes a, two separators and b. GetField
// gives "" for the dropped one, so it reads back the same.
std::string JoinRecord(const FieldArray& fields) {
  std::string out;
  for (size_t i = 1; i < fields.size(); ++i) {
    out += FieldText(fields[i]);
    out += FieldSeparator;
  }
  while (!out.empty() && out.back() == FieldSeparator) out.pop_back();
  return out;
}

std::string GetSegment(const std::string& record, int k) {
  if (k < 1) return "";
  if (k == 1) return MainPart(record);
  size_t p = 0;
  // Segment k starts after separator k - 1; running out of separators earlier means it is absent.
  for (int i = 1; i < k; ++i) {
    size_t s = record.find(SegmentSeparator, p);
    if (s == std::string::npos) return "";
    p = s + 1;
  }
  size_t e = record.find(SegmentSeparator, p);
  if (e == std::string::npos) e = record.size();
  return record.substr(p, e - p);
}

std::string MainPart(const std::string& record) { return record.substr(0, MainLength(record)); }

std::string TrimBlanks(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

void SplitOn(const std::string& s, char sep, std::vector<std::string>& out) {
  out.clear();
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
}

// 0 when the texts match once blanks are dropped and letters lowered, so "AB 12" equals "ab12";
// tabs still count.
int TextsDiffer(const std::string& a, const std::string& b) {
  auto squeeze = [](const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
      if (c != ' ') out += static_cast<char>(plat::LowerChar(static_cast<unsigned char>(c)));
    return out;
  };
  return squeeze(a) == squeeze(b) ? 0 : 1;
}

std::string MakeBuffer(int n) { return n <= 0 ? std::string() : std::string(static_cast<size_t>(n), ' '); }

void GrowArray(FieldArray& array, int& count) {
  // Room is added a hundred at a time: count 0 gives 101 elements, count 100 gives 201. The raised
  // count is then a valid one-based index, provided count starts at 0 and rises only through here.
  if (count % 100 == 0) array.resize(static_cast<size_t>(count) + 100 + 1);
  ++count;
}

// Bytewise comparison, as the texts compare (std::string compares bytes as unsigned).
int IsLowerLetter(const std::string& c) { return (c >= "a" && c <= "z") ? -1 : 0; }
// True is -1, not 1. Whole strings are compared, so pass a single character; the empty text gives
// 0.
int IsDigitChar(const std::string& c) { return (c >= "0" && c <= "9") ? -1 : 0; }
