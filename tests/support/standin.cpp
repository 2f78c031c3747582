/*
 * Writes each helper program as a small shell script and reads back the log that the script keeps.
 * The constructor points the program search at the folder and the destructor resets it, so the
 * object has to live as long as the programs are needed. The log file in that folder is what links
 * a script to Runs.
 */
#include "support/standin.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/launch.h"

StandInPrograms::StandInPrograms(const std::string& folder) : folder_(folder) {
  mkdir(folder_.c_str(), 0755);
  plat::SetProgramSearchPathForTest(folder_);
}

StandInPrograms::~StandInPrograms() { plat::SetProgramSearchPathForTest(""); }

void StandInPrograms::Add(const std::string& name, const std::vector<int>& exitCodes) {
  std::string path = folder_ + "/" + name;
  std::ofstream s(path);
  // The count is taken before this run's marker is appended. With codes 1 and 0, the first run has
  // n=0 and exits 1, the second shifts once and exits 0, and later runs stay on that last 0.
  s << "#!/bin/sh\n"
    << "log='" << folder_ << "/" << name << ".args'\n"
    << "n=$(grep -c -- '^--run--$' \"$log\" 2>/dev/null || true)\n"
    << "echo --run-- >> \"$log\"\n"
    << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$log\"; done\n"
    << "set --";
  for (int c : exitCodes) s << " " << c;
  s << "\nshift $(( n < $# ? n : $# - 1 ))\nexit $1\n";
  s.close();
  chmod(path.c_str(), 0755);
}

std::vector<std::vector<std::string>> StandInPrograms::Runs(const std::string& name, size_t waitForRuns) const {
  auto read = [&] {
    std::vector<std::vector<std::string>> runs;
    std::ifstream in(folder_ + "/" + name + ".args");
    std::string line;
    while (std::getline(in, line)) {
      if (line == "--run--") runs.emplace_back();
      else if (!runs.empty()) runs.back().push_back(line);
    }
    return runs;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto runs = read();
  while (runs.size() < waitForRuns && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    runs = read();
  }
  return runs;
}
