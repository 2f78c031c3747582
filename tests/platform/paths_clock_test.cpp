/*
 * Checks the mapping of Windows paths onto the home directory, the joining and probing of
 * directories, and the clock. The clock can be pinned for a test and runs on from the pinned time;
 * the pin is process-wide and has to be taken off again.
 */
#include <unistd.h>

#include <string>

#include "platform/clock.h"
#include "platform/paths.h"
#include "support/testdir.h"

class PathsTest : public DataDirTest {};

TEST_F(PathsTest, WindowsPathsMapOntoTheHomeRoot) {
  // The drive letter and colon give way to the home directory and backslashes turn into slashes,
  // while the case of the names is kept. A path without a drive stays relative.
  struct Case { std::string in, out; } cases[] = {
      {"C:\\WsVer", homeDir + "/WsVer"},
      {"C:\\BVAUTO\\", homeDir + "/BVAUTO/"},
      {"C:\\BVAUTO\\UserDic.tlx", homeDir + "/BVAUTO/UserDic.tlx"},
      {"c:\\BVasys.inf", homeDir + "/BVasys.inf"},
      {"C:", homeDir + "/"},
      {"Parts.wsd", "Parts.wsd"},
      {"sub\\File.TXT", "sub/File.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::MapWindowsPath(c.in), c.out) << c.in;
  EXPECT_EQ(plat::HomeRoot(), homeDir);
}

TEST_F(PathsTest, DirectoriesAndJoining) {
  EXPECT_EQ(plat::CurrentDirectory(), dataDir);
  EXPECT_TRUE(plat::DirectoryWritable(dataDir));
  EXPECT_FALSE(plat::DirectoryWritable(dataDir + "/none"));
  EXPECT_FALSE(plat::SetCurrentDirectory(dataDir + "/none"));
  EXPECT_EQ(plat::CurrentDirectory(), dataDir);
  std::string exe = plat::ProgramDirectory();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(access((exe + "/test_platform").c_str(), X_OK), 0) << exe;
  EXPECT_EQ(plat::JoinPath("/a/b", "c"), "/a/b/c");
  EXPECT_EQ(plat::JoinPath("/a/b/", "c"), "/a/b/c");
  EXPECT_EQ(plat::JoinPath("", "c"), "c");
  // An absolute second part wins over the directory.
  EXPECT_EQ(plat::JoinPath("/a", "/abs"), "/abs");
}

TEST(Clock, ATestCanPinTheClockWhichThenRuns) {
  // At 900 ms past the last second of June, the 150 ms sleep reaches 1050 ms and carries over into
  // 1 July, 0 hours.
  plat::LocalTime t{2024, 6, 30, 23, 59, 59, 900, 0};
  plat::SetClockForTest(t);
  plat::LocalTime n = plat::Now();
  EXPECT_EQ(n.year, 2024);
  EXPECT_EQ(n.month, 6);
  EXPECT_EQ(n.day, 30);
  EXPECT_EQ(n.weekday, 0);  // a Sunday
  EXPECT_EQ(n.hour, 23);
  EXPECT_GE(n.millisecond, 900);
  plat::SleepMs(150);
  n = plat::Now();
  EXPECT_EQ(n.month, 7);
  EXPECT_EQ(n.day, 1);
  EXPECT_EQ(n.hour, 0);
  // Without this, later tests would go on in 2024.
  plat::ResetClockForTest();
  EXPECT_GE(plat::Now().year, 2024);
}

TEST(Clock, MonotonicWaits) {
  int64_t a = plat::MonotonicMs();
  plat::SleepMs(30);
  int64_t b = plat::MonotonicMs();
  EXPECT_GE(b - a, 30);
  EXPECT_LT(b - a, 1000);
  int before = plat::BeepCount();
  plat::Beep();
  EXPECT_EQ(plat::BeepCount(), before + 1);
}
