// The causes of failed file operations. The user sees the plain message of the feature; the
// cause (the call, the path and errno) goes to this user's log file and to stderr, so that a
// failure on a workshop's machine can be traced afterwards.
#pragma once
#include <string>

namespace plat {

struct FileFailure {
  std::string call;  // the system call or step that failed, "rename" or "lock"
  std::string path;
  int error = 0;  // errno; 0 for a refusal that is not an error of the system
};

// Keeps the failure as this thread's last one and writes it to the log and to stderr.
void NoteFileFailure(const std::string& call, const std::string& path, int error);
// This thread's last noted failure (empty when none since the last Clear).
FileFailure LastFileFailure();
void ClearLastFileFailure();
// "rename 123.tmp -> Index: No space left on device".
std::string DescribeFailure(const FileFailure& failure);

// Writes one line of cause text, stamped with the time and the process, to the log and stderr.
void LogCause(const std::string& text);

// The log: $XDG_STATE_HOME/brenvale/brenvale.log, or ~/.local/state/brenvale/brenvale.log
// (the home a test sets counts). SetLogFilePath names another file ("" returns to the default).
void SetLogFilePath(const std::string& path);
std::string LogFilePath();

}  // namespace plat
