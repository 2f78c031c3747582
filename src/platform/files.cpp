#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/faillog.h"
#include "platform/paths.h"
#include "platform/text.h"

// Windows share modes on Linux. Every open takes an open-file-description lock over the whole
// file and holds it until close: a shared (read) lock for readers, an exclusive (write) lock for
// writers. OFD locks belong to the open, not the process, so two opens in one process conflict
// just as two workstations do, and closing one descriptor never drops another's lock. The locks
// are advisory; only this program touches the data files. They hold on local file systems and
// NFSv4 (and on SMB mounts that keep byte-range locks).

namespace plat {

namespace {

// Faults that tests inject into the calls below: skip `after` calls, then fail `count` calls.
struct Fault {
  std::atomic<int> error{0}, after{0}, count{0};
};
Fault g_faults[CallKinds];

bool Injected(FileCall call) {
  Fault& f = g_faults[call];
  if (f.count.load(std::memory_order_relaxed) <= 0) return false;
  if (f.after.fetch_sub(1) > 0) return false;
  if (f.count.fetch_sub(1) <= 0) return false;
  errno = f.error.load();
  return true;
}

ssize_t SysWrite(int fd, const char* p, size_t n) {
  if (Injected(CallWrite)) return -1;
  return ::write(fd, p, n);
}
int SysSync(int fd) {
  if (Injected(CallSync)) return -1;
  return ::fdatasync(fd);
}
int SysClose(int fd) {
  if (Injected(CallClose)) {
    int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  return ::close(fd);
}

constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kWriteChunk = 64 * 1024;

// Per-descriptor buffers: line reads would otherwise cost a system call per line.
struct FdState {
  std::string path;  // for the log
  long long appendStart = -1;  // an append's starting size: a failed append is cut back to it
  std::string rbuf;
  size_t rpos = 0;
  bool eof = false;
  std::string wbuf;
  bool writeFailed = false;
};

std::mutex g_tableMutex;
std::unordered_map<int, std::unique_ptr<FdState>> g_table;
// Bumped by every open and close: a thread's remembered entry is good while it is unchanged.
std::atomic<unsigned long long> g_tableGeneration{0};

thread_local int t_lastFd = -1;
thread_local unsigned long long t_lastGeneration = ~0ull;
thread_local FdState* t_last = nullptr;

__attribute__((noinline)) FdState* LookUpState(int fd) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  auto it = g_table.find(fd);
  if (it == g_table.end()) it = g_table.emplace(fd, std::make_unique<FdState>()).first;
  t_lastFd = fd;
  t_lastGeneration = g_tableGeneration.load(std::memory_order_acquire);
  t_last = it->second.get();
  return t_last;
}

// The same descriptor as last time, with no open or close since, is the usual case of a line
// reader: that check stays inline in every read.
inline FdState* State(int fd) {
  if (fd == t_lastFd && g_tableGeneration.load(std::memory_order_acquire) == t_lastGeneration) return t_last;
  return LookUpState(fd);
}

void Register(int fd, const std::string& path, long long appendStart = -1) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  auto state = std::make_unique<FdState>();
  state->path = path;
  state->appendStart = appendStart;
  g_table[fd] = std::move(state);
  g_tableGeneration.fetch_add(1, std::memory_order_acq_rel);
}

std::unique_ptr<FdState> Unregister(int fd) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  g_tableGeneration.fetch_add(1, std::memory_order_acq_rel);
  auto it = g_table.find(fd);
  if (it == g_table.end()) return nullptr;
  std::unique_ptr<FdState> s = std::move(it->second);
  g_table.erase(it);
  return s;
}

// The lock ranges. Readers and writers lock the data range (a reader everything but the turn
// byte). A writer that waits for readers holds the turn byte, and a reader takes its lock over
// the whole file first, so it is refused while a writer waits: a stream of readers that never
// pauses cannot keep a writer out. A live process's scratch reservation holds the reservation
// byte shared, which no reader or writer of the data range meets.
constexpr off_t kTurnByte = off_t(1) << 62;
constexpr off_t kReservationByte = kTurnByte + 1;

bool LockRange(int fd, short type, off_t start, off_t len) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool LockWhole(int fd, short type) {
  if (type == F_WRLCK) return LockRange(fd, F_WRLCK, 0, kTurnByte);
  if (!LockRange(fd, F_RDLCK, 0, 0)) return false;  // refused while a writer has its turn
  LockRange(fd, F_UNLCK, kTurnByte, 1);
  return true;
}

// True when nobody else holds a lock that would conflict with an exclusive one over the range
// (the data range, or with len 0 everything: reservations and waiting writers too).
bool NoConflictingLock(int fd, off_t len = kTurnByte) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_len = len;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type == F_UNLCK;
}

// The scratch reservations this process holds, by file: the descriptor keeps the lock.
std::mutex g_holdMutex;
struct Hold {
  dev_t device;
  ino_t inode;
  int fd;
};
std::vector<Hold> g_holds;

// Gives up the hold on the file (when this process holds one).
void DropHold(const struct stat& st) {
  std::lock_guard<std::mutex> lock(g_holdMutex);
  for (auto it = g_holds.begin(); it != g_holds.end(); ++it)
    if (it->device == st.st_dev && it->inode == st.st_ino) {
      ::close(it->fd);
      g_holds.erase(it);
      return;
    }
}

void DropHoldOf(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(g_holdMutex);
    if (g_holds.empty()) return;
  }
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) DropHold(st);
}

// True when the descriptor still holds the file that has the name: a replace may have put
// another file in its place while we waited.
bool SameFile(int fd, const std::string& path) {
  struct stat a, b;
  if (fstat(fd, &a) != 0 || stat(path.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = SysWrite(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool Flush(int fd, FdState* s) {
  if (s->wbuf.empty()) return !s->writeFailed;
  if (!WriteAll(fd, s->wbuf.data(), s->wbuf.size())) {
    if (!s->writeFailed) NoteFileFailure("write", s->path, errno);
    s->writeFailed = true;
  }
  s->wbuf.clear();
  return !s->writeFailed;
}

bool Fill(int fd, FdState* s) {
  if (s->eof) return false;
  if (s->rpos > 0) {
    s->rbuf.erase(0, s->rpos);
    s->rpos = 0;
  }
  size_t old = s->rbuf.size();
  s->rbuf.resize(old + kReadChunk);
  ssize_t n;
  do {
    n = ::read(fd, s->rbuf.data() + old, kReadChunk);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    s->rbuf.resize(old);
    s->eof = true;
    return false;
  }
  s->rbuf.resize(old + static_cast<size_t>(n));
  return true;
}

void MakeWritable(const std::string& path) {
  struct stat st;
  // lstat: a link's target lies outside the data directory and is never ours to change.
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (st.st_mode & S_IWUSR) return;
  mode_t m = st.st_mode & 07777;
  chmod(path.c_str(), m | S_IWUSR | ((m & 0044) >> 1));
}

std::string DirOf(const std::string& path, std::string* base) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *base = path;
    return "";
  }
  *base = path.substr(slash + 1);
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool MatchFrom(const std::string& p, size_t pi, const std::string& n, size_t ni) {
  while (pi < p.size()) {
    char pc = p[pi];
    if (pc == '*') {
      while (pi < p.size() && p[pi] == '*') ++pi;
      if (pi == p.size()) return true;
      for (size_t k = ni; k <= n.size(); ++k)
        if (MatchFrom(p, pi, n, k)) return true;
      return false;
    }
    if (ni >= n.size()) return false;
    if (pc != '?' &&
        LowerChar(static_cast<unsigned char>(pc)) != LowerChar(static_cast<unsigned char>(n[ni])))
      return false;
    ++pi;
    ++ni;
  }
  return ni == n.size();
}

// Empties a file opened for writing (under its lock). A file already empty only has its times set as
// the cut would: on ext4 a cut to zero also marks the file to be written back when it closes (the
// guard for programs that replace a file by cutting it), so a scratch file emptied after each use
// and written again would go to disk at every close, and its next cut would wait for that write.
bool Empty(int f, const std::string& path) {
  struct stat now;
  if (fstat(f, &now) == 0 && now.st_size == 0) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    futimens(f, times);  // only the age that the start-up's clean-up of scratch files goes by
    return true;
  }
  if (ftruncate(f, 0) == 0) return true;
  NoteFileFailure("ftruncate", path, errno);
  return false;
}

int OpenLocked(const std::string& given, int flags, short lockType, bool truncate, bool append, int* fd) {
  std::string path = ResolveName(given);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Never through a link: one planted in the shared directory would lead a write anywhere.
    int f = Injected(CallOpen) ? -1 : ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (f < 0) {
      if (errno == ENOENT) return OpenMissing;
      NoteFileFailure(errno == ELOOP ? "open (a link, refused)" : "open", path, errno);
      return OpenFailed;
    }
    struct stat st;
    if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
      NoteFileFailure("open (not an ordinary file)", path, 0);
      ::close(f);
      return OpenFailed;
    }
    if (!LockWhole(f, lockType)) {
      int e = errno;
      ::close(f);
      if (e == EAGAIN || e == EACCES) return OpenRefused;
      NoteFileFailure("lock", path, e);
      return OpenFailed;
    }
    if (!SameFile(f, path)) {
      // Replaced (or deleted) between our open and our lock: the name now means another file.
      ::close(f);
      continue;
    }
    if (truncate && !Empty(f, path)) {
      ::close(f);
      return OpenFailed;
    }
    long long start = -1;
    if (append) {
      struct stat now;
      start = fstat(f, &now) == 0 ? static_cast<long long>(now.st_size) : 0;
      lseek(f, 0, SEEK_END);
    }
    Register(f, path, start);
    *fd = f;
    return OpenOk;
  }
  return OpenRefused;
}

}  // namespace

void InjectFileFaultForTest(FileCall call, int error, int count, int after) {
  Fault& f = g_faults[call];
  f.count.store(0);
  f.error.store(error);
  f.after.store(after);
  f.count.store(count);
}

void ClearFileFaultsForTest() {
  for (Fault& f : g_faults) f.count.store(0);
}

int OpenShared(const std::string& path, int* fd) { return OpenLocked(path, O_RDONLY, F_RDLCK, false, false, fd); }

int OpenExclusiveWrite(const std::string& path, int* fd) {
  std::string p = ResolveName(path);
  MakeWritable(p);
  // Never O_TRUNC: that would empty the file under a reader before we know we may write it.
  return OpenLocked(p, O_RDWR | O_CREAT, F_WRLCK, true, false, fd);
}

int OpenExclusiveAppend(const std::string& path, int* fd) {
  std::string p = ResolveName(path);
  MakeWritable(p);
  return OpenLocked(p, O_RDWR | O_CREAT, F_WRLCK, false, true, fd);
}

bool ProbeExclusive(const std::string& path) {
  std::string p = ResolveName(path);
  int f = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (f < 0) return errno == ENOENT;
  bool free = NoConflictingLock(f);
  ::close(f);
  return free;
}

bool ProbeUnheld(const std::string& path) {
  std::string p = ResolveName(path);
  int f = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (f < 0) return errno == ENOENT;
  bool free = NoConflictingLock(f, 0);
  ::close(f);
  return free;
}

int ReserveExclusive(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return OpenRefused;
    NoteFileFailure("create", path, errno);
    return OpenFailed;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !LockRange(fd, F_RDLCK, kReservationByte, 1)) {
    ::close(fd);
    return OpenOk;  // reserved by its name alone, as before
  }
  std::lock_guard<std::mutex> lock(g_holdMutex);
  g_holds.push_back(Hold{st.st_dev, st.st_ino, fd});
  return OpenOk;
}

void ReleaseReservation(const std::string& path) { DropHoldOf(ResolveName(path)); }

WriterTurn::WriterTurn(const std::string& path) : path_(ResolveName(path)) {}

WriterTurn::~WriterTurn() {
  if (fd_ >= 0) ::close(fd_);
}

void WriterTurn::Claim() {
  struct stat now;
  if (lstat(path_.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return;
  if (fd_ >= 0) {
    struct stat held;
    if (fstat(fd_, &held) == 0 && held.st_dev == now.st_dev && held.st_ino == now.st_ino) return;
    ::close(fd_);  // the name means another file now: wait for that one's readers
    fd_ = -1;
  }
  int f = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (f < 0) return;  // a read-only file: no turn, the writer waits as it can
  if (!LockRange(f, F_WRLCK, kTurnByte, 1)) {
    ::close(f);  // another writer has the turn, or a reader is just coming in
    return;
  }
  fd_ = f;
}

int DeleteFileIfSame(const std::string& path, const FileIdentity& expected) {
  std::string p = ResolveName(path);
  int f = ::open(p.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (f < 0) {
    if (errno == ENOENT) return expected.exists ? OpenChanged : OpenMissing;
    NoteFileFailure("delete: open", p, errno);
    return OpenFailed;
  }
  int r;
  if (!LockRange(f, F_WRLCK, 0, kTurnByte)) r = OpenRefused;
  else if (!SameFile(f, p) || !(IdentityOfOpenFile(f) == expected)) r = OpenChanged;
  else if (::unlink(p.c_str()) != 0) {
    NoteFileFailure("unlink", p, errno);
    r = OpenFailed;
  } else {
    r = OpenOk;
  }
  ::close(f);  // readers that waited for us find the name gone and report it missing
  return r;
}

bool operator==(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) return false;
  if (!a.exists) return true;
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs &&
         a.changedNs == b.changedNs;
}

namespace {
FileIdentity IdentityOfStat(const struct stat& st) {
  FileIdentity id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  id.changedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return id;
}
}  // namespace

FileIdentity IdentityOfOpenFile(int fd) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return FileIdentity();
  return IdentityOfStat(st);
}

FileIdentity IdentityOfName(const std::string& path) {
  struct stat st;
  if (stat(ResolveName(path).c_str(), &st) != 0) return FileIdentity();
  return IdentityOfStat(st);
}

int ReplaceFile(const std::string& scratch, const std::string& target, const FileIdentity* expected, ReplaceSync sync) {
  std::string from = ResolveName(scratch);
  std::string to = ResolveName(target);
  struct stat st;
  if (lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    NoteFileFailure("replace (scratch file missing or not an ordinary file)", from, errno);
    return OpenFailed;
  }
  // Windows refuses to replace a file that anyone has open; rename(2) would not. Hold an
  // exclusive lock on the old target across the rename, so no reader can slip in, and readers
  // that were waiting find (by the inode check of their open) that the name now means the new file.
  int held = -1;
  for (int attempt = 0;; ++attempt) {
    int f = ::open(to.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (f < 0 && errno == EACCES) f = ::open(to.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (f < 0) {
      if (errno != ENOENT) {
        NoteFileFailure(errno == ELOOP ? "replace (the target is a link, refused)" : "replace: open target", to,
                        errno);
        return OpenFailed;
      }
      if (expected && expected->exists) return OpenChanged;
      break;
    }
    int acc = fcntl(f, F_GETFL) & O_ACCMODE;
    bool ok = acc == O_RDWR ? LockWhole(f, F_WRLCK) : NoConflictingLock(f);
    if (!ok) {
      ::close(f);
      return OpenRefused;
    }
    if (!SameFile(f, to)) {
      // Another replace got in between our open and our lock.
      ::close(f);
      if (attempt < 100) continue;
      return OpenRefused;
    }
    if (expected && !(IdentityOfOpenFile(f) == *expected)) {
      ::close(f);
      return OpenChanged;
    }
    held = f;
    break;
  }
  // The new content must be on disk before its name is: a power cut must not leave an empty target.
  // A sync that fails (a network file system reports lost write-back there) fails the replace.
  if (sync == ReplaceSynced) {
    int s = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (s < 0 || SysSync(s) != 0) {
      NoteFileFailure(s < 0 ? "replace: open scratch file" : "fdatasync", from, errno);
      if (s >= 0) ::close(s);
      if (held >= 0) ::close(held);
      return OpenFailed;
    }
    ::close(s);
  }
  int r;
  bool injected = Injected(CallRename);
  if (held < 0 && expected) {
    // The target was missing and must still be: never replace a file that appeared meanwhile.
    if (!injected && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) r = OpenOk;
    else r = errno == EEXIST ? OpenChanged : OpenFailed;
  } else {
    r = !injected && ::rename(from.c_str(), to.c_str()) == 0 ? OpenOk : OpenFailed;
  }
  if (r == OpenFailed) NoteFileFailure("rename " + from + " ->", to, errno);
  if (r == OpenOk) DropHold(st);  // the reservation became the target
  if (held >= 0) ::close(held);
  return r;
}

void StartWriteBack(const std::string& path) {
  int fd = ::open(ResolveName(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  // Only a hint: the sync of the replace still decides.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  ::close(fd);
}

void StartWriteBack(int fd) {
  if (fd < 0) return;
  // A failed write is kept in the descriptor's state and told by its close.
  Flush(fd, State(fd));
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CloseFile(int fd) {
  if (fd < 0) return true;
  std::unique_ptr<FdState> s = Unregister(fd);
  bool ok = true;
  if (s) ok = Flush(fd, s.get());
  if (s && s->appendStart >= 0) {
    // An append is kept only whole: one that failed part-way (a full disk) is cut back to where
    // it began, so the file never ends in a cut line. The sync finds write-back errors too.
    if (ok && SysSync(fd) != 0) {
      NoteFileFailure("fdatasync", s->path, errno);
      ok = false;
    }
    if (!ok && ftruncate(fd, s->appendStart) != 0) NoteFileFailure("ftruncate (undoing a failed append)", s->path, errno);
  }
  if (SysClose(fd) != 0 && errno != EINTR) {
    NoteFileFailure("close", s ? s->path : std::string(), errno);
    // An append whose sync succeeded is on disk whole; anything else is a failed write.
    if (!(s && s->appendStart >= 0)) ok = false;
  }
  return ok;
}

bool ReadLineInPlace(int fd, const char** data, size_t* size) {
  *data = nullptr;
  *size = 0;
  if (fd < 0) return false;
  FdState* s = State(fd);
  if (!s->wbuf.empty()) Flush(fd, s);
  size_t scanFrom = s->rpos;
  for (;;) {
    const char* base = s->rbuf.data();
    const void* hit = scanFrom < s->rbuf.size()
                          ? std::memchr(base + scanFrom, '\n', s->rbuf.size() - scanFrom)
                          : nullptr;
    if (hit) {
      size_t end = static_cast<const char*>(hit) - base;
      size_t len = end - s->rpos;
      if (len > 0 && base[end - 1] == '\r') --len;
      *data = base + s->rpos;
      *size = len;
      s->rpos = end + 1;
      return true;
    }
    size_t consumed = s->rpos;
    size_t have = s->rbuf.size();
    if (!Fill(fd, s)) {
      if (s->rpos >= s->rbuf.size()) return false;
      // A last line without a line end.
      size_t len = s->rbuf.size() - s->rpos;
      if (len > 0 && s->rbuf[s->rpos + len - 1] == '\r') --len;
      *data = s->rbuf.data() + s->rpos;
      *size = len;
      s->rpos = s->rbuf.size();
      return true;
    }
    scanFrom = have - consumed;  // Fill moved the unread bytes to the front
  }
}

bool ReadLine(int fd, std::string& line) {
  const char* data;
  size_t size;
  bool got = ReadLineInPlace(fd, &data, &size);
  line.assign(data ? data : "", size);
  return got;
}

bool AtEnd(int fd) {
  if (fd < 0) return true;
  FdState* s = State(fd);
  if (s->rpos < s->rbuf.size()) return false;
  if (!s->wbuf.empty()) Flush(fd, s);
  return !Fill(fd, s);
}

bool PositionFile(int fd, bool atEnd) {
  if (fd < 0) return false;
  FdState* s = State(fd);
  if (!s->wbuf.empty() && !Flush(fd, s)) return false;
  if (lseek(fd, 0, atEnd ? SEEK_END : SEEK_SET) < 0) {
    NoteFileFailure("lseek", s->path, errno);
    return false;
  }
  s->rbuf.clear();
  s->rpos = 0;
  s->eof = false;
  return true;
}

bool WriteBytes(int fd, const std::string& bytes) {
  if (fd < 0) return false;
  FdState* s = State(fd);
  if (s->writeFailed) return false;
  s->wbuf.append(bytes);
  if (s->wbuf.size() >= kWriteChunk) return Flush(fd, s);
  return true;
}

char* AppendSpace(int fd, size_t n) {
  if (fd < 0) return nullptr;
  FdState* s = State(fd);
  if (s->wbuf.size() >= kWriteChunk) Flush(fd, s);
  if (s->writeFailed) return nullptr;
  size_t at = s->wbuf.size();
  s->wbuf.resize(at + n);
  return s->wbuf.data() + at;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(ResolveName(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) {
  std::string p = ResolveName(path);
  DropHoldOf(p);
  return ::unlink(p.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::string a = ResolveName(from), b = ResolveName(to);
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0) return false;
  // Like Windows, a rename never overwrites another file (a change of case alone is allowed).
  if (stat(b.c_str(), &sb) == 0 && !(sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)) return false;
  return ::rename(a.c_str(), (b == a ? to : b).c_str()) == 0;
}

bool IsReadOnly(const std::string& path) {
  struct stat st;
  if (stat(ResolveName(path).c_str(), &st) != 0) return false;
  return (st.st_mode & 0222) == 0;
}

bool SetReadOnly(const std::string& path, bool readOnly) {
  std::string p = ResolveName(path);
  struct stat st;
  if (lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  mode_t m = st.st_mode & 07777;
  mode_t n = readOnly ? (m & ~static_cast<mode_t>(0222)) : (m | S_IWUSR | ((m & 0044) >> 1));
  return n == m || chmod(p.c_str(), n) == 0;
}

long long FileSize(const std::string& path) {
  struct stat st;
  if (stat(ResolveName(path).c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool MakeDirectory(const std::string& path) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  return errno == EEXIST && DirectoryExists(path);
}

namespace {
std::string g_privateRootForTest;

// A folder that only this user can enter: ours, no link, nobody else's bits set.
bool IsOwnPrivateFolder(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}
}  // namespace

void SetPrivateFolderRootForTest(const std::string& dir) { g_privateRootForTest = dir; }

std::string PrivateFolder(const std::string& name) {
  std::string root = g_privateRootForTest;
  if (root.empty()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && IsOwnPrivateFolder(runtime)) root = runtime;
  }
  if (root.empty()) {
    root = JoinPath(HomeRoot(), ".cache");
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
      NoteFileFailure("mkdir", root, errno);
      return {};
    }
  }
  std::string dir = JoinPath(root, "brenvale-" + name);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    NoteFileFailure("mkdir", dir, errno);
    return {};
  }
  if (!IsOwnPrivateFolder(dir)) {
    NoteFileFailure("mkdir (not a private folder of this user, refused)", dir, 0);
    return {};
  }
  return dir;
}

int WriteNewPrivateFile(const std::string& path, const std::string& bytes) {
  int fd = Injected(CallOpen) ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return OpenRefused;
    NoteFileFailure("open", path, errno);
    return OpenFailed;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = SysWrite(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      NoteFileFailure("write", path, n < 0 ? errno : ENOSPC);
      ::close(fd);
      ::unlink(path.c_str());
      return OpenFailed;
    }
    done += static_cast<size_t>(n);
  }
  if (SysClose(fd) != 0) {
    NoteFileFailure("close", path, errno);
    ::unlink(path.c_str());
    return OpenFailed;
  }
  return OpenOk;
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (MatchFrom(pattern, 0, name, 0)) return true;
  // As on Windows, "Make.*" also names "Make", and "*.*" every file.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return MatchFrom(pattern.substr(0, pattern.size() - 2), 0, name, 0);
  return false;
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern) {
  return ListFiles(dir, std::vector<std::string>{pattern});
}

std::vector<std::string> ListFiles(const std::string& dir, const std::vector<std::string>& patterns) {
  std::vector<std::string> out;
  std::string d = dir.empty() ? "." : dir;
  DIR* h = opendir(d.c_str());
  if (!h) return out;
  while (struct dirent* e = readdir(h)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool wanted = false;
    for (const std::string& pattern : patterns) wanted = wanted || WildcardMatch(pattern, name);
    if (!wanted) continue;
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st;
      regular = stat((d + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) out.push_back(name);
  }
  closedir(h);
  // Sorted ignoring case, names that differ only in case in byte order. Each name is folded once
  // rather than at every comparison: a data directory holds a file per client, and the index
  // rebuild lists them all.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(out.size());
  for (std::string& name : out) {
    std::string folded = name;
    for (char& c : folded) c = static_cast<char>(LowerChar(static_cast<unsigned char>(c)));
    keyed.emplace_back(std::move(folded), std::move(name));
  }
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < keyed.size(); ++i) out[i] = std::move(keyed[i].second);
  return out;
}

namespace {

std::string FoldCase(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(LowerChar(static_cast<unsigned char>(c)));
  return out;
}

// The names of a directory by their folded form, kept while the directory is unchanged: a data
// directory holds a file per client, and listing ten thousand names for every missing file that a
// start-up, a menu probe or the in-use check after a commit asks for costs whole milliseconds.
// On a local file system the kernel reports every change to the directory (by any process) through
// inotify, so a listing follows the changes instead of being made again; the watch is placed
// before the listing is read, and the changes reported meanwhile are applied over it afterwards.
// Elsewhere (a share of another workstation, whose changes no local watch sees) a listing is
// trusted only while the directory's times are unchanged, and only when the coarse clock (which
// stamps directory changes) had already moved past the directory's last change when it was made,
// so a change made in the same tick as the listing still gives the directory a newer time.
struct DirListing {
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec modified = {}, changed = {};
  int watch = -1;  // the inotify watch that keeps the listing current; -1 for none
  // Every name by its folded form; the first in byte order is the one a lookup gives.
  std::unordered_map<std::string, std::vector<std::string>> byFolded;
};
std::mutex g_listingMutex;
std::vector<DirListing> g_listings;  // a few directories at most
int g_changes = -2;                  // the inotify descriptor; -2 before the first use, -1 for none

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
bool Before(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// File systems whose changes all pass through this machine's kernel, so that a watch sees them.
bool IsLocalFileSystem(const char* dir) {
  struct statfs fs;
  if (statfs(dir, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x01021994:  // tmpfs
    case 0x9123683E:  // btrfs
    case 0x58465342:  // xfs
    case 0x794C7630:  // overlayfs
      return true;
    default:
      return false;
  }
}

void AddName(DirListing& l, const std::string& name) {
  std::vector<std::string>& names = l.byFolded[FoldCase(name)];
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void RemoveName(DirListing& l, const std::string& name) {
  auto it = l.byFolded.find(FoldCase(name));
  if (it == l.byFolded.end()) return;
  std::erase(it->second, name);
  if (it->second.empty()) l.byFolded.erase(it);
}

void DropListing(std::vector<DirListing>::iterator l) {
  if (l->watch >= 0 && g_changes >= 0) inotify_rm_watch(g_changes, l->watch);
  g_listings.erase(l);
}

// Applies the changes reported since the last look to the watched listings. A listing whose
// watch ended, or every listing when the kernel's queue overflowed, is dropped: the next lookup
// lists its directory again.
void ApplyReportedChanges() {
  if (g_changes < 0) return;
  alignas(struct inotify_event) char buffer[16384];
  for (;;) {
    ssize_t got = read(g_changes, buffer, sizeof buffer);
    if (got <= 0) return;  // EAGAIN: nothing more reported
    for (ssize_t at = 0; at < got;) {
      const struct inotify_event* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
      if (e->mask & IN_Q_OVERFLOW) {
        while (!g_listings.empty()) DropListing(g_listings.end() - 1);
        continue;
      }
      auto l = std::find_if(g_listings.begin(), g_listings.end(),
                            [&](const DirListing& d) { return d.watch == e->wd; });
      if (l == g_listings.end()) continue;
      if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
        if (e->mask & IN_IGNORED) l->watch = -1;  // the kernel has removed it already
        DropListing(l);
        continue;
      }
      if (e->len == 0) continue;
      std::string name = e->name;  // padded with NULs
      if (e->mask & (IN_CREATE | IN_MOVED_TO)) AddName(*l, name);
      if (e->mask & (IN_DELETE | IN_MOVED_FROM)) RemoveName(*l, name);
    }
  }
}

// A watch on the directory before it is listed, or -1 when its changes cannot be followed.
int WatchDirectory(const char* dir) {
  if (g_changes == -2) g_changes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (g_changes < 0 || !IsLocalFileSystem(dir)) return -1;
  return inotify_add_watch(g_changes, dir,
                           IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                               IN_ONLYDIR);
}

std::string FirstOf(const DirListing& l, const std::string& folded) {
  auto it = l.byFolded.find(folded);
  if (it == l.byFolded.end() || it->second.empty()) return "";
  return *std::min_element(it->second.begin(), it->second.end());
}

// The existing name of base in dir ignoring case; "" when none.
std::string FindNoCase(const std::string& dir, const std::string& base) {
  const char* d = dir.empty() ? "." : dir.c_str();
  struct stat ds;
  if (stat(d, &ds) != 0) return "";
  std::string folded = FoldCase(base);
  std::lock_guard<std::mutex> lock(g_listingMutex);
  ApplyReportedChanges();
  for (auto l = g_listings.begin(); l != g_listings.end(); ++l) {
    if (l->device != ds.st_dev || l->inode != ds.st_ino) continue;
    if (l->watch >= 0 || (SameTime(l->modified, ds.st_mtim) && SameTime(l->changed, ds.st_ctim)))
      return FirstOf(*l, folded);
    DropListing(l);
    break;
  }
  struct timespec now;
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  DirListing listing;
  listing.watch = WatchDirectory(d);
  DIR* h = opendir(d);
  if (!h) {
    if (listing.watch >= 0) inotify_rm_watch(g_changes, listing.watch);
    return "";
  }
  listing.device = ds.st_dev;
  listing.inode = ds.st_ino;
  listing.modified = ds.st_mtim;
  listing.changed = ds.st_ctim;
  while (struct dirent* e = readdir(h)) AddName(listing, e->d_name);
  closedir(h);
  // What changed while the directory was read is applied when the listing is next used.
  std::string found = FirstOf(listing, folded);
  if (listing.watch >= 0 || (Before(ds.st_mtim, now) && Before(ds.st_ctim, now))) {
    if (g_listings.size() >= 4) DropListing(g_listings.begin());
    g_listings.push_back(std::move(listing));
  }
  return found;
}

}  // namespace

std::string ResolveName(const std::string& name) {
  if (name.empty()) return name;
  struct stat st;
  if (lstat(name.c_str(), &st) == 0) return name;
  std::string base;
  std::string dir = DirOf(name, &base);
  if (base.empty()) return name;
  std::string best = FindNoCase(dir, base);
  if (best.empty()) return name;
  return dir.empty() ? best : (dir == "/" ? "/" + best : dir + "/" + best);
}

}  // namespace plat
