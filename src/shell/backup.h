// Backup to any drive over one or more disks, Send Backup, the monthly snapshot and Restore.
#pragma once
#include <string>

// purpose 0 Backup, 1 Restore, 2 Send Backup. The chosen drive's letter + ":\" ("" on Cancel or
// when no drive exists); removable is set to 1 for a removable drive.
std::string SelectBackupDrive(int& removable, int purpose);
// The payload of every data file in TempFileName; showProgress shows a window with Cancel.
// 0 done, 2 cancelled, 1 the payload could not be written (told to the user).
int PrepareBackupFile(int showProgress);
// Packs TempFileName into a ZIP archive in place; 1 on success. On failure nothing of the data
// is left behind in work files.
int CompressBackupFile(int showProgress);
// Unpacks TempFileName in place when it is an archive; 1 when it holds the plain payload.
int ExpandBackupFile();

// The commands. Backup returns true only when the backup was completed.
bool Backup();
void SendBackupFile();
void Restore();
// At the end of the program: the snapshot of all data, once a calendar month or when missing.
void AutoBackupSnapshot();
