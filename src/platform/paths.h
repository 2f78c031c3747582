// The Windows paths the program names, mapped onto Linux. "C:\" is the user's home directory
// (or a root a test sets); backslashes become slashes. Paths are never upper-cased or cut.
#pragma once
#include <string>

namespace plat {

std::string MapWindowsPath(const std::string& windowsPath);
void SetHomeRootForTest(const std::string& dir);
std::string HomeRoot();

std::string ProgramDirectory();  // the directory of the running program file
std::string CurrentDirectory();
bool SetCurrentDirectory(const std::string& dir);
bool DirectoryWritable(const std::string& dir);
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace plat
