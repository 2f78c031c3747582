// The three index files derived from the client files: "Index" (names, vehicles, reminders,
// documents), "Payment" (payments and the owing/in-credit marker) and "ParIndex" (items bought
// on invoices). One line per client, beginning with the client number.
#pragma once
#include <functional>
#include <string>

#include "core/datafile.h"  // RecordsRead

constexpr const char* IndexFileName = "Index";
constexpr const char* PaymentIndexFileName = "Payment";
constexpr const char* PartIndexFileName = "ParIndex";

// The three lines of one client file (each possibly empty). Returns 0 when scanned (a missing
// file gives three empty lines), 1 when the file exists but could not be read (the layer has
// waited and reported; the caller keeps the client's old lines).
int ScanClientFileForIndex(const std::string& clientFile, std::string& index, std::string& payment,
                           std::string& parts);

// Holds the lock of the three index files ("Index.lck") while it lives: every rewrite of them
// takes it, and a number drawn from "Index" (the invoice sequence) is drawn, recorded in its
// client file and refreshed into "Index" under one lock, so two workstations never draw the same.
// Nested locks of one thread hold the one lock. After a five-second wait it goes ahead unlocked.
struct IndexFilesLock {
  IndexFilesLock();
  ~IndexFilesLock();
  IndexFilesLock(const IndexFilesLock&) = delete;
  IndexFilesLock& operator=(const IndexFilesLock&) = delete;
};

// Replaces the client's line in each index file by its new one (removed when empty); the
// line then stands last.
void UpdateClientIndexes(const std::string& clientFile);

// Called with -1 and the title to open, a fraction 0..1 and a text to step, -3 to close (the
// progress window's calling convention).
using IndexProgressFn = int (*)(double fraction, const std::string& text);
// Recreates the three files from every client file, writing each through a scratch file that
// then replaces it; with no client file the three files become empty.
void RebuildIndexes(IndexProgressFn progress = nullptr);

// The number of ordinary files of the data directory matching a wildcard pattern.
int CountMatchingFiles(const std::string& pattern);

// The part-usage key of a document line: code + first character of the line kind, blanks
// removed, folded to lower case ("AB 1" of kind "p" gives "ab1p").
std::string PartUsageKey(const std::string& line);

// The client file a client number read from a data file names: the number + ".wsc" when it is
// a whole number of at least 1001 written in digits alone; "" for anything else, so that a
// damaged or planted line ("../victim") never becomes a path outside the data directory.
std::string ClientFileOfNumber(const std::string& number);

// True when the index line belongs to the client number (field 1 equals it exactly).
bool IndexLineIsClient(const std::string& line, const std::string& clientNumber);

// ---- Reading "Index" ----
// A line is the client number, then one segment per record of the client file, each after a
// 0x87 and beginning with the record's kind letter:
//   "n" (or "N", deleted) + surname, first name, street: IndexNameField
//   "r" (or "R") + rego, model, chassis, rego inspection: IndexVehicleField; then "v" + the
//   vehicle's permanent number
//   "s" + the reminder record's fields (ReminderField)
//   a document's kind letter + number, rego, description; an invoice adds the vehicle number and
//   the work order it came from: IndexDocumentField
constexpr char IndexVehicleNumberKind = 'v';
enum IndexNameField { IndexSurname = 1, IndexFirstName = 2, IndexStreet = 3 };  // 1: kind + surname
enum IndexVehicleField { IndexRego = 1, IndexModel = 2, IndexChassis = 3, IndexRegoInspection = 4 };
enum IndexDocumentField {
  IndexDocNumber = 1,  // kind + number
  IndexDocRego = 2,
  IndexDocDescription = 3,
  IndexDocVehicleNumber = 4,
  IndexDocWorkOrder = 5
};

// Every line of "Index" in order until visit returns false (ForEachRecord).
RecordsRead ForEachIndexLine(const std::function<bool(const std::string& line)>& visit);
// The client number of a line (up to its first separator), and its client file by
// ClientFileOfNumber ("" when the number names no client file).
std::string IndexLineClientNumber(const std::string& line);
std::string IndexLineClientFile(const std::string& line);
// Calls visit with each segment of the line in order (without its 0x87, the kind letter first)
// until visit returns false.
void ForEachIndexSegment(const std::string& line, const std::function<bool(const std::string& segment)>& visit);
// The first segment of the line that begins with kind; false when there is none.
bool FirstIndexSegment(const std::string& line, char kind, std::string& segment);
// True when the line holds a segment that is exactly the text (from a 0x87 to the next 0x87 or
// the end).
bool IndexLineHasSegment(const std::string& line, const std::string& segment);
