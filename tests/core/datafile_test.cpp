/*
 * Drives the data-file layer from single bytes up to competing processes: scrambling a record into
 * a line, reading and writing records by file number, replacing a target through a scratch file,
 * and locking. The usual path is to open a file, pass records through its number, close it, and
 * let CommitTempFile put the scratch file named by the global TempFileName in the target's place.
 * Failures show as return values and as entries in messages. Tests with several processes fork
 * children that report through their exit code, because a failed expectation in a child does not
 * reach the parent.
 */
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/testdir.h"

namespace {

const std::string sep(1, FieldSeparator);
const std::string seg(1, SegmentSeparator);

// These three bytes must not occur in a stored line, since records are kept one to a line.
bool HoldsLineBreakOrNul(const std::string& s) {
  return s.find('\0') != std::string::npos || s.find('\r') != std::string::npos ||
         s.find('\n') != std::string::npos;
}

// A missing file gives file number 0, for which DataFileHasMore is false, so the result is simply
// an empty list.
std::vector<std::string> ReadAll(const std::string& name) {
  std::vector<std::string> out;
  int f = OpenDataFileForRead(name);
  while (DataFileHasMore(f)) {
    std::string r;
    ReadRecord(f, r);
    out.push_back(r);
  }
  CloseDataFile(f);
  return out;
}

// Replaces whatever the file held; an empty list leaves an empty file.
void WriteAll(const std::string& name, const std::vector<std::string>& records) {
  int f = OpenDataFileForWrite(name);
  for (const auto& r : records) WriteRecord(f, r);
  CloseDataFile(f);
}

// Builds the full text of a file error: the given first line and two fixed ones.
std::string ThreeLines(const std::string& first) {
  return first + sep + "Please record the file name and contact the developer" + sep +
         "See Help About for contact information";
}

// A child process of the test; it must leave through _exit and use nothing of the window system.
template <typename F>
pid_t Spawn(F body) {
  pid_t p = fork();
  if (p == 0) {
    int rc = body();
    // Without this the child would return into the test and run the rest of it a second time, down
    // to tearing down the directory the parent still uses.
    _exit(rc);
  }
  return p;
}

// Gives the exit code, or 128 plus the signal number for a killed child, so SIGKILL (9) gives 137.
// A failed wait gives -1.
int WaitChild(pid_t p) {
  int st = 0;
  if (waitpid(p, &st, 0) != p) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// A one-byte handshake between parent and child. It has to be created before the fork so that both
// hold its ends.
struct Pipe {
  int fd[2];
  Pipe() { EXPECT_EQ(pipe(fd), 0); }
  ~Pipe() {
    close(fd[0]);
    close(fd[1]);
  }
  void Signal() { EXPECT_EQ(write(fd[1], "x", 1), 1); }
  // Blocks until a byte arrives. The waiting process holds the write end open too, so the wait
  // ends with a signal and not with end of file.
  bool Await() {
    char c;
    return read(fd[0], &c, 1) == 1;
  }
};

class DataFileTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // Choosing a name also creates the file that reserves it, so the base SetUp has to come first.
    TempFileName = ChooseTempFileName();
    SetDataChangedFlag("");
  }
  void TearDown() override {
    // A clock fixed by one test must not carry over into the next.
    plat::ResetClockForTest();
    DataDirTest::TearDown();
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The scrambler

TEST(RecordScrambler, EveryByteAtEveryLengthStoresNoLineBreakOrNulAndReadsBack) {
  std::vector<size_t> lengths;
  for (size_t n = 1; n <= 300; ++n) lengths.push_back(n);
  for (size_t n : {511, 512, 1000, 4095, 4096, 65535, 65536, 100001}) lengths.push_back(n);
  for (size_t n : lengths) {
    for (int b = 1; b < 256; ++b) {
      // CR and LF are left out because WriteRecord turns them into blanks before storing; a later
      // test checks that.
      if (b == '\r' || b == '\n') continue;
      std::string record(n, static_cast<char>(b));
      std::string line = ScrambleRecord(record);
      // Scrambling keeps the length, which the file size checks further down depend on.
      ASSERT_EQ(line.size(), n);
      ASSERT_FALSE(HoldsLineBreakOrNul(line)) << "byte " << b << " length " << n;
      ASSERT_EQ(UnscrambleRecord(line), record) << "byte " << b << " length " << n;
    }
  }
}

TEST(RecordScrambler, MixedBytesAndPlainTextStayInTheirClass) {
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') all += static_cast<char>(b);
  // Each turn moves the 253 bytes along by 7, so a byte is tried at many positions and beside
  // different neighbours.
  for (size_t rot = 0; rot < all.size(); rot += 7) {
    std::string r = all.substr(rot) + all.substr(0, rot);
    EXPECT_FALSE(HoldsLineBreakOrNul(ScrambleRecord(r)));
    EXPECT_EQ(UnscrambleRecord(ScrambleRecord(r)), r);
  }
  // A plain printable line read as a record gives printable bytes, which write back unchanged.
  std::string plain = "colour 0123 ~!@#$%^&*() zebra";
  std::string read = UnscrambleRecord(plain);
  for (unsigned char c : read) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << int(c);
  EXPECT_EQ(ScrambleRecord(read), plain);
}

TEST(RecordScrambler, IsFixedForever) {
  // Every data directory depends on these bytes: a change here makes existing files unreadable.
  EXPECT_EQ(ScrambleRecord("nSMITH\x86John\x87x"), "\x56\x57\x68\x3F\x35\x66\xBF\x7E\x73\x46\x36\xB6\x4B");
  EXPECT_EQ(ScrambleRecord("Hello, World 123"), "\x7A\x7D\x76\x4D\x36\x61\x57\x5C\x66\x5A\x3F\x2C\x55\x32\x51\x48");
  EXPECT_EQ(ScrambleRecord("\x01\x09\xFF\xFE\x7E\x1F\x80 z"), "\x18\x12\x86\x93\x48\x0E\xCD\x53\x26");
  EXPECT_EQ(ScrambleRecord(""), "");
}

// Long records of every byte class, as the scrambler has always stored them (a hash of the
// stored line each): the record readers take the long way through the scrambler.
TEST(RecordScrambler, LongRecordsAreFixedForeverToo) {
  auto mixed = [](size_t n, int kind) {
    std::string s(n, 'a');
    for (size_t i = 0; i < n; ++i) {
      // With n = 31, kind 0 starts at 31 % 255 + 1 = 32 and ranges over 1 to 255. Kind 1 stays
      // within 65 to 122 and kind 2 within 127 to 255.
      int b = kind == 0   ? static_cast<int>((i * 37 + n) % 255 + 1)       // every class
              : kind == 1 ? static_cast<int>('A' + (i * 7 + n) % 58)       // printable
                          : static_cast<int>(0x7F + (i * 11 + n) % 129);  // 0x7F and above
      if (b == '\n' || b == '\r') b = 'x';
      s[i] = static_cast<char>(b);
    }
    return s;
  };
  auto fnv = [](const std::string& s) {
    // The stored hashes hold only for this start value and multiplier. Each byte is mixed in
    // before the multiplication, so its position counts as well, and unsigned arithmetic wraps in
    // a defined way.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
  };
  // Many lengths lie just below, on and just above 32, 64, 256 and 2048, where code working in
  // blocks changes over to handling a remainder.
  struct Case {
    int kind;
    size_t length;
    uint64_t stored;
  } cases[] = {
      {0, 31, 0x41E522A40E92FC86ull},
      {0, 32, 0x04CBF5966761C69Full},
      {0, 33, 0x002B5AB5EB9B8ABAull},
      {0, 47, 0x6638B4CB36ACA3E7ull},
      {0, 63, 0x343C8CD927D3E554ull},
      {0, 64, 0x974390878053336Aull},
      {0, 65, 0xEDE225F09A24B4CDull},
      {0, 100, 0x29EA557DE9031633ull},
      {0, 172, 0x1FDF6D11BB9C7EE4ull},
      {0, 255, 0x7A02F325EA86E7F4ull},
      {0, 256, 0x094CCBC364D413BEull},
      {0, 300, 0xECF3A135F3535C58ull},
      {0, 1000, 0x58397EA35906D2AAull},
      {0, 2047, 0xE9084B39F987A93Bull},
      {0, 2048, 0x8395679AF9A4221Dull},
      {0, 2049, 0x8EBD4ED55DA92E63ull},
      {0, 5000, 0x643F09825B71D315ull},
      {1, 31, 0xEFEDEE795AA7A7AAull},
      {1, 32, 0xCEC132EEF06B3BBDull},
      {1, 33, 0x609DDE5077A928B8ull},
      {1, 47, 0x5C04A7F53D445301ull},
      {1, 63, 0x80B9FD001CA688F8ull},
      {1, 64, 0x6AB72D49EA518351ull},
      {1, 65, 0xF7F152204FEA945Dull},
      {1, 100, 0x9BE1EB81B0FB2283ull},
      {1, 172, 0x044FD2EB53A26DEFull},
      {1, 255, 0x20DD1E07632DDCB5ull},
      {1, 256, 0x069AFD8BCF6758B2ull},
      {1, 300, 0xE9CD986DB9517D2Bull},
      {1, 1000, 0x378F940540CCC8A2ull},
      {1, 2047, 0xED445F9A624AAB55ull},
      {1, 2048, 0xC4D01E737F0D911Bull},
      {1, 2049, 0x803F75D383026C45ull},
      {1, 5000, 0x7036456ABD1BD444ull},
      {2, 31, 0x39D86FC55EA21F15ull},
      {2, 32, 0x8078D4B8EDD44844ull},
      {2, 33, 0x02A5F5F78F014515ull},
      {2, 47, 0xDA795BB53F52D394ull},
      {2, 63, 0x36CBA320E63B3FFAull},
      {2, 64, 0xD078854869321F71ull},
      {2, 65, 0x3FE21F050F1FAD85ull},
      {2, 100, 0xA4B601B706720472ull},
      {2, 172, 0x69F0C339F0C26AFAull},
      {2, 255, 0xD1D9252E2898206Aull},
      {2, 256, 0xF551302D7E0D90A1ull},
      {2, 300, 0x1F47DE9D9D18DFABull},
      {2, 1000, 0x571ABC0B2847DB5Full},
      {2, 2047, 0x9EB0DB2F81053F00ull},
      {2, 2048, 0x9D5B4472B9969572ull},
      {2, 2049, 0xF48AC13684C5A987ull},
      {2, 5000, 0xAA7D6572C98F5A5Full},
  };
  for (const Case& c : cases) {
    std::string record = mixed(c.length, c.kind), line = ScrambleRecord(record);
    EXPECT_EQ(fnv(line), c.stored) << c.kind << " " << c.length;
    EXPECT_EQ(UnscrambleRecord(line), record) << c.kind << " " << c.length;
    std::string into(7000, 'q');  // a longer record read before is replaced whole
    UnscrambleRecordFrom(line.data(), line.size(), into);
    EXPECT_EQ(into, record) << c.kind << " " << c.length;
  }
}

TEST(RecordScrambler, EachByteScramblesAloneWhateverItsNeighbours) {
  // Records with and without control bytes take different paths through the scrambler.
  for (size_t n : {2, 17, 64, 333}) {
    for (int b = 0x20; b < 256; ++b) {
      // The two records differ only in the middle byte, a blank in one and a tab in the other.
      std::string plain(n, static_cast<char>(b)), withTab = plain;
      plain[n / 2] = ' ';
      withTab[n / 2] = '\t';
      std::string x = ScrambleRecord(plain), y = ScrambleRecord(withTab);
      // The middle bytes are meant to differ, so they are masked; everything around them must be
      // the same on both paths.
      x[n / 2] = y[n / 2] = 0;
      ASSERT_EQ(x, y) << b << " " << n;
    }
  }
}

// The read path (UnscrambleRecordFrom, which every record read goes through) takes its own
// vector way, chosen by the processor: every byte at every length reads back, into strings of
// every size, with one control byte at each place of a vector or of the rest.
TEST(RecordScrambler, TheReadPathReadsEveryByteBackAtEveryLength) {
  std::vector<size_t> lengths;
  for (size_t n = 1; n <= 200; ++n) lengths.push_back(n);
  for (size_t n : {255, 256, 257, 511, 4096, 5000}) lengths.push_back(n);
  for (size_t n : lengths) {
    for (int b = 1; b < 256; ++b) {
      if (b == '\r' || b == '\n') continue;
      std::string record(n, static_cast<char>(b));
      for (size_t i = 0; i < n; ++i)
        if (i % 3 == 1) record[i] = static_cast<char>(b == 0x7E ? 0x7F : b ^ 0x40);  // a neighbour of another class
      // Flipping bit 0x40 turns 0x4A into LF and 0x4D into CR, which a record cannot hold, so
      // those two rounds are passed over.
      if (record.find_first_of("\r\n") != std::string::npos) continue;
      std::string line = ScrambleRecord(record);
      // A new string, one that must grow, one that must shrink.
      std::string into = b % 3 == 0 ? std::string() : std::string(b % 3 == 1 ? n / 2 : n + 77, 'q');
      UnscrambleRecordFrom(line.data(), line.size(), into);
      ASSERT_EQ(into, record) << "byte " << b << " length " << n;
    }
  }
  // One string serves all lengths and positions, so anything left from the previous record would
  // show.
  std::string into;
  for (size_t n : {1, 31, 32, 63, 64, 65, 127, 128, 200}) {
    for (size_t at = 0; at < n; ++at) {
      std::string record(n, 'k');
      // 0x1F is the highest control byte below the blank.
      record[at] = '\x1F';
      std::string line = ScrambleRecord(record);
      UnscrambleRecordFrom(line.data(), line.size(), into);
      ASSERT_EQ(into, record) << "control byte at " << at << " length " << n;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Records in files

TEST_F(DataFileTest, TrailingSeparatorsAreNotStored) {
  WriteAll("T.wsd", {"a" + sep + "b" + sep + seg + sep});
  // Three of the six characters are trailing separators and are dropped; the other three plus CR
  // LF make 5 bytes.
  EXPECT_EQ(plat::FileSize("T.wsd"), 3 + 2);
  EXPECT_EQ(ReadAll("T.wsd"), std::vector<std::string>{"a" + sep + "b"});
}

TEST_F(DataFileTest, RecordsReadBackExactlyAndLinesHaveTheRecordLength) {
  std::vector<std::string> records = {"nSMITH" + sep + "John" + seg + "r" + sep + "ABC123",
                                      "x", std::string(5000, 'q'), "\xA3\x80\x95\x85 tab\there"};
  WriteAll("T.wsd", records);
  long long expect = 0;
  // Holds only because none of these records ends in a separator, which would be dropped and make
  // its line shorter.
  for (const auto& r : records) expect += r.size() + 2;
  EXPECT_EQ(plat::FileSize("T.wsd"), expect);
  EXPECT_EQ(ReadAll("T.wsd"), records);
  std::string bytes = ReadWholeFile("T.wsd");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(DataFileTest, BlankLinesAreSkippedAndTrailingBlankLinesGiveOneEmptyRecord) {
  std::string a = ScrambleRecord("first"), b = ScrambleRecord("second");
  WriteWholeFile("T.wsd", a + "\r\n\r\n\r\n" + b + "\r\n\r\n\r\n");
  // The blank lines in the middle disappear, but before those at the end DataFileHasMore still
  // reports more and the read then comes back empty. Loops that copy records test for an empty one
  // for this reason.
  EXPECT_EQ(ReadAll("T.wsd"), (std::vector<std::string>{"first", "second", ""}));
}

// A reader keeps one string for all records: each record replaces the one before whole,
// longer or shorter, and the end of the file leaves it empty.
TEST_F(DataFileTest, OneStringReadsEveryRecordWhole) {
  std::vector<std::string> records = {std::string(300, 'a'), "b", std::string(70, '\xE9') + "\t" + std::string(40, 'c'),
                                      std::string(33, 'd'), "", "ef"};
  std::string bytes;
  for (const std::string& r : records) bytes += ScrambleRecord(r) + "\r\n";
  WriteWholeFile("T.wsd", bytes);
  int f = OpenDataFileForRead("T.wsd");
  std::string r = "left over from before";
  std::vector<std::string> got;
  while (DataFileHasMore(f)) {
    ReadRecord(f, r);
    got.push_back(r);
  }
  // A read past the end must clear the string and not leave the last record in it.
  ReadRecord(f, r);
  EXPECT_EQ(r, "");
  CloseDataFile(f);
  records.erase(records.begin() + 4);  // a blank line between records is passed over
  EXPECT_EQ(got, records);
  r = "x";
  // File number 0 clears the string in the same way, so a failed open cannot pass off old contents
  // as a record.
  ReadRecord(0, r);
  EXPECT_EQ(r, "");
}

TEST_F(DataFileTest, DamagedFilesReadWithoutHarm) {
  // A fixed seed gives the same garbage on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string garbage;
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>(rng());
  // A count of 0 means that the number of records is not checked. The NUL case passes its length
  // explicitly, because a plain literal would end at the first NUL.
  struct Case { const char* what; std::string bytes; size_t records; } cases[] = {
      {"garbage", garbage, 0},
      {"NUL bytes", std::string("ab\0\0cd\r\n\0\r\n", 10), 2},
      {"a 1 MB line", std::string(1 << 20, 'z') + "\r\n", 1},
      {"no final CR LF", ScrambleRecord("one") + "\r\n" + ScrambleRecord("two"), 2},
      {"LF only", ScrambleRecord("one") + "\n" + ScrambleRecord("two") + "\n", 2},
      {"only CR", "\r", 1},
  };
  for (const auto& c : cases) {
    WriteWholeFile("T.wsd", c.bytes);
    std::vector<std::string> got = ReadAll("T.wsd");
    if (c.records) {
      EXPECT_EQ(got.size(), c.records) << c.what;
    }
    EXPECT_TRUE(messages.empty()) << c.what;
  }
  // The same long line without a line end must come back in full length.
  WriteWholeFile("T.wsd", std::string(1 << 20, 'z'));
  std::vector<std::string> big = ReadAll("T.wsd");
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(big[0].size(), 1u << 20);
  WriteWholeFile("T.wsd", ScrambleRecord("one") + "\r\n" + ScrambleRecord("two"));
  EXPECT_EQ(ReadAll("T.wsd"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(DataFileTest, ALineBreakInsideARecordCannotSplitIt) {
  WriteAll("T.wsd", {"a\r\nb", "c"});
  // CR and LF each become one blank, so the record keeps its length and the file keeps two lines.
  EXPECT_EQ(ReadAll("T.wsd"), (std::vector<std::string>{"a  b", "c"}));
}

TEST_F(DataFileTest, FileNumberZeroDoesNothing) {
  EXPECT_FALSE(DataFileHasMore(0));
  std::string r = "keep";
  ReadRecord(0, r);
  EXPECT_EQ(r, "");
  WriteRecord(0, "x");
  CloseDataFile(0);
  EXPECT_EQ(OpenDataFileForRead("Missing.wsd"), 0);
  // Starts as true to show that the call sets it to false. A missing file is not a refusal, and
  // callers use the flag to tell it from a locked one.
  bool refused = true;
  EXPECT_EQ(OpenDataFileForReadEx("Missing.wsd", &refused), 0);
  EXPECT_FALSE(refused);
  EXPECT_TRUE(messages.empty());
}

TEST_F(DataFileTest, TextLinesAreNotScrambled) {
  int f = OpenDataFileForWrite("Make.wst");
  WriteTextLine(f, "HOLDEN");
  // A text file keeps its blank lines, where ReadRecord would pass over them.
  WriteTextLine(f, "");
  WriteTextLine(f, "FORD");
  CloseDataFile(f);
  EXPECT_EQ(ReadWholeFile("Make.wst"), "HOLDEN\r\n\r\nFORD\r\n");
  f = OpenDataFileForRead("Make.wst");
  std::vector<std::string> lines;
  while (DataFileHasMore(f)) {
    std::string l;
    ReadTextLine(f, l);
    lines.push_back(l);
  }
  CloseDataFile(f);
  EXPECT_EQ(lines, (std::vector<std::string>{"HOLDEN", "", "FORD"}));
}

TEST_F(DataFileTest, DataChangedFlagByNameOnWriteAndAppend) {
  // The flag depends on the ending .wsd, .wsc or .wst in lower case: X.WSD and a bare wsd do not
  // set it.
  struct Case { std::string name; bool sets; } cases[] = {
      {"Parts.wsd", true}, {"12.wsc", true},  {"Make.wst", true},   {"Index", false},
      {"Data.wsp", false}, {"X.WSD", false},  {"Network", false},   {"wsd", false},
  };
  for (const auto& c : cases) {
    for (int append = 0; append < 2; ++append) {
      SetDataChangedFlag("");
      int f = append ? OpenDataFileForAppend(c.name) : OpenDataFileForWrite(c.name);
      CloseDataFile(f);
      EXPECT_EQ(DataChangedFlag(), c.sets ? "x" : "") << c.name << " append " << append;
    }
  }
  SetDataChangedFlag("");
  // Writing the scratch file leaves the flag alone. The commit sets it, even for Index, which does
  // not set it when opened directly.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
  EXPECT_EQ(DataChangedFlag(), "");
  EXPECT_EQ(CommitTempFile("Index"), 0);
  EXPECT_EQ(DataChangedFlag(), "x");
}

TEST_F(DataFileTest, DataChangedFlagFromTwoThreads) {
  // Both threads write and read it at once; the flag stays one of its two values.
  SetDataChangedFlag("");
  auto work = [] {
    for (int i = 0; i < 20000; ++i) {
      SetDataChangedFlag(i % 2 ? "x" : "");
      std::string v = DataChangedFlag();
      // Another value ends the whole test program at once; when none turns up, reaching the end is
      // the result.
      if (v != "x" && v != "") std::abort();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  SUCCEED();
}

TEST_F(DataFileTest, TwoThreadsUseTheLayerAtOnce) {
  // The statement worker reads and writes files while the main thread does.
  auto work = [](int who, bool* ok) {
    std::string name = "T" + std::to_string(who) + ".wsd";
    // Each thread has its own scratch file and commits with CommitScratchFile, since both would
    // share the one global TempFileName.
    std::string scratch = "W" + std::to_string(who) + ".tmp";
    for (int i = 0; i < 150 && *ok; ++i) {
      std::vector<std::string> recs = ReadAll(name);
      recs.push_back("r" + std::to_string(i) + sep + std::string(i % 40, 'x'));
      WriteAll(scratch, recs);
      if (CommitScratchFile(scratch, name) != 0) *ok = false;
      // The file starts out missing and gains one record a round, so after round i it must hold i
      // + 1.
      if (ReadAll(name).size() != static_cast<size_t>(i + 1)) *ok = false;
    }
  };
  bool ok1 = true, ok2 = true;
  std::thread a(work, 1, &ok1), b(work, 2, &ok2);
  a.join();
  b.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
}

TEST_F(DataFileTest, AppendAddsAtTheEndAndWriteClearsReadOnly) {
  WriteAll("L.wsd", {"one"});
  int f = OpenDataFileForAppend("L.wsd");
  ASSERT_NE(f, 0);
  WriteRecord(f, "two");
  CloseDataFile(f);
  EXPECT_EQ(ReadAll("L.wsd"), (std::vector<std::string>{"one", "two"}));
  // A read-only mark does not stop a write: opening for write removes it, and it stays off
  // afterwards.
  ASSERT_TRUE(plat::SetReadOnly("L.wsd", true));
  EXPECT_TRUE(plat::IsReadOnly("L.wsd"));
  WriteAll("L.wsd", {"three"});
  EXPECT_FALSE(plat::IsReadOnly("L.wsd"));
  EXPECT_EQ(ReadAll("L.wsd"), std::vector<std::string>{"three"});
}

TEST_F(DataFileTest, NamesResolveIgnoringCaseAndAnExistingSpellingWins) {
  WriteAll("PARTS.WSD", {"pOLD"});
  EXPECT_EQ(ReadAll("Parts.wsd"), std::vector<std::string>{"pOLD"});
  WriteAll(TempFileName, {"pNEW"});
  EXPECT_EQ(CommitTempFile("Parts.wsd"), 0);
  // The commit for Parts.wsd goes into the existing PARTS.WSD. A second file differing only in
  // case would appear in this list.
  EXPECT_EQ(plat::ListFiles(".", "parts.*"), std::vector<std::string>{"PARTS.WSD"});
  EXPECT_EQ(ReadAll("parts.wsd"), std::vector<std::string>{"pNEW"});
  WriteAll("Kit.wsd", {"k"});
  EXPECT_EQ(plat::ListFiles(".", "KIT.WSD"), std::vector<std::string>{"Kit.wsd"});
}

// ---------------------------------------------------------------------------------------------
// The scratch file and the commit

TEST(ScratchName, ByTheTimeOfDay) {
  // The name is the seconds since midnight followed by the hundredths without trailing zeros.
  // 1:01:01 is 3661; 500 ms adds 5, 250 ms adds 25 and 50 ms adds 05. Milliseconds are cut and not
  // rounded: 999 gives 99, and 7 gives nothing.
  struct Case { int h, m, s, ms; const char* name; } cases[] = {
      {1, 1, 1, 0, "3661.tmp"},   {1, 1, 1, 500, "36615.tmp"},  {1, 1, 1, 250, "366125.tmp"},
      {1, 1, 1, 50, "366105.tmp"}, {1, 1, 1, 999, "366199.tmp"}, {0, 0, 0, 0, "0.tmp"},
      {0, 0, 0, 7, "0.tmp"},       {23, 59, 59, 990, "8639999.tmp"}, {0, 0, 9, 100, "91.tmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScratchNameAt(c.h, c.m, c.s, c.ms), c.name);
}

TEST_F(DataFileTest, ScratchNameIsReservedAndNeverAnExistingFile) {
  EXPECT_TRUE(plat::FileExists(TempFileName));
  plat::LocalTime t{2026, 3, 4, 10, 0, 0, 0, 0};
  // The clock stands still, so waiting for a later time cannot be what makes a name free.
  plat::SetClockForTest(t);
  std::set<std::string> taken;
  // Takes the names of the first 20 hundredths after ten o'clock, so the chooser has to get past
  // all of them.
  for (int cs = 0; cs < 20; ++cs) {
    std::string n = ScratchNameAt(10, 0, 0, cs * 10);
    WriteWholeFile(n, "someone else's");
    taken.insert(n);
  }
  std::string a = ChooseTempFileName();
  std::string b = ChooseTempFileName();
  EXPECT_EQ(taken.count(a), 0u) << a;
  // The first choice already exists as a file, which keeps the second from getting the same name
  // at the same time.
  EXPECT_NE(a, b);
  EXPECT_TRUE(plat::FileExists(a));
  EXPECT_TRUE(plat::FileExists(b));
  EXPECT_EQ(ReadWholeFile(ScratchNameAt(10, 0, 0, 0)), "someone else's");
}

TEST_F(DataFileTest, CommitReplacesTheTargetAndKeepsTheScratchNameReserved) {
  WriteAll("C.wsd", {"old"});
  WriteAll(TempFileName, {"new1", "new2"});
  EXPECT_EQ(CommitTempFile("C.wsd"), 0);
  EXPECT_EQ(ReadAll("C.wsd"), (std::vector<std::string>{"new1", "new2"}));
  EXPECT_TRUE(plat::FileExists(TempFileName));
  // The commit leaves an empty file under the scratch name, so the name stays taken for the next
  // rewrite.
  EXPECT_EQ(plat::FileSize(TempFileName), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(DataFileTest, CommitWaitsForTheScratchFileAndReportsWhenItStaysOpen) {
  WriteAll("C.wsd", {"old"});
  std::string before = ReadWholeFile("C.wsd");
  // Stays open across the commit, which waits for it a little over a second before giving up.
  int f = OpenDataFileForWrite(TempFileName);
  WriteRecord(f, "new");
  int64_t start = plat::MonotonicMs();
  EXPECT_EQ(CommitTempFile("C.wsd"), 1);
  int64_t took = plat::MonotonicMs() - start;
  // Closed only after the time is taken, so that the wait measured is the full one.
  CloseDataFile(f);
  EXPECT_GE(took, 1000);
  EXPECT_LT(took, 2500);
  EXPECT_EQ(ReadWholeFile("C.wsd"), before);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, ThreeLines("Error writing file C.wsd - Some data may have been lost"));
  EXPECT_EQ(messages[0].buttons, "o");
  EXPECT_EQ(messages[0].title, "Error");
}

TEST_F(DataFileTest, CommitRefusesAScratchFileWhoseWritingFailed) {
  WriteAll("C.wsd", {"old"});
  std::string before = ReadWholeFile("C.wsd");
  // Runs in a child because the lowered file size limit would otherwise stay with the test
  // program.
  pid_t p = Spawn([&] {
    // Passing the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets the
    // write return an error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    int f = OpenDataFileForWrite(TempFileName);
    // A line takes 50 bytes, so 1000 of them come to 50000, far past the limit of 4096.
    for (int i = 0; i < 1000; ++i) WriteRecord(f, "a record long enough to pass the size limit soon");
    CloseDataFile(f);
    // Drops anything reported while writing, so the single message counted below is from the
    // commit.
    messages.clear();
    int r = CommitTempFile("C.wsd");
    return r == 1 && messages.size() == 1 && messages[0].text.rfind("Error writing file C.wsd", 0) == 0 ? 0 : 1;
  });
  EXPECT_EQ(WaitChild(p), 0);
  EXPECT_EQ(ReadWholeFile("C.wsd"), before);
}

TEST_F(DataFileTest, ACommitAfterAnotherWorkstationsCommitDoesNotDropItsChange) {
  WriteAll("C.wsd", {"base"});
  std::vector<std::string> read = ReadAll("C.wsd");  // our rewrite read the target ...
  pid_t p = Spawn([&] {                             // ... the other workstation commits meanwhile
    // The inherited scratch name belongs to the parent, whose own rewrite still needs it.
    TempFileName = ChooseTempFileName();
    std::vector<std::string> theirs = ReadAll("C.wsd");
    theirs.push_back("theirs");
    WriteAll(TempFileName, theirs);
    return CommitTempFile("C.wsd");
  });
  ASSERT_EQ(WaitChild(p), 0);
  read.push_back("ours");
  WriteAll(TempFileName, read);
  // The target has changed since this process read it, so replacing it would lose "theirs". The
  // commit is refused and the other change stays.
  EXPECT_EQ(CommitTempFile("C.wsd"), 1);
  EXPECT_EQ(ReadAll("C.wsd"), (std::vector<std::string>{"base", "theirs"}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, ThreeLines("Error writing file C.wsd - Some data may have been lost"));
  // Read again, the rewrite goes through.
  read = ReadAll("C.wsd");
  read.push_back("ours");
  WriteAll(TempFileName, read);
  EXPECT_EQ(CommitTempFile("C.wsd"), 0);
  EXPECT_EQ(ReadAll("C.wsd"), (std::vector<std::string>{"base", "theirs", "ours"}));
}

TEST_F(DataFileTest, AnEarlierReadInAnotherDirectoryOrOurOwnWriteDoesNotRefuseACommit) {
  WriteAll("X.wsd", {"a"});
  // This read is remembered for the commit check. It must count for this file only and not for an
  // X.wsd in another directory.
  ReadAll("X.wsd");
  std::string other = dataDir + "/other";
  ASSERT_TRUE(plat::MakeDirectory(other));
  ASSERT_TRUE(plat::SetCurrentDirectory(other));
  // Written past the layer, so the layer has no knowledge of this file from a read or write of its
  // own.
  WriteWholeFile("X.wsd", ScrambleRecord("b") + "\r\n");
  TempFileName = ChooseTempFileName();
  WriteAll(TempFileName, {"c"});
  EXPECT_EQ(CommitTempFile("X.wsd"), 0);
  EXPECT_EQ(ReadAll("X.wsd"), std::vector<std::string>{"c"});
  int f = OpenDataFileForAppend("X.wsd");  // read above, then changed by ourselves
  WriteRecord(f, "d");
  CloseDataFile(f);
  WriteAll(TempFileName, {"e"});
  // The target no longer matches what was last read, but the change was our own append, so the
  // commit goes through.
  EXPECT_EQ(CommitTempFile("X.wsd"), 0);
  EXPECT_TRUE(messages.empty());
}

// ---------------------------------------------------------------------------------------------
// Two processes

TEST_F(DataFileTest, ReadersShareAFile) {
  WriteAll("S.wsd", {"r1", "r2"});
  // Kept open until the child has finished, so both processes read at the same time.
  int mine = OpenDataFileForRead("S.wsd");
  ASSERT_NE(mine, 0);
  pid_t p = Spawn([] {
    int64_t start = plat::MonotonicMs();
    std::vector<std::string> got = ReadAll("S.wsd");
    bool quick = plat::MonotonicMs() - start < 900;  // a reader that had to wait would take over a second
    return got == std::vector<std::string>{"r1", "r2"} && quick && messages.empty() ? 0 : 1;
  });
  EXPECT_EQ(WaitChild(p), 0);
  CloseDataFile(mine);
}

TEST_F(DataFileTest, AWriterIsExcludedWhileAnotherProcessReads) {
  WriteAll("S.wsd", {"r1"});
  std::string before = ReadWholeFile("S.wsd");
  int mine = OpenDataFileForRead("S.wsd");
  ASSERT_NE(mine, 0);
  pid_t p = Spawn([] {
    int64_t start = plat::MonotonicMs();
    int f = OpenDataFileForWrite("S.wsd");
    int64_t took = plat::MonotonicMs() - start;
    // Each check has its own exit code, so the value from WaitChild tells which one failed.
    if (f != 0) return 1;
    if (took < 1000 || took > 2500) return 2;
    if (messages.size() != 1) return 3;
    if (messages[0].text != ThreeLines("Open file failed for S.wsd and some data may have been lost")) return 4;
    if (messages[0].buttons != "o" || messages[0].title != "Error") return 5;
    return 0;
  });
  EXPECT_EQ(WaitChild(p), 0);
  CloseDataFile(mine);
  EXPECT_EQ(ReadWholeFile("S.wsd"), before);  // never emptied by the refused writer
}

TEST_F(DataFileTest, AReaderWaitsForAWriterAndReportsInsteadOfReadingEmpty) {
  WriteAll("S.wsd", {"r1"});
  // held tells the parent that the child has the file open for writing, done lets the child close
  // it. Without the first, the parent might open the file before the child does.
  Pipe held, done;
  pid_t p = Spawn([&] {
    int f = OpenDataFileForWrite("S.wsd");
    WriteRecord(f, "half");
    held.Signal();
    done.Await();
    CloseDataFile(f);
    return 0;
  });
  ASSERT_TRUE(held.Await());
  bool refused = false;
  int64_t start = plat::MonotonicMs();
  EXPECT_EQ(OpenDataFileForReadEx("S.wsd", &refused), 0);
  int64_t took = plat::MonotonicMs() - start;
  // Both a missing and a locked file give file number 0; only this flag tells them apart.
  EXPECT_TRUE(refused);
  EXPECT_GE(took, 1000);
  EXPECT_LT(took, 2500);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, ThreeLines("Open file failed for S.wsd and some data may have been lost"));
  EXPECT_EQ(OpenDataFileForReadQuiet("S.wsd"), 0);  // the quiet probe neither waits nor reports
  EXPECT_EQ(messages.size(), 1u);
  done.Signal();
  EXPECT_EQ(WaitChild(p), 0);
  // Once the writer has closed the file, the same read succeeds and finds its record.
  EXPECT_EQ(ReadAll("S.wsd"), std::vector<std::string>{"half"});
}

TEST_F(DataFileTest, ACommitIsRefusedWhileAnotherProcessReadsTheTarget) {
  WriteAll("S.wsd", {"r1", "r2"});
  std::string before = ReadWholeFile("S.wsd");
  Pipe held, done;
  pid_t p = Spawn([&] {
    int f = OpenDataFileForRead("S.wsd");
    held.Signal();
    done.Await();
    CloseDataFile(f);
    // An open that failed gives exit code 1, so the test cannot pass without the lock having been
    // held.
    return f ? 0 : 1;
  });
  ASSERT_TRUE(held.Await());
  WriteAll(TempFileName, {"new"});
  int64_t start = plat::MonotonicMs();
  EXPECT_EQ(CommitTempFile("S.wsd"), 1);
  EXPECT_GE(plat::MonotonicMs() - start, 1000);
  EXPECT_EQ(ReadWholeFile("S.wsd"), before);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, ThreeLines("Error writing file S.wsd - Some data may have been lost"));
  EXPECT_EQ(messages[0].title, "Error");
  done.Signal();
  EXPECT_EQ(WaitChild(p), 0);
  // A refused commit loses nothing: when the reader is gone, the same scratch file can be
  // committed without writing it again.
  EXPECT_EQ(CommitTempFile("S.wsd"), 0);  // the new content stayed in the scratch file
  EXPECT_EQ(ReadAll("S.wsd"), std::vector<std::string>{"new"});
}

// ---------------------------------------------------------------------------------------------
// Stress and crash

namespace {

// One rewrite by the pattern: read every record, write them and one more, commit.
// false when any step reported a failure (nothing then changed).
bool RewriteAdding(const std::string& target, const std::string& added) {
  bool refused = false;
  int in = OpenDataFileForReadEx(target, &refused);
  // A missing target has file number 0 and counts as empty, but a refused one must end the rewrite
  // here. Going on would commit a file holding only the added record.
  if (refused) return false;
  int out = OpenDataFileForWrite(TempFileName);
  if (!out) {
    CloseDataFile(in);
    return false;
  }
  while (DataFileHasMore(in)) {
    std::string r;
    ReadRecord(in, r);
    if (!r.empty()) WriteRecord(out, r);
  }
  WriteRecord(out, added);
  // The scratch file must be closed by now, or the commit would wait for it and then fail.
  CloseDataFile(out);
  CloseDataFile(in);
  return CommitTempFile(target) == 0;
}

// Accepts the kind letter with digits, a second field of digits and the fixed padding in full, so
// a record cut short or mixed with another is noticed.
bool WellFormed(const std::string& r, char kind) {
  if (r.size() < 4 || r[0] != kind || r.find(sep) == std::string::npos) return false;
  std::string a = GetField(r, 1).substr(1), b = GetField(r, 2);
  return !a.empty() && !b.empty() && a.find_first_not_of("0123456789") == std::string::npos &&
         b.find_first_not_of("0123456789") == std::string::npos && GetField(r, 3) == "padding-to-make-lines-longer";
}

// For 'k', 3 and 17 this gives k3, 17 and the padding as three fields. Writer and count together
// make a record unique.
std::string StressRecord(char kind, int who, int n) {
  return std::string(1, kind) + std::to_string(who) + sep + std::to_string(n) + sep + "padding-to-make-lines-longer";
}

}  // namespace

TEST_F(DataFileTest, StressEightProcessesRewritingOneFile) {
  constexpr int kProcesses = 8, kRewrites = 200;
  WriteAll("Stress.wsd", {});
  Pipe stop;
  // A reader alongside: every time it reads, the file is whole and never shrinks.
  pid_t reader = Spawn([&] {
    // Lets the reader look for the stop byte between reads without waiting for it.
    fcntl(stop.fd[0], F_SETFL, O_NONBLOCK);
    size_t last = 0;
    int reads = 0;
    for (;;) {
      char c;
      if (read(stop.fd[0], &c, 1) == 1) break;
      messages.clear();
      bool refused = false;
      int f = OpenDataFileForReadEx("Stress.wsd", &refused);
      // A refused open is not an error here, since writers hold the file at times; the round just
      // does not count.
      if (f) {
        size_t n = 0;
        while (DataFileHasMore(f)) {
          std::string r;
          ReadRecord(f, r);
          if (!WellFormed(r, 'k')) return 10;
          ++n;
        }
        CloseDataFile(f);
        // Writers only add records, so a smaller count than last time would mean that a rewrite
        // had dropped some.
        if (n < last) return 11;
        last = n;
        ++reads;
      }
      plat::SleepMs(3);
    }
    // A reader that never got the file open has proved nothing and must not pass.
    return reads > 0 ? 0 : 12;
  });
  std::vector<pid_t> writers;
  for (int w = 0; w < kProcesses; ++w) {
    writers.push_back(Spawn([&, w] {
      // Every writer needs a scratch file of its own, as all of them inherited the parent's name.
      TempFileName = ChooseTempFileName();
      for (int i = 0; i < kRewrites; ++i) {
        int tries = 0;
        // A rewrite that fails has changed nothing and is done again from the read on, so it picks
        // up what the others committed meanwhile. The limit of 2000 tries keeps a permanent
        // failure from hanging the test.
        while (!RewriteAdding("Stress.wsd", StressRecord('k', w, i))) {
          messages.clear();
          if (++tries > 2000) return 20;
        }
        messages.clear();
      }
      return 0;
    }));
  }
  for (pid_t p : writers) EXPECT_EQ(WaitChild(p), 0);
  // The reader is stopped only when all writers have finished, so it watches the whole run.
  stop.Signal();
  EXPECT_EQ(WaitChild(reader), 0);
  std::vector<std::string> got = ReadAll("Stress.wsd");
  std::set<std::string> expected, seen(got.begin(), got.end());
  for (int w = 0; w < kProcesses; ++w)
    for (int i = 0; i < kRewrites; ++i) expected.insert(StressRecord('k', w, i));
  // Eight writers with 200 rewrites make 1600 records. The count shows duplicates, which the set
  // hides, as from a commit that worked but reported failure; the set shows which records are
  // lost.
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_EQ(seen, expected);
}

TEST_F(DataFileTest, AKilledWriterNeverLeavesTheTargetMissingOrHalfWritten) {
  std::vector<std::string> start;
  for (int i = 0; i < 300; ++i) start.push_back(StressRecord('c', 0, i));
  WriteAll("Crash.wsd", start);
  std::mt19937 rng(12345);
  size_t last = start.size();
  for (int round = 1; round <= 15; ++round) {
    pid_t p = Spawn([&, round] {
      TempFileName = ChooseTempFileName();
      // Has no end of its own; the child runs until the parent kills it.
      for (int i = 0;; ++i) {
        RewriteAdding("Crash.wsd", StressRecord('c', round, i));
        messages.clear();
      }
      return 0;
    });
    // Waits 2 to 41 ms, so the kill falls at different points of a rewrite.
    plat::SleepMs(2 + static_cast<int>(rng() % 40));
    kill(p, SIGKILL);
    // 137 confirms that the child was still working when it was killed and had not left by itself.
    EXPECT_EQ(WaitChild(p), 128 + SIGKILL);
    ASSERT_TRUE(plat::FileExists("Crash.wsd")) << "round " << round;
    std::string bytes = ReadWholeFile("Crash.wsd");
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "round " << round;
    std::vector<std::string> got = ReadAll("Crash.wsd");
    for (const auto& r : got) ASSERT_TRUE(WellFormed(r, 'c')) << "round " << round;
    // The count may stay the same, when the kill came before the first commit, but committed
    // records must not disappear.
    EXPECT_GE(got.size(), last) << "round " << round;
    last = got.size();
  }
  // The parent opened the file after every kill. A lock outliving its process would have shown up
  // here as a failed open.
  EXPECT_TRUE(messages.empty());
}
