// Stand-ins for the desktop's helper programs (xdg-email, xdg-open, a calculator): small scripts
// in a folder of the test's own that record the arguments they were given, one per line, and end
// with the exit code the test chose. The layer looks the programs up in that folder only.
#pragma once
#include <string>
#include <vector>

class StandInPrograms {
 public:
  explicit StandInPrograms(const std::string& folder);
  ~StandInPrograms();
  // Adds the program; each run appends its arguments to "<name>.args" (a line "--run--" first)
  // and exits with the codes given, one per run (the last one repeats).
  void Add(const std::string& name, const std::vector<int>& exitCodes = {0});
  // The runs recorded so far, each the list of its arguments. waitForRuns: wait up to 5 s for at
  // least that many runs (programs started detached finish on their own).
  std::vector<std::vector<std::string>> Runs(const std::string& name, size_t waitForRuns = 0) const;

 private:
  std::string folder_;
};
