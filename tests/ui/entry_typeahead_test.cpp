// Type-ahead from a pick list: the suggestion rules, then the label in a real dialog.
#include <gtest/gtest.h>

#include "core/record.h"
#include "ui/picklist_typeahead.h"

namespace {

PickListState Loaded(std::initializer_list<const char*> values) {
  PickListState st;
  for (const char* v : values) {
    if (!st.list.empty()) st.list += FieldSeparator;
    st.list += v;
    ++st.count;
  }
  return st;
}

// Feeds the field texts one change at a time, keeping the label as a dialog would.
struct Field {
  PickListState st;
  std::string text, label;
  bool moved = false;
  void Change(const std::string& t) {
    text = t;
    TypeAheadAction a = PickListTypeAheadStep(st, text, label);
    if (a.setField) {
      text = a.fieldText;
      moved = true;
    }
    if (a.createLabel) label.clear();
    if (a.setLabel) label = a.labelText;
    if (a.destroyLabel) label.clear();
  }
  void Type(const std::string& s) {
    for (char c : s) Change(text + c);
  }
};

TEST(PickListTypeAheadRules, SuggestsAndAccepts) {
  Field f{Loaded({"Holden", "Toyota", "Toyota Hiace"})};
  f.Type("toy");
  EXPECT_EQ(f.label, " = Toyota");
  EXPECT_EQ(f.st.labelShown, 1);
  f.Type("=");
  EXPECT_EQ(f.text, "Toyota");
  EXPECT_TRUE(f.moved);
  EXPECT_EQ(f.st.labelShown, 0);
  EXPECT_EQ(f.label, "");
}

TEST(PickListTypeAheadRules, UpperCaseTypingGivesUpperCase) {
  Field f{Loaded({"Toyota"})};
  f.Type("TOY=");
  EXPECT_EQ(f.text, "TOYOTA");
  Field g{Loaded({"Toyota"})};
  g.Type("T=");  // one capital letter is not upper-case typing
  EXPECT_EQ(g.text, "Toyota");
}

TEST(PickListTypeAheadRules, BlanksAndCaseIgnoredInMatching) {
  Field f{Loaded({"Land Rover", "Lexus"})};
  f.Type("landr");
  EXPECT_EQ(f.label, " = Land Rover");
}

TEST(PickListTypeAheadRules, NoMatchKeepsTheOldSuggestionAndEmptyRemovesIt) {
  Field f{Loaded({"Holden", "Toyota"})};
  f.Type("ho");
  EXPECT_EQ(f.label, " = Holden");
  f.Type("x");
  EXPECT_EQ(f.label, " = Holden");
  EXPECT_EQ(f.st.labelShown, 1);
  f.Change("");
  EXPECT_EQ(f.st.labelShown, 0);
  EXPECT_EQ(f.label, "");
}

TEST(PickListTypeAheadRules, EqualsWithoutSuggestionIsPlainText) {
  Field f{Loaded({"Holden"})};
  f.Type("x=");
  EXPECT_EQ(f.text, "x=");
  EXPECT_FALSE(f.moved);
  EXPECT_EQ(f.st.labelShown, 0);
}

}  // namespace
