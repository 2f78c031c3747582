/*
 * Presents Linux mounts as lettered drives: the home folder is C, and other writable, non-system
 * volumes get D to Z. ListDrives filters and classifies the mounted volumes, then matches them by
 * mount path against a letter table kept in a file, so a volume keeps its letter between runs.
 * DriveRoot builds on that list. A non-empty test list replaces the real drives entirely.
 */
#include "platform/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTextStream>

#include <map>

#include "platform/paths.h"

namespace plat {
namespace {

std::vector<TestDrive> g_testDrives;

QString LetterTablePath() { return QString::fromStdString(HomeRoot()) + "/.config/brenvale/drives"; }

// Each line is a letter, a space and a mount path, such as "D /media/disk"; the path is the rest
// of the line, so it may contain spaces. Other lines are skipped, C among them, and a missing file
// gives an empty table.
std::map<char, QString> ReadLetterTable() {
  std::map<char, QString> table;
  QFile f(LetterTablePath());
  if (!f.open(QIODevice::ReadOnly)) return table;
  QTextStream in(&f);
  while (!in.atEnd()) {
    QString line = in.readLine();
    if (line.size() > 2 && line[0] >= 'D' && line[0] <= 'Z' && line[1] == ' ') table[line[0].toLatin1()] = line.mid(2);
  }
  return table;
}

void WriteLetterTable(const std::map<char, QString>& table) {
  QDir().mkpath(QFileInfo(LetterTablePath()).absolutePath());
  QFile f(LetterTablePath());
  // If the file cannot be written, the new letters hold only for the list being built.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream out(&f);
  for (const auto& [letter, root] : table) out << letter << ' ' << root << '\n';
}

bool IsRemovableDevice(const QString& device) {
  if (!device.startsWith("/dev/")) return false;
  QString name = device.mid(5);
  // sdb1 -> sdb, mmcblk0p1 -> mmcblk0, nvme0n1p2 -> nvme0n1
  QString disk = name;
  if (name.startsWith("mmcblk") || name.startsWith("nvme")) {
    int p = name.lastIndexOf('p');
    if (p > 0 && name.indexOf('p') != p) disk = name.left(p);
    else if (name.startsWith("mmcblk") && p > 0) disk = name.left(p);
  } else {
    while (!disk.isEmpty() && disk.back().isDigit()) disk.chop(1);
  }
  // The kernel keeps this flag for whole disks, not partitions. A file that is missing or
  // unreadable counts as not removable.
  QFile f("/sys/block/" + disk + "/removable");
  return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
}

// The file system type is tested before the location, so a network share mounted under /media/ is
// remote, not removable.
int KindOf(const QStorageInfo& v) {
  QByteArray fs = v.fileSystemType();
  if (fs.startsWith("nfs") || fs == "cifs" || fs.startsWith("smb") || fs.startsWith("fuse.sshfs")) return DriveRemote;
  if (fs == "iso9660" || fs == "udf") return DriveCdRom;
  if (fs == "tmpfs" || fs == "ramfs") return DriveRam;
  QString root = v.rootPath();
  if (IsRemovableDevice(QString::fromLocal8Bit(v.device())) || root.startsWith("/media/") ||
      root.startsWith("/run/media/"))
    return DriveRemovable;
  return DriveFixed;
}

bool Offered(const QStorageInfo& v) {
  if (!v.isValid() || !v.isReady() || v.isReadOnly()) return false;
  QString root = v.rootPath();
  if (root == "/") return false;  // not writable by the user; the home folder stands for it as C
  // The added slash limits the match to whole folder names: /var/lib is refused, /variety is not.
  // Volumes under /run/media/ pass although /run is listed, since removable disks are mounted
  // there.
  for (const char* sys : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/tmp", "/var", "/usr", "/etc"})
    if (root == sys || root.startsWith(QString(sys) + "/"))
      if (!root.startsWith("/run/media/")) return false;
  return true;
}

}  // namespace

void SetDrivesForTest(const std::vector<TestDrive>& drives) { g_testDrives = drives; }

std::vector<Drive> ListDrives() {
  std::vector<Drive> out;
  if (!g_testDrives.empty()) {
    for (const TestDrive& t : g_testDrives) out.push_back({t.letter, t.root, t.kind});
    return out;
  }
  out.push_back({'C', HomeRoot(), DriveFixed});
  std::map<char, QString> table = ReadLetterTable();
  bool changed = false;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!Offered(v)) continue;
    QString root = v.rootPath();
    // A fixed volume holding the home folder, such as /home for /home/user, is already reached
    // through C.
    if (QString::fromStdString(HomeRoot()).startsWith(root + "/") && KindOf(v) == DriveFixed) continue;
    char letter = 0;
    for (const auto& [l, r] : table)
      if (r == root) letter = l;
    if (!letter) {
      // Takes the lowest free letter. Letters of absent volumes stay reserved in the table, and
      // once all 23 are taken a new volume is left out.
      for (char l = 'D'; l <= 'Z' && !letter; ++l)
        if (!table.count(l)) letter = l;
      if (!letter) continue;
      table[letter] = root;
      changed = true;
    }
    out.push_back({letter, root.toLocal8Bit().toStdString(), KindOf(v)});
  }
  if (changed) WriteLetterTable(table);
  std::sort(out.begin(), out.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
  return out;
}

// Lists the drives anew on each call, which may also assign and save letters. An unknown letter
// gives an empty string.
std::string DriveRoot(char letter) {
  for (const Drive& d : ListDrives())
    if (d.letter == letter) return d.root;
  return {};
}

// Returns -1 when the folder or volume is unavailable, as distinct from 0 for a full one. A test
// drive with a capacity counts only the files directly in its root: capacity 1000 with files of
// 300 and 500 leaves 200.
long long DriveFreeBytes(const std::string& root) {
  for (const TestDrive& t : g_testDrives) {
    if (t.root != root || t.capacity <= 0) continue;
    QDir dir(QString::fromLocal8Bit(root.c_str()));
    if (!dir.exists()) return -1;
    long long used = 0;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden)) used += f.size();
    return t.capacity > used ? t.capacity - used : 0;
  }
  QStorageInfo info(QString::fromLocal8Bit(root.c_str()));
  info.refresh();
  if (!info.isValid() || !info.isReady()) return -1;
  return info.bytesAvailable();
}

std::string SnapshotPath() { return MapWindowsPath("C:\\BVasys.inf"); }

}  // namespace plat
