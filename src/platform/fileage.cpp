/*
 * Turns a file's modification time into an age in seconds.
 */
#include <sys/stat.h>

#include <ctime>

#include "platform/files.h"

namespace plat {

long long FileAgeSeconds(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  long long age = static_cast<long long>(std::time(nullptr)) - st.st_mtime;
  // A time ahead of the clock gives 0, keeping -1 for failure.
  return age < 0 ? 0 : age;
}

}  // namespace plat
