// The Conversion Table: the conversions, the window and its two commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datafile.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "shell/conversiontable.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;

// Tests the arithmetic directly through ConvertValue, then the same conversions in the open
// window, where typing into one field of a row fills the other. The later tests queue answers for
// the dialogs of commands 99 and 100, send the command and read the changed rows back from the
// window. ConversionTableWindow and TempFileName are globals shared with the code under test, so
// the temporary name is chosen before a test starts, and the window is closed before that name is
// cleared.
class ConversionTableTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
    TempFileName = ChooseTempFileName();
  }
  void TearDown() override {
    CloseConversionTable();
    TempFileName.clear();
    UiTest::TearDown();
  }
  // Types text into field id of the open window and gives back what its partner then shows.
  std::string Type(int id, const std::string& text) {
    // Setting the text is enough to start the conversion, and the partner is already filled when
    // the next line reads it.
    plat::SetDlgItemText(ConversionTableWindow, id, text);
    // A row pairs an odd id with the even id after it: 101 gives 102, and 136 gives 135.
    return plat::GetDlgItemText(ConversionTableWindow, id % 2 ? id + 1 : id - 1);
  }
};

TEST_F(ConversionTableTest, ConversionsBothWays) {
  WriteDefaultConversions();
  struct Case {
    int id;
    std::string typed, result;
    int partner;
  } cases[] = {
      {101, "100", "212", 102},     {102, "212", "100", 101},     {129, "10", "28.2273", 130},
      {129, "0", "Infinity", 130},  {125, "1", "0.03937", 126},   {126, "1", "25.4", 125},
      {101, "", "", 102},           {117, "2", "4.4", 118},       {101, "-17.5", "0.5", 102},
      // A negative number is far from zero: it converts.
      {129, "-10", "-28.2273", 130},
      // Rows without a conversion empty the field typed into.
      {135, "5", "", 135},
  };
  for (const Case& c : cases) {
    int id = c.id;
    std::string text = c.typed;
    // Both arguments are changed: text becomes the result and id the field it belongs in. Thus 101
    // with "100" comes back as 102 with "212", from 100 * 1.8 + 32. In the row of 129 the value
    // divides instead of multiplying, which is why 0 gives "Infinity".
    ConvertValue(id, text);
    EXPECT_EQ(text, c.result) << c.id << " " << c.typed;
    EXPECT_EQ(id, c.partner) << c.id << " " << c.typed;
  }
  // A negative fraction is written without the zero before its point, unlike the "0.5" expected in
  // the table above.
  EXPECT_EQ(FormatConversionResult(-0.5), "-.5");
  EXPECT_EQ(FormatConversionResult(0.000005), "0");  // a half goes to the even neighbour
  EXPECT_EQ(FormatConversionResult(0.000015), "0.00002");
  // Results keep five decimals. This one lies halfway between 2.00002 and 2.00003 and goes to the
  // even digit, just as 0.000015 above goes up to 0.00002.
  EXPECT_EQ(FormatConversionResult(2.000025), "2.00002");
}

TEST_F(ConversionTableTest, TheWindowConvertsAsTheUserTypesAndIsOpenedOnce) {
  ShowConversionTable();
  ASSERT_NE(ConversionTableWindow, 0);
  plat::Hwnd first = ConversionTableWindow;
  EXPECT_EQ(plat::GetWindowText(first), "Conversion Table");
  // A label's id is 900 above that of its field: 1001 belongs to 101 and 1032 to 132.
  EXPECT_EQ(plat::GetDlgItemText(first, 1001), "&Celcius");
  EXPECT_EQ(plat::GetDlgItemText(first, 1032), "Grams");
  EXPECT_EQ(Type(101, "100"), "212");
  EXPECT_EQ(Type(102, "32"), "0");
  EXPECT_EQ(Type(101, ""), "");
  EXPECT_EQ(Type(129, "0"), "Infinity");
  // Typing over "Infinity" starts the field afresh.
  plat::SetDlgItemText(first, 130, "Infinity5");
  EXPECT_EQ(plat::GetDlgItemText(first, 130), "");
  EXPECT_EQ(Type(135, "7"), "");
  EXPECT_EQ(plat::GetDlgItemText(first, 135), "");
  // A second call while the window is open must keep the same handle rather than create another
  // window.
  ShowConversionTable();
  EXPECT_EQ(ConversionTableWindow, first);
  CloseConversionTable();
  EXPECT_EQ(ConversionTableWindow, 0);
  EXPECT_FALSE(plat::IsWindow(first));
}

void PressEditEntry(void*) {
  // The message is sent, not posted, so the call returns after the command's dialogs have finished
  // and the tests can check the result at once.
  plat::SendMessage(ConversionTableWindow, plat::WM_COMMAND, plat::MakeWParam(99, plat::BN_CLICKED), 0);
}

TEST_F(ConversionTableTest, AnEntryPutAfterEmptyRowsConvertsInTheRowItWasPutIn) {
  ShowConversionTable();
  // Rows are picked from 0, so 17 is row 18, whose fields are 101 + 2 * 17 = 135 and 136.
  ut::PickRow(103, 17, "Select Entry to Convert");  // row 18
  ut::Click(1, "Select Entry to Convert");
  ut::TypeText(101, "Bar", "New Conversion");
  ut::TypeText(102, "PSI", "New Conversion");
  ut::TypeText(103, "0", "New Conversion");
  ut::Click(1, "New Conversion");
  // After the zero factor is refused, just the factor is typed again; the names "Bar" and "PSI"
  // are still in the dialog.
  ut::TypeText(103, "14.5", "New Conversion");
  ut::Click(1, "New Conversion");
  DataDirTest::messageAnswers = {1};  // "Factor cannot be zero": OK, try again
  PressEditEntry(nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Factor cannot be zero");
  EXPECT_EQ(plat::GetDlgItemText(ConversionTableWindow, 1035), "Bar");
  EXPECT_EQ(plat::GetDlgItemText(ConversionTableWindow, 1036), "PSI");
  // 2 * 14.5 = 29. The reopened window is later asked for the reverse, 29 / 14.5 = 2.
  EXPECT_EQ(Type(135, "2"), "29");
  EXPECT_EQ(Type(133, "2"), "");  // row 17 stays empty
  CloseConversionTable();
  // Read afresh, the entry is still row 18.
  ShowConversionTable();
  EXPECT_EQ(plat::GetDlgItemText(ConversionTableWindow, 1035), "Bar");
  EXPECT_EQ(Type(136, "29"), "2");
}

TEST_F(ConversionTableTest, RestoreDefaultsBringsBackTheBuiltInRows) {
  ShowConversionTable();
  ut::PickRow(103, 0, "Select Entry to Convert");
  ut::Click(1, "Select Entry to Convert");
  ut::TypeText(101, "Miles", "New Conversion");
  ut::TypeText(102, "Km", "New Conversion");
  ut::TypeText(103, "1.609", "New Conversion");
  ut::Click(1, "New Conversion");
  PressEditEntry(nullptr);
  // The first row now multiplies by the new factor: 10 * 1.609 = 16.09.
  EXPECT_EQ(Type(101, "10"), "16.09");
  // 6 is the Yes button.
  DataDirTest::messageAnswers = {6};
  plat::SendMessage(ConversionTableWindow, plat::WM_COMMAND, plat::MakeWParam(100, plat::BN_CLICKED), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Restore default conversions?");
  EXPECT_EQ(plat::GetDlgItemText(ConversionTableWindow, 1001), "&Celcius");
  // Field 102 still held "16.09" from the replaced row, so restoring must also empty the values
  // shown.
  EXPECT_EQ(plat::GetDlgItemText(ConversionTableWindow, 102), "");
  EXPECT_EQ(Type(101, "100"), "212");
  EXPECT_EQ(ReadRecords("Convert.wsd").size(), 20u);
}

}  // namespace
