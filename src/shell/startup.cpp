#include "shell/startup.h"

#include "core/datafile.h"
#include "core/message.h"
#include "core/version.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/mainwindow.h"

std::string StartDirectory;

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
  ShowMessage(std::string(ProductName) + " data directory not found. Aborting ...", "o", "Error");
  return 1;
}

void ChooseScratchFile() { TempFileName = ChooseTempFileName(); }

int ProgramMain(int argc, char** argv) {
  // 1. The version request.
  if (AnswerVersionRequest(argc, argv)) return 0;
  // 2. The data directory.
  if (SettleDataDirectory(plat::ProgramDirectory()) != 0) return 1;
  // 3. The scratch file.
  ChooseScratchFile();
  return RunMainWindow();
}
