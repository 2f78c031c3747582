#include "core/datafile.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <unordered_map>

#include "core/message.h"
#include "core/record.h"
#include "platform/clock.h"
#include "platform/faillog.h"
#include "platform/files.h"
#include "platform/paths.h"

std::string TempFileName;

namespace {

// A file number is the descriptor plus one, so that 0 stays "none" even for descriptor 0.
// The descriptor's buffers live in the platform's table, which is safe from two threads.
inline int ToNumber(int fd) { return fd + 1; }
inline int ToFd(int file) { return file - 1; }

constexpr int kWaitMs = 1000;
constexpr int kStepMs = 10;

std::atomic<bool> g_dataChanged{false};

// Files opened for writing by number, and the scratch files whose writing failed: a commit of
// such a file would put a half-written file in place of a whole one.
std::mutex g_writeMutex;
std::unordered_map<int, std::string> g_writers;
std::set<std::string> g_failedWrites;

// What each target meant when this thread last opened it for reading. A commit that follows a
// read of its target (the rewrite pattern) replaces the target only while it is still that file:
// had another workstation committed or appended in between, replacing it would silently drop
// that change. Such a commit reports the failure instead, like one that could not replace.
// Reads older than a rewrite can take are not held against a commit.
struct ReadMark {
  plat::FileIdentity identity;
  int64_t atMs;
};
constexpr int64_t kReadMarkMs = 30000;
thread_local std::unordered_map<std::string, ReadMark> t_readMarks;

// Marks are kept by full path: the current directory may change between two steps.
std::string MarkKey(const std::string& name) {
  std::string n = plat::ResolveName(name);
  return !n.empty() && n[0] == '/' ? n : plat::JoinPath(plat::CurrentDirectory(), n);
}

void MarkRead(const std::string& name, const plat::FileIdentity& identity) {
  if (t_readMarks.size() > 256) t_readMarks.clear();
  t_readMarks[MarkKey(name)] = ReadMark{identity, plat::MonotonicMs()};
}

// Our own direct write of the target makes an earlier read of it no measure of other changes.
void ForgetRead(const std::string& name) {
  if (!t_readMarks.empty()) t_readMarks.erase(MarkKey(name));
}

bool TakeReadMark(const std::string& target, plat::FileIdentity* identity) {
  if (t_readMarks.empty()) return false;
  auto it = t_readMarks.find(MarkKey(target));
  if (it == t_readMarks.end()) return false;
  bool fresh = plat::MonotonicMs() - it->second.atMs <= kReadMarkMs;
  *identity = it->second.identity;
  t_readMarks.erase(it);
  return fresh;
}

bool CountsAsData(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  return tail == ".wsc" || tail == ".wsd" || tail == ".wst";
}

void NoteWriter(int fd, const std::string& name) {
  std::lock_guard<std::mutex> lock(g_writeMutex);
  g_writers[fd] = name;
  g_failedWrites.erase(name);
}

bool TakeFailedWrite(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_writeMutex);
  return g_failedWrites.erase(name) > 0;
}

// The user reads the plain message; the log keeps what the system said.
void LogWhy(const std::string& what, const std::string& name) {
  plat::FileFailure last = plat::LastFileFailure();
  plat::LogCause(what + " " + name + (last.call.empty() ? std::string(": held by another process")
                                                         : " (" + plat::DescribeFailure(last) + ")"));
  plat::ClearLastFileFailure();
}

void OpenFailedMessage(const std::string& name) {
  LogWhy("Open file failed for", name);
  ShowMessage("Open file failed for " + name + " and some data may have been lost" + FieldSeparator +
                  "Please record the file name and contact the developer" + FieldSeparator +
                  "See Help About for contact information",
              "o", "Error");
}

std::string WriteErrorText(const std::string& target) {
  return "Error writing file " + target + " - Some data may have been lost" + FieldSeparator +
         "Please record the file name and contact the developer" + FieldSeparator +
         "See Help About for contact information";
}

void WriteErrorMessage(const std::string& target) {
  LogWhy("Error writing file", target);
  ShowMessage(WriteErrorText(target), "o", "Error");
}

// One attempt, then 10 ms steps until more than a second has passed (a monotonic clock, so
// midnight or a clock change does not matter). OpenMissing ends the wait at once.
template <typename Open>
int OpenWithWait(Open open, int* fd) {
  plat::ClearLastFileFailure();
  int r = open(fd);
  if (r != plat::OpenRefused) return r;
  int64_t start = plat::MonotonicMs();
  for (;;) {
    plat::SleepMs(kStepMs);
    r = open(fd);
    if (r != plat::OpenRefused) return r;
    if (plat::MonotonicMs() - start > kWaitMs) return plat::OpenRefused;
  }
}

// An exclusive open with the wait. A writer waiting for readers claims its turn, so readers that
// keep coming cannot keep it out.
int OpenAsWriter(const std::string& name, int (*open)(const std::string&, int*), int* fd) {
  plat::WriterTurn turn(name);
  return OpenWithWait(
      [&](int* f) {
        int o = open(name, f);
        if (o == plat::OpenRefused) turn.Claim();
        return o;
      },
      fd);
}

}  // namespace

// Seconds since midnight to the hundredth (the thousandth dropped), the shortest text, no point.
std::string ScratchNameAt(int hour, int minute, int second, int millisecond) {
  long cs = ((hour * 3600L + minute * 60L + second) * 1000L + millisecond) / 10;
  long whole = cs / 100, frac = cs % 100;
  std::string s = std::to_string(whole);
  if (frac % 10 == 0 && frac != 0) s += static_cast<char>('0' + frac / 10);
  else if (frac != 0) s += (frac < 10 ? "0" : "") + std::to_string(frac);
  s += ".tmp";
  if (s.size() > 19) s.resize(19);
  return s;
}

namespace {

std::string ScratchNameNow() {
  plat::LocalTime t = plat::Now();
  return ScratchNameAt(t.hour, t.minute, t.second, t.millisecond);
}

// The commit. With quietWhenChanged a target that changed since it was read gives CommitTargetChanged
// with no message, so that the rewrite can read it again and redo its change.
int Commit(const std::string& scratch, const std::string& target, bool setFlag, bool quietWhenChanged = false) {
  if (scratch.empty() || target.empty()) {
    WriteErrorMessage(target);
    return CommitFailed;
  }
  plat::ClearLastFileFailure();
  int64_t start = plat::MonotonicMs();
  bool ok = false;
  // 1. Wait until nobody (this process included) has the scratch file open.
  while (plat::FileExists(scratch)) {
    if (plat::ProbeExclusive(scratch)) {
      ok = true;
      break;
    }
    if (plat::MonotonicMs() - start > kWaitMs) break;
    plat::SleepMs(kStepMs);
  }
  if (ok && TakeFailedWrite(plat::ResolveName(scratch))) ok = false;
  plat::FileIdentity read;
  bool check = TakeReadMark(target, &read);
  // 2. Replace the target in one step, retrying while someone has it open. Readers that come
  // meanwhile wait for our turn, so a stream of them cannot hold the replace off.
  bool changed = false;
  if (ok) {
    ok = false;
    plat::WriterTurn turn(target);
    for (;;) {
      int r = plat::ReplaceFile(scratch, target, check ? &read : nullptr);
      if (r == plat::OpenOk) {
        ok = true;
        break;
      }
      changed = r == plat::OpenChanged;
      if (r != plat::OpenRefused || plat::MonotonicMs() - start > kWaitMs) break;
      turn.Claim();
      plat::SleepMs(kStepMs);
    }
  }
  if (!ok) {
    if (changed) {
      plat::LogCause("Error writing file " + target + ": changed by another workstation since it was read");
      if (quietWhenChanged) return CommitTargetChanged;
      ShowMessage(WriteErrorText(target), "o", "Error");
      return CommitFailed;
    }
    WriteErrorMessage(target);
    return CommitFailed;
  }
  if (setFlag) g_dataChanged.store(true);
  return CommitDone;
}

// After a commit the scratch name is free: reserve it again for the next rewrite.
void ReserveTempFileAgain() {
  if (!TempFileName.empty() && plat::ReserveExclusive(TempFileName) == plat::OpenRefused) {
    // Someone took the name in the moment it was free: draw a new one.
    TempFileName = ChooseTempFileName();
  }
}

}  // namespace

std::string ChooseTempFileName() {
  // The name is reserved by creating the file: two workstations that start in the same hundredth
  // of a second would otherwise both write into one scratch file.
  std::string name;
  for (int attempt = 0; attempt < 3000; ++attempt) {
    name = ScratchNameNow();
    int r = plat::ReserveExclusive(name);
    if (r == plat::OpenOk) return name;
    if (r != plat::OpenRefused) return name;  // an unwritable directory: the writes will report it
    plat::SleepMs(1);
  }
  return name;
}

int OpenDataFileForReadEx(const std::string& name, bool* refused) {
  if (refused) *refused = false;
  if (name.empty()) return 0;
  int fd = -1;
  int r = OpenWithWait([&](int* f) { return plat::OpenShared(name, f); }, &fd);
  if (r == plat::OpenOk) {
    MarkRead(name, plat::IdentityOfOpenFile(fd));
    return ToNumber(fd);
  }
  if (r == plat::OpenMissing) {
    MarkRead(name, plat::FileIdentity());
    return 0;
  }
  if (refused) *refused = true;
  OpenFailedMessage(name);
  return 0;
}

int OpenDataFileForRead(const std::string& name) { return OpenDataFileForReadEx(name, nullptr); }

RecordsRead ForEachRecord(const std::string& name, const std::function<bool(const std::string& record)>& visit) {
  bool refused = false;
  int in = OpenDataFileForReadEx(name, &refused);
  if (in == 0) return refused ? RecordsRead::Refused : RecordsRead::Missing;
  std::string record;
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    if (!record.empty() && !visit(record)) break;
  }
  CloseDataFile(in);
  return RecordsRead::Read;
}

RecordsRead ReadEveryRecord(const std::string& name, const std::function<void(const std::string& record)>& visit) {
  return ForEachRecord(name, [&](const std::string& record) {
    visit(record);
    return true;
  });
}

RecordsRead ForEachTextLine(const std::string& name, const std::function<bool(const std::string& line)>& visit) {
  bool refused = false;
  int in = OpenDataFileForReadEx(name, &refused);
  if (in == 0) return refused ? RecordsRead::Refused : RecordsRead::Missing;
  std::string line;
  while (DataFileHasMore(in)) {
    ReadTextLine(in, line);
    if (!visit(line)) break;
  }
  CloseDataFile(in);
  return RecordsRead::Read;
}

std::string FirstRecord(const std::string& name, const std::function<bool(const std::string& record)>& test) {
  std::string found;
  ForEachRecord(name, [&](const std::string& record) {
    if (!test(record)) return true;
    found = record;
    return false;
  });
  return found;
}

int OpenRewrite(const std::string& target, bool mustExist, int& in, int& out) {
  bool refused = false;
  out = 0;
  in = OpenDataFileForReadEx(target, &refused);
  if (refused || (mustExist && in == 0)) return 1;
  out = OpenDataFileForWrite(TempFileName);
  if (out == 0) {
    CloseDataFile(in);
    in = 0;
    return 1;
  }
  return 0;
}

int OpenDataFileForReadQuiet(const std::string& name) {
  if (name.empty()) return 0;
  int fd = -1;
  return plat::OpenShared(name, &fd) == plat::OpenOk ? ToNumber(fd) : 0;
}

int OpenDataFileForWrite(const std::string& name) {
  if (CountsAsData(name)) g_dataChanged.store(true);
  if (name.empty()) return 0;
  int fd = -1;
  int r = OpenAsWriter(name, plat::OpenExclusiveWrite, &fd);
  if (r != plat::OpenOk) {
    OpenFailedMessage(name);
    return 0;
  }
  NoteWriter(fd, plat::ResolveName(name));
  ForgetRead(name);
  return ToNumber(fd);
}

int OpenDataFileForAppend(const std::string& name) {
  if (CountsAsData(name)) g_dataChanged.store(true);
  if (name.empty()) return 0;
  int fd = -1;
  if (plat::OpenExclusiveAppend(name, &fd) != plat::OpenOk) return 0;
  NoteWriter(fd, plat::ResolveName(name));
  ForgetRead(name);
  return ToNumber(fd);
}

int AppendRecordDrawnFromFile(const std::string& name, const std::function<void(const std::string& record)>& visit,
                              const std::function<std::string()>& make) {
  if (name.empty()) return AppendRefused;
  int fd = -1;
  int r = OpenAsWriter(name, plat::OpenExclusiveAppend, &fd);
  if (r != plat::OpenOk) {
    LogWhy("Append refused for", name);
    return AppendRefused;
  }
  if (CountsAsData(name)) g_dataChanged.store(true);
  NoteWriter(fd, plat::ResolveName(name));
  ForgetRead(name);
  int file = ToNumber(fd);
  bool positioned = plat::PositionFile(fd, false);
  std::string record;
  while (positioned && DataFileHasMore(file)) {
    ReadRecord(file, record);
    if (!record.empty()) visit(record);
  }
  std::string made = positioned ? make() : std::string();
  // Whatever the reading left, the new record goes after the last byte of the file.
  if (positioned && !made.empty()) {
    positioned = plat::PositionFile(fd, true);
    if (positioned) WriteRecord(file, made);
  }
  bool closed = CloseDataFile(file);
  if (!positioned || !closed) {
    LogWhy("Append failed for", name);
    return AppendFailed;
  }
  return AppendDone;
}

bool DataFileHasMore(int file) { return file > 0 && !plat::AtEnd(ToFd(file)); }

void ReadRecord(int file, std::string& record) {
  // Unscrambled straight out of the read buffer into the caller's string (whose old bytes are
  // all overwritten, so they need no clearing first): every scan of the system reads here.
  const char* line;
  size_t size;
  int fd = ToFd(file);
  while (file > 0 && plat::ReadLineInPlace(fd, &line, &size)) {
    if (size > 0 || plat::AtEnd(fd)) {
      UnscrambleRecordFrom(line, size, record);
      return;
    }
  }
  record.clear();
}

void WriteRecord(int file, const std::string& record) {
  if (file <= 0) return;
  size_t n = record.size();
  while (n > 0 && (record[n - 1] == FieldSeparator || record[n - 1] == SegmentSeparator)) --n;
  // A line end inside a record would split it into two damaged lines; records never hold one.
  if (std::memchr(record.data(), '\n', n) || std::memchr(record.data(), '\r', n)) {
    std::string line = record.substr(0, n);
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    ScrambleRecordInPlace(line);
    plat::WriteBytes(ToFd(file), line + "\r\n");
    return;
  }
  // Scrambled straight into the write buffer.
  if (char* line = plat::AppendSpace(ToFd(file), n + 2)) {
    ScrambleRecordInto(record.data(), n, line);
    line[n] = '\r';
    line[n + 1] = '\n';
  }
}

void ReadTextLine(int file, std::string& line) {
  line.clear();
  if (file > 0) plat::ReadLine(ToFd(file), line);
}

void WriteTextLine(int file, const std::string& line) {
  if (file > 0) plat::WriteBytes(ToFd(file), line + "\r\n");
}

void StartDataFileWriteBack(int file) {
  if (file > 0) plat::StartWriteBack(ToFd(file));
}

bool CloseDataFile(int file) {
  if (file <= 0) return true;
  int fd = ToFd(file);
  std::string writer;
  {
    std::lock_guard<std::mutex> lock(g_writeMutex);
    auto it = g_writers.find(fd);
    if (it != g_writers.end()) {
      writer = it->second;
      g_writers.erase(it);
    }
  }
  bool ok = plat::CloseFile(fd);
  if (!ok && !writer.empty()) {
    std::lock_guard<std::mutex> lock(g_writeMutex);
    g_failedWrites.insert(writer);
  }
  return ok;
}

void ShowWriteErrorMessage(const std::string& target) { WriteErrorMessage(target); }

int CommitScratchFile(const std::string& scratch, const std::string& target) {
  return Commit(scratch, target, true);
}

int CommitTempFile(const std::string& target) {
  int r = Commit(TempFileName, target, true);
  if (r == CommitDone) ReserveTempFileAgain();
  return r;
}

int CommitTempFileAsNew(const std::string& target) {
  // Measured against a missing target: the replace then never overwrites a file that exists.
  t_readMarks[MarkKey(target)] = ReadMark{plat::FileIdentity(), plat::MonotonicMs()};
  int r = Commit(TempFileName, target, true, true);
  if (r == CommitDone) ReserveTempFileAgain();
  return r;
}

namespace {

constexpr int kRewriteAttempts = 12;

// A short random pause that grows with the attempts, so that workstations that collided once
// do not collide again in step.
void BackOff(int attempt) {
  thread_local std::mt19937 rng{std::random_device{}()};
  int most = 4 + 8 * attempt;
  plat::SleepMs(2 + static_cast<int>(rng() % static_cast<unsigned>(most)));
}

}  // namespace

int RewriteDataFileVia(const std::string& scratch, const std::string& target, bool mustExist, bool setFlag,
                       const RewriteFn& copy) {
  for (int attempt = 1;; ++attempt) {
    bool refused = false;
    int in = OpenDataFileForReadEx(target, &refused);
    if (refused) return RewriteNotRead;  // the open has told the user; never write back unread
    if (mustExist && in == 0) return RewriteMissing;
    plat::FileIdentity was = in ? plat::IdentityOfOpenFile(ToFd(in)) : plat::FileIdentity();
    int out = OpenDataFileForWrite(scratch);
    if (out == 0) {
      CloseDataFile(in);
      return RewriteFailed;
    }
    RewriteStep step = copy(in, out);
    CloseDataFile(in);
    CloseDataFile(out);
    int r = CommitFailed;
    if (step == NothingToChange) {
      TakeReadMark(target, &was);
      return RewriteAbandoned;
    }
    if (step == DeleteTarget) {
      TakeReadMark(target, &was);
      // Like a replace, the delete waits (its turn claimed) while someone has the file open.
      int d = plat::DeleteFileIfSame(target, was);
      plat::WriterTurn turn(target);
      for (int64_t start = plat::MonotonicMs(); d == plat::OpenRefused && plat::MonotonicMs() - start <= kWaitMs;) {
        turn.Claim();
        plat::SleepMs(kStepMs);
        d = plat::DeleteFileIfSame(target, was);
      }
      if (d == plat::OpenOk || d == plat::OpenMissing) {
        if (setFlag) g_dataChanged.store(true);
        return RewriteDone;
      }
      r = d == plat::OpenChanged ? CommitTargetChanged : CommitFailed;
      if (r == CommitFailed) WriteErrorMessage(target);
    } else {
      r = Commit(scratch, target, setFlag, true);
    }
    if (r == CommitDone) {
      if (scratch == TempFileName) ReserveTempFileAgain();
      return RewriteDone;
    }
    if (r == CommitFailed) return RewriteFailed;
    if (attempt >= kRewriteAttempts) {
      ShowMessage(WriteErrorText(target), "o", "Error");
      return RewriteFailed;
    }
    BackOff(attempt);
  }
}

int RewriteDataFile(const std::string& target, bool mustExist, const RewriteFn& copy) {
  if (TempFileName.empty()) TempFileName = ChooseTempFileName();
  return RewriteDataFileVia(TempFileName, target, mustExist, true, copy);
}

int CommitTempFileUnlessChanged(const std::string& target) {
  int r = Commit(TempFileName, target, true, true);
  if (r == CommitDone) ReserveTempFileAgain();
  return r;
}

int CommitScratchFileUnlessChanged(const std::string& scratch, const std::string& target) {
  return Commit(scratch, target, true, true);
}

int CommitScratchFileQuietFlag(const std::string& scratch, const std::string& target) {
  return Commit(scratch, target, false);
}

std::string DataChangedFlag() { return g_dataChanged.load() ? "x" : ""; }
void SetDataChangedFlag(const std::string& value) { g_dataChanged.store(!value.empty()); }
