// Files with the sharing rules the data-file layer relies on: readers share, a writer
// excludes everyone. Locks are open-file-description locks (F_OFD_SETLK), so they also
// conflict between two opens inside one process, and they are held until close.
#pragma once
#include <string>
#include <vector>

namespace plat {

enum OpenResult { OpenOk = 0, OpenMissing = 1, OpenRefused = 2, OpenFailed = 3, OpenChanged = 4 };

// Which file a name meant at one moment: a replace or an append since then changes it.
struct FileIdentity {
  bool exists = false;
  unsigned long long device = 0, inode = 0;
  long long size = 0, modifiedNs = 0, changedNs = 0;
};
bool operator==(const FileIdentity& a, const FileIdentity& b);
FileIdentity IdentityOfOpenFile(int fd);
FileIdentity IdentityOfName(const std::string& path);

// No open follows a symbolic link: a link where a data file should be is refused (OpenFailed),
// and every failure is noted with its cause (platform/faillog.h).
// Opens a file for shared reading. *fd receives the descriptor on OpenOk.
// When a replace swapped the file while we waited for the lock, opens the new one.
int OpenShared(const std::string& path, int* fd);
// Opens (creating when missing) for exclusive writing; truncates only once the lock is held.
// Clears a read-only mark first.
int OpenExclusiveWrite(const std::string& path, int* fd);
// Opens (creating when missing) for exclusive reading and writing, positioned at the end. An
// append whose writing, sync or close fails is cut back to the size it began at.
int OpenExclusiveAppend(const std::string& path, int* fd);
// True when nobody (this process included) has the file open: an exclusive lock was had.
bool ProbeExclusive(const std::string& path);
// True also of no live process's scratch reservation and no writer waiting for it: what may be
// cleaned up as a leftover.
bool ProbeUnheld(const std::string& path);
// Creates a new empty file exclusively, as CreateExclusive, and holds it as this process's
// reservation for as long as the process lives (or until it is deleted or becomes a replace's
// target), so that no clean-up of another workstation takes it.
int ReserveExclusive(const std::string& path);
void ReleaseReservation(const std::string& path);

// A writer's turn among readers: once claimed (after a refused open or replace), readers that
// arrive are refused until the turn ends with the object, so the writer gets in as soon as the
// readers already inside leave.
class WriterTurn {
 public:
  explicit WriterTurn(const std::string& path);
  ~WriterTurn();
  WriterTurn(const WriterTurn&) = delete;
  WriterTurn& operator=(const WriterTurn&) = delete;
  void Claim();

 private:
  std::string path_;
  int fd_ = -1;
};

// Deletes the file while it is still the one expected (OpenOk), under an exclusive lock;
// OpenChanged when it is another now (or was deleted), OpenRefused while someone has it open.
int DeleteFileIfSame(const std::string& path, const FileIdentity& expected);
// Atomic replace of target by scratch; refuses (OpenRefused) while anyone has the target open.
// With expected given, refuses (OpenChanged) when the target is no longer that file, checked
// while the target is held, so no other replace can come in between.
// ReplaceUnsynced leaves out the sync of the scratch file before the rename: the new content
// still survives the program's end or kill (it is in the system's cache), but a power cut may
// leave the target empty, so it is only for files whose loss costs nothing but repeated work.
enum ReplaceSync { ReplaceSynced, ReplaceUnsynced };
int ReplaceFile(const std::string& scratch, const std::string& target, const FileIdentity* expected = nullptr,
                ReplaceSync sync = ReplaceSynced);
// Writes are buffered; false when any write to the file (or its close) failed.
bool CloseFile(int fd);
// Starts writing a closed file's data to the disk and returns at once: a later sync of it, as
// the replace makes, then waits less, and several files started together are written together.
void StartWriteBack(const std::string& path);
// The same for a file being written, for what it holds so far (its buffer written out first): a
// long write that starts its write-back as it goes finds little left for its commit's sync.
void StartWriteBack(int fd);

// Byte-exact line I/O on descriptors opened above. ReadLine splits at LF and strips one CR;
// returns false at the end of the file (a last line without CR LF is still returned).
bool ReadLine(int fd, std::string& line);
// The same line where it lies in the descriptor's read buffer, for a reader that transforms it
// on the way out: valid until the next call on the descriptor.
bool ReadLineInPlace(int fd, const char** data, size_t* size);
bool AtEnd(int fd);
// Moves a descriptor opened above to the start (to read what an exclusive append holds before it
// writes) or to the end (where the append then writes); pending writes go out first and the read
// buffer is dropped. False when the seek failed.
bool PositionFile(int fd, bool atEnd);
bool WriteBytes(int fd, const std::string& bytes);
// Room for n more bytes at the end of the descriptor's write buffer, for a writer that
// transforms its bytes on the way in: the caller fills all n, which then count as written.
// nullptr once a write to the file has failed (its close tells it).
char* AppendSpace(int fd, size_t n);

bool FileExists(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
bool IsReadOnly(const std::string& path);
bool SetReadOnly(const std::string& path, bool readOnly);
long long FileSize(const std::string& path);
// Seconds since the file was last written; -1 when it does not exist.
long long FileAgeSeconds(const std::string& path);
// Creates a new empty file, failing with OpenRefused when a file of that name exists
// (O_EXCL), so that two workstations can never both take one name. OpenOk or OpenFailed.
int CreateExclusive(const std::string& path);
bool MakeDirectory(const std::string& path);
// A folder of this user only (mode 0700), under $XDG_RUNTIME_DIR when it is usable, else under
// the home's .cache: "brenvale-" + name there. Made when missing; refused ("") when the name is
// taken by a link, by something that is no folder, or by a folder of another user or open to
// others, so that nobody else can read or plant what the program puts there.
std::string PrivateFolder(const std::string& name);
// Test: the folder PrivateFolder makes its folders in ("" restores the default).
void SetPrivateFolderRootForTest(const std::string& dir);
// Writes a new file of this user only (mode 0600) with the bytes, created exclusively and never
// through a link. OpenRefused when the name is taken (nothing written); OpenFailed when it could
// not be written whole (the part written is removed, the cause noted); OpenOk.
int WriteNewPrivateFile(const std::string& path, const std::string& bytes);
bool DirectoryExists(const std::string& path);

// Windows-style wildcard ("*.wsc", "Make.*", "?") over the ordinary files of a directory,
// ignoring case; names only, sorted ignoring case.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern);
// The files matching any of the patterns, from one pass over the directory.
std::vector<std::string> ListFiles(const std::string& dir, const std::vector<std::string>& patterns);
bool WildcardMatch(const std::string& pattern, const std::string& name);

// Tests: the calls of one kind fail with the given errno, `count` times after `after` calls.
enum FileCall { CallOpen, CallWrite, CallSync, CallClose, CallRename, CallKinds };
void InjectFileFaultForTest(FileCall call, int error, int count = 1, int after = 0);
void ClearFileFaultsForTest();

// A data-file name as it should be opened: an existing file whose name differs only in
// case wins; otherwise the name as given. Relative names resolve in the current directory.
std::string ResolveName(const std::string& name);

}  // namespace plat
