/*
 * Turns a failed file operation into one stamped line, appended to the log file and copied to
 * stderr. NoteFileFailure stores the failure for its thread, words it with DescribeFailure and
 * hands it to LogCause, which opens and closes the log for each line. One mutex guards both the
 * path override and the writing.
 */
#include "platform/faillog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/paths.h"
#include "platform/product.h"

namespace plat {

namespace {

std::mutex g_logMutex;
std::string g_logPath;
thread_local FileFailure t_last;

void MakeDirectories(const std::string& dir) {
  // Starts at 1 to skip the leading slash: "/a/b" makes "/a", then "/a/b". Results are ignored, as
  // existing folders fail here normally.
  for (size_t p = 1; p <= dir.size(); ++p) {
    if (p == dir.size() || dir[p] == '/') ::mkdir(dir.substr(0, p).c_str(), 0700);
  }
}

std::string DefaultLogPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* envHome = std::getenv("HOME");
  std::string home = HomeRoot();
  // A test's home root wins over the environment, so tests never write into the user's log.
  bool ownHome = envHome && home == envHome;
  // XDG_STATE_HOME counts only when it is absolute and HomeRoot agrees with HOME.
  std::string base = state && *state && state[0] == '/' && ownHome ? std::string(state) : home + "/.local/state";
  return base + "/" + ProductFileName + "/" + ProductFileName + ".log";
}

std::string Stamp() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tmv;
  localtime_r(&ts.tv_sec, &tmv);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03ld %s[%ld] ", tmv.tm_year + 1900,
                tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec, ts.tv_nsec / 1000000L,
                ProductFileName, static_cast<long>(getpid()));
  return buf;
}

void WriteFully(int fd, const std::string& s) {
  const char* p = s.data();
  size_t n = s.size();
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    // Gives up silently, since reporting a failure from here would lead back into the log.
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

}  // namespace

void SetLogFilePath(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_logPath = path;
}

std::string LogFilePath() {
  {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (!g_logPath.empty()) return g_logPath;
  }
  return DefaultLogPath();
}

void LogCause(const std::string& text) {
  // The calls below change errno, and the caller may still need its own value.
  int saved = errno;
  std::string line = Stamp() + text + "\n";
  // Must come before the lock: LogFilePath takes the same mutex, which is not recursive.
  std::string path = LogFilePath();
  std::lock_guard<std::mutex> lock(g_logMutex);
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) MakeDirectories(path.substr(0, slash));
  // Never through a link: the log is this user's own file.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    WriteFully(fd, line);
    ::close(fd);
  }
  // Reached even when the log could not be opened, so the cause still shows on stderr.
  WriteFully(2, line);
  errno = saved;
}

std::string DescribeFailure(const FileFailure& failure) {
  std::string s = failure.call + " " + failure.path;
  // With error 0 the text ends after the path.
  if (failure.error) s += std::string(": ") + std::strerror(failure.error);
  return s;
}

void NoteFileFailure(const std::string& call, const std::string& path, int error) {
  t_last = FileFailure{call, path, error};
  LogCause(DescribeFailure(t_last));
}

FileFailure LastFileFailure() { return t_last; }
void ClearLastFileFailure() { t_last = FileFailure(); }

}  // namespace plat
