// What the benchmarks share: timing, medians, and running the data generator beside them.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;
inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// This program's own path.
inline std::string SelfPath() { return std::filesystem::canonical("/proc/self/exe").string(); }

// Runs the program with its arguments and waits; its exit code, -1 when it could not run.
inline int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same for a tool found on the search path (zip, unzip, sh, ...).
inline int RunTool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The data generator of this build (tools/gen_data), run with its arguments.
inline int RunGenerator(const std::vector<std::string>& args) {
  std::vector<std::string> all = {std::filesystem::path(SelfPath()).parent_path().parent_path() / "tools" / "gen_data"};
  all.insert(all.end(), args.begin(), args.end());
  return Run(all);
}

// The data a benchmark reads: the directory named on its command line, or one under its fresh
// temporary root that the generator writes. False when the generator failed.
inline bool GeneratedData(const std::string& root, int argc, char** argv, const char* what,
                          const std::vector<std::string>& generatorArgs, std::string& dir,
                          const char* sub = "data") {
  dir = argc > 1 ? argv[1] : root + "/" + sub;
  if (argc > 1) return true;
  std::printf("writing %s ...\n", what);
  std::fflush(stdout);
  std::vector<std::string> args{dir};
  args.insert(args.end(), generatorArgs.begin(), generatorArgs.end());
  if (RunGenerator(args) == 0) return true;
  std::fprintf(stderr, "gen_data failed\n");
  return false;
}

}  // namespace bench
