/*
 * Gathers the data files of the current directory into one text payload and turns such a payload
 * back into separate files, and packs the fixed-size header of a backup disk. Writing goes file by
 * file, a marker line and then the content, with records unscrambled on the way out. Extraction
 * reads the payload twice, first for the names alone and then for the content, and scrambles the
 * records again. The header functions work on strings in memory and share nothing with the payload
 * code.
 */
#include "core/backuppayload.h"

#include <cstring>
#include <set>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/drivefile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

bool EndsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  // The length test comes first: for a shorter name the unsigned subtraction would wrap.
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool IsRecordFileName(const std::string& lower) { return EndsWith(lower, ".wsc") || EndsWith(lower, ".wsd"); }

// Appends the file's content as payload lines: records unscrambled, pick lists as they stand.
bool AppendFile(int out, const std::string& name, bool records) {
  std::string marker(1, BackupFileMarker);
  if (!plat::WriteBytes(out, marker + name + "\r\n")) return false;
  int in = OpenDataFileForRead(name);
  if (!in) return true;
  std::string line, chunk;
  while (DataFileHasMore(in)) {
    if (records) {
      ReadRecord(in, line);
      // Empty records are dropped, while an empty pick-list line is kept.
      if (line.empty()) continue;
    } else {
      ReadTextLine(in, line);
    }
    chunk += line;
    chunk += "\r\n";
    if (chunk.size() >= (1 << 16)) {
      if (!plat::WriteBytes(out, chunk)) {
        CloseDataFile(in);
        return false;
      }
      chunk.clear();
    }
  }
  CloseDataFile(in);
  return plat::WriteBytes(out, chunk);
}

}  // namespace

// The fields fill 2 + 4 + 14 + 8 + 2 = 30 bytes, which is BackupHeaderSize; the decoder reads them
// at the same fixed offsets, so both must change together.
std::string EncodeBackupHeader(const BackupDiskHeader& h) {
  std::string out = "WS";
  out += (h.version + "    ").substr(0, 4);
  out += (h.stamp + std::string(14, '0')).substr(0, 14);
  unsigned long long v = (unsigned long long)h.payloadSize;
  // Low byte first: a size of 300 (0x12C) is stored as 2C 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) out += char((v >> (8 * i)) & 0xFF);
  out += char('0' + (h.disk / 10) % 10);
  out += char('0' + h.disk % 10);
  return out;
}

bool DecodeBackupHeader(const std::string& b, BackupDiskHeader& h) {
  if (b.size() < (size_t)BackupHeaderSize || b[0] != 'W' || b[1] != 'S') return false;
  h.version = b.substr(2, 4);
  h.stamp = b.substr(6, 14);
  unsigned long long v = 0;
  // Without the unsigned cast a byte of 0x80 or more could be sign-extended and overwrite the
  // higher bytes already gathered.
  for (int i = 7; i >= 0; --i) v = (v << 8) | (unsigned char)b[20 + i];
  h.payloadSize = (long long)v;
  char d1 = b[28], d2 = b[29];
  // A disk number that is not two digits gives -1 while the header is still accepted, so the
  // caller has to check it.
  h.disk = (d1 >= '0' && d1 <= '9' && d2 >= '0' && d2 <= '9') ? (d1 - '0') * 10 + (d2 - '0') : -1;
  return true;
}

int WriteBackupPayload(const std::string& dest, PayloadProgress progress, void* context) {
  int out = -1;
  if (plat::OpenExclusiveWrite(dest, &out) != plat::OpenOk) return PayloadFailed;
  std::vector<std::string> files = plat::ListFiles(plat::CurrentDirectory(), "*.*");
  int n = (int)files.size(), k = 0;
  bool ok = true, cancelled = false;
  for (const std::string& name : files) {
    ++k;
    // Asked before the file is written, so a Cancel at file k leaves k and the files after it out.
    if (progress && !progress(context, k, n)) {
      cancelled = true;
      break;
    }
    std::string lower = plat::LowerText(name);
    // AppendFile stands before "&& ok" so that the remaining files are still tried after one
    // fails.
    if (IsRecordFileName(lower)) ok = AppendFile(out, name, true) && ok;
    else if (EndsWith(lower, ".wst")) ok = AppendFile(out, name, false) && ok;
  }
  if (plat::FileExists(plat::ResolveName("UserDic.tlx"))) ok = AppendFile(out, "UserDic.tlx", true) && ok;
  ok = plat::CloseFile(out) && ok;
  // A failed write outranks a Cancel.
  if (!ok) return PayloadFailed;
  return cancelled ? PayloadCancelled : PayloadDone;
}

bool IsRestorableName(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.size() > 255) return false;
  for (unsigned char c : name)
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':' || c >= 0x80) return false;
  if (name.find("..") != std::string::npos) return false;
  std::string lower = plat::LowerText(name);
  if (lower == "userdic.tlx") return true;
  if (EndsWith(lower, ".wsd") || EndsWith(lower, ".wst")) return lower.size() > 4;
  if (EndsWith(lower, ".wsc")) {
    // "1001.wsc" passes, "12a.wsc" does not.
    std::string digits = lower.substr(0, lower.size() - 4);
    if (digits.empty()) return false;
    for (char c : digits)
      if (c < '0' || c > '9') return false;
    return true;
  }
  return false;
}

int ExtractBackupPayload(const std::string& payload, const std::string& staging, std::vector<std::string>& names,
                         std::string& badName, ExtractProgress progress, void* context) {
  names.clear();
  badName.clear();
  // The names first, so a payload that names anything it should not changes nothing at all.
  int in = -1;
  if (plat::OpenShared(payload, &in) != plat::OpenOk) return ExtractWriteFailed;
  std::string line;
  std::set<std::string> seen;
  while (plat::ReadLine(in, line)) {
    if (line.empty() || line[0] != BackupFileMarker) continue;
    std::string name = line.substr(1);
    if (!IsRestorableName(name)) {
      badName = name;
      plat::CloseFile(in);
      return ExtractBadName;
    }
    // Compared in lower case: "Make.wst" and "make.wst" count as one name, and the second is
    // refused.
    if (!seen.insert(plat::LowerText(name)).second) {
      badName = name;
      plat::CloseFile(in);
      return ExtractBadName;
    }
    names.push_back(name);
  }
  plat::CloseFile(in);
  if (names.empty()) return ExtractEmpty;

  long long total = plat::FileSize(payload), done = 0;
  if (plat::OpenShared(payload, &in) != plat::OpenOk) return ExtractWriteFailed;
  int out = -1;
  bool records = true, ok = true;
  std::string chunk;
  // The staged files are this process's own: plain files, flushed to the disk together later.
  auto flush = [&] {
    // Clears the chunk even when nothing is written, and "&& ok" keeps an earlier failure from
    // being forgotten.
    if (out >= 0 && !chunk.empty()) ok = plat::DriveWriteAll(out, chunk.data(), (long long)chunk.size()) && ok;
    chunk.clear();
  };
  while (ok && plat::ReadLine(in, line)) {
    // The 2 stands for the CR LF that ReadLine leaves off, which keeps the count in step with the
    // file size.
    done += (long long)line.size() + 2;
    if (!line.empty() && line[0] == BackupFileMarker) {
      // The chunk still holds lines of the previous file, so it must go out before that file is
      // closed and out changes.
      flush();
      if (out >= 0) ok = plat::DriveCloseChecked(out) && ok;
      std::string name = line.substr(1);
      std::string lower = plat::LowerText(name);
      records = !EndsWith(lower, ".wst");
      out = plat::DriveCreateFile(plat::JoinPath(staging, name));
      if (out < 0) ok = false;
      if (progress && total > 0) progress(context, (double)done / (double)total);
      continue;
    }
    if (out < 0) continue;  // lines before the first file belong to no file
    if (records) {
      // As the record writer stores them: scrambled, without trailing separators.
      size_t n = line.size();
      while (n > 0 && (line[n - 1] == FieldSeparator || line[n - 1] == SegmentSeparator)) --n;
      line.resize(n);
      // Trimming has to come before this, since the separators can be recognised only in plain
      // text.
      ScrambleRecordInPlace(line);
    }
    chunk += line;
    chunk += "\r\n";
    if (chunk.size() >= (1 << 16)) flush();
  }
  flush();
  if (out >= 0) ok = plat::DriveCloseChecked(out) && ok;
  plat::CloseFile(in);
  // After a failure the files already staged stay in the folder; removing them is left to the
  // caller.
  return ok ? ExtractDone : ExtractWriteFailed;
}
