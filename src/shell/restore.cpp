#include <map>
#include <set>
#include <string>
#include <vector>

#include "clients/bookingswindow.h"
#include "core/backuppayload.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/drivefile.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/backup.h"
#include "shell/dataversion.h"
#include "ui/password_prompt.h"
#include "ui/progress.h"

namespace {

constexpr int kProgressAbove = 50000;

std::string WorkPath(const std::string& name) { return plat::JoinPath(plat::CurrentDirectory(), name); }

// "9:05" and "March 4, 2003" of a stamp yyyymmddhhmmss.
std::string StampTime(const std::string& stamp) {
  int hour = std::atoi(stamp.substr(8, 2).c_str());
  return std::to_string(hour) + ":" + stamp.substr(10, 2);
}
std::string StampDate(const std::string& stamp) {
  std::string ymd = stamp.substr(0, 8);
  return FormatDate(ymd, 6);
}

bool ConfirmEarlierBackup(const std::string& stamp, const std::string& lastBackup) {
  std::string t = StampTime(stamp), d = StampDate(stamp);
  std::string upperT = t;
  std::string second = DataChangedFlag() == "x"
                           ? "Since then some system files have been modified."
                           : "A more recent backup file was created on " + StampDate(lastBackup) + ".";
  const std::string S = "\x86";
  std::string first = "The Backup file you are using for this restore operation was created at " + t + " on " + d +
                      "." + S + second + S + S + "/DO NOT CONTINUE WITH THIS OPERATION UNLESS YOU ARE" + S +
                      "/SURE YOU KNOW WHAT YOU ARE DOING OR YOU WILL LOSE" + S + "/ALL INFORMATION ENTERED SINCE " +
                      upperT + " on " + d + S + S + "Are you sure you want to proceed?" + S;
  if (ShowMessage(first, "yN", "Warning", 1) != 6) return false;
  std::string again = "YOU HAVE SELECTED TO RESTORE FROM AN EARLIER BACKUP FILE ..." + S +
                      "ANY DATA ENTERED SINCE THE BACKUP FILE WAS CREATED WILL BE LOST" + S + S +
                      "ARE YOU REALLY SURE YOU WANT TO DO THIS?" + S;
  return ShowMessage(again, "yN", "Warning", 1) == 6;
}

void EmptyScratch() {
  int fd = -1;
  if (plat::OpenExclusiveWrite(WorkPath(TempFileName), &fd) == plat::OpenOk) plat::CloseFile(fd);
}

void RemoveStaging(const std::string& staging) {
  for (const std::string& name : plat::ListFiles(staging, "*")) plat::DeleteFile(plat::JoinPath(staging, name));
  plat::RemoveEmptyDirectory(staging);
}

// Puts every staged file in place of the data file of its name, then removes the client and
// shared record files the backup does not hold. The files are not flushed to the disk one by one
// (ten thousand client files would take minutes): the backup they came from is still whole, so a
// restore cut short by a power failure is simply made again.
bool PutStagedFilesInPlace(const std::string& staging, const std::vector<std::string>& names, long long size) {
  bool progress = size > kProgressAbove;
  if (progress) ShowProgress(ProgressOpen, "Restore");
  // One listing: the data directory's own spelling of each name (names ignore case here).
  std::map<std::string, std::string> local;
  for (const std::string& n : plat::ListFiles(plat::CurrentDirectory(), "*")) local[plat::LowerText(n)] = n;
  // Every client and shared record file goes first, as the backup replaces them all. A file is
  // never renamed over another: the file system would then flush each one to the disk on its own.
  for (const auto& [lower, spelt] : local) {
    bool recordFile = lower.size() > 4 && (lower.compare(lower.size() - 4, 4, ".wsc") == 0 ||
                                           lower.compare(lower.size() - 4, 4, ".wsd") == 0);
    if (recordFile) plat::DeleteFile(WorkPath(spelt));
  }
  std::string failed;
  int k = 0;
  for (const std::string& name : names) {
    auto it = local.find(plat::LowerText(name));
    std::string target = WorkPath(it != local.end() ? it->second : name);
    if (it != local.end()) plat::DeleteFile(target);
    if (!plat::MoveFileOver(plat::JoinPath(staging, name), target) && failed.empty()) failed = name;
    if (progress && ++k % 64 == 0) ShowProgress((double)k / names.size(), "Extracting Data Files");
  }
  plat::SyncFolder(plat::CurrentDirectory());
  if (progress) ShowProgress(ProgressClose, "");
  if (!failed.empty()) ShowWriteErrorMessage(failed);
  return failed.empty();
}

}  // namespace

void Restore() {
  // Restore replaces every client and shared file: the same check as deleting a record.
  if (AskPassword(0) != 0) return;
  int removable = 0;
  std::string drive = SelectBackupDrive(removable, 1);
  if (drive.empty()) return;
  char letter = drive[0];
  std::string source = plat::JoinPath(plat::DriveRoot(letter), "BVauto.bkp");
  int chunk = letter == 'A' || letter == 'B' ? 1024 : 32767;
  int probe = plat::DriveOpenFile(source);
  if (probe < 0) {
    ShowMessage("Backup file not found", "o", "Error");
    return;
  }
  plat::DriveCloseFile(probe);

  int out = plat::DriveCreateFile(WorkPath(TempFileName), true);
  long long gathered = 0, size = 0;
  std::string stamp;
  bool abandoned = out < 0, silent = false, retry = false;
  std::vector<char> buf(chunk);
  for (int disk = 1; !abandoned && (stamp.empty() || gathered < size);) {
    if (removable && !retry &&
        ShowMessage(disk > 1 ? "Insert Disk containing Backup file " + std::to_string(disk)
                             : std::string("Insert Disk containing Backup file"),
                    "oc", "Restore") != 1) {
      abandoned = true;
      break;
    }
    retry = false;
    int in = plat::DriveOpenFile(source);
    if (in < 0) {
      if (ShowMessage("No Backup file on disk or disk not ready", "rc", "Error") == 4) {
        retry = true;
        continue;
      }
      abandoned = true;
      break;
    }
    std::string head(BackupHeaderSize, '\0');
    long long got = plat::DriveRead(in, head.data(), BackupHeaderSize);
    head.resize(got > 0 ? (size_t)got : 0);
    BackupDiskHeader h;
    if (!DecodeBackupHeader(head, h)) {
      plat::DriveCloseFile(in);
      if (ShowMessage("File not a valid Backup file", "rc", "") == 4) {
        retry = true;
        continue;
      }
      abandoned = true;
      break;
    }
    if (stamp.empty()) {
      if (CompareVersions(h.version, "2.1") < 0 && CompareVersions(ProgramVersion, "2.1") >= 0) {
        ShowMessage("Backup file version does not match program", "o", "Error");
        plat::DriveCloseFile(in);
        abandoned = true;
        break;
      }
      // 99 disks of no more than the largest file a disk can hold.
      if (h.payloadSize <= 0 || h.payloadSize > 99LL * (8LL << 30)) {
        plat::DriveCloseFile(in);
        abandoned = true;
        break;
      }
      std::string lastBackup = ReadSetting("/bkp");
      if (DataChangedFlag() == "x" || (!lastBackup.empty() && h.stamp < lastBackup)) {
        if (!ConfirmEarlierBackup(h.stamp, lastBackup)) {
          plat::DriveCloseFile(in);
          abandoned = silent = true;
          break;
        }
      }
      stamp = h.stamp;
      size = h.payloadSize;
    }
    if (h.disk != disk || h.stamp != stamp) {
      plat::DriveCloseFile(in);
      if (ShowMessage("Incorrect disk", "rc", "Error") == 4) {
        retry = true;
        continue;
      }
      abandoned = true;
      break;
    }
    long long piece = plat::FileSize(source) - BackupHeaderSize;
    if (piece <= 0 || gathered + piece > size) {  // more than the header says the backup holds
      plat::DriveCloseFile(in);
      abandoned = true;
      break;
    }
    bool progress = size > kProgressAbove;
    if (progress) ShowProgress(ProgressOpenWithCancel, "Restore");
    std::string text = disk > 1 ? "Reading Backup File - Disk " + std::to_string(disk) : "Reading Backup File";
    long long read = 0;
    while (read < piece) {
      long long n = plat::DriveRead(in, buf.data(), std::min<long long>(chunk, piece - read));
      if (n <= 0 || !plat::DriveWriteAll(out, buf.data(), n)) {
        abandoned = true;
        break;
      }
      read += n;
      gathered += n;
      if (progress && ShowProgress((double)read / piece, text) == 2) {
        abandoned = true;
        break;
      }
    }
    if (progress) ShowProgress(ProgressClose, "");
    plat::DriveCloseFile(in);
    ++disk;
  }
  if (out >= 0 && !plat::DriveFinishFile(out)) abandoned = true;
  std::string staging = "Restore" + TempFileName.substr(0, TempFileName.rfind('.'));
  std::vector<std::string> names;
  if (!abandoned) abandoned = ExpandBackupFile() != 1;
  if (!abandoned) {
    // The whole payload is unpacked and checked beside the data before any data file changes.
    std::string bad;
    abandoned = !plat::MakeDirectory(WorkPath(staging)) ||
                ExtractBackupPayload(WorkPath(TempFileName), WorkPath(staging), names, bad) != ExtractDone;
    if (abandoned) RemoveStaging(WorkPath(staging));
  }
  if (abandoned) {
    EmptyScratch();
    if (!silent) ShowMessage("Unrecognised Backup file - Restore aborted", "o", "");
    return;
  }
  bool whole = PutStagedFilesInPlace(WorkPath(staging), names, size);
  RemoveStaging(WorkPath(staging));
  EmptyScratch();
  RebuildIndexes();
  // The files under an open Bookings window were replaced: it shows its day again.
  if (BookingsWindowHandle) plat::PostMessage(BookingsWindowHandle, plat::WM_COMMAND, plat::MakeWParam(1000, 0), 0);
  if (!whole) return;
  WriteSetting("/bkp", stamp);
  SetDataChangedFlag("");
  ShowMessage("Restore completed", "o", "");
}
