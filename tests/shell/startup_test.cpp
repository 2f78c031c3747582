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

void MakeOld(const std::string& name) {
  utimbuf times{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
  utime(name.c_str(), &times);
}

std::string Rec(std::initializer_list<std::string> fields) {
  std::string r;
  for (const auto& f : fields) r += f + FieldSeparator;
  return r.substr(0, r.size() - 1);
}

std::vector<std::string> ReadAll(const std::string& name) {
  std::vector<std::string> out;
  int f = OpenDataFileForRead(name);
  while (DataFileHasMore(f)) {
    std::string r;
    ReadRecord(f, r);
    if (!r.empty()) out.push_back(r);
  }
  CloseDataFile(f);
  return out;
}

}  // namespace

TEST(CompareVersions, ComparesAsNumbers) {
  struct Case { const char* a; const char* b; int sign; } cases[] = {
      {"3.45", "3.45", 0}, {"3.44", "3.45", -1}, {"3.39", "3.40", -1}, {"3.46", "3.45", 1},
      {"3.5", "3.45", 1},  {"10.0", "3.45", 1},  {"2.90", "3.40", -1}, {"3.4", "3.40", 0},
  };
  for (const auto& c : cases) {
    int r = CompareVersions(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

class StartupTest : public DataDirTest {};

TEST_F(StartupTest, VersionCheckMessagesAndStoredVersion) {
  struct Case { const char* stored; const char* message; const char* title; } cases[] = {
      {"3.39", "Brenvale Updated to Version 3.45", "Brenvale"},
      {"3.44", "Brenvale Updated to Version 3.45", "Brenvale"},
      {"2.90", nullptr, nullptr},
      {"3.46", "Old version 3.45 of Brenvale installed", "Warning"},
      {"10.0", "Old version 3.45 of Brenvale installed", "Warning"},
  };
  for (const auto& c : cases) {
    messages.clear();
    WriteSetting("/ver", c.stored);
    CheckDataVersion();
    EXPECT_EQ(ReadSetting("/ver"), "3.45") << c.stored;
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u) << c.stored;
      EXPECT_EQ(messages[0].text, c.message);
      EXPECT_EQ(messages[0].title, c.title);
    } else {
      EXPECT_TRUE(messages.empty()) << c.stored;
    }
    EXPECT_TRUE(plat::FileExists("Index")) << "indexes rebuilt for " << c.stored;
    plat::DeleteFile("Index");
  }
}

TEST_F(StartupTest, CurrentVersionWritesNothing) {
  WriteSetting("/ver", "3.45");
  std::string before = ReadWholeFile("Data.wsp");
  CheckDataVersion();
  EXPECT_EQ(ReadWholeFile("Data.wsp"), before);
  EXPECT_FALSE(plat::FileExists("Index"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartupTest, LeftoverScratchFilesHeldOrRecentSurvive) {
  WriteWholeFile("111.tmp", "old and free");
  WriteWholeFile("222.tmp", "old but held");
  WriteWholeFile("333.tmp", "just written");
  WriteWholeFile("Network", "x");
  MakeOld("111.tmp");
  MakeOld("222.tmp");
  int held = 0;
  ASSERT_EQ(plat::OpenShared("222.tmp", &held), plat::OpenOk);
  DeleteLeftovers();
  EXPECT_FALSE(plat::FileExists("111.tmp"));
  EXPECT_TRUE(plat::FileExists("222.tmp"));
  EXPECT_TRUE(plat::FileExists("333.tmp"));
  EXPECT_FALSE(plat::FileExists("Network"));
  plat::CloseFile(held);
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
  EXPECT_EQ(ReadSetting("/wdt"), "x");
  WriteWholeFile("Make.wst", "FORD\r\n");
  OneTimePickListCleanup();
  EXPECT_TRUE(plat::FileExists("Make.wst")) << "runs once per installation";
}

TEST_F(StartupTest, EmptyMatchListIsCleanedUp) {
  WriteWholeFile("Match.wst", "");
  OneTimePickListCleanup();
  EXPECT_FALSE(plat::FileExists("Match.wst"));
}

TEST_F(StartupTest, CreditorMergeDropsNumberedPayments) {
  int f = OpenDataFileForWrite("Creditor.wsd");
  WriteRecord(f, Rec({"rSMITH PARTS", "a", "b", "12.50"}));
  WriteRecord(f, Rec({"rJONES", "a", "b", ""}));
  WriteRecord(f, Rec({"zFUEL"}));
  CloseDataFile(f);
  f = OpenDataFileForWrite("Ledger.wsd");
  WriteRecord(f, Rec({"a20240101", "100", "", "B"}));
  CloseDataFile(f);
  EXPECT_EQ(MergeCreditorFile(), 0);
  EXPECT_FALSE(plat::FileExists("Creditor.wsd"));
  auto ledger = ReadAll("Ledger.wsd");
  ASSERT_EQ(ledger.size(), 3u);
  EXPECT_EQ(ledger[1], Rec({"rJONES", "a", "b"}));
  EXPECT_EQ(ledger[2], "zFUEL");
}

TEST_F(StartupTest, SharedSettingsDetected) {
  EXPECT_FALSE(SharedSettingsExist());
  WriteSetting("/pos", "1,2,3,4");
  EXPECT_FALSE(SharedSettingsExist());
  WriteSetting("fyr", "0331");
  EXPECT_TRUE(SharedSettingsExist());
}

TEST_F(StartupTest, SecondCopyAsksTheFirstToComeForward) {
  std::string name = "bvtest-" + std::to_string(getpid());
  ASSERT_EQ(plat::ClaimSingleInstance(name), 0);
  // Stand in for the first copy's listener with a plain socket.
  std::string path = std::string(std::getenv("XDG_RUNTIME_DIR") && access(std::getenv("XDG_RUNTIME_DIR"), W_OK) == 0
                                     ? std::getenv("XDG_RUNTIME_DIR") : "/tmp") +
                     "/" + name + "-" + std::to_string(getuid()) + ".sock";
  int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  listen(server, 1);
  pid_t child = fork();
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
}
