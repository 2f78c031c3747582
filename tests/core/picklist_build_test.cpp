/*
 * Writes client files, runs BuildPickLists and compares the Make, Model and Suburb lists byte for
 * byte with what the records should yield; a list that already exists must stay as it was.
 */
#include "core/picklist_build.h"

#include <string>
#include <vector>

#include "core/datafile.h"
#include "platform/files.h"
#include "support/records.h"

namespace {

class PickListBuildTest : public ScratchFileTest {
 protected:
  // Six separators put the suburb in field 7.
  static std::string Client(const std::string& suburb) { return "nX" + S + S + S + S + S + S + suburb; }
};

TEST_F(PickListBuildTest, BuildsSortedListsOfLongValuesIncludingDeletedRecords) {
  WriteRecords("1001.wsc", {Client(" Parramatta "), "rA1" + S + "Toyota" + S + "Corolla", "rA2" + S + "BMW" + S + "X5",
                            "RA3" + S + "holden" + S + "Commodore"});
  WriteRecords("1002.wsc", {"N" + Client("ayr").substr(1), "rB1" + S + "TOYOTA" + S + "camry", "rB2" + S + "Ford" + S + "Falcon"});
  WriteRecords("1003.wsc", {Client("Penrith"), "rC1" + S + "_Odd" + S + "Hilux"});
  BuildPickLists();
  // BMW, X5 and ayr are too short to be listed, Toyota and TOYOTA count as one, and _ sorts after
  // the letters.
  EXPECT_EQ(ReadWholeFile("Make.wst"), "Ford\r\nholden\r\nToyota\r\n_Odd\r\n");
  EXPECT_EQ(ReadWholeFile("Model.wst"), "camry\r\nCommodore\r\nCorolla\r\nFalcon\r\nHilux\r\n");
  EXPECT_EQ(ReadWholeFile("Suburb.wst"), "Parramatta\r\nPenrith\r\n");
}

TEST_F(PickListBuildTest, OnlyMissingListsAreBuilt) {
  WriteRecords("1001.wsc", {Client("Parramatta"), "rA1" + S + "Toyota" + S + "Corolla"});
  // Toyota from the record must not reach this list.
  WriteWholeFile("Make.wst", "Kept\r\n");
  BuildPickLists();
  EXPECT_EQ(ReadWholeFile("Make.wst"), "Kept\r\n");
  EXPECT_EQ(ReadWholeFile("Model.wst"), "Corolla\r\n");
  EXPECT_EQ(ReadWholeFile("Suburb.wst"), "Parramatta\r\n");
}

}  // namespace
