// Start-up's clean-up and merge under faults: a full disk during the creditor merge, and another
// workstation's idle scratch reservation.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <ctime>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/files.h"
#include "shell/startup_cleanup.h"
#include "support/records.h"

namespace {

class StartupFaultTest : public ScratchFileTest {
 protected:
  void WriteLedgerAndCreditors(int creditors) {
    WriteRecords("Ledger.wsd", {"a20240101" + S + "100" + S + S + "B"});
    std::vector<std::string> records;
    for (int i = 0; i < creditors; ++i) records.push_back("zFUEL" + std::to_string(i) + S + "a line of a creditor's record");
    WriteRecords("Creditor.wsd", records);
  }
  static int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

}  // namespace

TEST_F(StartupFaultTest, AFullDiskDuringTheCreditorMergeKeepsTheFileAndTheLedgerWhole) {
  WriteLedgerAndCreditors(2000);
  std::string ledger = ReadWholeFile("Ledger.wsd");
  pid_t p = fork();
  if (p == 0) {
    // The disk fills part-way through the append: the kernel writes what fits, then refuses.
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{static_cast<rlim_t>(ledger.size() + 5000), static_cast<rlim_t>(ledger.size() + 5000)};
    setrlimit(RLIMIT_FSIZE, &lim);
    messages.clear();
    int r = MergeCreditorFile();
    _exit(r == 1 && messages.size() == 1 && messages[0].text.rfind("Error writing file Ledger.wsd", 0) == 0 ? 0 : 1);
  }
  EXPECT_EQ(ExitCode(p), 0);
  EXPECT_EQ(ReadWholeFile("Ledger.wsd"), ledger);  // no cut line, no half of the records
  EXPECT_TRUE(plat::FileExists("Creditor.wsd"));
  EXPECT_EQ(MergeCreditorFile(), 0);  // with room again, the next start merges them all
  EXPECT_EQ(ReadRecords("Ledger.wsd").size(), 2001u);
  EXPECT_FALSE(plat::FileExists("Creditor.wsd"));
}

TEST_F(StartupFaultTest, AnAppendWhoseSyncFailsIsTakenBackWhole) {
  WriteLedgerAndCreditors(3);
  std::string ledger = ReadWholeFile("Ledger.wsd");
  plat::InjectFileFaultForTest(plat::CallSync, EIO);
  EXPECT_EQ(MergeCreditorFile(), 1);
  EXPECT_EQ(ReadWholeFile("Ledger.wsd"), ledger);
  EXPECT_TRUE(plat::FileExists("Creditor.wsd"));
  ASSERT_EQ(messages.size(), 1u);
}

TEST_F(StartupFaultTest, AnotherWorkstationsIdleReservationIsNeverCleanedUpWhileItLives) {
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t other = fork();
  if (other == 0) {
    std::string name = ChooseTempFileName();
    name += "\n";
    if (write(ready[1], name.data(), name.size()) < 0) _exit(2);
    char c;
    if (read(done[0], &c, 1) < 0) _exit(3);
    _exit(0);
  }
  char buf[64] = {};
  ASSERT_GT(read(ready[0], buf, sizeof buf - 1), 0);
  std::string name(buf);
  name.pop_back();
  // Idle for two minutes, as a workstation left open over lunch.
  utimbuf old{std::time(nullptr) - 120, std::time(nullptr) - 120};
  ASSERT_EQ(utime(name.c_str(), &old), 0);
  DeleteLeftovers();
  EXPECT_TRUE(plat::FileExists(name)) << "a live workstation's reservation";
  ASSERT_EQ(write(done[1], "x", 1), 1);
  EXPECT_EQ(ExitCode(other), 0);
  DeleteLeftovers();
  EXPECT_FALSE(plat::FileExists(name)) << "its workstation has gone";
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}
