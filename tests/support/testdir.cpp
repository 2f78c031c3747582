#include "support/testdir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/datafile.h"
#include "core/message.h"
#include "platform/faillog.h"
#include "platform/files.h"
#include "platform/paths.h"

std::vector<CapturedMessage> DataDirTest::messages;
std::vector<int> DataDirTest::messageAnswers;

namespace {
ShowMessageHandler g_previous = nullptr;
std::string g_previousLog;

int CaptureMessage(const std::string& text, const std::string& buttons, const std::string& title, int red) {
  DataDirTest::messages.push_back({text, buttons, title, red});
  if (!DataDirTest::messageAnswers.empty()) {
    int answer = DataDirTest::messageAnswers.front();
    DataDirTest::messageAnswers.erase(DataDirTest::messageAnswers.begin());
    return answer;
  }
  SetShowMessageHandler(nullptr);
  int answer = ShowMessage(text, buttons, title, red);
  SetShowMessageHandler(CaptureMessage);
  return answer;
}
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
  g_previous = SetShowMessageHandler(CaptureMessage);
}

void DataDirTest::TearDown() {
  SetShowMessageHandler(g_previous);
  plat::ClearFileFaultsForTest();
  plat::SetLogFilePath(g_previousLog);
  std::string root = std::filesystem::path(dataDir).parent_path();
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

void DataDirTest::WriteRecords(const std::string& name, const std::vector<std::string>& records) {
  int f = OpenDataFileForWrite(name);
  ASSERT_NE(f, 0) << name;
  for (const std::string& r : records) WriteRecord(f, r);
  CloseDataFile(f);
}

std::vector<std::string> DataDirTest::ReadRecords(const std::string& name) {
  std::vector<std::string> out;
  int f = OpenDataFileForRead(name);
  std::string r;
  while (DataFileHasMore(f)) {
    ReadRecord(f, r);
    if (!r.empty()) out.push_back(r);
  }
  CloseDataFile(f);
  return out;
}
