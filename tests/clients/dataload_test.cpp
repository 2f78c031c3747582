// The data layer loaded by several workstations at once and killed at random points: no change
// is lost or left half done, and nothing that did not take is reported as done. Each test prints
// its figures ("[figures] ...") so that runs can be compared.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clients/clientfile.h"
#include "clients/reminders.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/inuse.h"
#include "core/picklist_build.h"
#include "core/record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/records.h"

namespace {

FieldArray Fields(const std::vector<std::string>& values) {
  FieldArray f(1);
  f.insert(f.end(), values.begin(), values.end());
  return f;
}

// Another workstation: a child process with its own scratch file. It leaves through _exit.
template <typename Body>
pid_t Workstation(Body body) {
  pid_t pid = fork();
  if (pid == 0) {
    DataDirTest::messages.clear();
    DataDirTest::messageAnswers.clear();
    TempFileName = ChooseTempFileName();
    _exit(body());
  }
  return pid;
}

int ExitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Children report counts through a pipe, one line each.
struct Tally {
  int fd[2];
  Tally() { EXPECT_EQ(pipe(fd), 0); }
  ~Tally() {
    close(fd[0]);
    if (fd[1] >= 0) close(fd[1]);
  }
  void Report(int a, int b = 0) {
    std::string line = std::to_string(a) + " " + std::to_string(b) + "\n";
    if (write(fd[1], line.data(), line.size()) < 0) _exit(99);
  }
  // Sums of the two columns, once every writer has closed its end.
  std::pair<int, int> Sum() {
    close(fd[1]);
    fd[1] = -1;
    std::string all;
    char buf[512];
    ssize_t n;
    while ((n = read(fd[0], buf, sizeof buf)) > 0) all.append(buf, n);
    int a = 0, b = 0, x = 0, y = 0, used = 0;
    const char* p = all.c_str();
    while (std::sscanf(p, "%d %d\n%n", &x, &y, &used) == 2) {
      a += x;
      b += y;
      p += used;
    }
    return {a, b};
  }
};

class DataLoadTest : public ScratchFileTest {
 protected:
  static std::string Client(const std::string& surname) { return "n" + surname + S + "John" + S + S + S + S + "12 High St"; }
  std::string IndexLineOf(const std::string& number) {
    for (const std::string& line : ReadRecords("Index"))
      if (IndexLineIsClient(line, number)) return line;
    return "";
  }
};

}  // namespace

// Two and eight workstations saving one client at once: the index line that stays is the one of
// the client file as it ended, never an older one written last.
TEST_F(DataLoadTest, IndexLinesOfOneClientSavedByManyWorkstationsEndCurrent) {
  for (int i = 0; i < 300; ++i) WriteRecords(std::to_string(3000 + i) + ".wsc", {Client("FILL")});
  for (int workstations : {2, 8}) {
    const int runs = 12;
    int stale = 0;
    for (int run = 0; run < runs; ++run) {
      WriteRecords("1001.wsc", {Client("START"), "a20240101"});
      RebuildIndexes();
      std::vector<pid_t> kids;
      for (int k = 0; k < workstations; ++k)
        kids.push_back(Workstation([k, run] {
          SaveClientRecords("1001.wsc", Fields({"W" + std::to_string(k) + "R" + std::to_string(run), "John"}),
                            FieldArray(), Fields({"20240101"}), "", "");
          UpdateClientIndexes("1001.wsc");
          return 0;
        }));
      for (pid_t p : kids) EXPECT_EQ(ExitCode(p), 0);
      std::string index, payment, parts;
      ASSERT_EQ(ScanClientFileForIndex("1001.wsc", index, payment, parts), 0);
      while (!index.empty() && (index.back() == FieldSeparator || index.back() == SegmentSeparator)) index.pop_back();
      if (IndexLineOf("1001") != index) ++stale;
    }
    std::printf("[figures] %d workstations saving one client: %d of %d runs left a stale index line\n",
                workstations, stale, runs);
    EXPECT_EQ(stale, 0) << workstations << " workstations";
  }
}

// Eight workstations marking and releasing documents: every mark takes and every release clears.
TEST_F(DataLoadTest, InUseMarksAndReleasesAllTakeUnderLoad) {
  const int workstations = 8, keys = 40;
  auto listed = [](const std::string& key) {
    // Read as a reader that waits its turn: a quiet read refused meanwhile would count as unlisted.
    int f = 0;
    for (int i = 0; i < 1000 && !f && plat::FileExists("Network"); ++i) {
      f = OpenDataFileForReadQuiet("Network");
      if (!f) plat::SleepMs(1);
    }
    std::string record;
    if (DataFileHasMore(f)) ReadRecord(f, record);
    CloseDataFile(f);
    return (record + FieldSeparator).find(FieldSeparator + key + FieldSeparator) != std::string::npos;
  };
  Tally tally;
  std::vector<pid_t> kids;
  for (int k = 0; k < workstations; ++k)
    kids.push_back(Workstation([&, k] {
      int lostMarks = 0, staleMarks = 0;
      for (int i = 0; i < keys; ++i) {
        std::string key = std::to_string(100000 + k * 1000 + i);
        // A mark or release that reports success has taken; one that did not take says so.
        bool took = AddNetworkLock(key);
        if (took != listed(key)) ++lostMarks;
        bool released = RemoveNetworkLock(key);
        if (released == listed(key)) ++staleMarks;
      }
      tally.Report(lostMarks, staleMarks);
      return 0;
    }));
  for (pid_t p : kids) EXPECT_EQ(ExitCode(p), 0);
  auto [lost, stale] = tally.Sum();
  std::printf("[figures] in-use list, %d workstations: %d of %d marks did not take, %d releases left the mark\n",
              workstations, lost, workstations * keys, stale);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(stale, 0);
}

// Eight workstations saving reminders into one client file: every save is kept.
TEST_F(DataLoadTest, ReminderSavesIntoOneClientFileAllTakeUnderLoad) {
  const int workstations = 8, saves = 20;
  WriteRecords("1001.wsc", {Client("SMITH"), "rABC"});
  Tally tally;
  std::vector<pid_t> kids;
  for (int k = 0; k < workstations; ++k)
    kids.push_back(Workstation([&, k] {
      int failed = 0;
      for (int i = 0; i < saves; ++i) {
        std::string date = std::to_string(20250101 + k * 100 + i);
        if (SaveReminder("1001.wsc", "", date + S + "ABC" + S + "Service") != 0) ++failed;
      }
      tally.Report(failed, static_cast<int>(DataDirTest::messages.size()));
      return 0;
    }));
  for (pid_t p : kids) EXPECT_EQ(ExitCode(p), 0);
  auto [failed, shown] = tally.Sum();
  int kept = 0;
  for (const std::string& r : ReadRecords("1001.wsc")) kept += IsReminderRecord(r);
  std::printf("[figures] reminder saves, %d workstations: %d of %d failed, %d messages, %d kept\n", workstations,
              failed, workstations * saves, shown, kept);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(kept + failed, workstations * saves);  // nothing reported as saved is missing
}

// Sixteen workstations reading a client file without pause: a writer still gets its turn.
TEST_F(DataLoadTest, AWriterGetsItsTurnAmongReadersThatNeverPause) {
  const int readers = 16, saves = 40;
  std::vector<std::string> records = {Client("SMITH")};
  for (int i = 0; i < 1500; ++i) records.push_back("o" + std::to_string(i) + S + "a line of a work order to read");
  WriteRecords("1001.wsc", records);
  int stop[2];
  ASSERT_EQ(pipe(stop), 0);
  std::vector<pid_t> kids;
  for (int k = 0; k < readers; ++k)
    kids.push_back(Workstation([&] {
      close(stop[1]);
      fcntl(stop[0], F_SETFL, O_NONBLOCK);
      char c;
      while (read(stop[0], &c, 1) != 0) {
        int f = OpenDataFileForReadQuiet("1001.wsc");
        std::string r;
        while (DataFileHasMore(f)) ReadRecord(f, r);
        CloseDataFile(f);
      }
      return 0;
    }));
  close(stop[0]);
  plat::SleepMs(100);
  int failed = 0;
  int64_t start = plat::MonotonicMs();
  for (int i = 0; i < saves; ++i) {
    messages.clear();
    if (SaveReminder("1001.wsc", "", std::to_string(20250101 + i) + S + "ABC" + S + "Service") != 0) ++failed;
  }
  int64_t took = plat::MonotonicMs() - start;
  close(stop[1]);
  for (pid_t p : kids) EXPECT_EQ(ExitCode(p), 0);
  std::printf("[figures] %d busy readers: %d of %d saves failed, %lld ms\n", readers, failed, saves,
              static_cast<long long>(took));
  EXPECT_EQ(failed, 0);
}

// A new client's file, killed while it is written, is whole or absent: no client file without
// its client record holds a number.
TEST_F(DataLoadTest, AKilledNewClientWriteLeavesNoFileWithoutItsClient) {
  std::mt19937 rng(2024);
  std::string notes;
  for (int i = 0; i < 3000; ++i) notes += "A long note about the client's fleet and habits.\r\n";
  const int rounds = 15;
  for (int round = 0; round < rounds; ++round) {
    pid_t p = Workstation([&] {
      for (;;) {
        std::string name;
        WriteNewClientFile(name, Fields({"KILLED", "Kim"}), FieldArray(), Fields({"20240101"}), notes, "");
      }
      return 0;
    });
    plat::SleepMs(1 + static_cast<int>(rng() % 30));
    kill(p, SIGKILL);
    EXPECT_EQ(ExitCode(p), 128 + SIGKILL);
  }
  int files = 0, withoutClient = 0;
  for (const std::string& f : plat::ListFiles(".", "*.wsc")) {
    ++files;
    std::vector<std::string> got = ReadRecords(f);
    if (got.empty() || got[0][0] != 'n') ++withoutClient;
  }
  std::printf("[figures] %d kills while writing new clients: %d client files, %d without a client record\n", rounds,
              files, withoutClient);
  EXPECT_EQ(withoutClient, 0);
}

// A pick list killed while it is built is whole or absent (and an absent one is built again at
// the next start), never cut short.
TEST_F(DataLoadTest, AKilledPickListBuildLeavesNoCutList) {
  for (int i = 0; i < 400; ++i)
    WriteRecords(std::to_string(1001 + i) + ".wsc",
                 {Client("C" + std::to_string(i)), "rR" + std::to_string(i) + S + "Make" + std::to_string(10000 + i)});
  BuildPickLists();
  std::string whole = ReadWholeFile("Make.wst");
  ASSERT_FALSE(whole.empty());
  std::mt19937 rng(77);
  const int rounds = 15;
  int cut = 0;
  for (int round = 0; round < rounds; ++round) {
    pid_t p = Workstation([&] {
      for (;;) {
        plat::DeleteFile("Make.wst");
        BuildPickLists();
      }
      return 0;
    });
    plat::SleepMs(5 + static_cast<int>(rng() % 40));
    kill(p, SIGKILL);
    EXPECT_EQ(ExitCode(p), 128 + SIGKILL);
    if (plat::FileExists("Make.wst") && ReadWholeFile("Make.wst") != whole) ++cut;
  }
  std::printf("[figures] %d kills while building a pick list: %d cut lists\n", rounds, cut);
  EXPECT_EQ(cut, 0);
}
