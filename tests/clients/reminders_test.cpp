#include "clients/reminders.h"

#include <string>
#include <vector>

#include "core/datafile.h"
#include "support/records.h"

namespace {

class RemindersTest : public ScratchFileTest {};

TEST_F(RemindersTest, SaveReplacesEveryReminderOfThatDateAndRegoAndIndexesTheNewOne) {
  WriteRecords("1001.wsc", {"nA", "s20240301" + S + "ABC" + S + "Oil", "s20240301" + S + "ABC" + S + "Tyres",
                            "s20240301" + S + "XYZ" + S + "Other", "rABC"});
  ASSERT_EQ(SaveReminder("1001.wsc", "20240301" + S + "ABC" + S + "Oil", "20240401" + S + "ABC" + S + "Service"), 0);
  std::vector<std::string> expected = {"nA", "s20240301" + S + "XYZ" + S + "Other", "rABC",
                                       "s20240401" + S + "ABC" + S + "Service"};
  EXPECT_EQ(ReadRecords("1001.wsc"), expected);
  std::vector<std::string> index = ReadRecords("Index");
  ASSERT_EQ(index.size(), 1u);
  EXPECT_NE(index[0].find(G + "s20240401" + S + "ABC" + S + "Service"), std::string::npos);
  EXPECT_EQ(ReminderDueDate(expected[3]), "20240401");
}

TEST_F(RemindersTest, SavingAnEmptyReminderDeletes) {
  WriteRecords("1001.wsc", {"nA", "s20240301" + S + "ABC" + S + "Oil"});
  SaveReminder("1001.wsc", "20240301" + S + "ABC" + S + "Oil", "");
  EXPECT_EQ(ReadRecords("1001.wsc"), (std::vector<std::string>{"nA"}));
}

}  // namespace

TEST_F(RemindersTest, AReminderTextCannotForgeAVehicle) {
  WriteRecords("1001.wsc", {"nA", "rABC" + S + "Toyota" + S + "Camry"});
  ASSERT_EQ(SaveReminder("1001.wsc", "", "20240401" + S + "ABC" + S + "Oil" + G + "rFAKE" + S + "x" + S +
                                             "Forged\r\n" + "rLINE"),
            0);
  std::vector<std::string> records = ReadRecords("1001.wsc");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2], "s20240401" + S + "ABC" + S + "OilrFAKE" + S + "x" + S + "Forged rLINE");
  std::vector<std::string> index = ReadRecords("Index");
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].find(G + "rFAKE"), std::string::npos);
  EXPECT_EQ(index[0].find(G + "rLINE"), std::string::npos);
}
