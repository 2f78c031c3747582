/*
 * Checks how a failed file call is remembered and logged. A fault is injected into an open, and
 * the test then reads back both the last failure kept in memory and the log file. The last failure
 * is shared by the whole process, so a test clears it before the call it looks at.
 */
#include "platform/faillog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/paths.h"
#include "support/testdir.h"

namespace {

// Gives an empty string for a file that cannot be opened, so an absent log and an empty one look
// alike.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class FailureLogTest : public DataDirTest {};

}  // namespace

TEST_F(FailureLogTest, AFailedCallIsKeptWithItsErrnoAndPathAndLogged) {
  plat::ClearLastFileFailure();
  int fd = -1;
  // Makes the open fail with EACCES whatever the file system would have said; Some.wsd is never
  // created.
  plat::InjectFileFaultForTest(plat::CallOpen, EACCES);
  EXPECT_EQ(plat::OpenShared("Some.wsd", &fd), plat::OpenFailed);
  plat::FileFailure f = plat::LastFileFailure();
  EXPECT_EQ(f.call, "open");
  EXPECT_EQ(f.path, "Some.wsd");
  EXPECT_EQ(f.error, EACCES);
  std::string log = Slurp(plat::LogFilePath());
  EXPECT_NE(log.find("open Some.wsd: Permission denied"), std::string::npos) << log;
  EXPECT_NE(log.find("brenvale["), std::string::npos);
}

TEST_F(FailureLogTest, AMissingFileIsNoFailure) {
  plat::ClearLastFileFailure();
  int fd = -1;
  EXPECT_EQ(plat::OpenShared("Missing.wsd", &fd), plat::OpenMissing);
  EXPECT_TRUE(plat::LastFileFailure().call.empty());
  EXPECT_EQ(Slurp(plat::LogFilePath()), "");
}

TEST_F(FailureLogTest, OtherCodeLogsACauseAndTheDefaultLogIsThisUsersStateDirectory) {
  plat::LogCause("statement worker: printer went away");
  EXPECT_NE(Slurp(plat::LogFilePath()).find("statement worker: printer went away\n"), std::string::npos);
  std::string mine = plat::LogFilePath();
  // An empty path goes back to the default log, so the fixture's path is kept first and restored
  // at the end.
  plat::SetLogFilePath("");
  EXPECT_EQ(plat::LogFilePath(), homeDir + "/.local/state/brenvale/brenvale.log");
  plat::LogCause("to the default");
  EXPECT_NE(Slurp(homeDir + "/.local/state/brenvale/brenvale.log").find("to the default"), std::string::npos);
  plat::SetLogFilePath(mine);
}
