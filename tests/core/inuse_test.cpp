#include "core/inuse.h"

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/files.h"
#include "support/records.h"

namespace {

class InUseTest : public ScratchFileTest {
 protected:
  // The list's one record; "(none)" when the file is missing.
  std::string ListRecord() {
    if (!plat::FileExists("Network")) return "(none)";
    int f = OpenDataFileForRead("Network");
    std::string record;
    if (DataFileHasMore(f)) ReadRecord(f, record);
    CloseDataFile(f);
    return record;
  }
  // Runs body in a child process, as another workstation would (its own scratch file);
  // returns the child's exit code.
  template <typename Body>
  int InOtherWorkstation(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
      messages.clear();
      messageAnswers.clear();
      TempFileName = ChooseTempFileName();
      _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }
};

TEST_F(InUseTest, MarkAndReleaseWholeEntries) {
  AddNetworkLock("A");
  AddNetworkLock("B");
  EXPECT_EQ(ListRecord(), "\x86" "A\x86" "B");
  RemoveNetworkLock("A");
  EXPECT_EQ(ListRecord(), "\x86" "B");
  RemoveNetworkLock("B");
  EXPECT_EQ(ListRecord(), "(none)");

  // A key that only begins a longer entry is not listed.
  AddNetworkLock("12345");
  EXPECT_EQ(CheckNetworkLock("Invoice", "1234"), 0);
  RemoveNetworkLock("1234");
  EXPECT_EQ(ListRecord(), "\x86" "12345");
  RemoveNetworkLock("12345");

  // Twice marked is twice listed; one release removes both.
  AddNetworkLock("77");
  AddNetworkLock("77");
  EXPECT_EQ(ListRecord(), "\x86" "77\x86" "77");
  RemoveNetworkLock("77");
  EXPECT_EQ(ListRecord(), "(none)");

  // Empty keys change nothing and are never listed.
  AddNetworkLock("");
  EXPECT_EQ(ListRecord(), "(none)");
  EXPECT_EQ(CheckNetworkLock("Invoice", ""), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InUseTest, CheckAsksAndYesReleases) {
  AddNetworkLock("501");
  messageAnswers = {7};  // No
  EXPECT_EQ(CheckNetworkLock("work order", "501"), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Work Order 501 is currently in use. Continue anyway?");
  EXPECT_EQ(messages[0].buttons, "yn");
  EXPECT_EQ(messages[0].title, "Warning");
  EXPECT_EQ(ListRecord(), "\x86" "501");

  messageAnswers = {6};  // Yes
  EXPECT_EQ(CheckNetworkLock("Invoice", "501"), 0);
  EXPECT_EQ(messages.back().text, "Invoice 501 is currently in use. Continue anyway?");
  EXPECT_EQ(ListRecord(), "(none)");
}

TEST_F(InUseTest, SeenAndReleasedAcrossWorkstations) {
  ASSERT_EQ(InOtherWorkstation([] {
              AddNetworkLock("900");
              AddNetworkLock("901");
              return 0;
            }),
            0);
  messageAnswers = {6};
  EXPECT_EQ(CheckNetworkLock("Quote", "900"), 0);
  EXPECT_EQ(messages.size(), 1u);
  // The Yes freed it for a third workstation, which still sees the other mark.
  EXPECT_EQ(InOtherWorkstation([] {
              if (CheckNetworkLock("Quote", "900") != 0 || !messages.empty()) return 1;
              messageAnswers = {7};
              if (CheckNetworkLock("Quote", "901") != 1 || messages.size() != 1) return 2;
              return 0;
            }),
            0);
  EXPECT_EQ(ListRecord(), "\x86" "901");
}

TEST_F(InUseTest, MarkingTogetherNeverLeavesAGarbledList) {
  // Two workstations marking at once may lose a mark (the later rewrite wins), but every
  // rewrite replaces the list whole, so it always holds only real keys, each once.
  pid_t pid = fork();
  if (pid == 0) {
    TempFileName = ChooseTempFileName();
    for (int i = 0; i < 30; ++i) AddNetworkLock("c" + std::to_string(i));
    _exit(0);
  }
  for (int i = 0; i < 30; ++i) AddNetworkLock("p" + std::to_string(i));
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::string record = ListRecord();
  ASSERT_EQ(record.substr(0, 1), "\x86");
  std::set<std::string> seen;
  FieldArray fields;
  SplitRecord(record, fields);
  int last = 0;
  for (size_t i = 2; i < fields.size(); ++i) {
    const std::string& e = fields[i];
    ASSERT_TRUE(e.size() >= 2 && (e[0] == 'c' || e[0] == 'p')) << e;
    EXPECT_TRUE(seen.insert(e).second) << e;
    if (e[0] == 'p') {
      int n = std::stoi(e.substr(1));
      EXPECT_GE(n, last) << "own marks keep their order";
      last = n;
    }
  }
}

TEST_F(InUseTest, AListBeingReadIsNotTruncatedByARewrite) {
  AddNetworkLock("A");
  // Another workstation is reading the list: the rewrite cannot replace it and says so, and
  // the list stays whole instead of being emptied in place.
  int reader = OpenDataFileForRead("Network");
  ASSERT_NE(reader, 0);
  AddNetworkLock("B");
  CloseDataFile(reader);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text.rfind("Error writing file Network", 0), 0u) << messages.back().text;
  EXPECT_EQ(ListRecord(), "\x86" "A");
}

}  // namespace
