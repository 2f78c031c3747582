// "View Text": a text field too long to read in its box, shown word-wrapped in a message box.
#include <string>
#include <vector>

#include "core/message.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "ui/entrydialog.h"
#include "ui/textviewer.h"

namespace {

ViewTextWrapper g_wrapper = nullptr;

// Without a printer to measure on, lines of about as many characters as 1500 printer units of
// 12-point text hold; a word longer than a line is cut.
constexpr size_t kViewLineChars = 32;

std::vector<std::string> WrapForViewing(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end + 1;
    while (word.size() > kViewLineChars) {
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
      lines.push_back(word.substr(0, kViewLineChars));
      word.erase(0, kViewLineChars);
    }
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > kViewLineChars) {
      lines.push_back(line);
      line.clear();
    }
    line += line.empty() ? word : " " + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

ViewTextWrapper SetViewTextWrapper(ViewTextWrapper wrap) {
  ViewTextWrapper previous = g_wrapper;
  g_wrapper = wrap;
  return previous;
}

void ViewFieldText(plat::Hwnd edit) {
  std::string text = plat::GetWindowText(edit);
  FieldArray lines;
  if (g_wrapper) g_wrapper(text, lines, 1500, 12, true);
  std::vector<std::string> shown;
  if (lines.size() > 1)
    shown.assign(lines.begin() + 1, lines.end());
  else
    shown = WrapForViewing(text);
  std::string joined;
  for (const std::string& l : shown) {
    if (!joined.empty()) joined += FieldSeparator;
    joined += l;
  }
  ShowMessage(joined, "O", "View Text");
  ReturnFocusAfterViewing(edit);
}
