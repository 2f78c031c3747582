/*
 * Pins how a record's text is cut into fields and segments, joined again and cleaned, along with
 * the small text helpers beside it, mostly through tables of input and expected result. Fields and
 * segments count from 1, and asking for one that is not there gives an empty string instead of an
 * error. No files are touched, so the tests share nothing but the two separator strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record.h"

namespace {

const std::string sep(1, FieldSeparator);
const std::string seg(1, SegmentSeparator);

}  // namespace

TEST(RecordFields, GetFieldCases) {
  // A segment separator ends the fields too: the r after pX belongs to the next segment, so field
  // 2 is empty.
  struct Case { std::string record; int n; std::string field; } cases[] = {
      {"nSMITH" + sep + "John", 1, "nSMITH"},
      {"nSMITH" + sep + "John", 2, "John"},
      {"a" + sep + sep + "c", 1, "a"},
      {"a" + sep + sep + "c", 2, ""},
      {"a" + sep + sep + "c", 3, "c"},
      {"a" + sep + sep + "c", 4, ""},
      {"pX" + seg + "q" + sep + "r", 1, "pX"},
      {"pX" + seg + "q" + sep + "r", 2, ""},
      {"  padded " + sep + "x", 1, "  padded "},
      {"", 1, ""},
      {"abc", 0, ""},
      {"abc", -3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetField(c.record, c.n), c.field) << c.n;
}

TEST(RecordFields, GetFieldValueCases) {
  // The number at the start counts and the rest is ignored: 7kg gives 7, and 2e gives 2 because
  // its exponent has no digits.
  struct Case { std::string field; double value; } cases[] = {
      {"12.50", 12.5}, {"", 0}, {"abc", 0}, {"-3.25", -3.25}, {"7kg", 7},
      {" 42", 42},     {".5", 0.5}, {"1e3", 1000}, {"2e", 2}, {"-", 0}, {"+4", 4},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GetFieldValue("x" + sep + c.field, 2), c.value) << c.field;
}

TEST(RecordFields, GetFieldsCountsEmptyFieldsBeyondTheEnd) {
  EXPECT_EQ(GetFields("a", 2, 3), sep + sep);
  EXPECT_EQ(GetFields("a" + sep + "b" + sep + "c", 1, 2), "a" + sep + "b");
  EXPECT_EQ(GetFields("a" + sep + "b", 2, 1), "b");
  EXPECT_EQ(GetFields("a" + sep + "b", 2, 0), "b");
}

TEST(RecordFields, SplitRecordSizesAndFields) {
  FieldArray f;
  SplitRecord("a" + sep + "b" + sep, f);
  // Slot 0 is unused, so 21 slots hold fields 1 to 20.
  ASSERT_EQ(f.size(), 21u);
  EXPECT_EQ(f[1], "a");
  EXPECT_EQ(f[2], "b");
  EXPECT_EQ(f[3], "");

  FieldArray big(31, "old");
  // A larger array keeps its size, and its old contents are cleared to the end.
  SplitRecord("", big);
  EXPECT_EQ(big.size(), 31u);
  for (size_t i = 1; i < big.size(); ++i) EXPECT_EQ(big[i], "");

  FieldArray small(6, "old");
  SplitRecord("x" + seg + "y" + sep + "z", small);
  EXPECT_EQ(small.size(), 21u);
  EXPECT_EQ(small[1], "x");
  EXPECT_EQ(small[2], "");

  std::string many;
  for (int i = 1; i <= 25; ++i) many += std::to_string(i) + sep;
  FieldArray g;
  SplitRecord(many, g);
  // Fields 21 to 25 are dropped, not given room.
  EXPECT_EQ(g.size(), 21u);
  EXPECT_EQ(g[20], "20");
}

TEST(RecordFields, JoinDropsTrailingSeparators) {
  FieldArray f = {"", "a", "", "c", "", ""};
  // Slot 0 is left out and the empty slots after c add nothing, but the gap between a and c must
  // stay.
  EXPECT_EQ(JoinRecord(f), "a" + sep + sep + "c");
  FieldArray empty(21);
  EXPECT_EQ(JoinRecord(empty), "");
  FieldArray round;
  SplitRecord("k1" + sep + sep + "v", round);
  EXPECT_EQ(JoinRecord(round), "k1" + sep + sep + "v");
}

TEST(RecordFields, Segments) {
  // Two separators side by side make an empty third segment, so s4 is the fourth.
  std::string r = "m1" + sep + "m2" + seg + "s2a" + sep + "s2b" + seg + seg + "s4";
  EXPECT_EQ(MainPart(r), "m1" + sep + "m2");
  EXPECT_EQ(GetSegment(r, 1), MainPart(r));
  EXPECT_EQ(GetSegment(r, 2), "s2a" + sep + "s2b");
  EXPECT_EQ(GetSegment(r, 3), "");
  EXPECT_EQ(GetSegment(r, 4), "s4");
  EXPECT_EQ(GetSegment(r, 5), "");
  EXPECT_EQ(GetField(GetSegment(r, 2), 2), "s2b");
}

TEST(TextHelpers, TextsDiffer) {
  EXPECT_EQ(TextsDiffer("Smith  Jones", "smithjones"), 0);
  EXPECT_EQ(TextsDiffer("Smith", "Smyth"), 1);
  EXPECT_EQ(TextsDiffer("", "   "), 0);
  EXPECT_EQ(TextsDiffer("\xC9t\xE9", "\xE9T\xC9"), 0);  // accented letters fold by the code page
}

TEST(TextHelpers, TrimBlanksKeepsTabsAndLineBreaks) {
  struct Case { std::string in, out; } cases[] = {
      {"  two words  ", "two words"}, {"   ", ""}, {"", ""}, {"x", "x"},
      {"\tkept \t", "\tkept \t"}, {" \r\n ", "\r\n"}, {" a" + sep + " ", "a" + sep},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << c.in;
}

TEST(TextHelpers, SplitOnKeepsEmptyPieces) {
  struct Case { std::string in; std::vector<std::string> pieces; } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a,b", {"a", "b"}},
      {",a,,b,", {"", "a", "", "b", ""}},
      {",", {"", ""}},
  };
  std::vector<std::string> out{"left over"};
  for (const auto& c : cases) {
    SplitOn(c.in, ',', out);
    EXPECT_EQ(out, c.pieces) << c.in;
  }
}

TEST(TextHelpers, MakeBufferAndGrowArray) {
  EXPECT_EQ(MakeBuffer(3), "   ");
  EXPECT_EQ(MakeBuffer(0), "");
  EXPECT_EQ(MakeBuffer(-2), "");

  // Counts 0 and 100 set the upper bound to the count plus 100; 57 leaves the starting 80 alone.
  struct Case { int count; size_t upperAfter; int countAfter; } cases[] = {
      {0, 100, 1}, {100, 200, 101}, {57, 80, 58}};
  for (const auto& c : cases) {
    FieldArray a(81, "k");
    int count = c.count;
    GrowArray(a, count);
    EXPECT_EQ(a.size() - 1, c.upperAfter) << c.count;
    EXPECT_EQ(count, c.countAfter);
    EXPECT_EQ(a[1], "k");
  }
}

TEST(TextHelpers, CharacterTests) {
  // -1 means yes. The { follows z in the code table, and byte 0xE9 is an accented letter outside a
  // to z.
  struct Case { const char* c; int lower, digit; } cases[] = {
      {"q", -1, 0}, {"Q", 0, 0}, {"5", 0, -1}, {"a", -1, 0}, {"z", -1, 0},
      {"0", 0, -1}, {"9", 0, -1}, {"", 0, 0},  {"\xE9", 0, 0}, {"{", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLowerLetter(c.c), c.lower) << c.c;
    EXPECT_EQ(IsDigitChar(c.c), c.digit) << c.c;
  }
}

TEST(RecordFields, ACallersSeparatorsAndLineBreaksNeverBecomeStructure) {
  FieldArray f = {"", "Smith" + sep + "x", "a" + seg + "rFORGED", "two\r\nlines\nand\rmore"};
  std::string r = JoinRecord(f);
  // Separators inside a value vanish, and a CR LF pair becomes one blank, not two.
  EXPECT_EQ(r, "Smithx" + sep + "arFORGED" + sep + "two lines and more");
  // FieldsText gets text already joined, so the field separator stays and the segment separator
  // goes.
  EXPECT_EQ(FieldsText("d" + sep + "r" + seg + "rX\r\n"), "d" + sep + "rrX ");
}
