/*
 * Saves the data files as one compressed payload, writes it behind a header to a chosen drive, and
 * keeps a private monthly snapshot. Backup and AutoBackupSnapshot follow the same path: the
 * payload goes to the scratch file TempFileName, is packed in place, and is then copied by
 * WritePiece under a provisional name that replaces the earlier file once whole. Backup may spread
 * the copy over several disks, each with its own header. The steps share the scratch file, so they
 * must run in this order, and DeleteScratch empties it afterwards.
 */
#include "shell/backup.h"

#include <string>
#include <vector>

#include "core/backuppayload.h"
#include "core/contact.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/archive.h"
#include "platform/dialog.h"
#include "platform/drivefile.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "ui/maillinks.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"
#include "ui/progress.h"

namespace {

const char* const kBackupName = "BVauto.bkp";
// The archive is the scratch file's own companion: no two processes ever share its name.
const char* const kPackedSuffix = ".zip";

struct DriveEntry {
  char letter;
  std::string label;
  bool removable;
};

// Null for a kind not listed here, which makes SelectBackupDrive leave the drive out.
const char* KindLabel(int kind) {
  switch (kind) {
    case plat::DriveRemovable: return "Removable";
    case plat::DriveFixed: return "Fixed";
    case plat::DriveRemote: return "Network";
    case plat::DriveCdRom: return "CD ROM";
    case plat::DriveRam: return "Memory";
  }
  return nullptr;
}

std::string WorkPath(const std::string& name) { return plat::JoinPath(plat::CurrentDirectory(), name); }

void DeleteScratch() {
  // The scratch name stays reserved for the rest of the run: emptied, never removed.
  int fd = -1;
  if (plat::OpenExclusiveWrite(WorkPath(TempFileName), &fd) == plat::OpenOk) plat::CloseFile(fd);
  plat::DeleteFile(WorkPath(TempFileName + kPackedSuffix));
}

bool ShowPayloadProgress(void*, int k, int n) { return ShowProgress((double)k / n, "Preparing Backup File") != 2; }

struct PackProgress {
  const char* title;
  const char* status;
  bool open;
};

// The first call only opens the window and ignores its fraction, so an archive step that reports
// no progress shows none. The open flag then tells CloseArchiveProgress whether there is a window
// to close.
void OnArchiveProgress(void* p, double fraction) {
  auto* s = static_cast<PackProgress*>(p);
  if (!s->open) {
    s->open = true;
    ShowProgress(ProgressOpen, s->title);
    return;
  }
  ShowProgress(fraction, s->status);
}

void CloseArchiveProgress(PackProgress& p) {
  if (p.open) ShowProgress(ProgressClose, "");
  p.open = false;
}

int ChunkSize(char letter) { return letter == 'A' || letter == 'B' ? 1024 : 32767; }

std::string DiskSuffix(const char* text, int disk) {
  return disk > 1 ? std::string(text) + " " + std::to_string(disk) : std::string(text);
}

void TellWriteFailure(const std::string& path) {
  ShowMessage("Error writing " + path + " - " + "Backup" + " aborted", "o", "Error");
}

// Copies [from, from + n) of the scratch file behind the header into a new file, flushed to
// the medium. progress gets the bytes written so far.
bool WritePiece(const std::string& path, const std::string& header, int scratch, long long n, int chunk,
                bool privateFile, void (*progress)(void*, long long), void* context) {
  int fd = plat::DriveCreateFile(path, privateFile);
  if (fd < 0) return false;
  bool ok = plat::DriveWriteAll(fd, header.data(), (long long)header.size());
  std::vector<char> buf(chunk);
  long long done = 0;
  while (ok && done < n) {
    long long want = std::min<long long>(chunk, n - done);
    long long got = plat::DriveRead(scratch, buf.data(), want);
    // Running out of data before n bytes is a failure, so a shortened scratch file cannot pass for
    // a whole piece.
    if (got <= 0) {
      ok = false;
      break;
    }
    ok = plat::DriveWriteAll(fd, buf.data(), got);
    done += got;
    // Passes the size of this chunk, not a running total, because OnPieceProgress subtracts it
    // from remaining.
    if (progress) progress(context, got);
  }
  // DriveFinishFile stands first so that it runs even after a failed write; with the operands
  // swapped, && would skip it.
  ok = plat::DriveFinishFile(fd) && ok;
  if (!ok) plat::DeleteFile(path);
  return ok;
}

struct WriteProgress {
  long long size, remaining;
  int disk;
};

// This is more than display: Backup loops until remaining reaches 0, and only this function lowers
// it. With size 1000 and 250 remaining after the chunk, the bar shows 0.75. The division holds
// because Backup writes no piece unless size is above 0.
void OnPieceProgress(void* p, long long written) {
  auto* w = static_cast<WriteProgress*>(p);
  w->remaining -= written;
  std::string text = "Writing Backup File";
  if (w->disk > 1) text += " - Disk " + std::to_string(w->disk);
  ShowProgress(1.0 - (double)w->remaining / (double)w->size, text);
}

}  // namespace

// removable is set to 1 but never cleared, so the caller must start it at 0. CD ROM drives count
// as removable too.
std::string SelectBackupDrive(int& removable, int purpose) {
  std::string last = ReadSetting("/bkd");
  std::vector<DriveEntry> entries;
  for (const plat::Drive& d : plat::ListDrives()) {
    const char* label = KindLabel(d.kind);
    if (!label) continue;
    entries.push_back({d.letter, std::string(1, d.letter) + " - " + label,
                       d.kind == plat::DriveRemovable || d.kind == plat::DriveCdRom});
  }
  if (entries.empty()) {
    ShowMessage("No available drives found", "o", "Error");
    return "";
  }
  static const char* const kPurpose[] = {"Backup", "Restore", "Send Backup File"};
  int n = (int)entries.size();
  int height = 70 + 15 * n;
  plat::Hwnd dlg = plat::CreateDialog(std::string("Select Drive for ") + kPurpose[purpose < 0 || purpose > 2 ? 0 : purpose],
                                      180, height, ChoiceDialogCallback, plat::kActiveOwner);
  plat::AddControl(dlg, plat::CtlGroupBox, -1, " Available Drives ", 15, 10, 150, 15 * n + 20);
  int checked = 0;
  for (int i = 1; i <= n; ++i) {
    plat::Hwnd radio = plat::AddControl(dlg, plat::CtlRadio, 100 + i, "&" + entries[i - 1].label, 25, 10 + 15 * i, 130,
                                        DialogLineHeight, i == 1 ? plat::CsGroup : 0u);
    if (!checked && std::string(1, entries[i - 1].letter) == last) {
      plat::SetCheck(radio, 1);
      checked = i;
    }
  }
  if (!checked) {
    plat::SetCheck(plat::GetDlgItem(dlg, 101), 1);
    plat::SetFocus(plat::GetDlgItem(dlg, 101));
  }
  int y = height - ButtonHeight - 10;
  plat::Hwnd ok = plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", (180 - ButtonPitch - ButtonWidth) / 2, y,
                                   ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", (180 + ButtonPitch - ButtonWidth) / 2, y, ButtonWidth,
                   ButtonHeight);
  plat::SetFocus(ok);
  int chosen = plat::RunModalDialog(dlg);
  plat::DestroyWindow(dlg);
  if (chosen < 1 || chosen > n) return "";
  const DriveEntry& e = entries[chosen - 1];
  WriteSetting("/bkd", std::string(1, e.letter));
  if (e.removable) removable = 1;
  return std::string(1, e.letter) + ":\\";
}

int PrepareBackupFile(int showProgress) {
  int n = CountMatchingFiles("*.*");
  bool progress = showProgress && n > 0;
  if (progress) ShowProgress(ProgressOpenWithCancel, "Backup");
  int r = WriteBackupPayload(WorkPath(TempFileName), progress ? ShowPayloadProgress : nullptr, nullptr);
  if (progress) ShowProgress(ProgressClose, "");
  if (r == PayloadFailed) ShowWriteErrorMessage(TempFileName);
  return r;
}

int CompressBackupFile(int showProgress) {
  // The archive is built in a companion file and takes the place of the scratch file only on
  // success, as packing still reads the plain file while it writes.
  std::string plain = WorkPath(TempFileName), packed = plain + kPackedSuffix;
  PackProgress p{"Backup", "Compressing Backup file", false};
  // ExpandBackupFile asks for the entry under the same name, "Temp", so the two must stay equal.
  bool ok = plat::ZipPackOne(plain, packed, "Temp", showProgress == 1 ? OnArchiveProgress : nullptr, &p);
  CloseArchiveProgress(p);
  ok = ok && plat::ReplaceFile(packed, plain) == plat::OpenOk;
  if (!ok) DeleteScratch();  // a failed pack leaves no plain copy of the data behind
  return ok ? 1 : 0;
}

int ExpandBackupFile() {
  std::string packed = WorkPath(TempFileName);
  // A file that is not an archive is taken as a plain payload and left as it is, which counts as
  // success.
  if (!plat::LooksLikeZip(packed)) return 1;
  std::string plain = packed + kPackedSuffix;
  PackProgress p{"Restore", "Expanding Backup file", false};
  // A payload can be far larger than its archive, but not without bound.
  constexpr long long kMaxPayloadBytes = 16LL << 30;
  plat::UnzipResult r = plat::ZipUnpackOne(packed, "Temp", plain, kMaxPayloadBytes, OnArchiveProgress, &p);
  CloseArchiveProgress(p);
  if (r != plat::UnzipResult::Ok || plat::ReplaceFile(plain, packed) != plat::OpenOk) {
    plat::DeleteFile(plain);
    return 0;
  }
  return 1;
}

bool Backup() {
  int removable = 0;
  std::string drive = SelectBackupDrive(removable, 0);
  if (drive.empty()) return false;
  char letter = drive[0];
  std::string root = plat::DriveRoot(letter);
  std::string target = plat::JoinPath(root, kBackupName);
  std::string partial = target + "-" + TempFileName;  // this run's, renamed once whole
  int chunk = ChunkSize(letter);
  if (CountMatchingFiles("*.ws*") == 0) {
    ShowMessage("No client or data files found", "o", "");
    return false;
  }
  int prepared = PrepareBackupFile(1);
  // No message is needed here: PrepareBackupFile has already told of a write failure, and a cancel
  // was the user's own choice.
  if (prepared != PayloadDone) {
    DeleteScratch();
    return false;
  }
  if (CompressBackupFile(1) != 1) {
    ShowMessage(std::string("Backup") + " aborted", "o", ProductName);
    return false;
  }
  // Taken once before the loop, so every disk of a set carries the same stamp, and "/bkp" later
  // records it.
  std::string stamp = NowYmdHms();
  long long size = plat::FileSize(WorkPath(TempFileName));
  WriteProgress progress{size, size, 1};
  // Stays open across all disks: WritePiece reads on from the current position, so the second disk
  // continues where the first stopped.
  int scratch = plat::DriveOpenFile(WorkPath(TempFileName));
  bool progressOpen = false, completed = scratch >= 0 && size > 0;
  auto abandon = [&] {
    completed = false;
    plat::DeleteFile(partial);
  };
  for (int disk = 1; completed && progress.remaining > 0; ++disk) {
    progress.disk = disk;
    // The first disk is asked for only if the removable drive cannot report its free space. Every
    // later one is asked for, since the disk just written is still in the drive.
    bool askInsert = removable && (disk > 1 || plat::DriveFreeBytes(root) < 0);
    long long free = 0, old = 0;
    for (;;) {
      if (askInsert &&
          ShowMessage(DiskSuffix("Insert Backup disk", disk), "oc", "Backup") != 1) {
        abandon();
        break;
      }
      askInsert = false;
      free = plat::DriveFreeBytes(root);
      if (free < 0) {
        if (ShowMessage("Drive not ready", "rc", "Error") == 4) continue;
        abandon();
        break;
      }
      // The earlier backup on this disk stays until the new one is whole, but its space counts.
      old = plat::FileExists(target) ? plat::FileSize(target) : 0;
      if (removable) {
        // A disk with room for the header alone is full too: it would take an empty piece, and a
        // disk of that size put in again and again would never end the backup.
        if (free + old <= BackupHeaderSize) {
          if (ShowMessage("Disk full - Please insert another", "oc", "Backup") == 1) {
            askInsert = disk > 1 || plat::DriveFreeBytes(root) < 0;
            continue;
          }
          abandon();
        }
        break;
      }
      // A drive that is not removable must take the whole backup, as there is no disk to change.
      // Past this check, piece equals size.
      if (free + old < BackupHeaderSize + size) {
        ShowMessage("Disk does not have enough space for backup file", "o", "Backup");
        abandon();
        if (progressOpen) ShowProgress(ProgressClose, "");
        plat::DriveCloseFile(scratch);
        DeleteScratch();
        return false;
      }
      break;
    }
    if (!completed) break;
    // If the header took 100 bytes, with 600 free, an old backup of 300 and 2000 remaining, piece
    // is 800; that exceeds 600 - 100, so the old file is deleted first. With 400 remaining, piece
    // is 400 and the old file stays until the replace.
    long long piece = std::min(progress.remaining, free + old - BackupHeaderSize);
    // Only when the new piece needs the old file's room does the old file go first.
    if (old > 0 && piece > free - BackupHeaderSize) {
      plat::SetReadOnly(target, false);
      plat::DeleteFile(target);
    }
    if (!progressOpen) {
      ShowProgress(ProgressOpen, "Backup");
      progressOpen = true;
    }
    BackupDiskHeader header{ProgramVersion, stamp, size, disk};
    if (!WritePiece(partial, EncodeBackupHeader(header), scratch, piece, chunk, false, OnPieceProgress, &progress)) {
      TellWriteFailure(target);
      abandon();
      break;
    }
    // A completed backup leaves its file read-only, so the flag is cleared before the replace.
    plat::SetReadOnly(target, false);
    if (plat::ReplaceFile(partial, target) != plat::OpenOk) {
      TellWriteFailure(target);
      abandon();
      break;
    }
  }
  if (progressOpen) ShowProgress(ProgressClose, "");
  plat::DriveCloseFile(scratch);
  DeleteScratch();
  if (!completed) return false;
  // Reached only when every piece was written: a cancelled or failed backup leaves the stamp and
  // the data changed flag untouched.
  WriteSetting("/bkp", stamp);
  SetDataChangedFlag("");
  plat::SetReadOnly(target, true);
  std::string text = std::string("Backup") + " completed";
  if (removable) text += " ...\x86" "Do not remove disk until drive light goes off";
  ShowMessage(text, "o", ProductName);
  return true;
}

// Sends the backup file as it stands on the chosen drive; no new backup is made. Any answer but 1
// to the warning, a nonzero result from the password check, or no chosen drive ends the command
// without sending.
void SendBackupFile() {
  if (ShowMessage("Sending the Backup File will give the personnel at BV Zovudud access\x86"
                  "to all your BV records, including client and ledger information.\x86"
                  "The personnel at BV Zovudud guarantee that this information will be\x86"
                  "used only as directed by the sender.",
                  "oC", "Warning", 1) != 1)
    return;
  // The whole data set leaves the workshop: the same check as deleting a record.
  if (AskPassword(0) != 0) return;
  int removable = 0;
  std::string drive = SelectBackupDrive(removable, 2);
  if (drive.empty()) return;
  std::string file = plat::JoinPath(plat::DriveRoot(drive[0]), kBackupName);
  SendMailMapi("BV Backup File - " + GetField(ReadSetting("cpy"), 1), "", SupportMailbox, file);
}

void AutoBackupSnapshot() {
  std::string last = ReadSetting("/bkx");
  std::string today = TodayYmd();
  std::string path = plat::SnapshotPath();
  // Compares year and month as text: with "20240531" stored, "20240601" is due because "202406" is
  // greater than "202405". An empty "/bkx" is due as well, and a missing snapshot file is made
  // again whatever the date.
  if (!(today.substr(0, 6) > last.substr(0, 6)) && plat::FileExists(path)) return;
  // Stored before the work starts, so after a failure the next try comes in a later month, unless
  // the snapshot file is missing.
  WriteSetting("/bkx", today);
  if (WriteBackupPayload(WorkPath(TempFileName)) != PayloadDone || CompressBackupFile(0) != 1) {
    DeleteScratch();  // the earlier snapshot stays as it was
    return;
  }
  long long size = plat::FileSize(WorkPath(TempFileName));
  int scratch = plat::DriveOpenFile(WorkPath(TempFileName));
  std::string fresh = path + ".new";
  BackupDiskHeader header{ProgramVersion, NowYmdHms(), size, 1};
  // The snapshot holds every record readable: this user's alone.
  bool ok = scratch >= 0 && WritePiece(fresh, EncodeBackupHeader(header), scratch, size, 1 << 16, true, nullptr, nullptr);
  plat::DriveCloseFile(scratch);
  DeleteScratch();
  if (!ok) return;
  plat::SetReadOnly(path, false);
  if (plat::ReplaceFile(fresh, path) != plat::OpenOk) {
    plat::DeleteFile(fresh);
    return;
  }
  plat::SetReadOnly(path, true);
}
