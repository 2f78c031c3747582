// The program's start and end: the "Ver" answer, the data directory, the scratch file, then
// the rest of the start-up, the message loop and the shut-down steps.
#pragma once
#include <string>

int ProgramMain(int argc, char** argv);

// The current directory when the program started; made current again at the end.
extern std::string StartDirectory;

// Step 1: when the arguments are exactly "Ver", writes the version file and returns 1; else 0.
int AnswerVersionRequest(int argc, char** argv);
// Makes the given program directory current when that works and it is writable; 0 on success.
int ChangeToProgramDirectory(const std::string& programDirectory);
// Step 2: the data directory (the program's own, else "C:\BVAUTO\"); 0, or 1 after the message.
int SettleDataDirectory(const std::string& programDirectory);
// Step 3: draws and reserves TempFileName.
void ChooseScratchFile();
