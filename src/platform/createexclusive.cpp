/*
 * Creates an empty file only if its name is free; O_EXCL makes check and creation one step.
 */
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"

namespace plat {

int CreateExclusive(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? OpenRefused : OpenFailed;
  ::close(fd);
  return OpenOk;
}

}  // namespace plat
