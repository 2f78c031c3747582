/*
 * Turns the program's Windows paths into Linux ones and answers questions about directories.
 * MapWindowsPath takes its root from HomeRoot, which prefers a root set by a test over SystemHome
 * and holds one lock while it chooses. The directory queries report a failed system call as an
 * empty string or false.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace plat {

namespace {

std::mutex g_rootMutex;
std::string g_testRoot;

std::string SystemHome() {
  const char* h = std::getenv("HOME");
  if (h && *h) return h;
  struct passwd* pw = getpwuid(getuid());
  if (pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

}  // namespace

std::string HomeRoot() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  return g_testRoot.empty() ? SystemHome() : g_testRoot;
}

void SetHomeRootForTest(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  g_testRoot = dir;
}

// Only the drive "C:" is named by the program; its root is the home directory. Every other
// path keeps its text with backslashes turned into slashes.
std::string MapWindowsPath(const std::string& windowsPath) {
  std::string p = windowsPath;
  std::string prefix;
  if (p.size() >= 2 && (p[0] == 'C' || p[0] == 'c') && p[1] == ':') {
    prefix = HomeRoot();
    p = p.substr(2);
    // Drive-relative text gets a slash too, so the home prefix cannot run into the name: with home
    // /home/u, C:x becomes /home/u/x.
    if (p.empty() || (p[0] != '\\' && p[0] != '/')) p = "/" + p;
  }
  for (char& c : p)
    if (c == '\\') c = '/';
  if (!prefix.empty()) {
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    // With / as home, C:\a must give /a, not //a.
    if (prefix == "/") prefix.clear();
  }
  return prefix + p;
}

std::string ProgramDirectory() {
  std::string buf(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) return "";
  // readlink writes no terminator; its count is the only length.
  buf.resize(static_cast<size_t>(n));
  size_t slash = buf.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return buf.substr(0, slash);
}

std::string CurrentDirectory() {
  std::string buf(4096, '\0');
  while (!getcwd(buf.data(), buf.size())) {
    // Only a buffer that is too small is worth a retry; doubling ends once 2 MiB fails.
    if (errno != ERANGE || buf.size() > (1u << 20)) return "";
    buf.resize(buf.size() * 2);
  }
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

bool SetCurrentDirectory(const std::string& dir) { return !dir.empty() && chdir(dir.c_str()) == 0; }

bool DirectoryWritable(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Creating entries in a directory needs search permission as well as write.
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  // An absolute name wins over dir.
  if (!name.empty() && name[0] == '/') return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace plat
