// Type-ahead from a pick list: the suggestion rules, then the label in a real dialog.
#include <gtest/gtest.h>

#include "core/record.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "support/uitest_fixture.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"
#include "ui/picklist_typeahead.h"

namespace ut = plat::uitest;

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

// A make field in a dialog of its own, run as a feature dialog runs it: every change of the field
// goes to the type-ahead.
class TypeAheadDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
    WriteWholeFile("Make.wst", "Holden\r\nToyota\r\n");
  }
  // Runs the dialog until OK or Cancel; returns the make and the model as typed.
  void Run(std::string& make, std::string& model) {
    plat::Hwnd owner = plat::GetActiveWindow();
    plat::Hwnd dlg = plat::CreateDialog("Vehicle", 200, 80, EntryDialogCallback, owner);
    AddEntryField(dlg, 101, "^&Make", "", 60, 15, 100);
    AddEntryField(dlg, 102, "M&odel", "", 60, 45, 100);
    plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 120, 60, ButtonWidth, ButtonHeight);
    plat::ShowDialog(dlg);
    plat::SetFocus(plat::GetDlgItem(dlg, 101));
    PickListState state;
    for (;;) {
      int cmd = 0;
      WaitDialogCommand(dlg, cmd);
      if (cmd == 1 || cmd == 2) break;
      if (cmd == EntryTextChanged && plat::GetFocus() == plat::GetDlgItem(dlg, 101))
        PickListTypeAhead("Make.wst", state, dlg, 101);
    }
    make = GetControlTextTrimmed(dlg, 101);
    model = GetControlTextTrimmed(dlg, 102);
    plat::DestroyWindow(dlg);
    EndHandMadeModal(owner);
  }
};

struct Label {
  bool present = false;
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;
  unsigned back = 0;
};
void ReadLabel(void* arg) {
  auto* l = static_cast<Label*>(arg);
  ut::DialogInfo d = ut::DescribeDialog(plat::InnermostDialog());
  const ut::ControlInfo* c = ut::FindControl(d, 601);
  l->present = c != nullptr;
  if (!c) return;
  l->text = c->text;
  l->x = c->x;
  l->y = c->y;
  l->w = c->w;
  l->h = c->h;
  l->back = c->backColor;
}

TEST_F(TypeAheadDialogTest, SuggestionLabelAndAcceptingWithEquals) {
  Label shown, afterAccept;
  ut::TypeText(101, "toy");
  ut::Call(ReadLabel, &shown);
  ut::TypeText(101, "=");
  ut::Call(ReadLabel, &afterAccept);
  ut::TypeText(102, "Camry");
  ut::Click(1);
  std::string make, model;
  Run(make, model);
  EXPECT_TRUE(shown.present);
  // The field is upper case, so "toy" was typed as TOY: the suggestion comes in capitals.
  EXPECT_EQ(shown.text, " = Toyota");
  EXPECT_EQ(shown.x, 70);
  EXPECT_EQ(shown.y, 27);
  EXPECT_EQ(shown.w, 70);
  EXPECT_EQ(shown.h, 12);
  EXPECT_EQ(shown.back, plat::Rgb(0, 255, 255));
  EXPECT_FALSE(afterAccept.present);
  EXPECT_EQ(make, "TOYOTA");
  EXPECT_EQ(model, "Camry");
}

TEST_F(TypeAheadDialogTest, DeletingTheTextRemovesTheLabel) {
  Label shown, afterDelete;
  ut::TypeText(101, "ho");
  ut::Call(ReadLabel, &shown);
  ut::PressKey(plat::VK_BACK);
  ut::PressKey(plat::VK_BACK);
  ut::Call(ReadLabel, &afterDelete);
  ut::Click(1);
  std::string make, model;
  Run(make, model);
  EXPECT_TRUE(shown.present);
  EXPECT_EQ(shown.text, " = Holden");
  EXPECT_FALSE(afterDelete.present);
  EXPECT_EQ(make, "");
}

}  // namespace
