// Every test works in a fresh temporary data directory, which is also the current directory,
// with "C:\" mapped to a fresh home root beside it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

struct CapturedMessage {
  std::string text, buttons, title;
  int red;
};

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string dataDir, homeDir;

 public:
  // Messages shown through ShowMessage while the test runs; answers are taken from
  // messageAnswers in order (the default button once it is empty).
  static std::vector<CapturedMessage> messages;
  static std::vector<int> messageAnswers;

 protected:
  std::string ReadWholeFile(const std::string& name);
  // Record files through the data-file layer: every record written in order; every non-empty
  // record read back (not in the platform layer's tests, which lie below the data files).
  void WriteRecords(const std::string& name, const std::vector<std::string>& records);
  std::vector<std::string> ReadRecords(const std::string& name);
  void WriteWholeFile(const std::string& name, const std::string& bytes);
};

// Called by DataDirTest around each test: from core up they install and remove the handler that
// fills DataDirTest::messages (testdir_core.cpp); the platform layer's tests have none.
void StartMessageCapture();
void StopMessageCapture();
