// The keystroke rules of the data-entry field kinds, on a plain text and caret.
#include <gtest/gtest.h>

#include <limits>

#include "core/dates.h"
#include "ui/entryfields.h"

namespace {

// Types a sequence into a field of the kind that starts with the given text and its whole text
// selected (as after gaining the focus). "\b" is Backspace; "<" ">" "~" "H" "S" stand for the Left,
// Right, Delete, Home and space-bar keys.
struct Typed {
  std::string text;
  int beeps = 0;
};

// Feeds each symbol first as a key and then, if the kind does not take that key, as a character.
// That is why the S of "Secret" in a password field arrives as a letter, while in a date field S
// acts as the space bar. Backspace has no key code here and goes straight to ApplyFieldChar.
Typed TypeInto(EntryFieldKind kind, const std::string& start, const std::string& seq, bool selectAll = true) {
  FieldEditState st;
  st.text = start;
  st.selStart = selectAll ? 0 : static_cast<int>(start.size());
  st.selEnd = static_cast<int>(start.size());
  Typed r;
  for (char c : seq) {
    int key = 0;
    switch (c) {
      case '<': key = FieldKeyLeft; break;
      case '>': key = FieldKeyRight; break;
      case '~': key = FieldKeyDelete; break;
      case 'H': key = FieldKeyHome; break;
      case 'S': key = FieldKeySpace; break;
      default: break;
    }
    if (key && ApplyFieldKey(kind, st, key)) continue;
    // Going through unsigned char keeps bytes from 0x80 up at their value; a signed char such as
    // 0x86 would widen to a huge number.
    unsigned int ch = static_cast<unsigned char>(c);
    int res = ApplyFieldChar(kind, st, ch);
    // ApplyFieldChar leaves plain insertion to its caller, so the test does it here. After a beep
    // nothing is inserted, and the character is lost.
    if (res == FieldCharDefault) InsertAtCaret(st, std::string(1, static_cast<char>(ch)));
    if (res == FieldCharBeep) ++r.beeps;
  }
  r.text = st.text;
  return r;
}

// One field: its starting text, which is selected as a whole, the symbols typed over it, and the
// text and number of beeps expected.
struct Case {
  EntryFieldKind kind;
  const char* start;
  const char* typed;
  const char* shown;
  int beeps;
};
// Readable case names in test listings (the default prints the bytes, pointers included).
void PrintTo(const Case& c, std::ostream* os) {
  *os << "kind " << c.kind << " over \"" << c.start << "\" typed \"" << c.typed << "\"";
}

class FieldTyping : public ::testing::TestWithParam<Case> {};

TEST_P(FieldTyping, ShowsWhatTheRulesGive) {
  const Case& c = GetParam();
  Typed t = TypeInto(c.kind, c.start, c.typed);
  EXPECT_EQ(t.text, c.shown) << "typed \"" << c.typed << "\" over \"" << c.start << "\"";
  EXPECT_EQ(t.beeps, c.beeps);
}

// Money "123 " goes from 1.23 to 123.00, and an amount of zero such as "00" leaves the field
// empty. In a date the second digit of day or month adds the separator, so "5/12" already shows "5
// / 12 / " and a slash typed then adds nothing. Backspace and Left remove a separator in one step:
// "5/3<<" goes from "5 / 3" to "5 / " and then "5". Typing does not check the calendar, so 13 / 13
// / 13 is accepted here.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldTyping,
    ::testing::Values(
        // Money: cents come in from the right; "-" toggles; a blank multiplies by 100.
        Case{EntryMoney, "", "1", "0.01", 0}, Case{EntryMoney, "", "12", "0.12", 0},
        Case{EntryMoney, "", "123", "1.23", 0}, Case{EntryMoney, "", "123 ", "123.00", 0},
        Case{EntryMoney, "", "123\b", "0.12", 0}, Case{EntryMoney, "", "-", "-", 0},
        Case{EntryMoney, "", "-5", "-0.05", 0}, Case{EntryMoney, "", "-5-", "0.05", 0},
        Case{EntryMoney, "", "5-", "-0.05", 0}, Case{EntryMoney, "12.50", "~", "", 0},
        Case{EntryMoney, "12.50", "7", "0.07", 0}, Case{EntryMoney, "", "1a.2x", "0.12", 0},
        Case{EntryMoney, "", "1\b", "", 0}, Case{EntryMoney, "", "123<", "0.12", 0},
        Case{EntryMoney, "", "00", "", 0}, Case{EntryMoney, "", "-5\b", "", 0},
        // Number: digits and one point.
        Case{EntryNumber, "", ".", "0.", 0}, Case{EntryNumber, "", "1.2.", "1.2", 0},
        Case{EntryNumber, "", "00", "0", 0}, Case{EntryNumber, "", "12a", "12", 0},
        Case{EntryNumber, "7", "3", "3", 0}, Case{EntryNumber, "12.5", "H", "", 0},
        Case{EntryNumber, "", "12<", "1", 0}, Case{EntryNumber, "", "1-", "1", 0},
        // Date: separators " / " while typing, four year digits at most.
        Case{EntryDate, "", "5", "5", 0}, Case{EntryDate, "", "5/", "5 / ", 0},
        Case{EntryDate, "", "5/12", "5 / 12 / ", 0}, Case{EntryDate, "", "5/122024", "5 / 12 / 2024", 0},
        Case{EntryDate, "", "5/1220245", "5 / 12 / 2024", 1},
        Case{EntryDate, "", "5/1220245\b", "5 / 12 / 202", 1},
        Case{EntryDate, "", "5/1220245\b\b\b\b", "5 / 12 / ", 1},
        Case{EntryDate, "", "5/1220245\b\b\b\b\b", "5 / 12", 1},
        Case{EntryDate, "", "05032024", "05 / 03 / 2024", 0}, Case{EntryDate, "", "5-3-24", "5 / 3 / 24", 0},
        Case{EntryDate, "", "5>3S24", "5 / 3 / 24", 0}, Case{EntryDate, "", "/", "", 0},
        Case{EntryDate, "", "5//", "5 / ", 0}, Case{EntryDate, "", "1313/13", "13 / 13 / 13", 0},
        Case{EntryDate, "", "5/3/2024/", "5 / 3 / 2024", 0}, Case{EntryDate, "5 / 3 / 2024", "7", "7", 0},
        Case{EntryDate, "5 / 3 / 2024", "\b", "", 0}, Case{EntryDate, "", "5a.", "5", 0},
        Case{EntryDate, "", "5/3<<", "5", 0},
        // Month: one separator, no "-".
        Case{EntryMonth, "", "3/2024", "3 / 2024", 0}, Case{EntryMonth, "", "122024", "12 / 2024", 0},
        Case{EntryMonth, "", "3/24/", "3 / 24", 0}, Case{EntryMonth, "", "3-", "3", 0},
        Case{EntryMonth, "", "3/20245", "3 / 2024", 1},
        // Upper case and text.
        Case{EntryUpper, "", "abc-1z", "ABC-1Z", 0}, Case{EntryText, "", "Ab c", "Ab c", 0},
        Case{EntryText, "", "a\x86" "b\x95\xe9", "ab", 0}, Case{EntryUpper, "", "x\x87y", "XY", 0},
        Case{EntryPassword, "", "Se\x85" "cret", "Secret", 0}, Case{EntryMoney, "", "1\x86" "2", "0.12", 0},
        Case{EntryDate, "", "5\x86/3", "5 / 3", 0}, Case{EntryReadOnly, "x", "abc", "x", 0}));

// The prefix characters choose the kind and are cut from the caption. ">" comes before the kind
// and only sets the focus. "!/" stays a read-only kind, with the date noted in a flag of its own,
// so it gets no format hint, and read-only captions also lose their "&".
TEST(EntryLabels, CaptionsAndKinds) {
  struct L {
    const char* label;
    EntryFieldKind kind;
    bool focus;
    const char* caption;
  } table[] = {
      {"&Name", EntryText, false, "&Name"},
      {">#&Qty", EntryNumber, true, "&Qty"},
      {"^Tax &Name", EntryUpper, false, "Tax &Name"},
      {"$&Price", EntryMoney, false, "&Price"},
      {"*Enter password", EntryPassword, false, "Enter password"},
      {"/&Start", EntryDate, false, "&Start (d/m/y)"},
      {"%&Month", EntryMonth, false, "&Month (m/y)"},
      {"!Current &Turnover", EntryReadOnly, false, "Current Turnover"},
      {"!/&Last Visit", EntryReadOnly, false, "Last Visit"},
      {">", EntryText, true, ""},
  };
  for (const L& l : table) {
    EntryLabelInfo info = ParseEntryLabel(l.label);
    EXPECT_EQ(info.kind, l.kind) << l.label;
    EXPECT_EQ(info.initialFocus, l.focus) << l.label;
    EXPECT_EQ(info.caption, l.caption) << l.label;
  }
  EXPECT_TRUE(ParseEntryLabel("!/Date").readOnlyDate);
  EXPECT_FALSE(ParseEntryLabel("!Date").readOnlyDate);
}

// Only labels marked as a date or month change the stored value for display. "!Date" has no "/",
// so its eight digits are shown as they are.
TEST(EntryLabels, ShownValues) {
  EXPECT_EQ(EntryShownValue(ParseEntryLabel("/Date"), "20240305"), "5 / 3 / 2024");
  EXPECT_EQ(EntryShownValue(ParseEntryLabel("!/Date"), "20240305"), "5 / 3 / 2024");
  EXPECT_EQ(EntryShownValue(ParseEntryLabel("/Date"), ""), "");
  EXPECT_EQ(EntryShownValue(ParseEntryLabel("%Month"), "202403"), "3 / 2024");
  EXPECT_EQ(EntryShownValue(ParseEntryLabel("!Date"), "20240305"), "20240305");
  EXPECT_EQ(EntryShownValue(ParseEntryLabel("$Price"), "12.50"), "12.50");
}

TEST(EntryInsertedText, DropsStructuralBytesAndLineBreaks) {
  // "…", "†", "‡" and "•" are the cp1252 bytes 0x85, 0x86, 0x87 and 0x95.
  EXPECT_EQ(FilterInsertedText(U"Smith\u2020Jones\u2021s\u2026x\u2022y"), "SmithJonessxy");
  // The accented letter, the euro sign and the Chinese character are dropped, but the blanks
  // around them stay, which leaves one at the end.
  EXPECT_EQ(FilterInsertedText(U"caf\u00e9 \u20ac5 \u4e2d"), "caf 5 ");
  // Text is cut at the first line break; the second line is not joined on.
  EXPECT_EQ(FilterInsertedText(U"first\r\nsecond"), "first");
  // The literal is split because c is a hex digit and would otherwise become part of the \x7f
  // escape.
  EXPECT_EQ(FilterInsertedText(U"a\tb\x7f" U"c"), "abc");
}

// Pasted text must end up in the form that typing gives: the money field keeps 12.50, the date
// gains its spaced separators and the letters turn to upper case.
TEST(EntryInsertedText, PastedTextFollowsTheKindsRules) {
  FieldEditState st;
  InsertTextAsTyped(EntryMoney, st, "12.50");
  EXPECT_EQ(st.text, "12.50");
  st = FieldEditState{};
  InsertTextAsTyped(EntryDate, st, "5/3/2024");
  EXPECT_EQ(st.text, "5 / 3 / 2024");
  std::string typed = st.text;
  // ParseDate returns 0 for this valid date and rewrites its argument as yyyymmdd, so it is given
  // a copy of the field's text.
  EXPECT_EQ(ParseDate(typed), 0);
  EXPECT_EQ(typed, "20240305");
  st = FieldEditState{};
  InsertTextAsTyped(EntryUpper, st, "ab");
  EXPECT_EQ(st.text, "AB");
}

}  // namespace

// The text has four characters, so the positions 5, 14 and 60 all lie past its end. The minus must
// still be handled and put in front, without using the position as an index into the text.
TEST(EntryFieldRules, MoneyMinusWithASelectionBeyondTheTextIsClamped) {
  for (int at : {5, 14, 60}) {
    SCOPED_TRACE(at);
    FieldEditState st;
    st.text = "0.12";
    st.selStart = st.selEnd = at;
    unsigned int minus = '-';
    EXPECT_EQ(ApplyFieldChar(EntryMoney, st, minus), FieldCharHandled);
    EXPECT_EQ(st.text, "-0.12");
  }
}

// 400 nines are far above the largest double, about 1.8e308, so as a number they are infinite. The
// field must then become empty and must not show "inf" as an amount.
TEST(EntryFieldRules, HundredsOfDigitsInAMoneyFieldAreNoAmount) {
  FieldEditState st;
  st.text = std::string(400, '9');
  st.selStart = st.selEnd = 400;
  unsigned int nine = '9';
  ApplyFieldChar(EntryMoney, st, nine);
  EXPECT_EQ(st.text.find("inf"), std::string::npos);
  EXPECT_EQ(st.text, "");
}

// An empty string stands for an amount that cannot be shown. FormatMoneyWithSymbol must follow the
// same rule and not return a symbol alone.
TEST(MoneyFormat, NonFiniteAmountsAreInvalidNotInfOrNan) {
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(FormatMoney(v), "");
    EXPECT_EQ(FormatNumber(v, 2), "");
    EXPECT_EQ(FormatMoneyWithSymbol(v), "");
  }
}
