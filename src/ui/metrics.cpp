/*
 * Sets the shared dialog metrics and the collation table, and supplies the text helpers that build
 * on them: comparing, measuring, shortening and changing case. InitUiMetrics fills the globals,
 * and other code takes an empty ProgramCollation as the sign that this is still to be done.
 * Measuring needs a device context, which the helpers take from the main window and release before
 * returning; FitTextWithEllipsis does without one.
 */
#include "ui/metrics.h"

#include <algorithm>
#include <string>

#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/text.h"

int DialogLineHeight = 9;
int ButtonWidth = 70;
int ButtonHeight = 16;
int ButtonPitch = 75;
std::string ProgramCollation;
plat::WndProc EditClassProc = nullptr;
plat::WndProc ListBoxClassProc = nullptr;

void InitUiMetrics() {
  // The high word holds the base height. Multiplying before dividing keeps the fraction until the
  // end: 13 * 3 / 4 gives 9, where 13 / 4 * 3 would also give 9 but 15 gives 11 instead of 9.
  DialogLineHeight = plat::HiWord(static_cast<unsigned>(plat::GetDialogBaseUnits())) * 3 / 4;
  EditClassProc = plat::EditClassProc();
  ListBoxClassProc = plat::ListBoxClassProc();
  ButtonHeight = 16;
  ButtonWidth = 70;
  ButtonPitch = ButtonWidth + 5;
  std::string table(256, '\0');
  for (int i = 0; i < 256; ++i) table[i] = static_cast<char>(plat::UpperChar(static_cast<unsigned char>(i)));
  // 0x1F is one below the blank, so texts with 0x86 sort ahead of texts with a blank in the same
  // place.
  table[0x86] = '\x1F';
  ProgramCollation = table;
}

int CollateTexts(const std::string& a, const std::string& b) {
  // The comparison indexes the table with any byte value, so it must hold all 256 entries first.
  if (ProgramCollation.size() != 256) InitUiMetrics();
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(ProgramCollation[static_cast<unsigned char>(a[i])]);
    unsigned char y = static_cast<unsigned char>(ProgramCollation[static_cast<unsigned char>(b[i])]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text is the start of the other, the shorter sorts first: "AB" comes before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int TextWidthInDialogUnits(const std::string& text) {
  plat::Dc dc = plat::GetWindowDc(plat::MainWindowHandle());
  int px = plat::MeasureText(dc, text).cx;
  plat::ReleaseDc(dc);
  return px * 4 / plat::DialogBaseX();
}

std::string& FitTextWithEllipsis(std::string& text, int maxWidth) {
  // The main window's context has the dialog font; measured without one, any thread may call.
  int fit = plat::FitDialogCharacters(text, maxWidth);
  if (fit >= static_cast<int>(text.size())) return text;
  std::string head = text.substr(0, fit > 0 ? static_cast<size_t>(fit - 1) : 0);
  while (!head.empty() && head.back() == ' ') head.pop_back();
  text = head + " ...";
  return text;
}

std::string& CutTextWithEllipsis(std::string& text, int maxWidth) {
  plat::Dc dc = plat::GetWindowDc(plat::MainWindowHandle());
  if (plat::MeasureText(dc, text).cx > maxWidth) {
    const std::string ellipsis = " ...";
    int room = maxWidth - plat::MeasureText(dc, ellipsis).cx;
    size_t keep = room > 0 ? static_cast<size_t>(std::max(0, plat::FitCharacters(dc, text, room))) : 0;
    std::string head = text.substr(0, std::min(keep, text.size()));
    // Each round drops trailing blanks, then one more character while the whole is still too wide.
    // It ends at the latest with an empty head, so with very little room the text becomes just "
    // ...".
    for (;;) {
      while (!head.empty() && head.back() == ' ') head.pop_back();
      // Pairs of letters may measure a pixel apart from their sum: settle on the whole.
      if (head.empty() || plat::MeasureText(dc, head + ellipsis).cx <= maxWidth) break;
      head.pop_back();
    }
    text = head + ellipsis;
  }
  plat::ReleaseDc(dc);
  return text;
}

namespace {
bool EndsSentence(char c) { return c == '\r' || c == '.' || c == '?' || c == '!' || c == ':' || c == '*'; }
}  // namespace

std::string CycleCaseOfText(const std::string& text, int s, int e) {
  int n = static_cast<int>(text.size());
  if (s > e) std::swap(s, e);
  if (s < 0) s = 0;
  if (e > n) e = n;
  if (s == e) {
    s = 0;
    e = n;
  }
  std::string t = text.substr(s, e - s);
  std::string upper = plat::UpperText(t);
  // Text without lower-case letters counts as upper case and goes on to sentence case: "new part.
  // ok" becomes "NEW PART. OK", then "New part. Ok".
  if (t != upper) {
    t = upper;
  } else {
    t = plat::LowerText(t);
    bool start = true;
    // The text before the selection decides whether the selection begins a sentence; blanks leave
    // that state alone.
    for (int i = 0; i < s; ++i) {
      char c = text[i];
      if (EndsSentence(c)) start = true;
      else if (c != ' ') start = false;
    }
    for (char& c : t) {
      if (start && c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
        start = false;
      } else if (EndsSentence(c)) {
        start = true;
      }
    }
  }
  return text.substr(0, s) + t + text.substr(e);
}

void CycleSelectionCase(plat::Hwnd edit) {
  // The whole text, however long: a fixed buffer would cut long notes.
  std::string text = plat::GetWindowText(edit);
  int s = 0, e = 0;
  plat::GetEditSelection(edit, &s, &e);
  plat::SetWindowText(edit, CycleCaseOfText(text, s, e));
  // The positions read before the replacement are set again, so a repeated call works on the same
  // characters.
  plat::SetEditSelection(edit, s, e);
  plat::ScrollCaretIntoView(edit);
}
