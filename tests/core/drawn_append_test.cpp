// The append whose record is made from the file's records: every record is seen, the new one
// goes after the last, nothing is written for an empty record, and a file another open holds is
// refused after the wait with nothing written.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "support/records.h"

namespace {

class DrawnAppendTest : public ScratchFileTest {};

}  // namespace

TEST_F(DrawnAppendTest, SeesEveryRecordAndAppendsAfterTheLast) {
  WriteRecords("Numbers.wsd", {"n1", "n7", "n3"});
  std::vector<std::string> seen;
  int r = AppendRecordDrawnFromFile(
      "Numbers.wsd", [&](const std::string& record) { seen.push_back(record); },
      [&] { return "n" + std::to_string(seen.size() + 1); });
  EXPECT_EQ(r, AppendDone);
  EXPECT_EQ(seen, (std::vector<std::string>{"n1", "n7", "n3"}));
  EXPECT_EQ(ReadRecords("Numbers.wsd"), (std::vector<std::string>{"n1", "n7", "n3", "n4"}));
  EXPECT_EQ(DataChangedFlag(), "x");

  // A missing file is created; an empty record writes nothing.
  EXPECT_EQ(AppendRecordDrawnFromFile("New.wsd", [](const std::string&) {}, [] { return "first"; }), AppendDone);
  EXPECT_EQ(ReadRecords("New.wsd"), std::vector<std::string>{"first"});
  EXPECT_EQ(AppendRecordDrawnFromFile("New.wsd", [](const std::string&) {}, [] { return ""; }), AppendDone);
  EXPECT_EQ(ReadRecords("New.wsd"), std::vector<std::string>{"first"});
}

TEST_F(DrawnAppendTest, AFileHeldElsewhereIsRefusedAndLeftAsItWas) {
  WriteRecords("Numbers.wsd", {"n1"});
  int reader = OpenDataFileForRead("Numbers.wsd");
  ASSERT_NE(reader, 0);
  bool made = false;
  int r = AppendRecordDrawnFromFile("Numbers.wsd", [](const std::string&) {}, [&] {
    made = true;
    return "n2";
  });
  CloseDataFile(reader);
  EXPECT_EQ(r, AppendRefused);
  EXPECT_FALSE(made);
  EXPECT_EQ(ReadRecords("Numbers.wsd"), std::vector<std::string>{"n1"});
}
