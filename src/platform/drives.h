// The drives a backup can go to, each under a letter that stays the same from one run to the next
// (the letter is what the program remembers). "C" is the user's home folder; the other mounted
// volumes (removable media, other disks, network shares) get letters from D on, kept in a small
// table of this user's, so a stick mounted again comes back under its own letter.
#pragma once
#include <string>
#include <vector>

namespace plat {

enum DriveKind { DriveRemovable = 2, DriveFixed = 3, DriveRemote = 4, DriveCdRom = 5, DriveRam = 6 };

struct Drive {
  char letter = 0;
  std::string root;  // a folder path
  int kind = DriveFixed;
};

// The drives offered, in letter order.
std::vector<Drive> ListDrives();
// The root folder of a letter, "" when no such drive is there now.
std::string DriveRoot(char letter);
// Bytes free for this user on the drive; -1 when the drive cannot be read.
long long DriveFreeBytes(const std::string& root);

// Where the monthly snapshot is kept: one file of this user, outside the shared data.
std::string SnapshotPath();

// Tests: drives that are folders of the test's own, each with a capacity in bytes (0: the real
// free space); the free space is the capacity less the files in the folder. Empty: real drives.
struct TestDrive {
  char letter = 0;
  std::string root;
  int kind = DriveFixed;
  long long capacity = 0;
};
void SetDrivesForTest(const std::vector<TestDrive>& drives);

}  // namespace plat
