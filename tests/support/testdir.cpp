/*
 * Gives each test its own tree under /tmp and takes it down again. SetUp points the home root, the
 * log and the current directory into the tree before message capture starts; TearDown stops the
 * capture first, restores the earlier log path and deletes the tree. The captured messages and
 * queued answers are static, so SetUp clears them for each test.
 */
#include "support/testdir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/faillog.h"
#include "platform/files.h"
#include "platform/paths.h"

std::vector<CapturedMessage> DataDirTest::messages;
std::vector<int> DataDirTest::messageAnswers;

namespace {
std::string g_previousLog;
}  // namespace

void DataDirTest::SetUp() {
  char tmpl[] = "/tmp/bvtest-XXXXXX";
  std::string root = mkdtemp(tmpl);
  dataDir = root + "/data";
  homeDir = root + "/home";
  std::filesystem::create_directories(dataDir);
  std::filesystem::create_directories(homeDir);
  plat::SetHomeRootForTest(homeDir);
  g_previousLog = plat::LogFilePath();
  plat::SetLogFilePath(root + "/brenvale.log");
  ASSERT_TRUE(plat::SetCurrentDirectory(dataDir));
  messages.clear();
  messageAnswers.clear();
  StartMessageCapture();
}

void DataDirTest::TearDown() {
  StopMessageCapture();
  plat::ClearFileFaultsForTest();
  plat::SetLogFilePath(g_previousLog);
  std::string root = std::filesystem::path(dataDir).parent_path();
  // Step out before the tree is deleted, or the process would be left in a directory that no
  // longer exists.
  chdir("/tmp");
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

std::string DataDirTest::ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void DataDirTest::WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}
