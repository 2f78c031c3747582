// The start-up as a whole in a temporary data directory with a set clock: the first-run set-up
// through its dialog, once and never again; a joining workstation; a second copy bringing the
// first forward; the desktop's session end; and the real program file started headless.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/password.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/paths.h"
#include "platform/session.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "shell/dataversion.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

// Exercises start-up at two levels. The StartupFlowTest cases call the start-up functions inside
// the test process, with a fixed clock and dialog answers queued before the call that opens the
// dialogs, then compare settings, ledger and messages. "/wdt" marks the one-time clean-up as done
// and "/ver" the first-run set-up, so tests that want an ordinary start write "/ver" first. The
// ProgramFileTest cases copy the built program into the temporary data directory and watch it from
// outside through its exit code and files.
extern char** environ;
namespace ut = plat::uitest;

namespace {

// A string rather than a character, so that it can be joined to literals with + when records are
// built.
const std::string S(1, FieldSeparator);
const char* kWelcome = "Welcome to Brenvale";

class StartupFlowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The opening balances are dated from this clock, which is why the ledger records expected
    // below begin with "a20261221".
    plat::SetClockForTest({2026, 12, 21, 9, 30, 0, 0, 1});
    SetPasswordHashCostForTest(1, 8192);
    InitUiMetrics();
    TempFileName = ChooseTempFileName();
  }
  void TearDown() override {
    CloseMainWindow();
    SetPasswordHashCostForTest(0, 0);
    plat::ResetClockForTest();
    UiTest::TearDown();
  }
  // Also used in the middle of a test to imitate a new start in the same process. The handle is
  // cleared so that the next start does not find the destroyed window.
  static void CloseMainWindow() {
    if (plat::Hwnd h = plat::MainWindowHandle()) plat::DestroyWindow(h);
    plat::SetMainWindowHandle(0);
  }
  // The first-run dialog answered: passwords, balances, OK; then Company Details with a name.
  static void AnswerFirstRun(const std::string& password, const std::string& confirm, const std::string& bank,
                             const std::string& cash) {
    // An empty argument queues no typing. This matters for a joining workstation, whose dialog has
    // no balance fields 103 and 104 to type into.
    if (!password.empty()) ut::TypeText(101, password, kWelcome);
    if (!confirm.empty()) ut::TypeText(102, confirm, kWelcome);
    if (!bank.empty()) ut::TypeText(103, bank, kWelcome);
    if (!cash.empty()) ut::TypeText(104, cash, kWelcome);
    ut::Click(1, kWelcome);
  }
  static void AnswerCompanyDetails(const std::string& name) {
    ut::TypeText(101, name, "Company Details");
    ut::Click(1, "Company Details");
  }
};

TEST_F(StartupFlowTest, FreshDirectoryRunsTheFirstRunOnceAndNeverAgain) {
  WriteWholeFile("Make.wst", "HOLDEN\r\n");  // from an earlier installation: cleaned up once
  ASSERT_EQ(StartUpToMainWindow(false), MainWindowShown);
  plat::Hwnd main = plat::MainWindowHandle();
  ASSERT_NE(main, 0);
  EXPECT_TRUE(plat::IsWindowVisible(main));
  EXPECT_EQ(ReadSetting("/wdt"), "x");
  EXPECT_TRUE(plat::FileExists("Index"));
  EXPECT_TRUE(plat::FileExists("Make.wst"));
  EXPECT_EQ(ReadWholeFile("Make.wst"), "") << "rebuilt from no clients";

  // The lambda captures nothing, so what it sees is kept in statics that can be checked after the
  // dialog has closed.
  static bool ownerDisabled = false;
  static ut::DialogInfo seen;
  auto look = [] {
    seen = ut::DescribeDialog(plat::InnermostDialog());
    ownerDisabled = !plat::IsWindowEnabled(plat::MainWindowHandle());
  };
  At(&look, kWelcome);
  // Escape is queued ahead of the answers. If it closed the dialog, the typing that follows would
  // have no first-run dialog to go to.
  ut::PressKey(plat::VK_ESCAPE, false, false, kWelcome);  // does nothing
  AnswerFirstRun("Secret", "Secret", "1500.00", "");
  AnswerCompanyDetails("SMITH MOTORS");
  StartOfDayChecks();

  // The main window is disabled while the dialog is open and must be enabled again afterwards, or
  // the user could not work in it.
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(plat::IsWindowEnabled(main));
  EXPECT_EQ(seen.title, kWelcome);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ReadSetting("/ver"), "3.45");
  EXPECT_EQ(CheckPassword("Secret"), 0);
  EXPECT_EQ(CheckPassword("secret"), 2);
  EXPECT_EQ(ReadSetting("/pwd").rfind("$argon2id$", 0), 0u) << "never stored readable";
  // The bank balance was typed and the cash balance left blank, so the "B" record holds 1500.00
  // and the "C" record an empty amount. Both records are written all the same.
  EXPECT_EQ(ReadRecords("Ledger.wsd"), (std::vector<std::string>{"a20261221" + S + "1500.00" + S + S + "B",
                                                              "a20261221" + S + S + S + "C", "zCREDIT CARD"}));
  EXPECT_EQ(ReadSetting("abn"), "ABN" + S + "GST" + S + "$");
  EXPECT_EQ(ReadSetting("fyr"), "0630");
  EXPECT_EQ(GetField(ReadSetting("cpy"), 1), "SMITH MOTORS");
  EXPECT_EQ(BusinessIdCaption, "ABN");
  EXPECT_EQ(TaxName, "GST");
  EXPECT_EQ(CurrencySymbol, "$");

  // The next start: no clean-up of the pick lists, no first run, nothing added to the ledger.
  CloseMainWindow();
  // The pick list is put back with the same content as before. This time it must survive, because
  // "/wdt" is already set.
  WriteWholeFile("Make.wst", "HOLDEN\r\n");
  ASSERT_EQ(StartUpToMainWindow(false), MainWindowShown);
  StartOfDayChecks();
  EXPECT_EQ(ReadWholeFile("Make.wst"), "HOLDEN\r\n");
  EXPECT_EQ(ReadRecords("Ledger.wsd").size(), 3u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartupFlowTest, WithTheIndexPresentNoClientFileIsRead) {
  // With both markers, the pick lists and the index in place, this start has no clean-up, set-up
  // or rebuild to do, and so no reason to open a client file.
  WriteSetting("/ver", "3.45");
  WriteSetting("/wdt", "x");
  for (const char* list : {"Make.wst", "Model.wst", "Suburb.wst"}) WriteWholeFile(list, "");
  int f = OpenDataFileForWrite("Index");
  // A hex escape takes in every hex digit that follows it. These two end correctly because 'n' and
  // 'J' are not hex digits; a name starting with A to F would need the literal split.
  WriteRecord(f, "1001\x87nSMITH\x86John");
  CloseDataFile(f);
  WriteWholeFile("1001.wsc", "");
  // Another workstation writes the client file: reading it would wait and then say so.
  int writer = 0;
  // The file stays locked until the start-of-day checks are over, so a read at either stage would
  // show up as a message.
  ASSERT_EQ(plat::OpenExclusiveWrite("1001.wsc", &writer), plat::OpenOk);
  ASSERT_EQ(StartUpToMainWindow(false), MainWindowShown);
  StartOfDayChecks();
  plat::CloseFile(writer);
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartupFlowTest, FirstRunDialogLayout) {
  static ut::DialogInfo seen;
  auto look = [] { seen = ut::DescribeDialog(plat::InnermostDialog()); };
  At(&look, kWelcome);
  // Everything is left blank and Company Details is cancelled, so the set-up runs to its end and
  // the description shows the dialog as first opened.
  AnswerFirstRun("", "", "", "");
  ut::Click(2, "Company Details");
  RunFirstTimeSetup();

  EXPECT_EQ(seen.title, kWelcome);
  EXPECT_EQ(seen.width, 240);
  EXPECT_EQ(seen.height, 285);
  struct Field {
    int id, y;
  } fields[] = {{101, 52}, {102, 66}, {103, 107}, {104, 121}};
  for (const Field& f : fields) {
    const ut::ControlInfo* c = ut::FindControl(seen, f.id);
    ASSERT_NE(c, nullptr) << f.id;
    EXPECT_EQ(c->kind, "edit");
    EXPECT_EQ(c->x, 55);
    EXPECT_EQ(c->y, f.y);
    EXPECT_EQ(c->w, 120);
    EXPECT_EQ(c->text, "");
  }
  EXPECT_TRUE(ut::FindControl(seen, 101)->focused);
  const ut::ControlInfo* ok = ut::FindControl(seen, 1);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text, "OK");
  EXPECT_TRUE(ok->isDefault);
  // The positions are reckoned from 230 by 275, ten less each way than the reported 240 by 285. OK
  // is therefore expected at x 145 and y 259.
  EXPECT_EQ(ok->x, 230 - 75 - 10);
  EXPECT_EQ(ok->y, 275 - 16);
  EXPECT_EQ(ok->w, 70);
  EXPECT_EQ(ut::FindControl(seen, 2), nullptr) << "no Cancel";
  std::vector<std::string> statics;
  // Position and width pick out the full-width text lines and leave other static controls out. The
  // comparison below also fixes their order.
  for (const ut::ControlInfo& c : seen.controls)
    if (c.kind == "static" && c.x >= 15 && c.w == 210) statics.push_back(c.text);
  std::vector<std::string> expected = {"Please supply the following information (it can be modified later)",
                                       "PASSWORD - Leave blank if you do not want a password",
                                       "INITIAL BALANCES",
                                       "TAX INFORMATION",
                                       "Brenvale is set up with the following defaults:",
                                       "Business ID Name = ABN",
                                       "Name of Tax = GST",
                                       "Tax Rate = 10%",
                                       "Fiscal Year End = June 30",
                                       "Currency = $",
                                       "These can be modified by selecting Utilities -> Tax Information"};
  EXPECT_EQ(statics, expected);
  // Both fields empty: no password.
  EXPECT_FALSE(PasswordIsSet());
}

TEST_F(StartupFlowTest, PasswordsThatDoNotMatchKeepTheDialogOpen) {
  // Only the first field is filled, so the first OK compares "Secret" with an empty confirmation
  // and fails.
  AnswerFirstRun("Secret", "", "", "");
  static std::string keptFirst;
  static bool focusedFirst = false;
  auto look = [] {
    plat::Hwnd dlg = plat::InnermostDialog();
    keptFirst = plat::GetDlgItemText(dlg, 101);
    focusedFirst = plat::GetFocus() == plat::GetDlgItem(dlg, 101);
  };
  At(&look, kWelcome);
  // Only the confirmation is typed the second time. The password can be accepted only if the first
  // field kept its text after the error.
  ut::TypeText(102, "Secret", kWelcome);
  ut::Click(1, kWelcome);
  ut::Click(2, "Company Details");
  messageAnswers = {1};
  RunFirstTimeSetup();
  EXPECT_EQ(keptFirst, "Secret");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Passwords do not match");
  EXPECT_EQ(messages[0].title, "Brenvale");
  EXPECT_EQ(keptFirst, "Secret");
  EXPECT_TRUE(focusedFirst);
  EXPECT_EQ(CheckPassword("Secret"), 0);
}

TEST_F(StartupFlowTest, JoiningWorkstationSetsOnlyItsOwnSettings) {
  // Another workstation set the directory up and keeps the workshop's own tax labels.
  std::string abn = "VAT No" + S + "VAT" + S + "\xa3";
  WriteSetting("abn", abn);
  WriteSetting("fyr", "0331");
  WriteSetting("cpy", "BAYSIDE AUTO");
  int f = OpenDataFileForWrite("Ledger.wsd");
  WriteRecord(f, "a20200101" + S + "800" + S + S + "B");
  CloseDataFile(f);
  // The whole file is kept for comparison, so that any byte added or changed by the joining
  // workstation is noticed.
  std::string ledger = ReadWholeFile("Ledger.wsd");

  static ut::DialogInfo seen;
  auto look = [] { seen = ut::DescribeDialog(plat::InnermostDialog()); };
  At(&look, kWelcome);
  AnswerFirstRun("Mine", "Mine", "", "");
  // "/ver" has not been written, and that is what brings up the first-run dialog here although the
  // shared settings exist.
  CheckDataVersion();  // no Company Details: "cpy" is there

  EXPECT_EQ(ut::FindControl(seen, 103), nullptr) << "no balances offered";
  EXPECT_EQ(ReadWholeFile("Ledger.wsd"), ledger);
  EXPECT_EQ(ReadSetting("abn"), abn);
  EXPECT_EQ(ReadSetting("fyr"), "0331");
  EXPECT_EQ(ReadSetting("cpy"), "BAYSIDE AUTO");
  EXPECT_EQ(CheckPassword("Mine"), 0);
  EXPECT_EQ(ReadSetting("/ver"), "3.45");
  EXPECT_EQ(TaxName, "VAT");
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartupFlowTest, ALedgerThatCannotBeOpenedIsReported) {
  int writer = 0;
  // Holding the ledger open exclusively makes the set-up's own append fail. It is released before
  // the ledger is read back.
  ASSERT_EQ(plat::OpenExclusiveAppend("Ledger.wsd", &writer), plat::OpenOk);
  AnswerFirstRun("", "", "100", "20");
  ut::Click(2, "Company Details");
  messageAnswers = {1};
  RunFirstTimeSetup();
  plat::CloseFile(writer);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("Ledger.wsd"), std::string::npos);
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_TRUE(ReadRecords("Ledger.wsd").empty());
  EXPECT_EQ(ReadSetting("fyr"), "0630") << "the settings are still written";
}

TEST_F(StartupFlowTest, ASecondCopyRestoresTheMinimisedFirst) {
  // The process id keeps this test's claim apart from a running copy of the program and from other
  // test runs. The name is global, so it is put back at the end.
  InstanceName = "bvflow-" + std::to_string(getpid());
  ASSERT_EQ(ClaimOneCopy(), 0);
  WriteSetting("/ver", "3.45");
  ASSERT_EQ(StartUpToMainWindow(false), MainWindowShown);
  plat::Hwnd main = plat::MainWindowHandle();
  plat::ShowWindowMinimised(main);
  // Minimising takes effect only as window messages are processed, so a few rounds are run before
  // the state is checked.
  for (int i = 0; i < 5; ++i) plat::WaitAndProcessMessages(10);
  ASSERT_TRUE(plat::IsWindowMinimised(main));
  WriteWholeFile("555.tmp", "a leftover");

  pid_t child = fork();
  if (child == 0) {
    // The second copy's own scratch file and one-copy claim.
    TempFileName = ChooseTempFileName();
    // The child leaves through _exit, so it does not run the parent's test clean-up or exit
    // handlers. It reports 0 only if its claim was refused with 1 and its scratch file is gone.
    _exit(ClaimOneCopy() == 1 && !plat::FileExists(TempFileName) ? 0 : 9);
  }
  // If the child never ends, the status stays at -1, which does not count as a normal exit, so the
  // assertion below fails. A blocking wait would not do: this process must go on handling messages
  // for its window to be restored.
  int status = -1;
  int64_t start = plat::MonotonicMs();
  while (waitpid(child, &status, WNOHANG) == 0 && plat::MonotonicMs() - start < 10000) plat::WaitAndProcessMessages(10);
  for (int i = 0; i < 10; ++i) plat::WaitAndProcessMessages(10);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(plat::IsWindowMinimised(main));
  EXPECT_TRUE(plat::FileExists("555.tmp"));
  plat::ReleaseSingleInstance();
  // The lock file outlives its holder by design; this test's own name is left for nobody.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // This must pick the same directory as the lock did, or the file is left behind: the runtime
  // directory if it is writable, otherwise /tmp.
  std::string dir = runtime && *runtime && access(runtime, W_OK) == 0 ? runtime : "/tmp";
  unlink((dir + "/" + InstanceName + "-" + std::to_string(getuid()) + ".lock").c_str());
  InstanceName = "brenvale";
}

TEST_F(StartupFlowTest, TheSessionEndIsRefusedWhileTheProgramRuns) {
  // With no main window there is nothing to keep open, so the session may end and no message is
  // shown.
  EXPECT_TRUE(plat::SessionMayEnd()) << "no main window yet";
  WriteSetting("/ver", "3.45");
  ASSERT_EQ(StartUpToMainWindow(false), MainWindowShown);
  messageAnswers = {1};
  EXPECT_FALSE(plat::SessionMayEnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Brenvale still running." + S + "Please exit program and Shutdown again");
  EXPECT_EQ(messages[0].title, "Brenvale");
}

TEST_F(StartupFlowTest, ExitRunsTheCloseSequenceAndTheShutDown) {
  WriteSetting("/ver", "3.45");
  ASSERT_EQ(StartUpToMainWindow(false), MainWindowShown);
  StartOfDayChecks();
  EXPECT_TRUE(messages.empty());
  SetDataChangedFlag("");  // no backup question
  StartDirectory = homeDir;
  std::string scratch = TempFileName;
  // The command is posted, not sent, so it waits in the queue until the message loop starts and
  // then ends that loop.
  plat::PostMessage(plat::MainWindowHandle(), plat::WM_COMMAND, plat::MakeWParam(999, 0), 0);
  RunMainMessageLoop();
  EXPECT_EQ(plat::MainWindowHandle(), 0);
  EXPECT_EQ(ShutDown(), 0);
  EXPECT_EQ(plat::CurrentDirectory(), homeDir);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Thank you for using Brenvale");
  // The shut-down has moved to the start directory, so the test goes back to the data directory
  // before reading the settings there.
  plat::SetCurrentDirectory(dataDir);
  EXPECT_FALSE(ReadSetting("/pos").empty()) << "the placement was saved";
  EXPECT_FALSE(plat::FileExists(scratch)) << "the scratch file was given back";
}

// ---- The real program file, started as a process of its own ----

class ProgramFileTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // The program is looked for one directory above the test's own: for build/tests/x that is
    // build/brenvale.
    std::string built = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "brenvale";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "brenvale is not built";
    program = dataDir + "/brenvale";
    std::filesystem::copy_file(built, program);
    runtimeDir = homeDir + "/run";
    std::filesystem::create_directories(runtimeDir);
    // The runtime directory is meant to be accessible to its owner alone, so the permissions are
    // set explicitly and do not depend on the umask.
    std::filesystem::permissions(runtimeDir, std::filesystem::perms::owner_all);
  }
  void TearDown() override {
    // Programs still running are ended and reaped before the base class clears up, so none is left
    // working in the test's directories.
    for (pid_t p : started) {
      kill(p, SIGTERM);
      waitpid(p, nullptr, 0);
    }
    DataDirTest::TearDown();
  }
  pid_t Start(const std::vector<std::string>& args) {
    // The environment is built from nothing, so the user's display, home and running copies play
    // no part. Two programs started by one test share the runtime directory and can therefore find
    // each other.
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "HOME=" + homeDir, "XDG_RUNTIME_DIR=" + runtimeDir,
                                    "PATH=/usr/bin:/bin"};
    std::vector<char*> argv = {program.data()}, envp;
    // The arguments are copied because argv needs writable characters. The pointers lead into
    // these strings, which must stay alive and unmoved until the spawn call; each list ends with a
    // null pointer.
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // A failed start gives 0, which is never a child's process id, and the tests check for it
    // before waiting.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
    return pid;
  }
  // The exit code, or -1 when it did not end within the time.
  static int WaitForExit(pid_t pid, int ms) {
    int status = 0;
    // Polling keeps the time limit, which a blocking wait could not. A program ended by a signal
    // gives 128, so it is not mistaken for a clean exit.
    for (int64_t start = plat::MonotonicMs(); plat::MonotonicMs() - start < ms; plat::SleepMs(20))
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return -1;
  }
  std::string program, runtimeDir;
  std::vector<pid_t> started;
};

TEST_F(ProgramFileTest, VerWritesTheVersionFileInTheHomeDirectory) {
  pid_t p = Start({"Ver"});
  ASSERT_NE(p, 0);
  EXPECT_EQ(WaitForExit(p, 10000), 0);
  EXPECT_EQ(ReadWholeFile(homeDir + "/WsVer"), "3.45\r\n");
  EXPECT_FALSE(plat::FileExists("Data.wsp")) << "nothing else ran";
}

TEST_F(ProgramFileTest, AFreshDirectoryWaitsInTheFirstRunAndASecondCopyEnds) {
  pid_t first = Start({});
  ASSERT_NE(first, 0);
  // Registered at once, so that TearDown ends this copy even if an assertion below stops the test.
  started.push_back(first);
  // The first copy has shown its window and waits in the first-run dialog: the one-time clean-up
  // and the index files are done, and "/ver" is written only once the set-up is answered.
  bool waiting = false;
  for (int64_t start = plat::MonotonicMs(); !waiting && plat::MonotonicMs() - start < 15000; plat::SleepMs(50))
    waiting = ReadSetting("/wdt") == "x" && plat::FileExists("Index");
  ASSERT_TRUE(waiting);
  plat::SleepMs(300);
  int status = 0;
  // With WNOHANG a result of 0 means that the child exists and has not ended.
  EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "still running";
  EXPECT_EQ(ReadSetting("/ver"), "");

  WriteWholeFile("666.tmp", "a leftover");
  // The count is taken after the leftover is written and while the first copy runs. An equal count
  // afterwards means that the second copy neither cleaned up nor left a file.
  size_t before = plat::ListFiles(dataDir, "*.tmp").size();
  pid_t second = Start({});
  ASSERT_NE(second, 0);
  EXPECT_EQ(WaitForExit(second, 10000), 0);
  EXPECT_TRUE(plat::FileExists("666.tmp"));
  EXPECT_EQ(plat::ListFiles(dataDir, "*.tmp").size(), before) << "the second copy gave its scratch file back";
  EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first copy runs on";
}

}  // namespace
