// The test support of the libraries from core up: messages shown through ShowMessage are
// captured, and record files are read and written through the data-file layer.
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/message.h"
#include "support/testdir.h"

namespace {
// The handler that was installed before the capture; StopMessageCapture puts it back.
ShowMessageHandler g_previous = nullptr;

int CaptureMessage(const std::string& text, const std::string& buttons, const std::string& title, int red) {
  DataDirTest::messages.push_back({text, buttons, title, red});
  if (!DataDirTest::messageAnswers.empty()) {
    int answer = DataDirTest::messageAnswers.front();
    DataDirTest::messageAnswers.erase(DataDirTest::messageAnswers.begin());
    return answer;
  }
  // With no answer queued, ShowMessage handles the message itself. The handler is taken out around
  // the call, since otherwise ShowMessage would come back here without end. The message was
  // recorded above, so it counts once.
  SetShowMessageHandler(nullptr);
  int answer = ShowMessage(text, buttons, title, red);
  SetShowMessageHandler(CaptureMessage);
  return answer;
}
}  // namespace

void StartMessageCapture() { g_previous = SetShowMessageHandler(CaptureMessage); }
void StopMessageCapture() { SetShowMessageHandler(g_previous); }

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
    // Empty records are dropped, so the result can be shorter than the list given to WriteRecords
    // and its indexes need not match.
    if (!r.empty()) out.push_back(r);
  }
  CloseDataFile(f);
  return out;
}
