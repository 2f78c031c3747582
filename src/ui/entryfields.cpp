/*
 * Turns field labels into kinds and captions, and rewrites a field's text as characters, keys or
 * pasted text arrive, without touching a window itself. A character goes through ApplyFieldChar,
 * which picks the rule for the kind. ApplyFieldKey clears the text or translates a key into a
 * character for the same path, and InsertTextAsTyped feeds in a longer text one character at a
 * time. The text and selection live in the caller's FieldEditState, so the caller has to carry a
 * changed state back to its edit box.
 */
#include "ui/entryfields.h"

#include <algorithm>
#include <cmath>

#include "core/dates.h"

namespace {

const std::string kPrefixChars = "#^$/%*!";

int CountChar(const std::string& s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); }

bool EndsWith(const std::string& s, char c) { return !s.empty() && s.back() == c; }

void CaretToEnd(FieldEditState& st) { st.selStart = st.selEnd = static_cast<int>(st.text.size()); }

// Positions run from 0 to the text length, the last being the caret behind the final character.
void ClampSelection(FieldEditState& st) {
  int n = static_cast<int>(st.text.size());
  st.selStart = std::clamp(st.selStart, 0, n);
  st.selEnd = std::clamp(st.selEnd, 0, n);
}

bool HasSelection(const FieldEditState& st) { return st.selStart != st.selEnd; }

// The digits left after the money field's rules, as the shown amount ("" for zero; a lone "-"
// stays so that the sign can be typed before the digits).
std::string MoneyText(const std::string& raw) {
  std::string t;
  // Points and blanks go, so the digits count as cents: "12.34" with a 5 typed behind it is read
  // as 12345 cents and formatted from 123.45, and Backspace on "12.34" leaves 123 cents, 1.23.
  for (char c : raw)
    if (c != '.' && c != ' ') t += c;
  if (t == "-") return t;
  bool negative = !t.empty() && t[0] == '-';
  double cents = 0;
  for (size_t i = negative ? 1 : 0; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') break;
    cents = cents * 10 + (t[i] - '0');
  }
  if (negative) cents = -cents;
  if (cents == 0 || !std::isfinite(cents)) return "";  // hundreds of digits are no amount
  return FormatNumber(cents / 100, 2);
}

int NumberChar(FieldEditState& st, unsigned int ch) {
  if (ch == static_cast<unsigned>(kBackspaceChar))
    BackspaceAtCaret(st);
  else if (ch == '.' || (ch >= '0' && ch <= '9'))
    InsertAtCaret(st, std::string(1, static_cast<char>(ch)));
  else
    return FieldCharIgnored;
  std::string& t = st.text;
  if (CountChar(t, '.') >= 2) t.pop_back();
  // A leading point gets its zero and a doubled leading zero shrinks to one.
  if (t == ".") t = "0.";
  if (t == "00") t = "0";
  CaretToEnd(st);
  return FieldCharHandled;
}

int MoneyChar(FieldEditState& st, unsigned int ch) {
  if (ch == static_cast<unsigned>(kBackspaceChar)) {
    BackspaceAtCaret(st);
  } else if (ch == '-') {
    ClampSelection(st);  // a caller's selection may lie beyond the text
    // Taken before the insertion, because InsertAtCaret moves the selection; the new "-" will
    // stand here, and the erase below needs its place.
    int at = std::min(st.selStart, st.selEnd);
    InsertAtCaret(st, "-");
    std::string& t = st.text;
    // t is not empty here, as a "-" has just gone in. With the caret at the end, a minus on
    // "-5.00" gives "-5.00-", and stripping both ends leaves "5.00"; a second minus on a lone "-"
    // clears the field.
    if (t[0] == '-' && t != "-") {
      size_t b = t.find_first_not_of('-');
      if (b == std::string::npos) {
        t.clear();
      } else {
        size_t e = t.find_last_not_of('-');
        t = t.substr(b, e - b + 1);
      }
    } else {
      // Moves the sign to the front: "5.00-" becomes "-5.00", and an empty field ends as a lone
      // "-", which MoneyText keeps.
      t.erase(at, 1);
      t = "-" + t;
    }
  } else if (ch == ' ') {
    InsertAtCaret(st, " ");
    std::string& t = st.text;
    while (EndsWith(t, ' ')) t.pop_back();
    // Two more zeros multiply the amount by 100, so a whole amount needs no cents typed: after 1
    // and 2 the field has 12 cents, and the blank makes it 1200, which is 12.00.
    t += "00";
  } else if (ch >= '0' && ch <= '9') {
    InsertAtCaret(st, std::string(1, static_cast<char>(ch)));
  } else {
    return FieldCharIgnored;
  }
  st.text = MoneyText(st.text);
  CaretToEnd(st);
  return FieldCharHandled;
}

// Date (two separators) and month (one separator) fields.
int DateChar(FieldEditState& st, unsigned int ch, bool month) {
  int maxSlashes = month ? 1 : 2;
  bool accepted = ch == static_cast<unsigned>(kBackspaceChar) || ch == '/' || (!month && ch == '-') ||
                  (ch >= '0' && ch <= '9');
  if (!accepted) return FieldCharIgnored;
  // Any selection stands for the whole text: the next digit starts afresh, and Backspace leaves
  // the field empty.
  std::string t = HasSelection(st) ? std::string() : st.text;
  if (ch == static_cast<unsigned>(kBackspaceChar)) {
    // A trailing blank is taken as the end of a separator, which went in as three characters and
    // goes as three: "05 / " becomes "05".
    if (EndsWith(t, ' '))
      t.erase(t.size() - std::min<size_t>(3, t.size()));
    else if (!t.empty())
      t.pop_back();
  } else if (ch == '/' || ch == '-') {
    // A slash typed after an automatic separator changes nothing, so "05/" and "05" both give "05
    // / ".
    if (!t.empty() && CountChar(t, '/') < maxSlashes && !EndsWith(t, ' ')) t += " / ";
  } else {
    size_t blank = t.rfind(' ');
    std::string part = blank == std::string::npos ? t : t.substr(blank + 1);
    if (part.size() >= 4) return FieldCharBeep;
    t += static_cast<char>(ch);
    part += static_cast<char>(ch);
    // Two digits complete a day or month: 0, 5, 1, 2 gives "05 / 12 / ". Once all separators are
    // in, the last part is the year and may grow to four digits.
    if (CountChar(t, '/') < maxSlashes && part.size() == 2) t += " / ";
  }
  st.text = t;
  CaretToEnd(st);
  return FieldCharHandled;
}

bool IsEntryTyped(EntryFieldKind kind) {
  return kind == EntryNumber || kind == EntryMoney || kind == EntryDate || kind == EntryMonth;
}

}  // namespace

std::string EntryLabelBody(const std::string& label) {
  return !label.empty() && label[0] == '>' ? label.substr(1) : label;
}

std::string CaptionWithoutAmpersand(const std::string& caption) {
  std::string s;
  for (char c : caption)
    if (c != '&') s += c;
  return s;
}

EntryLabelInfo ParseEntryLabel(const std::string& label) {
  EntryLabelInfo info;
  info.initialFocus = !label.empty() && label[0] == '>';
  std::string l = EntryLabelBody(label);
  char first = l.empty() ? 0 : l[0];
  switch (first) {
    case '#': info.kind = EntryNumber; break;
    case '^': info.kind = EntryUpper; break;
    case '$': info.kind = EntryMoney; break;
    case '*': info.kind = EntryPassword; break;
    case '/': info.kind = EntryDate; break;
    case '%': info.kind = EntryMonth; break;
    case '!': info.kind = EntryReadOnly; info.readOnlyDate = l.size() > 1 && l[1] == '/'; break;
    default: break;
  }
  if (first == '/') l += " (d/m/y)";
  if (first == '%') l += " (m/y)";
  if (first == '!') l = CaptionWithoutAmpersand(l);
  // Strips the whole run of leading prefix characters, which also covers "!/"; a caption therefore
  // cannot begin with one of them.
  size_t b = l.find_first_not_of(kPrefixChars);
  info.caption = b == std::string::npos ? std::string() : l.substr(b);
  return info;
}

std::string EntryShownValue(const EntryLabelInfo& info, const std::string& value) {
  std::string v = value;
  if (info.kind == EntryDate || info.readOnlyDate) return FormatDate(v, 2);
  if (info.kind == EntryMonth) {
    // The change FormatDate makes to v is what counts here, not its result. From "5 / 3 / 2024"
    // the part behind the first "/ " is "3 / 2024".
    FormatDate(v, 2);
    size_t p = v.find("/ ");
    return p == std::string::npos ? v : v.substr(p + 2);
  }
  return v;
}

void InsertAtCaret(FieldEditState& st, const std::string& s) {
  ClampSelection(st);
  // The selection may run backwards, hence min and max. An empty s just deletes the selection,
  // which BackspaceAtCaret relies on.
  int a = std::min(st.selStart, st.selEnd), b = std::max(st.selStart, st.selEnd);
  st.text.replace(a, b - a, s);
  st.selStart = st.selEnd = a + static_cast<int>(s.size());
}

void BackspaceAtCaret(FieldEditState& st) {
  ClampSelection(st);
  if (HasSelection(st)) {
    InsertAtCaret(st, "");
  } else if (st.selEnd > 0) {
    st.text.erase(st.selEnd - 1, 1);
    st.selStart = st.selEnd = st.selEnd - 1;
  }
}

int ApplyFieldChar(EntryFieldKind kind, FieldEditState& st, unsigned int& ch) {
  // Codes 128 and above are structural in record strings; no field takes them.
  if (ch >= 128) return FieldCharIgnored;
  switch (kind) {
    case EntryText:
    case EntryPassword:
      return FieldCharDefault;
    case EntryUpper:
      if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
      return FieldCharDefault;
    case EntryNumber: return NumberChar(st, ch);
    case EntryMoney: return MoneyChar(st, ch);
    case EntryDate: return DateChar(st, ch, false);
    case EntryMonth: return DateChar(st, ch, true);
    case EntryReadOnly: return FieldCharIgnored;
  }
  return FieldCharIgnored;
}

bool ApplyFieldKey(EntryFieldKind kind, FieldEditState& st, int key) {
  if (!IsEntryTyped(kind)) return false;
  unsigned int ch = 0;
  switch (key) {
    case FieldKeyDelete:
    case FieldKeyHome:
      st.text.clear();
      CaretToEnd(st);
      return true;
    case FieldKeyLeft:
      ch = kBackspaceChar;
      break;
    case FieldKeyRight:
    case FieldKeySpace:
      // Number and money fields do not consume these keys, so a space can still reach MoneyChar as
      // a character.
      if (kind != EntryDate && kind != EntryMonth) return false;
      ch = '/';
      break;
    default:
      return false;
  }
  // The result is dropped: the key counts as consumed even when the rule changed nothing, as with
  // Right in an empty date field.
  ApplyFieldChar(kind, st, ch);
  return true;
}

std::string FilterInsertedText(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c == U'\r' || c == U'\n') break;
    if (c < 32 || c >= 127) continue;
    out += static_cast<char>(c);
  }
  return out;
}

// Expects text already passed through FilterInsertedText, since a text field would take a control
// character as it is. In a money field "12.50" runs through 1, 12, 125 and 1250 cents, the point
// being ignored, while "12" ends as 12 cents.
int InsertTextAsTyped(EntryFieldKind kind, FieldEditState& st, const std::string& text) {
  int beeps = 0;
  for (unsigned char c : text) {
    unsigned int ch = c;
    int r = ApplyFieldChar(kind, st, ch);
    if (r == FieldCharDefault) InsertAtCaret(st, std::string(1, static_cast<char>(ch)));
    if (r == FieldCharBeep) ++beeps;
  }
  return beeps;
}
