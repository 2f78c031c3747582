// The data version check, the clean-up of earlier runs, the creditor merge and the one-copy rule.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "shell/dataversion.h"
#include "shell/startup_cleanup.h"
#include "support/testdir.h"

namespace {

// Sets access and modification time back by an hour, so that age no longer protects the file from
// the clean-up. Call it after the content is written, since a write makes the file recent again.
void MakeOld(const std::string& name) {
  utimbuf times{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
  utime(name.c_str(), &times);
}

// Puts a separator after each field and cuts off the last one, so {"zFUEL"} gives plain "zFUEL".
// An empty last field still shows: {"rJONES", "a", "b", ""} ends in a separator.
std::string Rec(std::initializer_list<std::string> fields) {
  std::string r;
  for (const auto& f : fields) r += f + FieldSeparator;
  return r.substr(0, r.size() - 1);
}

}  // namespace

TEST(CompareVersions, ComparesAsNumbers) {
  // The versions compare as decimal numbers, not part by part or as text: 3.5 is above 3.45
  // although 5 is below 45, 10.0 is above 3.45 although "1" sorts before "3", and 3.4 equals 3.40.
  struct Case { const char* a; const char* b; int sign; } cases[] = {
      {"3.45", "3.45", 0}, {"3.44", "3.45", -1}, {"3.39", "3.40", -1}, {"3.46", "3.45", 1},
      {"3.5", "3.45", 1},  {"10.0", "3.45", 1},  {"2.90", "3.40", -1}, {"3.4", "3.40", 0},
  };
  for (const auto& c : cases) {
    int r = CompareVersions(c.a, c.b);
    // Reduces the result to -1, 0 or 1, so that only its sign matters and not its size.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

class StartupTest : public DataDirTest {};

TEST_F(StartupTest, VersionCheckConvertsRebuildsAndTells) {
  // Parts.wsd and "pay" appear only when the conversions of versions before 3.40 run.
  struct Case {
    const char* stored;
    bool converted;
    // Null means that no message may appear: 2.90 is converted and rebuilt silently, while 3.39 is
    // announced.
    const char* message;
    const char* title;
  } cases[] = {
      {"3.39", true, "Brenvale Updated to Version 3.45", "Brenvale"},
      {"3.44", false, "Brenvale Updated to Version 3.45", "Brenvale"},
      {"2.90", true, nullptr, nullptr},
      {"3.46", false, "Old version 3.45 of Brenvale installed", "Warning"},
      {"10.0", false, "Old version 3.45 of Brenvale installed", "Warning"},
  };
  TempFileName = ChooseTempFileName();
  for (const auto& c : cases) {
    messages.clear();
    // Clears the traces of the case before. Otherwise the Parts.wsd made for 3.39 would count as a
    // conversion for 3.44, and an old Index would hide a missing rebuild.
    plat::DeleteFile("Parts.wsd");
    plat::DeleteFile("Index");
    WriteSetting("pay", "");
    WriteSetting("/ver", c.stored);
    CheckDataVersion();
    EXPECT_EQ(ReadSetting("/ver"), "3.45") << c.stored;
    EXPECT_EQ(plat::FileExists("Parts.wsd"), c.converted) << c.stored;
    EXPECT_EQ(ReadSetting("pay"), c.converted ? "x" : "") << c.stored;
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u) << c.stored;
      EXPECT_EQ(messages[0].text, c.message);
      EXPECT_EQ(messages[0].title, c.title);
    } else {
      EXPECT_TRUE(messages.empty()) << c.stored;
    }
    EXPECT_TRUE(plat::FileExists("Index")) << "indexes rebuilt for " << c.stored;
  }
}

TEST_F(StartupTest, CurrentVersionWritesNothing) {
  WriteSetting("/ver", "3.45");
  // Taken after the version is stored, so any later write that changes the settings file shows up
  // as a difference.
  std::string before = ReadWholeFile("Data.wsp");
  CheckDataVersion();
  EXPECT_EQ(ReadWholeFile("Data.wsp"), before);
  EXPECT_FALSE(plat::FileExists("Index"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartupTest, LeftoverScratchFilesHeldOrRecentSurvive) {
  TempFileName = ChooseTempFileName();
  // Our own file is made old as well, so its survival cannot be put down to its age.
  MakeOld(TempFileName);
  WriteWholeFile("111.tmp", "old and free");
  WriteWholeFile("222.tmp", "old but held by another process");
  WriteWholeFile("333.tmp", "just written");
  WriteWholeFile("444.tmp", "old but held here");
  WriteWholeFile("Network", "x");
  // The ages are set once all files are written; 333.tmp is left out and keeps its fresh time.
  for (const char* name : {"111.tmp", "222.tmp", "444.tmp"}) MakeOld(name);
  // Another workstation's copy reading its scratch file: a live process holding a shared lock.
  int ready[2], release[2];
  // The child reports through ready whether it has the lock, and then blocks on release until the
  // parent has made its checks.
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t holder = fork();
  if (holder == 0) {
    int fd = open("222.tmp", O_RDONLY);
    // Zeroed because an open file description lock requires l_pid to be 0. Start and length of 0
    // make the lock cover the whole file.
    struct flock fl = {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    char c = fd >= 0 && fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    // Leaves without running the exit handlers or flushing the buffers copied from the test
    // process.
    _exit(0);
  }
  char c = 0;
  // Waits until the lock is really in place; without this the clean-up could run before the child
  // had opened the file.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  int held = 0;
  ASSERT_EQ(plat::OpenShared("444.tmp", &held), plat::OpenOk);

  DeleteLeftovers();
  EXPECT_FALSE(plat::FileExists("111.tmp"));
  EXPECT_TRUE(plat::FileExists("222.tmp"));
  EXPECT_TRUE(plat::FileExists("333.tmp"));
  EXPECT_TRUE(plat::FileExists("444.tmp"));
  EXPECT_TRUE(plat::FileExists(TempFileName)) << "our own scratch file";
  EXPECT_FALSE(plat::FileExists("Network"));

  plat::CloseFile(held);
  (void)!write(release[1], "x", 1);
  int status = 0;
  // The child's lock goes when its descriptor closes at exit, so the second clean-up must come
  // after this wait.
  waitpid(holder, &status, 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
  // Once nobody holds it, the next start takes it away; an in-use list named in another case too.
  WriteWholeFile("NETWORK", "x");
  DeleteLeftovers();
  EXPECT_FALSE(plat::FileExists("NETWORK"));
  EXPECT_FALSE(plat::FileExists("222.tmp"));
  EXPECT_FALSE(plat::FileExists("444.tmp"));
}

TEST_F(StartupTest, OneTimeCleanupKeepsHandMadeMatchList) {
  WriteWholeFile("Make.wst", "HOLDEN\r\n");
  WriteWholeFile("Model.old", "x\r\n");
  WriteWholeFile("Suburb.wst", "RINGWOOD\r\n");
  WriteWholeFile("Match.wst", "COMMODORE=VT\r\n");
  OneTimePickListCleanup();
  EXPECT_FALSE(plat::FileExists("Make.wst"));
  EXPECT_FALSE(plat::FileExists("Model.old"));
  EXPECT_FALSE(plat::FileExists("Suburb.wst"));
  EXPECT_TRUE(plat::FileExists("Match.wst"));
  // The mark left by the first run. The second call then leaves the new Make.wst alone.
  EXPECT_EQ(ReadSetting("/wdt"), "x");
  WriteWholeFile("Make.wst", "FORD\r\n");
  OneTimePickListCleanup();
  EXPECT_TRUE(plat::FileExists("Make.wst")) << "runs once per installation";
}

// A match list of zero bytes holds nothing made by hand, so it goes with the other lists.
TEST_F(StartupTest, EmptyMatchListIsCleanedUp) {
  WriteWholeFile("Match.wst", "");
  OneTimePickListCleanup();
  EXPECT_FALSE(plat::FileExists("Match.wst"));
}

TEST_F(StartupTest, CreditorMergeDropsNumberedPayments) {
  int f = OpenDataFileForWrite("Creditor.wsd");
  // The fourth field decides: with 12.50 in it the record is dropped. JONES has it empty and is
  // kept, losing the trailing separator, and FUEL has no such field and passes unchanged. One
  // ledger record plus these two makes the three expected below.
  WriteRecord(f, Rec({"rSMITH PARTS", "a", "b", "12.50"}));
  WriteRecord(f, Rec({"rJONES", "a", "b", ""}));
  WriteRecord(f, Rec({"zFUEL"}));
  CloseDataFile(f);
  f = OpenDataFileForWrite("Ledger.wsd");
  WriteRecord(f, Rec({"a20240101", "100", "", "B"}));
  CloseDataFile(f);

  // While another workstation writes the ledger the old file stays for the next start.
  int writer = 0;
  // The exclusive handle plays the other workstation. The merge must then return 1 and leave both
  // files as they were, so that a later call can do the whole job.
  ASSERT_EQ(plat::OpenExclusiveAppend("Ledger.wsd", &writer), plat::OpenOk);
  EXPECT_EQ(MergeCreditorFile(), 1);
  plat::CloseFile(writer);
  EXPECT_TRUE(plat::FileExists("Creditor.wsd"));
  EXPECT_EQ(ReadRecords("Ledger.wsd").size(), 1u);

  EXPECT_EQ(MergeCreditorFile(), 0);
  EXPECT_FALSE(plat::FileExists("Creditor.wsd"));
  auto ledger = ReadRecords("Ledger.wsd");
  ASSERT_EQ(ledger.size(), 3u);
  EXPECT_EQ(ledger[1], Rec({"rJONES", "a", "b"}));
  EXPECT_EQ(ledger[2], "zFUEL");
  EXPECT_EQ(MergeCreditorFile(), 0) << "nothing left to merge";
  EXPECT_EQ(ReadRecords("Ledger.wsd").size(), 3u);
}

TEST_F(StartupTest, SharedSettingsDetected) {
  EXPECT_FALSE(SharedSettingsExist());
  WriteSetting("/pos", "1,2,3,4");
  // A stored "/pos" alone does not count as shared settings; "fyr" does.
  EXPECT_FALSE(SharedSettingsExist());
  WriteSetting("fyr", "0331");
  EXPECT_TRUE(SharedSettingsExist());
}

TEST_F(StartupTest, SecondCopyAsksTheFirstToComeForward) {
  std::string name = "bvtest-" + std::to_string(getpid());
  // The test process itself is the first copy: 0 means the name was free and is now held until it
  // is released below.
  ASSERT_EQ(plat::ClaimSingleInstance(name), 0);
  // Stand in for the first copy's listener with a plain socket.
  std::string path = std::string(std::getenv("XDG_RUNTIME_DIR") && access(std::getenv("XDG_RUNTIME_DIR"), W_OK) == 0
                                     ? std::getenv("XDG_RUNTIME_DIR") : "/tmp") +
                     "/" + name + "-" + std::to_string(getuid()) + ".sock";
  int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The structure starts zeroed and one byte is left out of the copy, so the path always ends in a
  // null.
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  // Listening starts before the fork, so the child's connection is queued even if it arrives
  // before accept is called.
  listen(server, 1);
  pid_t child = fork();
  // The child's claim result becomes its exit status, which is how the parent sees the 1 that a
  // second copy gets.
  if (child == 0) _exit(plat::ClaimSingleInstance(name));
  int conn = accept(server, nullptr, nullptr);
  char buf[16] = {};
  ASSERT_GT(read(conn, buf, sizeof(buf) - 1), 0);
  EXPECT_STREQ(buf, "activate\n");
  close(conn);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  close(server);
  plat::ReleaseSingleInstance();
  // The lock file outlives the copy that held it (removing it while held would let a third
  // copy lock a new file); a test's own name is left for nobody.
  unlink((path.substr(0, path.size() - 5) + ".lock").c_str());
}
