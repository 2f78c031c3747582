/*
 * Wraps the POSIX file calls and reduces their results to plain success or failure, retrying reads
 * and writes that a signal interrupts. A new file goes from DriveCreateFile through DriveWriteAll
 * to one of the closing calls. Descriptors are plain ints that the caller owns and must close.
 */
#include "platform/drivefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat {

int DriveCreateFile(const std::string& path, bool privateFile) {
  unlink(path.c_str());  // a link or a read-only file of that name is replaced, never written through
  // O_EXCL makes this fail if the name reappears after the unlink.
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, privateFile ? 0600 : 0644);
}

int DriveOpenFile(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); }

bool DriveWriteAll(int fd, const char* data, long long n) {
  while (n > 0) {
    ssize_t w = write(fd, data, (size_t)n);
    if (w < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure too, or the loop could spin forever.
    if (w <= 0) return false;
    data += w;
    n -= w;
  }
  return true;
}

long long DriveRead(int fd, char* data, long long n) {
  for (;;) {
    ssize_t r = read(fd, data, (size_t)n);
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

bool DriveFinishFile(int fd) {
  bool ok = fsync(fd) == 0 || errno == EINVAL;  // some media cannot sync; their writes stand as made
  // close stands first in the condition so that the descriptor is released even when the sync
  // failed.
  return close(fd) == 0 && ok;
}

void DriveCloseFile(int fd) {
  if (fd >= 0) close(fd);
}

bool DriveCloseChecked(int fd) { return fd >= 0 && close(fd) == 0; }

bool MoveFileOver(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

bool SyncFolder(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

bool RemoveEmptyDirectory(const std::string& path) { return rmdir(path.c_str()) == 0; }

}  // namespace plat
