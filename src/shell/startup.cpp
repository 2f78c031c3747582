#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "accounts/statement_worker.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/picklist_build.h"
#include "core/tax.h"
#include "core/version.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/paths.h"
#include "platform/session.h"
#include "platform/window.h"
#include "print/printers.h"
#include "shell/dataversion.h"
#include "shell/dispatch.h"
#include "shell/featurehooks.h"
#include "shell/mainwindow.h"
#include "shell/startup_cleanup.h"
#include "ui/metrics.h"

std::string StartDirectory;
std::string InstanceName = plat::ProductFileName;

namespace {

void CallIfBuilt(const std::string& handler, const std::vector<std::string>& args) {
  if (FindCommandHandler(handler)) CallCommandHandler(handler, args);
}

}  // namespace

int AnswerVersionRequest(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) != "Ver") return 0;
  int fd = -1;
  if (plat::OpenExclusiveWrite(plat::MapWindowsPath("C:\\WsVer"), &fd) == plat::OpenOk) {
    plat::WriteBytes(fd, std::string(ProgramVersion) + "\r\n");
    plat::CloseFile(fd);
  }
  return 1;
}

// The path is taken as it is: upper-casing or cutting it would name another directory here.
int ChangeToProgramDirectory(const std::string& programDirectory) {
  if (programDirectory.empty() || !plat::DirectoryWritable(programDirectory)) return 1;
  return plat::SetCurrentDirectory(programDirectory) ? 0 : 1;
}

int SettleDataDirectory(const std::string& programDirectory) {
  StartDirectory = plat::CurrentDirectory();
  if (ChangeToProgramDirectory(programDirectory) == 0) return 0;
  std::string fallback = plat::MapWindowsPath("C:\\BVAUTO\\");
  if (plat::MakeDirectory(fallback) && plat::SetCurrentDirectory(fallback)) return 0;
  // The metrics are loaded long after this step, and the box is laid out with them.
  InitUiMetrics();
  ShowMessage(std::string(ProductName) + " data directory not found. Aborting ...", "o", "Error");
  return 1;
}

void ChooseScratchFile() { TempFileName = ChooseTempFileName(); }

int ClaimOneCopy() {
  if (plat::ClaimSingleInstance(InstanceName) == 0) return 0;
  // The scratch name was reserved by creating the file; this copy never uses it.
  if (!TempFileName.empty()) plat::DeleteFile(TempFileName);
  return 1;
}

void LoadLabelsAndMetrics() {
  LoadTaxLabels();
  InitUiMetrics();
}

void BuildDerivedFiles() {
  BuildPickLists();
  if (!plat::FileExists(plat::ResolveName(IndexFileName))) RebuildIndexes();
}

void ActivateMainWindow() {
  plat::Hwnd hwnd = plat::MainWindowHandle();
  if (!hwnd) return;
  if (plat::IsWindowMinimised(hwnd)) {
    // Back to the state it was minimised from.
    if (plat::IsWindowMaximised(hwnd))
      plat::ShowWindowMaximised(hwnd);
    else
      plat::RestoreWindow(hwnd);
  }
  plat::BringWindowToFront(hwnd);
}

void ShowMainWindowAtStart() {
  InitDefaultPrinter();  // the status strip shows the printer from the first paint on
  ShowMainWindow();
  plat::ServeInstanceActivation(ActivateMainWindow);
  plat::RefuseSessionEndWhileRunning();
}

void ShowRemindersDue() { CallIfBuilt("ShowVehicleReminders", {"0", "", "", TodayYmd()}); }
void SetSpellingSettingsFile() { CallIfBuilt("SpellSetIniFile", {"ssce.ini"}); }
void CloseConversionTableWindow() { CallIfBuilt("CloseConversionTable", {}); }
void MonthlySnapshotAtExit() { CallIfBuilt("AutoBackupSnapshot", {}); }

void StartOfDayChecks() {
  // The data version: first run, conversions, index rebuild, version messages.
  CheckDataVersion();
  // The obsolete creditor file joins the ledger.
  MergeCreditorFile();
  // The spelling engine's settings file.
  SetSpellingSettingsFile();
  // The reminders due today.
  ShowRemindersDue();
}

int StartUpToMainWindow(bool claimOneCopy) {
  // The one-time clean-up of the derived pick lists.
  OneTimePickListCleanup();
  // One copy per computer: a later copy brings the first forward and ends.
  if (claimOneCopy && ClaimOneCopy() != 0) return 0;  // the normal end of a second copy
  // Scratch files and the in-use list left by earlier runs.
  DeleteLeftovers();
  // Labels and metrics.
  LoadLabelsAndMetrics();
  // Derived files (the placement is read with the window, which comes after them).
  BuildDerivedFiles();
  // Placement, menu and window.
  if (int failed = CreateMainWindow()) return failed;
  // Printer, show and paint.
  ShowMainWindowAtStart();
  return MainWindowShown;
}

int ShutDown() {
  // The modeless Conversion Table goes with the main window.
  CloseConversionTableWindow();
  // (The date timer stopped with the message loop, in RunMainMessageLoop.)
  // The monthly snapshot.
  MonthlySnapshotAtExit();
  // Back to the directory the program was started in.
  if (!TempFileName.empty()) plat::DeleteFile(TempFileName);
  plat::ReleaseSingleInstance();
  // A statement worker still finishing its job ends with the program: its queue keeps what it
  // has not printed. It reads and writes in the data directory and uses the window system, so
  // neither the directory nor the program's objects may change under it.
  if (StatementWorkerAlive()) {
    std::fflush(nullptr);
    std::_Exit(0);
  }
  if (!StartDirectory.empty()) plat::SetCurrentDirectory(StartDirectory);
  return 0;
}

int ProgramMain(int argc, char** argv) {
  // The hooks by which the lower libraries reach the message box and the features above them.
  InstallHooks();
  // The version request.
  if (AnswerVersionRequest(argc, argv)) return 0;
  // The data directory.
  if (SettleDataDirectory(plat::ProgramDirectory()) != 0) return 1;
  // The scratch file.
  ChooseScratchFile();
  // From the one-time clean-up to the main window shown.
  int code = StartUpToMainWindow();
  if (code != MainWindowShown) {
    if (!TempFileName.empty()) plat::DeleteFile(TempFileName);
    return code;
  }
  // The start-of-day checks.
  StartOfDayChecks();
  // The message loop, until the close sequence posts the quit request (a loop without a
  // window would never end).
  if (plat::MainWindowHandle()) RunMainMessageLoop();
  return ShutDown();
}
