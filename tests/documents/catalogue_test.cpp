// The catalogue: its two key rules, the chooser's modes and button codes, and the part and
// service-item dialogs driven as a user drives them.
#include "documents/catalogue.h"

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace ut = plat::uitest;

namespace {

// Fixture for driving the catalogue through its real dialogs: steps are queued first, then the
// call that opens the dialog is made and plays them. The base SetUp runs first, and the three
// labels are stored before they are loaded.
class CatalogueTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    // The fields are business id caption, tax name and currency symbol. LoadTaxLabels applies no
    // defaults, so without this line all three would be empty.
    WriteSetting("abn", "ABN" + S + "GST" + S + "$");
    LoadTaxLabels();
    // The sort column outlives a single chooser, and a leftover value could change the row order
    // that the tests expect.
    PickerSortColumn.clear();
  }
  // Reads the file again on every call, so a check sees what was really stored and not a copy held
  // in memory.
  std::vector<std::string> Parts() { return ReadRecords("Parts.wsd"); }
};

// The list rows of the chooser that is up, as the list holds them.
struct Shown {
  std::string title, header;
  std::vector<std::string> rows;
  std::vector<int> buttons;
};
// Kept at namespace scope because it is filled while the modal chooser is up and compared after
// the dialog has gone.
Shown g_shown;
void SeeChooser() {
  // Start from empty, so a control that is missing shows as an empty field and not as the value of
  // an earlier look.
  g_shown = Shown();
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  // A failed ASSERT leaves just this function. The test itself goes on and then fails on its own
  // comparisons with the empty g_shown.
  ASSERT_FALSE(open.empty());
  const ut::DialogInfo& d = open.back();
  g_shown.title = d.title;
  if (const ut::ControlInfo* list = ut::FindControl(d, 103)) g_shown.rows = list->items;
  // The column captions are read through the header's window handle, while the rows come straight
  // from the description of the list.
  if (const ut::ControlInfo* h = ut::FindControl(d, 102)) g_shown.header = HeaderLabelText(h->hwnd);
  for (const ut::ControlInfo& c : d.controls)
    if (c.kind == "button" || c.kind == "defbutton") g_shown.buttons.push_back(c.id);
}
// At takes the address of a callable and runs it later, so the object has to live until the step
// is played.
auto g_see = [] { SeeChooser(); };

}  // namespace

TEST_F(CatalogueTest, FindingAndSavingIgnoreBlanksAndCaseDeletingNeedsTheExactKey) {
  WriteRecords("Parts.wsd", {"p" + S + "OF 123" + S + "Oil filter" + G + "4" + S + "2" + S + "10",
                             "COROLLA" + S + "AF1" + S + "Air filter", "l" + S + "LAB" + S + "JB" + S + "95.00"});
  // Blanks and case are ignored in both parts of the key: "P" and "of123" find "p" and "OF 123".
  // The record comes back whole, stock segment included.
  EXPECT_EQ(FindCatalogueItem("P", "of123"), Parts()[0]);
  EXPECT_EQ(FindCatalogueItem(" corolla", "af 1"), "COROLLA" + S + "AF1" + S + "Air filter");
  // AF1 is on file, but under COROLLA. A matching code is not enough, the first field must match
  // too.
  EXPECT_EQ(FindCatalogueItem("p", "AF1"), "");

  // A save under a key that differs only in blanks and case replaces the item, keeps its stock
  // and writes it at the end.
  EXPECT_EQ(SaveCatalogueItem("p" + S + "of123" + S + "Oil filter Z9"), CatalogueWritten);
  std::vector<std::string> parts = Parts();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "COROLLA" + S + "AF1" + S + "Air filter");
  // The saved text carried no stock segment, so 4, 2 and 10 can only come from the replaced
  // record. The code takes the new spelling, "of123".
  EXPECT_EQ(parts[2], "p" + S + "of123" + S + "Oil filter Z9" + G + "4" + S + "2" + S + "10");

  // Deleting needs the exact key.
  EXPECT_EQ(DeleteCatalogueItem("corolla" + S + "AF1"), CatalogueWritten);
  // A delete that finds nothing also returns CatalogueWritten, so the number of records is what
  // shows that "corolla" did not match.
  EXPECT_EQ(Parts().size(), 3u);
  EXPECT_EQ(DeleteCatalogueItem("COROLLA" + S + "AF1"), CatalogueWritten);
  EXPECT_EQ(Parts().size(), 2u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(CatalogueTest, ServiceKindsAndModelParts) {
  // The whole word "labour" counts as well as the letter, but the capital "L" below does not: this
  // test is case-sensitive.
  for (const char* k : {"l", "s", "o", "labour"}) EXPECT_TRUE(IsServiceLineType(k)) << k;
  for (const char* k : {"", "p", "w", "L", "COROLLA"}) EXPECT_FALSE(IsServiceLineType(k)) << k;
  // The whole first field decides, not its first letter: "so" is a model although "s" alone is a
  // service kind.
  for (const char* r : {"COROLLA\x86X", "so\x86X"}) EXPECT_TRUE(IsModelPart(r)) << r;
  for (const char* r : {"p\x86X", "w\x86X", "l\x86X", "s\x86X", "o\x86X", "\x86X", ""}) EXPECT_FALSE(IsModelPart(r)) << r;
}

TEST_F(CatalogueTest, ChooserModesListTheirItems) {
  WriteRecords("Parts.wsd", {"p" + S + "P1" + S + "Global part", "w" + S + "W1" + S + "Widget",
                             "l" + S + "L1" + S + "JB", "s" + S + "S1" + S + "Sublet", "o" + S + "O1" + S + "Other",
                             "COMMODORE" + S + "C1" + S + "Commodore part", "LEXCEN" + S + "X1" + S + "Lexcen part",
                             "CAMRY" + S + "K1" + S + "Camry part"});
  // Each line is a group of models that share parts. "lexcen" finds the first line whatever the
  // case, so the parts of both models are listed, and the title shows that line with its leading
  // blanks kept and the comma turned into " / ".
  WriteWholeFile("Match.wst", "   Commodore, Lexcen\r\nApollo, Camry\r\n");
  struct Case {
    const char* mode;
    // The list is sorted by its first column, not in file order: P1 is first in the file, but mode
    // "c" starts with C1.
    std::vector<std::string> codes;  // first shown column, in list order
    const char* header;
    const char* title;
  } cases[] = {
      {"m", {"CAMRY", "COMMODORE", "LEXCEN"}, "Model\x86" "Code\x86" "Description", "Select Part"},
      {"c", {"C1", "K1", "L1", "O1", "P1", "S1", "W1", "X1"}, "Code\x86Type\x86" "Description", "Select Part"},
      {"g", {"L1", "O1", "P1", "S1", "W1"}, "Code\x86Type\x86" "Description", "Select Part"},
      {"p", {"P1", "W1"}, "Code\x86" "Description", "Select Part"},
      {"s", {"C1", "K1", "P1", "S1", "W1", "X1"}, "Code\x86Type\x86" "Description", "Select Part"},
      {"lexcen", {"C1", "X1"}, "Code\x86" "Description", "Select Part -    Commodore /  Lexcen"},
      {"Torana", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Torana opens no dialog, so without this reset its empty expectations would be compared with
    // what the case before it showed.
    g_shown = Shown();
    std::string buttons;
    // Steps are queued just when a dialog is expected. For Torana they would stay unplayed and
    // spill into the next chooser.
    if (!c.codes.empty()) {
      At(&g_see);
      ut::Click(2);
    }
    SelectCatalogueItem(c.mode, buttons, 0);
    EXPECT_EQ(buttons, "");
    std::vector<std::string> first;
    for (const std::string& row : g_shown.rows) first.push_back(GetField(row, 1));
    EXPECT_EQ(first, c.codes);
    EXPECT_EQ(g_shown.header, c.header);
    EXPECT_EQ(g_shown.title, c.title);
  }
  // Rows: type names and the hidden kind.
  At(&g_see);
  ut::Click(2);
  std::string buttons;
  SelectCatalogueItem("c", buttons, 0);
  // The part after G is the first field as stored. The visible type column translates it, "l" to
  // Labour and "w" to Widget, while a model name is shown as it is.
  EXPECT_EQ(g_shown.rows[0], "C1" + S + "COMMODORE" + S + "Commodore part" + G + "COMMODORE");
  EXPECT_EQ(g_shown.rows[2], "L1" + S + "Labour" + S + "JB" + G + "l");
  EXPECT_EQ(g_shown.rows[6], "W1" + S + "Widget" + S + "Widget" + G + "w");
}

// The string passed to the chooser works both ways. Going in, "x" adds button 110 and "xx" adds
// 110 and 111. Coming out, "x" or "xx" names the extra button pressed, an empty string means
// Cancel, and anything else is the chosen record.
TEST_F(CatalogueTest, ChooserButtonCodes) {
  WriteRecords("Parts.wsd", {"p" + S + "B 2" + S + "Second" + G + "5", "p" + S + "A1" + S + "First" + G + "3",
                             "w" + S + "W1" + S + "Widget" + G + "7" + S + "1"});
  struct Case {
    std::string in;
    std::vector<int> extra;  // extra buttons shown
    // Rows count from 0 in sorted order A1, "B 2", W1, so row 1 is "B 2" although that part is
    // first in the file.
    int click;               // 0: pick row 1 and OK
    std::string out;
  } cases[] = {
      {"", {}, 2, ""},
      {"x", {110}, 110, "x"},
      {"xx", {110, 111}, 111, "xx"},
      {"xx", {110, 111}, 110, "x"},
      {"xxx", {}, 0, "p" + S + "B 2" + S + "Second"},  // the chosen item without its stock
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in + " " + std::to_string(c.click));
    // The call overwrites its argument, so each case works on a copy and keeps its input for the
    // trace.
    std::string buttons = c.in;
    At(&g_see);
    if (c.click == 0) {
      ut::PickRow(103, 1);
      ut::Click(1);
    } else {
      ut::Click(c.click);
    }
    SelectCatalogueItem("p", buttons, 0);
    EXPECT_EQ(buttons, c.out);
    std::vector<int> extra;
    // OK (1) and Cancel (2) are left out, which leaves the buttons that the code asked for.
    for (int id : g_shown.buttons)
      if (id != 1 && id != 2) extra.push_back(id);
    EXPECT_EQ(extra, c.extra);
  }
  // A widget comes back whole.
  std::string buttons;
  ut::PickRow(103, 2);
  ut::Click(1);
  SelectCatalogueItem("p", buttons, 1);
  EXPECT_EQ(buttons, "w" + S + "W1" + S + "Widget" + G + "7" + S + "1");
  // Nothing to list: no dialog, the code comes back as it went in.
  for (const char* in : {"", "x", "xx"}) {
    buttons = in;
    // The file holds no model parts, so mode "m" has nothing to show. No step is queued, because
    // no dialog would play it.
    SelectCatalogueItem("m", buttons, 0);
    EXPECT_EQ(buttons, in);
  }
}

namespace {
// What the part dialog shows at one moment: the price without tax (104), the price with tax (108),
// whether the notes (106) are visible, the height and the buttons.
struct Seen {
  std::string title;
  std::string excluded, inclusive;
  bool notesVisible = false;
  int height = 0;
  std::vector<int> buttons;
};
Seen g_part;
void SeePart() {
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  ASSERT_FALSE(open.empty());
  const ut::DialogInfo& d = open.back();
  g_part.title = d.title;
  g_part.height = d.height;
  // Expects the part dialog to be the last one open, since these controls must exist in it.
  g_part.excluded = ut::FindControl(d, 104)->text;
  g_part.inclusive = ut::FindControl(d, 108)->text;
  g_part.notesVisible = ut::FindControl(d, 106)->visible;
  // The other members are overwritten, but the ids are appended, so a second look would otherwise
  // list each button twice.
  g_part.buttons.clear();
  for (const ut::ControlInfo& c : d.controls)
    if (c.kind == "button" || c.kind == "defbutton") g_part.buttons.push_back(c.id);
}
auto g_seePart = [] { SeePart(); };
}  // namespace

// Typing either price recalculates the other. No "gst" setting is written, so the rate is the
// default 10%: 20.00 gives 22.00, and 33.00 with tax gives back 30.00.
TEST_F(CatalogueTest, NewPartKeepsTheTwoPricesInStep) {
  std::string record;
  Seen first;
  // The second look overwrites g_part, so the state after the first price is copied out here.
  auto keep = [&] {
    SeePart();
    first = g_part;
  };
  ut::TypeText(102, "of 9");
  ut::TypeText(103, "Oil filter");
  // Digits typed without a point fill up from the cents: 2000 becomes 20.00.
  ut::TypeText(104, "2000");
  At(&keep);
  ut::TypeText(108, "3300");
  At(&g_seePart);
  ut::TypeText(106, "Shelf notes");
  ut::TypeText(109, "B4");
  ut::TypeText(107, "950");
  ut::Click(111);
  ut::Click(1);
  EditPart(record, 0);
  EXPECT_EQ(g_part.title, "New Part");
  EXPECT_EQ(g_part.height, 170);
  EXPECT_EQ(first.excluded, "20.00");
  EXPECT_EQ(first.inclusive, "22.00");
  EXPECT_EQ(g_part.excluded, "30.00");
  EXPECT_EQ(g_part.inclusive, "33.00");
  // A new part has just OK and Cancel. The buttons 122, 123 and 121 appear when an existing part
  // is opened.
  EXPECT_EQ(g_part.buttons, (std::vector<int>{1, 2}));
  std::vector<std::string> parts = Parts();
  ASSERT_EQ(parts.size(), 1u);
  FieldArray f;
  SplitRecord(parts[0], f);
  // The model field was left empty, which stores the part as a global one, "p".
  EXPECT_EQ(f[1], "p");
  EXPECT_EQ(f[2], "OF 9");
  EXPECT_EQ(f[3], "Oil filter");
  EXPECT_EQ(f[4], "30.00");
  // Controls 106 and 109 share field 6, joined by \x85, so the notes and the second text must be
  // split again on reading.
  EXPECT_EQ(f[6], "Shelf notes\x85" "B4");
  EXPECT_EQ(f[8], "x");
  EXPECT_EQ(record, parts[0]);
}

TEST_F(CatalogueTest, EditPartShowsTheStoredPriceWithTaxAndRevealsNotesOnEdit) {
  std::string record = "COROLLA" + S + "AF1" + S + "Air filter" + S + "40.00" + S + "ea" + S + "Top\x85" + "A3" + S +
                       "25.00" + S + "x";
  // The file holds the stock segment, but the record given to the dialog does not. The save has to
  // take the 2 from the file.
  WriteRecords("Parts.wsd", {record + G + "2"});
  At(&g_seePart);
  Seen before;
  auto keep = [&] { before = g_part; };
  At(&keep);
  // Button 123 brings the hidden notes into view. The looks before and after it must keep this
  // order to show the change.
  ut::Click(123);
  At(&g_seePart);
  ut::TypeText(104, "5000");
  ut::Click(1);
  EditPart(record, 0);
  EXPECT_EQ(before.title, "Edit Part");
  EXPECT_EQ(before.height, 190);
  // An exempt part still shows the price with tax.
  EXPECT_EQ(before.inclusive, "44.00");
  EXPECT_FALSE(before.notesVisible);
  EXPECT_EQ(before.buttons, (std::vector<int>{122, 123, 121, 1, 2}));
  EXPECT_TRUE(g_part.notesVisible);
  std::vector<std::string> parts = Parts();
  ASSERT_EQ(parts.size(), 1u);
  // Just the price differs from the stored record. The unit "ea" and the other fields that no step
  // touched must survive the edit.
  EXPECT_EQ(parts[0], "COROLLA" + S + "AF1" + S + "Air filter" + S + "50.00" + S + "ea" + S + "Top\x85" + "A3" + S +
                          "25.00" + S + "x" + G + "2");
  EXPECT_TRUE(messages.empty());
}

TEST_F(CatalogueTest, PartDialogQuestions) {
  const std::string a = "p" + S + "A1" + S + "Alpha";
  const std::string b = "p" + S + "B1" + S + "Beta";
  struct Case {
    const char* name;
    std::string typedCode;
    // Answers are used up in order, as the standard message box codes: 6 is Yes, 7 is No and 2 is
    // Cancel.
    std::vector<int> answers;
    std::vector<std::string> texts;
    // A save appends, so a renamed part comes last. "B 1" and "B1" are one key, so the overwrite
    // leaves one item under the newly typed spelling.
    std::vector<std::string> after;  // the codes left, in file order
    bool handedBackUnchanged;
  } cases[] = {
      {"empty code", "", {}, {"You must enter a Code"}, {"A1", "B1"}, false},
      {"rename, keep the old one", "C1", {7}, {"Delete original Code A1 ?"}, {"A1", "B1", "C1"}, false},
      {"rename, drop the old one", "C1", {6}, {"Delete original Code A1 ?"}, {"B1", "C1"}, false},
      {"onto another item, cancel", "B 1", {2}, {"Part already exists. Overwrite?"}, {"A1", "B1"}, true},
      {"onto another item, yes, keep the old", "B 1", {6, 7},
       {"Part already exists. Overwrite?", "Delete original Code A1 ?"}, {"A1", "B 1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRecords("Parts.wsd", {a + G + "5", b});
    messages.clear();
    messageAnswers = c.answers;
    std::string record = a;
    std::string code = c.typedCode;
    // Sets the text directly, which can also make the field empty. It has to be a queued step,
    // because the dialog does not exist until EditPart runs.
    auto setCode = [&] { plat::SetDlgItemText(plat::InnermostDialog(), 102, code); };
    At(&setCode);
    ut::Click(1);
    // An empty code is refused and the dialog stays up, so this case needs a Cancel to end. In the
    // other cases it closes by itself.
    if (c.typedCode.empty()) ut::Click(2);
    EditPart(record, 0);
    std::vector<std::string> texts;
    for (const CapturedMessage& m : messages) texts.push_back(m.text);
    EXPECT_EQ(texts, c.texts);
    std::vector<std::string> codes;
    for (const std::string& r : Parts()) codes.push_back(GetField(r, 2));
    EXPECT_EQ(codes, c.after);
    if (c.handedBackUnchanged) EXPECT_EQ(record, a);
    if (std::string(c.name) == "rename, drop the old one") {
      // The stock levels go with the renamed part.
      EXPECT_EQ(GetSegment(Parts().back(), 2), "5");
    }
  }
  // "No" at the overwrite question returns to the dialog.
  WriteRecords("Parts.wsd", {a, b});
  messages.clear();
  messageAnswers = {7};
  std::string record = a;
  auto setCode = [] { plat::SetDlgItemText(plat::InnermostDialog(), 102, "B1"); };
  At(&setCode);
  ut::Click(1);
  ut::Click(2);
  EditPart(record, 0);
  // After "No" the dialog is left by its own Cancel, which empties the record. Cancel at the
  // overwrite question, in the table above, hands it back unchanged.
  EXPECT_EQ(record, "");
  EXPECT_EQ(Parts().size(), 2u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Warning");
  EXPECT_EQ(messages[0].buttons, "ync");
}

TEST_F(CatalogueTest, GlobalModelDeleteAndViewOnly) {
  // "GLOBAL" or an empty model makes a global part; a global part reopens with an empty model.
  std::string record;
  ut::TypeText(101, "global");
  ut::TypeText(102, "G1");
  ut::Click(1);
  EditPart(record, 0);
  EXPECT_EQ(GetField(record, 1), "p");
  // A value that no dialog shows, so that the empty string found later proves that the look took
  // place.
  std::string model = "?";
  auto seeModel = [&] { model = ut::FindControl(ut::OpenDialogs().back(), 101)->text; };
  At(&seeModel);
  ut::Click(2);
  EditPart(record, 1);
  EXPECT_EQ(model, "");
  EXPECT_EQ(record, "");

  // Delete asks, then removes the part as opened.
  record = "p" + S + "G1";
  messageAnswers = {6};
  ut::Click(122);
  // The record must carry the key exactly as stored, since deleting does not ignore blanks and
  // case.
  EditPart(record, 0);
  EXPECT_EQ(record, "");
  EXPECT_TRUE(Parts().empty());
  EXPECT_EQ(messages.back().text, "Delete this Part?");

  // View only: no OK, no Delete; Part History stays.
  record = "p" + S + "V1" + S + "View";
  At(&g_seePart);
  ut::Click(2);
  // V1 is not in the file, which is empty by now: the dialog fills itself from the record it is
  // given.
  EditPart(record, -1);
  EXPECT_EQ(g_part.buttons, (std::vector<int>{123, 121, 2}));
}

TEST_F(CatalogueTest, ServiceItems) {
  struct Case {
    std::string kind;
    const char* title;
    int height;
    // Entry i goes to control 101 + i, and empty entries are skipped. Sublet work has no price, so
    // its third entry stays empty.
    std::vector<std::string> typed;  // code, field 3, field 4 (not sublet), notes
    // An empty field in the middle keeps its place, as in the sublet record, but empty fields at
    // the end are dropped, as in the last one.
    std::string stored;
  } cases[] = {
      {"l", "New Labour", 95, {"LAB", "JB", "9500", "Workshop rate"}, "l" + S + "LAB" + S + "JB" + S + "95.00" + S + "Workshop rate"},
      {"s", "New Sublet Work", 85, {"ALIGN", "Wheel alignment", "", "Outside"}, "s" + S + "ALIGN" + S + "Wheel alignment" + S + S + "Outside"},
      {"o", "New Other Revenue", 95, {"DISP", "Disposal", "500", ""}, "o" + S + "DISP" + S + "Disposal" + S + "5.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    WriteRecords("Parts.wsd", {});
    std::string title;
    int height = 0;
    auto see = [&] {
      title = ut::OpenDialogs().back().title;
      height = ut::OpenDialogs().back().height;
    };
    At(&see);
    for (size_t i = 0; i < c.typed.size(); ++i)
      if (!c.typed[i].empty()) ut::TypeText(101 + static_cast<int>(i), c.typed[i]);
    ut::Click(1);
    // A record of just the kind opens the "New" form of the dialog. A full record opens an
    // existing item.
    std::string record = c.kind;
    EditServiceItem(record, 0);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(record, c.stored);
    EXPECT_EQ(Parts(), std::vector<std::string>{c.stored});
  }
  // An existing item: a changed code keeps the old item; Delete names the kind.
  std::string record = "o" + S + "DISP" + S + "Disposal" + S + "5.00";
  ut::TypeText(101, "DISP2");
  ut::Click(1);
  EditServiceItem(record, 0);
  EXPECT_EQ(Parts().size(), 2u);
  messageAnswers = {6};
  ut::Click(112);
  // The record is not set again: this call opens what the call before left in it.
  EditServiceItem(record, 0);
  EXPECT_EQ(messages.back().text, "Delete this Other Revenue?");
  EXPECT_EQ(Parts().size(), 1u);
}

TEST_F(CatalogueTest, LoadPartByCodeEndsWhenTheNewPartIsCancelledWithNothingToList) {
  // An empty catalogue: the chooser answers New Part at once; Cancel there ends the command.
  ut::Click(2, "New Part");
  // Nothing is compared here. The test passes if the call returns, where reopening the chooser on
  // an empty list would go round without end.
  LoadPartByCode();
  // With an item: choose it, edit it, then cancel the chooser.
  WriteRecords("Parts.wsd", {"l" + S + "LAB" + S + "JB"});
  std::string title;
  auto see = [&] { title = ut::OpenDialogs().back().title; };
  // Steps carry a dialog title because two dialogs alternate, and each step must wait for its own.
  ut::PickRow(103, 0, "Select Part");
  ut::Click(1, "Select Part");
  At(&see, "Edit Labour");
  ut::Click(2, "Edit Labour");
  // The chooser comes back after the edit dialog closes, so it takes a Cancel of its own to end
  // the command.
  ut::Click(2, "Select Part");
  LoadPartByCode();
  EXPECT_EQ(title, "Edit Labour");
}
