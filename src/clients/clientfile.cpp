/*
 * Reads, creates, rewrites and soft-deletes client files, in which the first letter of a record
 * tells its kind. One first-match search serves both the client lookup and the work order test.
 * Saving and creating both take their client records from ClientRecordGroup, so an edited file and
 * a new one get the same layout. Changes to an existing file are copied record by record through
 * RewriteDataFile, while new files are numbered by searching upward for a free name. Deletion is
 * the one write here that also refreshes the index lines.
 */
#include "clients/clientfile.h"

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "platform/files.h"

namespace {

// Notes keep each line break as 0x86 so that a record stays one line.
std::string NotesToRecordText(const std::string& notes) {
  std::string out;
  for (size_t i = 0; i < notes.size(); ++i) {
    char c = notes[i];
    if (c == '\r') {
      // CR LF counts as one break: the LF is skipped here, so a, CR, LF, b gives a, 0x86, b. A
      // lone CR or a lone LF gives one 0x86 too.
      if (i + 1 < notes.size() && notes[i + 1] == '\n') ++i;
      out += FieldSeparator;
    } else if (c == '\n') {
      out += FieldSeparator;
    } else if (c == SegmentSeparator) {
      continue;  // would start a segment of its own
    } else {
      out += c;
    }
  }
  return out;
}

bool ClientNumberTaken(int n) {
  std::string name = std::to_string(n) + ClientFileExtension;
  return plat::FileExists(plat::ResolveName(name));
}

}  // namespace

// The name is only looked up, so another workstation can take it before the caller creates the
// file.
int NewClientFileName(std::string& fileName) {
  int n = FirstClientNumber;
  while (ClientNumberTaken(n)) ++n;
  fileName = std::to_string(n) + ClientFileExtension;
  return 0;
}

int ReserveNewClientFile(std::string& fileName) {
  for (int n = FirstClientNumber;; ++n) {
    if (ClientNumberTaken(n)) continue;
    std::string name = std::to_string(n) + ClientFileExtension;
    // The check above is only a shortcut; exclusive creation decides who gets the number. A
    // refusal moves on to the next number, while a different failure ends the search, which could
    // otherwise run on forever.
    int r = plat::CreateExclusive(name);
    if (r == plat::OpenOk) {
      fileName = name;
      return 0;
    }
    if (r != plat::OpenRefused) return 1;  // refused: another workstation took it first
  }
}

void ForEachClientRecord(const std::string& clientFile, const std::function<void(const std::string&)>& visit) {
  ReadEveryRecord(clientFile, visit);
}

std::string FirstClientRecord(const std::string& clientFile, const std::function<bool(const std::string&)>& test) {
  return FirstRecord(clientFile, test);
}

std::string ReadClientRecord(const std::string& clientFile) {
  // Accepting N as well lets a deleted client still be read. The test may look at r[0] because
  // empty records are not passed to it.
  std::string found = FirstClientRecord(clientFile, [](const std::string& r) { return r[0] == 'n' || r[0] == 'N'; });
  return found.empty() ? "" : found.substr(1);
}

std::string ClientDisplayName(const std::string& clientRecord) {
  return TrimBlanks(GetField(clientRecord, ClientFirstName) + " " + GetField(clientRecord, ClientSurname));
}

int ClientHasWorkOrder(const std::string& clientFile) {
  return FirstClientRecord(clientFile, [](const std::string& r) { return r[0] == 'o'; }).empty() ? 0 : 1;
}

std::vector<std::string> ClientRecordGroup(const FieldArray& client, const FieldArray& altAddress,
                                           const FieldArray& account, const std::string& notes,
                                           const std::string& discount) {
  std::vector<std::string> group;
  group.push_back("n" + JoinRecord(client));
  std::string alt = JoinRecord(altAddress);
  if (!alt.empty()) group.push_back("m" + alt);
  group.push_back("a" + JoinRecord(account));
  if (GetFieldValue(discount, 1) > 0) group.push_back("d" + discount);
  std::string t = NotesToRecordText(notes);
  if (!t.empty()) group.push_back("t" + t);
  return group;
}

int SaveClientRecords(const std::string& clientFile, const FieldArray& client, const FieldArray& altAddress,
                      const FieldArray& account, const std::string& notes, const std::string& discount) {
  int r = RewriteDataFile(clientFile, true, [&](int in, int out) {
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      char kind = record[0];
      // The new group goes where the n record stood, and the old a, d, m and t records are dropped
      // wherever they are: n, a, t, r, o becomes n, m, a, r, o when an alternate address is added
      // and the notes are cleared.
      if (kind == 'n') {
        for (const std::string& r : ClientRecordGroup(client, altAddress, account, notes, discount))
          WriteRecord(out, r);
      } else if (kind != 'a' && kind != 'd' && kind != 'm' && kind != 't') {
        WriteRecord(out, record);
      }
    }
    return CommitCopy;
  });
  // A client file that went (deleted or restored away elsewhere) is never created without its
  // client: the save is refused, and said so.
  if (r == RewriteMissing) ShowWriteErrorMessage(clientFile);
  return r == RewriteDone ? 0 : 1;
}

int WriteNewClientFile(std::string& fileName, const FieldArray& client, const FieldArray& altAddress,
                       const FieldArray& account, const std::string& notes, const std::string& discount) {
  // The records go into the scratch file first, which then takes the smallest free number in one
  // step that never replaces an existing file: the client file is whole or absent, whatever
  // happens meanwhile, and two workstations never share a number.
  if (TempFileName.empty()) TempFileName = ChooseTempFileName();
  int out = OpenDataFileForWrite(TempFileName);
  if (out == 0) return 1;
  for (const std::string& r : ClientRecordGroup(client, altAddress, account, notes, discount))
    WriteRecord(out, r);
  CloseDataFile(out);
  for (int n = FirstClientNumber;; ++n) {
    if (ClientNumberTaken(n)) continue;
    std::string name = std::to_string(n) + ClientFileExtension;
    // Result 2 means the name was taken after the check, so the same scratch file is offered to
    // the next free number.
    int r = CommitTempFileAsNew(name);
    if (r == 0) {
      fileName = name;
      return 0;
    }
    if (r != 2) return 1;  // the user has been told
  }
}

void DeleteClient(const std::string& clientFile) {
  int r = RewriteDataFile(clientFile, true, [&](int in, int out) {
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      // Only the kind letter changes, so the contents stay in the file while tests for the small
      // letters no longer find the record.
      if (record[0] == 'n') record[0] = 'N';
      else if (record[0] == 'r') record[0] = 'R';
      WriteRecord(out, record);
    }
    return CommitCopy;
  });
  // Runs only once the rewrite is done, so a failed deletion leaves the index lines as they were.
  if (r == RewriteDone) UpdateClientIndexes(clientFile);
}

bool IsClientFileName(const std::string& name) {
  const std::string ext = ClientFileExtension;
  // The length test refuses the bare extension and keeps the subtraction after it from wrapping
  // below zero.
  if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return false;
  // Checks the part before the extension: for 1001.wsc the sizes are 8 and 4, so i runs from 0 to
  // 3. A slash, colon or second dot fails the digit test, which keeps paths out.
  for (size_t i = 0; i + ext.size() < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}
