/*
 * Exercises start-up one step at a time: answering a version request from the command line,
 * settling the data directory, and reserving a scratch file. Results are read back from the file
 * system, from globals such as StartDirectory and TempFileName, and from the messages the fixture
 * captures. Paths are built on the fixture's dataDir and homeDir, and a test that redirects the
 * home root puts it back itself.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/datafile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/startup.h"
#include "support/testdir.h"

namespace {

class StartupStepsTest : public DataDirTest {
 protected:
  // args is taken by value because argv needs writable characters. The pointers stay valid for the
  // call, since no string changes after its address is taken.
  int Ver(std::vector<std::string> args) {
    std::vector<char*> argv;
    std::string prog = "brenvale";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    return AnswerVersionRequest(static_cast<int>(argv.size()), argv.data());
  }
};

}  // namespace

TEST_F(StartupStepsTest, OnlyExactlyVerWritesTheVersionFile) {
  std::string file = homeDir + "/WsVer";
  struct Case { std::vector<std::string> args; int answered; } cases[] = {
      {{"ver"}, 0}, {{"VER"}, 0}, {{"Ver", "x"}, 0}, {{}, 0}, {{" Ver"}, 0}, {{"Ver"}, 1},
  };
  for (const auto& c : cases) {
    // The old text is longer than the answer, so a write that failed to truncate would leave a
    // tail and be noticed.
    WriteWholeFile(file, "an older and longer answer\r\n");
    EXPECT_EQ(Ver(c.args), c.answered) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(ReadWholeFile(file), c.answered ? "3.45\r\n" : "an older and longer answer\r\n");
  }
  plat::DeleteFile(file);
  std::vector<std::string> args = {"brenvale", "Ver"};
  std::vector<char*> argv = {args[0].data(), args[1].data()};
  EXPECT_EQ(ProgramMain(2, argv.data()), 0);
  EXPECT_EQ(ReadWholeFile(file), "3.45\r\n");
}

TEST_F(StartupStepsTest, TheProgramDirectoryIsTakenAsItIsWhenWritable) {
  std::string dir = dataDir + "/Mixed Case Dir";
  mkdir(dir.c_str(), 0777);
  EXPECT_EQ(SettleDataDirectory(dir), 0);
  EXPECT_EQ(plat::CurrentDirectory(), dir);
  EXPECT_EQ(StartDirectory, dataDir);
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartupStepsTest, OtherwiseTheInstallationDirectoryIsCreatedAndUsed) {
  WriteWholeFile("not-a-directory", "x");
  for (std::string program : {dataDir + "/missing", dataDir + "/not-a-directory", std::string()}) {
    // The pass before left the process in BVAUTO, which would satisfy the check below without any
    // work. From the second pass on the directory already exists, so reuse is covered too.
    plat::SetCurrentDirectory(dataDir);
    EXPECT_EQ(SettleDataDirectory(program), 0) << program;
    EXPECT_EQ(plat::CurrentDirectory(), homeDir + "/BVAUTO") << program;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartupStepsTest, NoDataDirectoryEndsWithTheMessage) {
  WriteWholeFile(homeDir + "/file", "x");
  plat::SetHomeRootForTest(homeDir + "/file");  // "C:\BVAUTO\" cannot be made below a file
  EXPECT_EQ(SettleDataDirectory(dataDir + "/missing"), 1);
  // Restored before the assertions, because a failing ASSERT leaves the test at once.
  plat::SetHomeRootForTest(homeDir);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Brenvale data directory not found. Aborting ...");
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_EQ(messages[0].buttons, "o");
  EXPECT_EQ(plat::CurrentDirectory(), dataDir);
}

TEST_F(StartupStepsTest, TheScratchFileIsChosenAndReserved) {
  TempFileName.clear();
  ChooseScratchFile();
  ASSERT_FALSE(TempFileName.empty());
  EXPECT_LE(TempFileName.size(), 19u);
  EXPECT_EQ(TempFileName.substr(TempFileName.size() - 4), ".tmp");
  EXPECT_TRUE(plat::FileExists(TempFileName));
}
