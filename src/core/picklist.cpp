#include "core/picklist.h"

#include <algorithm>
#include <vector>

#include "core/datafile.h"
#include "core/record.h"

namespace {

// Case folding of a to z only (to upper case, as the start-up build of the lists sorts), so the
// order never depends on the locale or the code page.
char FoldAz(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool LessIgnoringAz(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(FoldAz(a[i])), y = static_cast<unsigned char>(FoldAz(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool EqualIgnoringAz(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAz(a[i]) != FoldAz(b[i])) return false;
  return true;
}

}  // namespace

void LoadPickList(const std::string& file, std::string& text, int& count) {
  ForEachTextLine(file, [&](const std::string& line) {
    text += line + FieldSeparator;
    ++count;
    return true;
  });
  size_t b = text.find_first_not_of(FieldSeparator);
  if (b == std::string::npos) text.clear();
  else text = text.substr(b, text.find_last_not_of(FieldSeparator) - b + 1);
  if (count == 0) count = -1;
}

void AddToPickList(const std::string& file, const std::string& value) {
  // Through the scratch file: a list cut short by a crash would lose every value after the cut.
  // A list another workstation is writing is not written back (its values would be lost); one it
  // rewrote meanwhile is read again.
  RewriteDataFile(file, false, [&](int in, int out) {
    std::vector<std::string> lines;
    while (DataFileHasMore(in)) {
      std::string line;
      ReadTextLine(in, line);
      lines.push_back(line);
    }
    // One value is one line: a line break in it would add a second value.
    const std::string added = FieldText(value);
    // Only the new value is tested: two old lines that differ in case alone (an older list, one
    // edited by hand) must not stop every later value from being added.
    for (const std::string& line : lines)
      if (EqualIgnoringAz(line, added)) return NothingToChange;  // already listed
    lines.push_back(added);
    std::stable_sort(lines.begin(), lines.end(), LessIgnoringAz);
    for (const std::string& line : lines) WriteTextLine(out, line);
    return CommitCopy;
  });
}
