#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"

namespace plat {

namespace {
int g_lockFd = -1;
std::string g_socketPath;

std::string RuntimeDir() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir && access(dir, W_OK) == 0) return dir;
  return "/tmp";
}

bool SendActivate(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
            write(fd, "activate\n", 9) == 9;
  close(fd);
  return ok;
}
}  // namespace

std::string InstanceSocketPath() { return g_socketPath; }

int ClaimSingleInstance(const std::string& name) {
  std::string base = RuntimeDir() + "/" + name + "-" + std::to_string(getuid());
  g_socketPath = base + ".sock";
  int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A lock file that cannot be opened at all (in a shared /tmp it may belong to someone else)
  // says nothing about another copy: run rather than refuse to start.
  if (fd < 0) return 0;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    g_lockFd = fd;
    unlink(g_socketPath.c_str());  // left by a copy that died
    return 0;
  }
  close(fd);
  // The first copy may still be starting and not listening yet: keep asking for a while.
  int64_t start = MonotonicMs();
  while (!SendActivate(g_socketPath) && MonotonicMs() - start < 3000) SleepMs(50);
  return 1;
}

void ReleaseSingleInstance() {
  if (g_lockFd < 0) return;
  unlink(g_socketPath.c_str());
  g_socketPath.clear();
  close(g_lockFd);
  g_lockFd = -1;
}

}  // namespace plat
