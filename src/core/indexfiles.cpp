#include "core/indexfiles.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/datafile.h"
#include "core/dates.h"
#include "core/layouts.h"
#include "core/record.h"
#include "platform/clock.h"
#include "platform/faillog.h"
#include "platform/files.h"

namespace {

const std::string Sep(1, FieldSeparator);
const std::string Seg(1, SegmentSeparator);

// The main part of a record split once into field views, numbered from 1, as far as field
// upTo (the index reads no field beyond 20, so no more are kept). The separators are found 16
// bytes at a time where the processor can (every x86-64 can): a rebuild splits every record of
// every client file, and byte by byte that was most of its own work.
struct MainFields {
  static constexpr int Kept = 20;
  // Plain pairs, left uninitialised: only the first count are ever read, and clearing all of
  // them for every record was a good part of the split.
  struct Span {
    const char* data;
    size_t size;
  };
  Span fields[Kept + 1];
  int count = 0;

  explicit MainFields(std::string_view record, int upTo = Kept) {
    if (upTo > Kept) upTo = Kept;
    const char* base = record.data();
    size_t n = record.size(), start = 0, i = 0;
    // Ends the field at pos; true when the split is done.
    auto end = [&](size_t pos, bool segment) {
      fields[++count] = Span{base + start, pos - start};
      start = pos + 1;
      return count >= upTo || segment;
    };
#if defined(__SSE2__)
    const __m128i field = _mm_set1_epi8(FieldSeparator), segment = _mm_set1_epi8(SegmentSeparator);
    for (; i + 16 <= n; i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
      unsigned seg = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, segment)));
      unsigned any = seg | static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, field)));
      for (; any != 0; any &= any - 1) {
        unsigned bit = static_cast<unsigned>(__builtin_ctz(any));
        if (end(i + bit, (seg >> bit) & 1u)) return;
      }
    }
#endif
    for (; i < n; ++i)
      if ((base[i] == FieldSeparator || base[i] == SegmentSeparator) && end(i, base[i] == SegmentSeparator)) return;
    if (count < upTo) end(n, true);
  }
  std::string_view operator[](int n) const {
    return n >= 1 && n <= count ? std::string_view(fields[n].data, fields[n].size) : std::string_view();
  }
  double Value(int n) const { return LeadingValue((*this)[n]); }
};

void Append(std::string& out, std::string_view v) { out.append(v.data(), v.size()); }

// The three scratch files of a rebuild: reserved names ending ".tmp", so start-up removes
// leftovers. Drawn by the scratch-name rule from now on, one hundredth of a second apart: the
// rule alone would wait for the clock to move on between the three, some 20 ms of a rebuild.
void ReserveScratchNames(std::string (&names)[3]) {
  plat::LocalTime t = plat::Now();
  long cs = ((t.hour * 3600L + t.minute * 60L + t.second) * 1000L + t.millisecond) / 10;
  int k = 0;
  for (int attempt = 0; k < 3 && attempt < 3000; ++attempt, ++cs) {
    long day = cs % 8640000;
    std::string name = ScratchNameAt(int(day / 360000), int(day / 6000 % 60), int(day / 100 % 60), int(day % 100 * 10));
    int r = plat::ReserveExclusive(name);
    // An unwritable directory: the writes will report it.
    if (r == plat::OpenOk || r != plat::OpenRefused) names[k++] = name;
  }
  while (k < 3) names[k++] = ChooseTempFileName();
}

constexpr const char* IndexLockFile = "Index.lck";
constexpr int IndexLockWaitMs = 5000;

// How deep this thread is inside IndexFilesLock: an inner one (the index refresh inside a
// save that drew its number under the lock) neither waits for nor drops the outer one's lock.
thread_local int t_indexLockDepth = 0;
thread_local int t_indexLockFd = -1;

}  // namespace

// Two workstations rewriting the index files at once would each copy the other's old line and
// the later commit would drop the other's new one. Every rewrite of the three files therefore
// holds an exclusive lock on this companion file from its first read to its last commit.
// The wait is bounded: after it the rewrite goes ahead unlocked rather than hang.
IndexFilesLock::IndexFilesLock() {
  if (t_indexLockDepth++ > 0) return;
  int64_t start = plat::MonotonicMs();
  int fd = -1;
  while (plat::OpenExclusiveWrite(IndexLockFile, &fd) != plat::OpenOk) {
    fd = -1;
    if (plat::MonotonicMs() - start > IndexLockWaitMs) break;
    plat::SleepMs(10);
  }
  t_indexLockFd = fd;
}

IndexFilesLock::~IndexFilesLock() {
  if (--t_indexLockDepth > 0) return;
  if (t_indexLockFd >= 0) plat::CloseFile(t_indexLockFd);
  t_indexLockFd = -1;
}

namespace {

// Tells, from a stored (scrambled) index line, whether its field 1 is the client number. The
// scrambler works byte by byte with offsets that depend only on the line's length and the byte's
// place, so the client number followed by either separator has one scrambled form per length.
class ScrambledClientPrefix {
 public:
  explicit ScrambledClientPrefix(const std::string& number) : number_(number) {}
  bool Matches(const std::string& stored) {
    size_t k = number_.size(), n = stored.size();
    if (k == 0 || n < k) return false;
    if (n == k || positional_ == 0) return IndexLineIsClient(UnscrambleRecord(stored), number_);
    auto it = forms_.find(n);
    if (it == forms_.end()) {
      std::string filler(n - k - 1, 'a');
      std::string a = ScrambleRecord(number_ + FieldSeparator + filler).substr(0, k + 1);
      std::string b = ScrambleRecord(number_ + SegmentSeparator + filler).substr(0, k + 1);
      if (positional_ < 0) {
        // Should the scrambler ever carry state from byte to byte, fall back to reading lines whole.
        positional_ = ScrambleRecord(number_ + FieldSeparator + std::string(n - k - 1, 'b')).substr(0, k + 1) == a;
        if (positional_ == 0) return Matches(stored);
      }
      it = forms_.emplace(n, std::make_pair(a, b)).first;
    }
    return stored.compare(0, k + 1, it->second.first) == 0 || stored.compare(0, k + 1, it->second.second) == 0;
  }

 private:
  int positional_ = -1;  // unknown, 0 no, 1 yes
  std::string number_;
  std::unordered_map<size_t, std::pair<std::string, std::string>> forms_;
};

}  // namespace

namespace {

// Appends the usage key of a document line to out (see PartUsageKey).
void AppendPartUsageKey(std::string_view line, std::string& out) {
  // Only fields 1 and 2 of the line's main part count.
  std::string_view main = line.substr(0, line.find(SegmentSeparator));
  size_t p = main.find(FieldSeparator);
  std::string_view kind = main.substr(0, p), code;
  if (p != std::string_view::npos) {
    size_t q = main.find(FieldSeparator, p + 1);
    code = main.substr(p + 1, q == std::string_view::npos ? std::string_view::npos : q - p - 1);
  }
  auto add = [&](char c) {
    if (c != ' ') out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  };
  for (char c : code) add(c);
  if (!kind.empty()) add(kind[0]);
}

// The keys of a client's parts text, each known by where it starts in the text (keys hold no
// separator, so each runs to the next one): whole-key tests with no string made per key. One
// set serves every client file of a scan.
class PartKeys {
 public:
  void Clear() {
    for (uint32_t i : used_) slots_[i] = 0;
    used_.clear();
  }
  // The key that ends the text, starting at pos: true when it is new (and now known).
  bool Add(const std::string& text, size_t pos) {
    if ((used_.size() + 1) * 2 > slots_.size()) Grow(text);
    return Place(text, pos, true);
  }

 private:
  static std::string_view KeyAt(const std::string& text, size_t pos) {
    size_t end = text.find(FieldSeparator, pos);
    return std::string_view(text).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  }
  bool Place(const std::string& text, size_t pos, bool test) {
    std::string_view key = KeyAt(text, pos);
    size_t mask = slots_.size() - 1;
    for (size_t i = std::hash<std::string_view>()(key) & mask;; i = (i + 1) & mask) {
      uint32_t s = slots_[i];
      if (s == 0) {
        slots_[i] = static_cast<uint32_t>(pos + 1);
        used_.push_back(static_cast<uint32_t>(i));
        return true;
      }
      if (test && KeyAt(text, s - 1) == key) return false;
    }
  }
  void Grow(const std::string& text) {
    std::vector<uint32_t> starts;
    for (uint32_t i : used_) starts.push_back(slots_[i] - 1);
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
    used_.clear();
    for (uint32_t p : starts) Place(text, p, false);
  }
  std::vector<uint32_t> slots_;  // start + 1 of a key, 0 for none; a power of two long
  std::vector<uint32_t> used_;   // the slots in use
};

}  // namespace

std::string PartUsageKey(const std::string& line) {
  std::string key;
  AppendPartUsageKey(line, key);
  return key;
}

std::string ClientFileOfNumber(const std::string& number) {
  if (number.empty() || number.size() > 9 || number[0] == '0' ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return "";
  if (number.size() == 4 && number < "1001") return "";
  return number + ".wsc";
}

bool IndexLineIsClient(const std::string& line, const std::string& clientNumber) {
  if (clientNumber.empty() || line.compare(0, clientNumber.size(), clientNumber) != 0) return false;
  return line.size() == clientNumber.size() || line[clientNumber.size()] == FieldSeparator ||
         line[clientNumber.size()] == SegmentSeparator;
}

int ScanClientFileForIndex(const std::string& clientFile, std::string& index, std::string& payment,
                           std::string& parts) {
  index.clear();
  payment.clear();
  parts.clear();
  bool refused = false;
  int in = OpenDataFileForReadEx(clientFile, &refused);
  if (refused) return 1;
  double balance = 0;
  bool haveClient = false;
  std::string clientName;
  // Kept from one client file to the next: a rebuild scans thousands.
  thread_local std::string record, paymentSegments;
  thread_local PartKeys partKeys;
  paymentSegments.clear();
  partKeys.Clear();
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    if (record.empty()) continue;
    char kind = record[0];
    switch (kind) {
      case ClientKind:
      case DeletedClientKind: {
        MainFields f(record, ClientStreet);
        index += Seg;
        Append(index, f[ClientSurname]);
        index += Sep;
        Append(index, f[ClientFirstName]);
        index += Sep;
        Append(index, f[ClientStreet]);
        if (!haveClient) {
          // ClientDisplayName's rule (first name, blank, surname, trimmed).
          haveClient = true;
          clientName = TrimBlanks(std::string(f[ClientFirstName]) + " " + std::string(f[ClientSurname]).substr(1));
        }
        break;
      }
      case VehicleKind:
      case DeletedVehicleKind: {
        MainFields f(record, VehRegoInspection);
        index += Seg;
        Append(index, f[VehRego]);
        index += Sep;
        Append(index, f[VehModel]);
        index += Sep;
        Append(index, f[VehChassis]);
        index += Sep;
        Append(index, f[VehRegoInspection]);
        index += Seg;
        index += 'v';
        Append(index, f[VehNumber]);
        break;
      }
      case ReminderKind:
        index += Seg;
        index += record;
        break;
      case InvoiceKind:
      case WorkOrderKind:
      case QuoteKind:
      case TaxAdjustmentKind: {
        MainFields f(record, DocWorkOrderNumber);
        index += Seg;
        index += kind;
        Append(index, f[DocNumber]);
        index += Sep;
        Append(index, f[DocRego]);
        index += Sep;
        Append(index, f[DocDescription]);
        if (kind == InvoiceKind) {
          index += Sep;
          Append(index, f[DocVehicleNumber]);
          index += Sep;
          Append(index, f[DocWorkOrderNumber]);
          balance += f.Value(DocTotal);
          // Lines are the segments from the third on.
          size_t p = record.find(SegmentSeparator);
          if (p != std::string::npos) p = record.find(SegmentSeparator, p + 1);
          while (p != std::string::npos) {
            size_t q = record.find(SegmentSeparator, p + 1);
            std::string_view line = std::string_view(record).substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
            // The key is put in place and taken back when the text holds it already.
            size_t before = parts.size();
            parts += FieldSeparator;
            AppendPartUsageKey(line, parts);
            if (!partKeys.Add(parts, before + 1)) parts.resize(before);
            p = q;
          }
        } else if (kind == TaxAdjustmentKind) {
          balance -= f.Value(DocTotal);
        }
        break;
      }
      case InitialAccountKind: {
        MainFields f(record, AccountCurrent);
        for (int k = AccountAged120; k <= AccountCurrent; ++k) balance += f.Value(k);
        break;
      }
      case PaymentKind: {
        MainFields f(record, PayDepositNumber);
        double sum = 0;
        for (int k = PayAged120; k <= PayCurrent; ++k) sum += f.Value(k);
        balance -= sum;
        paymentSegments += Seg;
        Append(paymentSegments, f[PayDate].substr(1));
        paymentSegments += Sep;
        paymentSegments += FormatMoney(sum);
        paymentSegments += Sep;
        Append(paymentSegments, f[PayMethod]);
        paymentSegments += Sep;
        Append(paymentSegments, f[PayDepositNumber]);
        break;
      }
      default:
        break;
    }
  }
  CloseDataFile(in);

  std::string number = ClientNumberOfFile(clientFile);
  if (!index.empty()) index.insert(0, number);
  if (balance > 0.00499) paymentSegments += Seg + "p";
  else if (balance < -0.00499) paymentSegments += Seg + "P";
  if (!paymentSegments.empty()) {
    payment = number;
    if (haveClient) payment += Sep + clientName;
    payment += paymentSegments;
  }
  if (!parts.empty()) parts.insert(0, number);
  return 0;
}

namespace {

// True when the client's line in the index file is already the new line and stands last: then
// the file is left as it is (the client being worked on, a document saved again) and no scratch
// file is written for it. Also true when the file is missing and the line empty.
bool ClientIndexLineStandsLast(const char* target, ScrambledClientPrefix& prefix, const std::string& newLine) {
  // The new line as WriteRecord will store it, to tell an unchanged line by its stored form.
  std::string line, stored = newLine;
  while (!stored.empty() && (stored.back() == FieldSeparator || stored.back() == SegmentSeparator)) stored.pop_back();
  ScrambleRecordInPlace(stored);
  bool refused = false;
  int in = OpenDataFileForReadEx(target, &refused);
  if (refused) return false;  // the rewrite tells it
  if (in == 0) return newLine.empty();
  int old = 0;
  bool same = false, last = false;
  while (DataFileHasMore(in)) {
    ReadTextLine(in, line);
    if (line.empty()) continue;
    last = prefix.Matches(line);
    if (last) {
      ++old;
      same = line == stored;
    }
  }
  CloseDataFile(in);
  return (old == 1 && same && last) || (old == 0 && newLine.empty());
}

}  // namespace

void UpdateClientIndexes(const std::string& clientFile) {
  const char* targets[3] = {IndexFileName, PaymentIndexFileName, PartIndexFileName};
  std::string number = ClientNumberOfFile(clientFile);
  IndexFilesLock lock;
  // The client file is read under the lock: read before it, two workstations saving one client
  // could each scan their own version and the older line be written last.
  std::string lines[3];
  if (ScanClientFileForIndex(clientFile, lines[0], lines[1], lines[2]) != 0) return;
  ScrambledClientPrefix prefix(number);
  for (int i = 0; i < 3; ++i) {
    if (ClientIndexLineStandsLast(targets[i], prefix, lines[i])) continue;
    // A refused index is never written back; one changed meanwhile is read again.
    RewriteDataFile(targets[i], false, [&](int in, int out) {
      if (in == 0 && lines[i].empty()) return NothingToChange;
      // The other clients' lines are copied as stored, without unscrambling and scrambling
      // them again: only the line's first bytes are compared, in their scrambled form.
      std::string line;
      while (DataFileHasMore(in)) {
        ReadTextLine(in, line);
        if (line.empty() || prefix.Matches(line)) continue;
        WriteTextLine(out, line);
      }
      if (!lines[i].empty()) WriteRecord(out, lines[i]);
      return CommitCopy;
    });
  }
}

void RebuildIndexes(IndexProgressFn progress) {
  std::vector<std::string> files = plat::ListFiles(".", ClientFilePattern);
  const char* targets[3] = {IndexFileName, PaymentIndexFileName, PartIndexFileName};
  std::string scratch[3];
  int out[3] = {0, 0, 0};
  IndexFilesLock lock;
  ReserveScratchNames(scratch);
  for (int i = 0; i < 3; ++i) out[i] = OpenDataFileForWrite(scratch[i]);
  if (out[0] == 0 || out[1] == 0 || out[2] == 0) {
    for (int i = 0; i < 3; ++i) {
      CloseDataFile(out[i]);
      plat::DeleteFile(scratch[i]);
    }
    return;
  }
  if (progress && !files.empty()) progress(-1, "Building Index");
  std::string lines[3];
  // Each file goes to the disk a megabyte at a time while the scan goes on, instead of all of it
  // at the commits' syncs after the scan.
  constexpr size_t WriteBackBytes = 1 << 20;
  size_t unsent[3] = {0, 0, 0};
  std::vector<std::string> unread;  // client numbers whose files could not be read
  for (size_t k = 0; k < files.size(); ++k) {
    if (progress) progress(double(k) / double(files.size()), "Scanning Client Files");
    if (ScanClientFileForIndex(files[k], lines[0], lines[1], lines[2]) != 0) {
      unread.push_back(ClientNumberOfFile(files[k]));
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      if (lines[i].empty()) continue;
      WriteRecord(out[i], lines[i]);
      unsent[i] += lines[i].size();
      if (unsent[i] >= WriteBackBytes) {
        StartDataFileWriteBack(out[i]);
        unsent[i] = 0;
      }
    }
  }
  // A client file held by another workstation keeps the lines the indexes had for it, as an
  // update does: dropped, the client would vanish from every finder until its next save.
  if (!unread.empty()) {
    for (int i = 0; i < 3; ++i)
      ForEachRecord(targets[i], [&](const std::string& line) {
        for (const std::string& number : unread)
          if (IndexLineIsClient(line, number)) {
            WriteRecord(out[i], line);
            break;
          }
        return true;
      });
  }
  for (int i = 0; i < 3; ++i) CloseDataFile(out[i]);
  // The three syncs wait on the disk side by side rather than one after another in the commits;
  // each commit still syncs its file before the replace, and finds nothing left to write.
  std::vector<int> syncErrors;
  plat::SyncFilesTogether({scratch[0], scratch[1], scratch[2]}, syncErrors);
  if (progress && !files.empty()) progress(-3, "");
  // The old files' blocks are freed together once the three are replaced, not inside each
  // replace; all before the rebuild returns, so no later command pays for them.
  std::vector<int> kept;
  for (int i = 0; i < 3; ++i) {
    // The rebuild replaces whatever the file holds, so the commit is measured against the file
    // as it is now, not against an older read of it.
    bool refused = false;
    CloseDataFile(OpenDataFileForReadEx(targets[i], &refused));
    if (!refused && syncErrors[i] != 0) {
      // Its sync has told its write-back error already; the commit's own would not.
      plat::NoteFileFailure("fdatasync", scratch[i], syncErrors[i]);
      ShowWriteErrorMessage(targets[i]);
      refused = true;
    }
    if (!refused) kept.push_back(plat::KeepFileContent(targets[i]));
    if (refused || CommitScratchFile(scratch[i], targets[i]) != 0) plat::DeleteFile(scratch[i]);
  }
  plat::ReleaseKeptFiles(kept);
}

int CountMatchingFiles(const std::string& pattern) { return (int)plat::ListFiles(".", pattern).size(); }

RecordsRead ForEachIndexLine(const std::function<bool(const std::string& line)>& visit) {
  return ForEachRecord(IndexFileName, visit);
}

std::string IndexLineClientNumber(const std::string& line) {
  return line.substr(0, line.find_first_of(Sep + Seg));
}

std::string IndexLineClientFile(const std::string& line) { return ClientFileOfNumber(IndexLineClientNumber(line)); }

void ForEachIndexSegment(const std::string& line, const std::function<bool(const std::string& segment)>& visit) {
  size_t p = line.find(SegmentSeparator);
  while (p != std::string::npos) {
    size_t next = line.find(SegmentSeparator, p + 1);
    if (!visit(line.substr(p + 1, next == std::string::npos ? std::string::npos : next - p - 1))) return;
    p = next;
  }
}

bool FirstIndexSegment(const std::string& line, char kind, std::string& segment) {
  bool found = false;
  ForEachIndexSegment(line, [&](const std::string& s) {
    if (s.empty() || s[0] != kind) return true;
    segment = s;
    found = true;
    return false;
  });
  return found;
}

bool IndexLineHasSegment(const std::string& line, const std::string& segment) {
  size_t p = 0;
  while ((p = line.find(SegmentSeparator, p)) != std::string::npos) {
    ++p;
    if (line.compare(p, segment.size(), segment) == 0 &&
        (p + segment.size() == line.size() || line[p + segment.size()] == SegmentSeparator))
      return true;
  }
  return false;
}
