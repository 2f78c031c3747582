// Workstation settings under a version prefix of another length, or a damaged one: a rewrite keeps
// every setting that was readable and writes a prefix of the usual form.
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "support/testdir.h"

namespace {

class SettingsPrefixTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    TempFileName = ChooseTempFileName();
  }
  // The entries as another version wrote them: the body encoded, after the prefix given.
  void Plant(const std::string& prefix) {
    std::string body = std::string(1, SegmentSeparator) + "/pwd" + FieldSeparator + "$argon2id$v=19$m=65536,t=2,p=1$abc" +
                       SegmentSeparator + "/scr" + FieldSeparator + "x" + SegmentSeparator + "/prn" + FieldSeparator +
                       "Print to PDF";
    ScrambleSettingsText(body);
    WriteWholeFile("Data.wsp", prefix + body + "\r\n");
  }
};

}  // namespace

TEST_F(SettingsPrefixTest, EverySettingSurvivesARewriteWhateverThePrefix) {
  struct Case {
    std::string prefix, version, written;
  } cases[] = {
      {"3.45", "3.45", "3.45"}, {"3.5", "3.5", "3.50"}, {"10.10", "10.10", "10.1"},
      {"3x45", "3x45", "3x45"},  // a damaged byte: the version is unknown, the settings are not
      {"3.4\x01", "3.4\x01", "3.4\x01"}, {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("prefix \"" + c.prefix + "\"");
    Plant(c.prefix);
    EXPECT_EQ(ReadSetting("/ver"), c.version);
    EXPECT_EQ(ReadSetting("/scr"), "x");
    ASSERT_EQ(WriteSetting("/lbl", "1,2,3"), 0);
    EXPECT_EQ(ReadSetting("/lbl"), "1,2,3");
    EXPECT_EQ(ReadSetting("/pwd"), "$argon2id$v=19$m=65536,t=2,p=1$abc");
    EXPECT_EQ(ReadSetting("/scr"), "x");
    EXPECT_EQ(ReadSetting("/prn"), "Print to PDF");
    EXPECT_EQ(ReadSetting("/ver"), c.written);
    EXPECT_EQ(ReadWholeFile("Data.wsp").substr(0, c.written.size()), c.written);
  }
}

TEST_F(SettingsPrefixTest, WritingTheVersionGivesTheUsualFourCharacters) {
  Plant("3.5");
  ASSERT_EQ(WriteSetting("/ver", "3.45"), 0);
  EXPECT_EQ(ReadWholeFile("Data.wsp").substr(0, 4), "3.45");
  EXPECT_EQ(ReadSetting("/ver"), "3.45");
  EXPECT_EQ(ReadSetting("/prn"), "Print to PDF");
  ASSERT_EQ(WriteSetting("/ver", "3.6"), 0);
  EXPECT_EQ(ReadSetting("/ver"), "3.60");
  EXPECT_EQ(ReadSetting("/scr"), "x");
}
