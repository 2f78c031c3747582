// Files on a backup drive: plain files, every write, the flush to the medium and the close
// checked, so a backup that did not reach the disk is never taken for one that did.
#pragma once
#include <string>

namespace plat {

// A new file (replaced when it exists; never through a link); privateFile: readable by this user
// only. -1 on failure.
int DriveCreateFile(const std::string& path, bool privateFile = false);
int DriveOpenFile(const std::string& path);  // for reading; -1 on failure
bool DriveWriteAll(int fd, const char* data, long long n);
// Bytes read (0 at the end), -1 on an error.
long long DriveRead(int fd, char* data, long long n);
// Flushes to the medium and closes; false when either failed.
bool DriveFinishFile(int fd);
void DriveCloseFile(int fd);
// Closes without the flush to the medium; false when the close reported a failure.
bool DriveCloseChecked(int fd);
// Puts from in place of to in one step (an existing to, or a link of that name, is replaced,
// never followed). False on failure.
bool MoveFileOver(const std::string& from, const std::string& to);
// Flushes the folder's list of names (renames and removals) to the medium.
bool SyncFolder(const std::string& path);
// Removes a folder that holds no file any more; false when it could not be removed.
bool RemoveEmptyDirectory(const std::string& path);

}  // namespace plat
