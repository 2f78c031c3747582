#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/faillog.h"

int main(int argc, char** argv) {
  // Test programs run at build time for test discovery, where there is no display.
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Failures that tests provoke are logged into a directory of the run, never the user's log.
  char tmpl[] = "/tmp/bvlog-XXXXXX";
  std::string logDir = mkdtemp(tmpl) ? tmpl : "/tmp";
  plat::SetLogFilePath(logDir + "/brenvale.log");
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  if (logDir != "/tmp") {
    std::error_code ec;
    std::filesystem::remove_all(logDir, ec);
  }
  return rc;
}
