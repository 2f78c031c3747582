// The client file: one record file per client, named by the client number and ".wsc", the
// client record always first. The five client records of the client editor live here.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/layouts.h"  // the client file's name, number and records
#include "core/record.h"

// True for a client file name as the program makes them: digits, then ".wsc", no path. A
// name read from a data file (an index line) is opened only when it passes.
bool IsClientFileName(const std::string& name);

// The smallest free number from 1001 upward followed by ".wsc". Creates nothing; returns 0.
int NewClientFileName(std::string& fileName);
// Takes the smallest free number by creating its file exclusively (empty), so that two
// workstations creating clients at once never get the same number. Returns 0 with the file
// name set, 1 when no file could be created.
int ReserveNewClientFile(std::string& fileName);

// Calls visit with every non-empty record of the file, in file order.
void ForEachClientRecord(const std::string& clientFile, const std::function<void(const std::string&)>& visit);
// The first non-empty record of the file that the test accepts; "" when none does.
std::string FirstClientRecord(const std::string& clientFile, const std::function<bool(const std::string&)>& test);
// The first "n" or "N" record without its kind letter; "" when there is none.
std::string ReadClientRecord(const std::string& clientFile);
// First name, a blank and surname, outer blanks removed.
std::string ClientDisplayName(const std::string& clientRecord);
// 1 when the file holds a work order ("o").
int ClientHasWorkOrder(const std::string& clientFile);

// The editor's group of client records in file order: "n", "m" (when any line is set), "a"
// (always), "d" (when the discount is above 0), "t" (when there are notes). Lists are
// one-based; client[1] and account[1] come without their kind letters. Notes may hold CR LF.
std::vector<std::string> ClientRecordGroup(const FieldArray& client, const FieldArray& altAddress,
                              const FieldArray& account, const std::string& notes,
                              const std::string& discount);

// Rewrites the client's records in place of the old client record; other records stay.
// The caller refreshes the index files.
// Returns 0 when saved, 1 when not (the user has been told; a missing client file too).
int SaveClientRecords(const std::string& clientFile, const FieldArray& client, const FieldArray& altAddress,
                      const FieldArray& account, const std::string& notes, const std::string& discount);

// Writes a new client file under the smallest free number (fileName out), whole or not at all.
// Returns 0 when written, 1 when nothing could be written (the user has been told).
int WriteNewClientFile(std::string& fileName, const FieldArray& client, const FieldArray& altAddress,
                       const FieldArray& account, const std::string& notes, const std::string& discount);

// Soft delete: "n" becomes "N" and every "r" becomes "R"; then the index lines are refreshed.
void DeleteClient(const std::string& clientFile);
