// The program's start and end, step by step: the "Ver" answer, the data directory, the scratch
// file, the one-time clean-up, one copy per computer, the leftovers, labels and metrics, the
// derived files, the main window, the start-of-day checks, the message loop and the shut-down.
// Each step is a function of its own, so tests and benchmarks can run a part of the sequence.
#pragma once
#include <string>

int ProgramMain(int argc, char** argv);

// The current directory when the program started; made current again at the end.
extern std::string StartDirectory;
// The name of the one-copy lock and socket (ProductFileName); tests choose their own.
extern std::string InstanceName;

// The version request: when the arguments are exactly "Ver", writes the version file and returns 1; else 0.
int AnswerVersionRequest(int argc, char** argv);
// Makes the given program directory current when that works and it is writable; 0 on success.
int ChangeToProgramDirectory(const std::string& programDirectory);
// The data directory (the program's own, else "C:\BVAUTO\"); 0, or 1 after the message.
int SettleDataDirectory(const std::string& programDirectory);
// The scratch file: draws and reserves TempFileName.
void ChooseScratchFile();
// The one-time clean-up is OneTimePickListCleanup (startup_cleanup.h).
// One copy per computer: 0 when this is the only copy; 1 when another copy runs (it has been asked to come to
// the front, and this copy's scratch file is given back).
int ClaimOneCopy();
// The leftovers of earlier runs go in DeleteLeftovers (startup_cleanup.h).
// The tax labels and the dialog metrics.
void LoadLabelsAndMetrics();
// The derived files: the missing pick lists, and the index files when "Index" is missing.
void BuildDerivedFiles();
// The placement, the menu and the window are CreateMainWindow (mainwindow.h); 0, or the exit
// code 2 or 3.
// The default printer, then the window shown and painted; later copies and the
// desktop's session end reach it from here on.
void ShowMainWindowAtStart();
// The start-of-day checks: the data version, the obsolete creditor file, the spelling engine's settings
// file and the reminders due.
void StartOfDayChecks();
// From the one-time clean-up to the window shown, in order (the one-copy claim only when
// claimOneCopy): MainWindowShown, or the exit code to end
// with (0 for a second copy, 2 or 3 when the window could not be made).
constexpr int MainWindowShown = -1;
int StartUpToMainWindow(bool claimOneCopy = true);
// The shut-down after the message loop: the Conversion Table closed, the monthly snapshot,
// the scratch file and the one-copy claim given back, the start directory current again;
// returns the exit code 0.
int ShutDown();

// A later copy's request: the main window to the front, restored when it is minimised.
void ActivateMainWindow();

// Start-up reaches features of their own through the handler table (dispatch.h): while a
// feature's handler is not bound these do nothing.
void ShowRemindersDue();           // "ShowVehicleReminders" mode 0, today
void SetSpellingSettingsFile();    // "SpellSetIniFile" "ssce.ini"
void CloseConversionTableWindow(); // "CloseConversionTable"
void MonthlySnapshotAtExit();      // "AutoBackupSnapshot"
