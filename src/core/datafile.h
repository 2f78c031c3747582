// The data-file layer: scrambled record files, the sharing rules of their opens with the
// one-second wait, the rewrite through the scratch file, and DataChangedFlag.
#pragma once
#include <functional>
#include <string>

// The process's scratch file (main thread). Chosen once at start-up by ChooseTempFileName.
extern std::string TempFileName;

// Draws a scratch name by the seconds-since-midnight rule and reserves it by creating the file
// exclusively, so two workstations starting together cannot share one.
std::string ChooseTempFileName();
// The name the rule gives for a time of day: seconds since midnight to the hundredth, shortest
// text, point removed, ".tmp" appended.
std::string ScratchNameAt(int hour, int minute, int second, int millisecond);

// 0 when the file is missing (no message) or, after the one-second wait and the message, refused.
int OpenDataFileForRead(const std::string& name);
// As above but tells the two apart: *refused is set when the file exists and could not be opened.
int OpenDataFileForReadEx(const std::string& name, bool* refused);
// Quiet one-attempt read open for probes: no wait, no message; a refused file counts as missing.
int OpenDataFileForReadQuiet(const std::string& name);
int OpenDataFileForWrite(const std::string& name);

// The record loop: opens the file for reading (as OpenDataFileForReadEx: a refused file has been
// waited for and reported), calls visit with every non-empty record in file order until visit
// returns false, and closes the file.
enum class RecordsRead { Read, Missing, Refused };
RecordsRead ForEachRecord(const std::string& name, const std::function<bool(const std::string& record)>& visit);
// The same for every record, when the reader always reads to the end.
RecordsRead ReadEveryRecord(const std::string& name, const std::function<void(const std::string& record)>& visit);
// The first non-empty record the test accepts; "" when none does or the file cannot be read.
std::string FirstRecord(const std::string& name, const std::function<bool(const std::string& record)>& test);
// The record loop over a plain text file (ReadTextLine): every line, empty ones included.
RecordsRead ForEachTextLine(const std::string& name, const std::function<bool(const std::string& line)>& visit);
// Opens both halves of a rewrite: the target for reading, TempFileName for writing. Returns 0
// with both open (in is 0 for a missing target unless mustExist), or 1 with nothing left open
// when the target could not be read (a refused one is never written back) or must exist and
// does not, or the scratch file could not be opened.
int OpenRewrite(const std::string& target, bool mustExist, int& in, int& out);
int OpenDataFileForAppend(const std::string& name);
// An append whose record is made from what the file already holds (a number one above the
// highest): the file is held exclusively from the first record read to the end of the append, so
// two workstations never make their records from the same contents. The open waits up to a second
// for other writers and readers. visit sees every record in file order; make then gives the
// record to append ("" appends nothing). Nothing is shown: the caller tells the user.
enum DrawnAppendResult {
  AppendDone = 0,
  AppendRefused = 1,  // the file could not be opened within the second; nothing written
  AppendFailed = 2    // a write or the close failed; the file is cut back as it was
};
int AppendRecordDrawnFromFile(const std::string& name, const std::function<void(const std::string& record)>& visit,
                              const std::function<std::string()>& make);
bool DataFileHasMore(int file);
void ReadRecord(int file, std::string& record);
void WriteRecord(int file, const std::string& record);
// Plain text lines (pick lists, "Data.wsp", installed texts): no scrambling.
void ReadTextLine(int file, std::string& line);
void WriteTextLine(int file, const std::string& line);
// False when a write to the file, or its close, failed (an append is then cut back whole).
bool CloseDataFile(int file);
// A file open for writing: what it holds so far starts going to the disk, and the call returns
// at once, so that the sync of a long write's commit finds little left to wait for.
void StartDataFileWriteBack(int file);
// Replaces target by TempFileName. Returns 0 when done, 1 after the "Error writing file " message
// (also when a write into the scratch file had failed: a partial file never replaces a whole one,
// and when the target changed since this thread last opened it for reading within the last 30 s:
// another workstation's commit or append in between would otherwise be silently dropped; a caller
// that retries reads the target again). The scratch name stays reserved afterwards.
int CommitTempFile(const std::string& target);
// Commits TempFileName as a new file: 0 when done, 2 (no message) when a file of that name
// exists (the caller draws another name), 1 after the "Error writing file " message.
int CommitTempFileAsNew(const std::string& target);
// The layer's "Error writing file " message, for a rewrite that failed before its commit.
void ShowWriteErrorMessage(const std::string& target);
// The same commit for another scratch file (the statement worker's own).
int CommitScratchFile(const std::string& scratch, const std::string& target);
// The commits of a rewrite that tries again: 2 (CommitTargetChanged) without a message when the
// target changed since it was read (the scratch file stays, the target is untouched), so the
// caller reads the target again and rewrites; otherwise as CommitTempFile.
enum CommitResult { CommitDone = 0, CommitFailed = 1, CommitTargetChanged = 2 };
int CommitTempFileUnlessChanged(const std::string& target);
int CommitScratchFileUnlessChanged(const std::string& scratch, const std::string& target);
// How often such a rewrite reads and tries again before the last attempt reports the failure.
constexpr int RewriteAttempts = 5;
// The same commit without touching DataChangedFlag (the workstation settings file).
int CommitScratchFileQuietFlag(const std::string& scratch, const std::string& target);

// The rewrite pattern with its retries. Opens the target for reading (in is 0 for a missing
// target) and the scratch file for writing, and lets copy write the new version; closes both and
// commits. When another workstation changed the target in between, reads it again and redoes the
// copy, a few times with a short random pause, before it tells the user. copy may find nothing to
// change (nothing is written) or ask that the target go (deleted only while it is still the file
// that was read).
enum RewriteStep { CommitCopy, NothingToChange, DeleteTarget };
using RewriteFn = std::function<RewriteStep(int in, int out)>;
enum RewriteResult {
  RewriteDone = 0,       // committed (or deleted)
  RewriteNotRead = 1,    // the target could not be read (the user has been told); nothing written
  RewriteFailed = 2,     // the scratch file or the commit failed (told); the target is as it was
  RewriteAbandoned = 3,  // copy found nothing to change; the target is as it was
  RewriteMissing = 4     // mustExist and the target does not exist; nothing written, nothing said
};
int RewriteDataFile(const std::string& target, bool mustExist, const RewriteFn& copy);
// The same through another scratch file (the settings store's own); setFlag false leaves
// DataChangedFlag alone.
int RewriteDataFileVia(const std::string& scratch, const std::string& target, bool mustExist, bool setFlag,
                       const RewriteFn& copy);

// The record scrambler, exposed for the tools and tests.
std::string ScrambleRecord(const std::string& record);
std::string UnscrambleRecord(const std::string& line);
void ScrambleRecordInPlace(std::string& record);
// line := the scrambled form of the size bytes at record (line holds size bytes).
void ScrambleRecordInto(const char* record, size_t size, char* line);
// The first n bytes (at most the whole) of the record a stored line holds: scans that pick a few
// records out of a big file read the stored lines (ReadTextLine), look at each one's beginning,
// unscramble only the ones they take and copy the others unchanged (WriteTextLine).
std::string UnscrambledPrefix(const std::string& line, size_t n);
void UnscrambleRecordInPlace(std::string& line);
// record := the unscrambled form of the size bytes at line.
void UnscrambleRecordFrom(const char* line, size_t size, std::string& record);

// "x" when data changed since the last backup, else "". Safe from two threads.
std::string DataChangedFlag();
void SetDataChangedFlag(const std::string& value);
