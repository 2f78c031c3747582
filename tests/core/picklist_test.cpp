#include "core/picklist.h"

#include "core/datafile.h"
#include "core/record.h"
#include "platform/files.h"
#include "support/records.h"

namespace {

class PickListTest : public ScratchFileTest {};

TEST_F(PickListTest, AddKeepsTheListSortedAndFreeOfCaseDuplicates) {
  struct Case {
    const char* before;  // nullptr: no file
    const char* value;
    const char* after;   // nullptr: no file
  } cases[] = {
      {nullptr, "Holden", "Holden\r\n"},
      {"TOYOTA\r\n", "toyota", "TOYOTA\r\n"},
      {"Ford\r\nToyota\r\n", "holden", "Ford\r\nholden\r\nToyota\r\n"},
      {"Ford\r\nToyota\r\n", "Zastava", "Ford\r\nToyota\r\nZastava\r\n"},
      {"Ford\r\nToyota\r\n", "Audi", "Audi\r\nFord\r\nToyota\r\n"},
      // Two old values equal ignoring case stay as they are and do not stop a new value.
      {"Ford\r\nFORD\r\n", "Mazda", "Ford\r\nFORD\r\nMazda\r\n"},
      {"Ford\r\nFORD\r\n", "ford", "Ford\r\nFORD\r\n"},
      // Short and empty values are added as given; the empty line sorts first.
      {"Ford\r\n", "VW", "Ford\r\nVW\r\n"},
      {"Ford\r\n", "", "\r\nFord\r\n"},
      // Only a to z fold, to upper case: "_" (0x5F) lies after "Z", so it sorts after every letter.
      {"Ford\r\n", "F_x", "Ford\r\nF_x\r\n"},
      // A last line without CR LF is still a value.
      {"Ford\r\nToyota", "Holden", "Ford\r\nHolden\r\nToyota\r\n"},
  };
  for (const Case& c : cases) {
    plat::DeleteFile("Make.wst");
    if (c.before) WriteWholeFile("Make.wst", c.before);
    AddToPickList("Make.wst", c.value);
    if (c.after) EXPECT_EQ(ReadWholeFile("Make.wst"), c.after) << "adding '" << c.value << "'";
    else EXPECT_FALSE(plat::FileExists("Make.wst"));
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(plat::ListFiles(dataDir, "*.tmp").size() <= 1) << "no scratch files pile up";
}

TEST_F(PickListTest, AddingMarksTheDataChanged) {
  SetDataChangedFlag("");
  AddToPickList("Suburb.wst", "Brenvale");
  EXPECT_EQ(DataChangedFlag(), "x");
}

TEST_F(PickListTest, AListBeingWrittenElsewhereIsNotWrittenBack) {
  WriteWholeFile("Model.wst", "Camry\r\n");
  int writer = OpenDataFileForWrite("Model.wst");
  ASSERT_NE(writer, 0);
  WriteTextLine(writer, "Camry");
  WriteTextLine(writer, "Corolla");
  AddToPickList("Model.wst", "Hilux");
  CloseDataFile(writer);
  EXPECT_EQ(ReadWholeFile("Model.wst"), "Camry\r\nCorolla\r\n");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].text.rfind("Open file failed for ", 0), 0u) << messages[0].text;
}

TEST_F(PickListTest, Load) {
  struct Case {
    const char* file;  // nullptr: no file
    const char* text;
    int count;
  } cases[] = {
      {nullptr, "", -1},
      {"", "", -1},
      {"Ford\r\nHolden\r\n", "Ford\x86Holden", 2},
      {"Ford\r\nHolden", "Ford\x86Holden", 2},
      {"\r\nFord\r\n", "Ford", 2},
      {"Ford\r\n\r\n", "Ford", 2},
  };
  for (const Case& c : cases) {
    plat::DeleteFile("Make.wst");
    if (c.file) WriteWholeFile("Make.wst", c.file);
    std::string text;
    int count = 0;
    LoadPickList("Make.wst", text, count);
    EXPECT_EQ(text, c.text) << (c.file ? c.file : "(missing)");
    EXPECT_EQ(count, c.count) << (c.file ? c.file : "(missing)");
  }
}

}  // namespace

TEST_F(PickListTest, AValueHoldingALineBreakStaysOneValue) {
  AddToPickList("Make.wst", "Holden\r\nFord");
  AddToPickList("Make.wst", "Mazda" + S + "Kia");
  EXPECT_EQ(ReadWholeFile("Make.wst"), "Holden Ford\r\nMazdaKia\r\n");
}
