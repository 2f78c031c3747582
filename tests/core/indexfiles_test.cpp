/*
 * Checks the three index files, Index, Payment and ParIndex, that are derived from the client
 * files (*.wsc). Scanning one client file gives up to one line for each index; an update swaps
 * that client's lines for fresh ones, and a rebuild makes all three files anew from the directory.
 * Most tests write client records, run one of these steps and read the index files back. The later
 * ones cover what must survive trouble: a failed sync, a client file held open elsewhere, and
 * several processes updating at once.
 */
#include "core/indexfiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/faillog.h"
#include "platform/files.h"
#include "support/records.h"

namespace {

// The record builders leave unused fields empty but keep their positions, since the scan finds
// values by position: the address is the sixth field of a client, the total the fifth of an
// invoice, the amount the seventh of a payment.
class IndexFilesTest : public ScratchFileTest {
 protected:
  struct Lines {
    std::string index, payment, parts;
  };
  // The check is EXPECT because ASSERT cannot be used in a function that returns a value. The
  // lines are therefore returned even after a failed scan.
  Lines Scan(const std::string& file) {
    Lines l;
    EXPECT_EQ(ScanClientFileForIndex(file, l.index, l.payment, l.parts), 0);
    return l;
  }
  static std::string Client(const std::string& surname) { return "n" + surname + S + "John" + S + S + S + S + "12 High St"; }
  static std::string Invoice(const std::string& number, const std::string& total) {
    return "i20240105" + S + number + S + S + S + total;
  }
  static std::string Payment(const std::string& current) { return "p20240110" + S + "Cash" + S + S + S + S + S + current; }
};

// With no payments and a zero balance there is nothing to say about money, so the payment line is
// empty rather than a bare client number.
TEST_F(IndexFilesTest, ClientRecordAloneGivesOneSegmentAndNoOtherLines) {
  WriteRecords("1001.wsc", {Client("SMITH")});
  Lines l = Scan("1001.wsc");
  EXPECT_EQ(l.index, "1001" + G + "nSMITH" + S + "John" + S + "12 High St");
  EXPECT_EQ(l.payment, "");
  EXPECT_EQ(l.parts, "");
}

TEST_F(IndexFilesTest, EveryIndexedKindHasItsSegmentInFileOrder) {
  std::string vehicle = "rABC123" + S + "Toyota" + S + "Corolla";
  // Adds six empty fields, 4 to 9, so that "JTN123" lands in the tenth. "1005" is then the
  // fifteenth and "0315,20240210" the nineteenth.
  for (int f = 4; f <= 9; ++f) vehicle += S;
  vehicle += S + "JTN123" + S + S + S + S + S + "1005" + S + S + S + "Lessor" + S + "0315,20240210";
  std::vector<std::string> recs = {
      "NJONES" + S + "Mary" + S + "c" + S + "p" + S + "u" + S + "3 Low Rd" + S + "Ayr",
      "mAlt line 1",
      "a20230101" + S + "10.00" + S + S + S + S + S + "50.00",
      "d7.5",
      "tSome" + S + "notes",
      vehicle,
      "RXYZ1" + S + "Ford" + S + "Falcon",
      "hABC123" + G + "Oil leak",
      "s20240301" + S + "ABC123" + S + "6 month service",
      "i20240105" + S + "100001" + S + "ABC123" + S + "Service" + S + "110.00" + S + "10.00" + S + "1005" + S + "45,000" +
          S + S + S + S + S + S + "900010" + G + "notes" + G + "p" + S + "OF 1" + S + "Oil filter" + G + "l" + S + "LAB",
      "o20240201" + S + "900011" + S + "ABC123" + S + "Brakes" + S + "55.00" + S + S + "1005",
      "u20240202" + S + "900012" + S + S + "Quote for paint",
      "q20240203" + S + "100002" + S + S + "Credit" + S + "20.00",
      "p20240110" + S + "Card" + S + S + S + S + "10.00" + S + "30.00" + S + "thanks" + S + "7",
      "x unknown kind",
  };
  WriteRecords("1002.wsc", recs);
  Lines l = Scan("1002.wsc");
  // The m, a, d, t, h, p and x records leave no segment here. A vehicle gives two, its own and a
  // "v" one from the fifteenth field; the short R record still gets both, with its absent values
  // left empty.
  std::string expected = "1002" + G + "NJONES" + S + "Mary" + S + "3 Low Rd" +
                         G + "rABC123" + S + "Corolla" + S + "JTN123" + S + "0315,20240210" + G + "v1005" +
                         G + "RXYZ1" + S + "Falcon" + S + S + G + "v" +
                         G + "s20240301" + S + "ABC123" + S + "6 month service" +
                         G + "i100001" + S + "ABC123" + S + "Service" + S + "1005" + S + "900010" +
                         G + "o900011" + S + "ABC123" + S + "Brakes" +
                         G + "u900012" + S + S + "Quote for paint" +
                         G + "q100002" + S + S + "Credit";
  EXPECT_EQ(l.index, expected);
  // Balance 50 + 110 - 20 - 40 = 100: the client owes.
  EXPECT_EQ(l.payment, "1002" + S + "Mary JONES" + G + "20240110" + S + "40.00" + S + "Card" + S + "7" + G + "p");
  // A part key is the code in lower case without spaces, followed by the kind letter: "OF 1" of
  // kind p becomes "of1p".
  EXPECT_EQ(l.parts, "1002" + S + "of1p" + S + "labl");
}

// Against an invoice of 100.00, paying 99.99 leaves 0.01 owing and gives "p", paying 100.01 leaves
// the client in credit and gives "P", and an exact payment gives no marker.
TEST_F(IndexFilesTest, BalanceMarkerFollowsTheBalance) {
  struct Case {
    std::string paid, marker;
  } cases[] = {{"100.00", ""}, {"99.99", G + "p"}, {"100.01", G + "P"}};
  for (const Case& c : cases) {
    WriteRecords("1001.wsc", {Client("SMITH"), Invoice("100001", "100.00"), Payment(c.paid)});
    Lines l = Scan("1001.wsc");
    EXPECT_EQ(l.payment, "1001" + S + "John SMITH" + G + "20240110" + S + c.paid + S + "Cash" + S + c.marker) << c.paid;
  }
}

// A balance of 0.004 is less than half a cent and counts as settled. Without that tolerance,
// leftovers of floating-point sums would mark clients as owing.
TEST_F(IndexFilesTest, TinyBalanceWithoutPaymentsGivesNoPaymentLine) {
  WriteRecords("1001.wsc", {Client("SMITH"), "a20240101" + S + S + S + S + S + S + "0.004"});
  EXPECT_EQ(Scan("1001.wsc").payment, "");
}

// The name field is left out altogether, not written empty. The line exists only because 10.00 is
// owing.
TEST_F(IndexFilesTest, FileWithoutClientRecordHasNoNameInPaymentLine) {
  WriteRecords("1001.wsc", {Invoice("100001", "10.00")});
  EXPECT_EQ(Scan("1001.wsc").payment, "1001" + G + "p");
}

TEST_F(IndexFilesTest, PartKeysAreDistinctWholeEntries) {
  // "AB 1", "ab1" and "AB1 " all reduce to "ab1p", which is kept once, at its first place.
  // "Corolla" supplies only its first letter, giving "x1c".
  std::string inv = Invoice("100001", "1.00") + G + "" + G + "p" + S + "AB 1" + G + "p" + S + "ab1" + G + "Corolla" + S +
                    "X1" + G + "p" + S + "ab" + G + "p" + S + "AB1 ";
  // The same code under another kind is another key, so "X1" appears as both "x1c" and "x1l".
  WriteRecords("1001.wsc", {Client("SMITH"), inv, Invoice("100002", "1.00") + G + G + "l" + S + "X1"});
  EXPECT_EQ(Scan("1001.wsc").parts, "1001" + S + "ab1p" + S + "x1c" + S + "abp" + S + "x1l");
  EXPECT_EQ(PartUsageKey("Corolla" + S + "X1"), "x1c");
}

// Scan also expects a result of 0, so a missing client file is not an error but a client with
// nothing to index.
TEST_F(IndexFilesTest, MissingFileGivesEmptyLines) {
  Lines l = Scan("1009.wsc");
  EXPECT_EQ(l.index + l.payment + l.parts, "");
}

TEST_F(IndexFilesTest, UpdateMovesTheClientsLinesToTheEndAndRemovesEmptyOnes) {
  WriteRecords("1001.wsc", {Client("SMITH"), Invoice("100001", "10.00")});
  WriteRecords("1002.wsc", {Client("BROWN"), Invoice("100002", "20.00") + G + G + "p" + S + "K1"});
  RebuildIndexes();
  // Both files are rebuilt in the order 1001, 1002; the update below must reverse it. SMITH has no
  // parts yet, so its ParIndex line is added rather than replaced.
  ASSERT_EQ(ReadRecords("Index").size(), 2u);
  WriteRecords("1001.wsc", {Client("SMYTHE"), Invoice("100001", "10.00") + G + G + "p" + S + "Q"});
  UpdateClientIndexes("1001.wsc");
  for (const char* f : {"Index", "Payment", "ParIndex"}) {
    std::vector<std::string> lines = ReadRecords(f);
    ASSERT_EQ(lines.size(), 2u) << f;
    EXPECT_TRUE(IndexLineIsClient(lines[0], "1002")) << f;
    EXPECT_TRUE(IndexLineIsClient(lines[1], "1001")) << f;
  }
  EXPECT_NE(ReadRecords("Index")[1].find("nSMYTHE"), std::string::npos);
  // A client whose file is gone drops out of every index.
  plat::DeleteFile("1002.wsc");
  // The scan of the missing file gives three empty lines, so the old lines are removed and nothing
  // is appended in their place.
  UpdateClientIndexes("1002.wsc");
  EXPECT_EQ(ReadRecords("Index").size(), 1u);
  EXPECT_EQ(ReadRecords("Payment").size(), 1u);
  EXPECT_EQ(ReadRecords("ParIndex").size(), 1u);
}

// "1001" is a prefix of "10010", so matching on leading characters alone would delete the other
// client's line.
TEST_F(IndexFilesTest, UpdateMatchesWholeClientNumbers) {
  WriteRecords("1001.wsc", {Client("SMITH")});
  WriteRecords("10010.wsc", {Client("LONG")});
  RebuildIndexes();
  UpdateClientIndexes("1001.wsc");
  std::vector<std::string> lines = ReadRecords("Index");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(IndexLineIsClient(lines[0], "10010"));
  EXPECT_FALSE(IndexLineIsClient(lines[0], "1001"));
}

TEST_F(IndexFilesTest, RebuildWritesEveryClientInDirectoryOrderAndLeavesNoScratchFile) {
  WriteRecords("1002.wsc", {Client("BROWN")});
  WriteRecords("1001.wsc", {Client("SMITH"), Invoice("100001", "5.00")});
  // The old content plays no part in a rebuild: client 9999 has no file, so its line must vanish.
  WriteRecords("Index", {"9999" + G + "nSTALE"});
  RebuildIndexes();
  std::vector<std::string> lines = ReadRecords("Index");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(IndexLineIsClient(lines[0], "1001"));
  EXPECT_TRUE(IndexLineIsClient(lines[1], "1002"));
  // Only SMITH owes money and neither client has parts, hence one line and none.
  EXPECT_EQ(ReadRecords("Payment").size(), 1u);
  EXPECT_EQ(ReadRecords("ParIndex").size(), 0u);
  std::vector<std::string> tmp = plat::ListFiles(".", "*.tmp");
  // The process's own TempFileName may exist; another .tmp file would be a leftover of the
  // rebuild.
  for (const std::string& t : tmp) EXPECT_EQ(t, TempFileName);
}

// The three scratch files are synced side by side before the commits: a failed sync must still
// keep its index as it was and tell the user, though the commit's own sync would now succeed.
TEST_F(IndexFilesTest, RebuildWhoseSyncFailsKeepsThatIndexAndSaysSo) {
  const char* names[3] = {"Index", "Payment", "ParIndex"};
  // The number of syncs made to fail. With 1, which of the three files is hit is not fixed, so the
  // checks below count the kept files instead of naming one.
  for (int failing : {3, 1}) {
    SCOPED_TRACE(failing);
    WriteRecords("1001.wsc", {Client("SMITH"), Invoice("100001", "5.00") + G + "pAB 1", Payment("1.00")});
    for (const char* f : names) WriteRecords(f, {"9999" + G + "nSTALE"});
    // One copy serves for all three files, since they were given the same stale record.
    std::string before = ReadWholeFile("Index");
    messages.clear();
    // Armed after the setup writes, so they cannot use up the faults, and cleared before the files
    // are read back.
    plat::InjectFileFaultForTest(plat::CallSync, EIO, failing);
    RebuildIndexes();
    plat::ClearFileFaultsForTest();
    int kept = 0;
    std::vector<std::string> told;
    for (const CapturedMessage& m : messages) told.push_back(m.text);
    for (const char* f : names) {
      bool stale = ReadWholeFile(f) == before;
      kept += stale;
      bool saidSo = std::any_of(told.begin(), told.end(), [&](const std::string& t) {
        return t.rfind(std::string("Error writing file ") + f + " - Some data may have been lost", 0) == 0;
      });
      // Works both ways: a kept index must be reported, and a replaced one must not be.
      EXPECT_EQ(saidSo, stale) << f;
      if (!stale)
        for (const std::string& line : ReadRecords(f)) EXPECT_TRUE(IndexLineIsClient(line, "1001")) << f;
    }
    EXPECT_EQ(kept, failing);
    EXPECT_EQ(told.size(), size_t(failing));
    EXPECT_NE(ReadWholeFile(plat::LogFilePath()).find("fdatasync"), std::string::npos);
    for (const std::string& t : plat::ListFiles(".", "*.tmp")) EXPECT_EQ(t, TempFileName);
  }
}

TEST_F(IndexFilesTest, RebuildKeepsTheLinesOfAClientFileBeingWrittenElsewhere) {
  WriteRecords("1001.wsc", {Client("SMITH"), Invoice("100001", "10.00") + G + G + "p" + S + "K1"});
  WriteRecords("1002.wsc", {Client("BROWN")});
  RebuildIndexes();
  std::vector<std::string> before[3] = {ReadRecords("Index"), ReadRecords("Payment"), ReadRecords("ParIndex")};
  ASSERT_EQ(before[0].size(), 2u);
  // Makes sure SMITH has a parts line; without it the check on ParIndex below would prove nothing.
  ASSERT_EQ(before[2].size(), 1u);
  // While this handle is open the rebuild cannot read the client file, so it has to carry over the
  // old lines instead of treating the client as gone.
  int writer = OpenDataFileForWrite("1001.wsc");  // another workstation is writing SMITH
  ASSERT_NE(writer, 0);
  RebuildIndexes();
  CloseDataFile(writer);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].text.rfind("Open file failed for ", 0), 0u) << messages[0].text;
  const char* names[3] = {"Index", "Payment", "ParIndex"};
  for (int i = 0; i < 3; ++i) {
    std::vector<std::string> after = ReadRecords(names[i]);
    EXPECT_EQ(after.size(), before[i].size()) << names[i];
    // Looks for each old line anywhere in the file, as the order of carried-over lines is not part
    // of the promise tested here.
    for (const std::string& line : before[i])
      EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << names[i];
  }
}

// With no clients the stale lines must still go, and the files must exist with size 0 rather than
// be deleted.
TEST_F(IndexFilesTest, RebuildWithoutClientFilesLeavesThreeEmptyFiles) {
  WriteRecords("Index", {"1001" + G + "nGONE"});
  WriteRecords("Payment", {"1001" + S + "GONE" + G + "p"});
  RebuildIndexes();
  for (const char* f : {"Index", "Payment", "ParIndex"}) {
    EXPECT_TRUE(plat::FileExists(f)) << f;
    EXPECT_EQ(plat::FileSize(f), 0) << f;
  }
  EXPECT_EQ(CountMatchingFiles("*.wsc"), 0);
}

TEST_F(IndexFilesTest, RebuildReportsProgress) {
  // Static so that the callback can reach it without a capture, and cleared because it would keep
  // its values if the test were repeated in one process.
  static std::vector<double> steps;
  steps.clear();
  WriteRecords("1001.wsc", {Client("A")});
  WriteRecords("1002.wsc", {Client("B")});
  RebuildIndexes([](double f, const std::string& text) {
    steps.push_back(f);
    return 0;
  });
  // The fraction is reported before each client file, 0/2 and then 1/2, between an opening -1 and
  // a closing -3.
  EXPECT_EQ(steps, (std::vector<double>{-1, 0, 0.5, -3}));
}

// Workstations updating different clients at the same moment all keep their lines: without a
// guard each would copy the others' old lines and the last commit would win.
TEST_F(IndexFilesTest, ProcessesUpdatingDifferentClientsAtOnceKeepEveryLine) {
  const int kids = 6;
  // The thousand extra clients make every copy of Index longer, so the six updates are likely to
  // overlap.
  for (int i = 0; i < 1000; ++i) WriteRecords(std::to_string(3000 + i) + ".wsc", {Client("FILL" + std::to_string(i))});
  for (int k = 0; k < kids; ++k) WriteRecords(std::to_string(1001 + k) + ".wsc", {Client("OLD")});
  RebuildIndexes();
  // Rewritten after the rebuild, so Index still says OLD and each child has a line of its own to
  // replace.
  for (int k = 0; k < kids; ++k) WriteRecords(std::to_string(1001 + k) + ".wsc", {Client("NEW" + std::to_string(k))});
  int barrier[2];
  ASSERT_EQ(pipe(barrier), 0);
  pid_t pid[kids];
  for (int k = 0; k < kids; ++k) {
    pid[k] = fork();
    if (pid[k] == 0) {
      // Each child drops its copy of the write end; otherwise the read below could never see end
      // of file if the parent died, and the children would hang.
      close(barrier[1]);
      // The name inherited through fork is the same in all children, so each chooses its own
      // scratch file before writing.
      TempFileName = ChooseTempFileName();
      char go;
      if (read(barrier[0], &go, 1) != 1) _exit(4);
      // Messages captured by the parent were copied by the fork; clearing them lets the exit code
      // speak for this update alone.
      messages.clear();
      UpdateClientIndexes(std::to_string(1001 + k) + ".wsc");
      // _exit skips the destructors and exit handlers inherited from the parent, which must run
      // only there.
      _exit(messages.empty() ? 0 : 3);
    }
  }
  close(barrier[0]);
  // One byte releases one child, so the text must hold at least as many characters as there are
  // kids.
  ASSERT_EQ(write(barrier[1], "gggggg", kids), kids);  // start them together
  close(barrier[1]);
  for (pid_t p : pid) {
    int status = 0;
    // Index is read only after all the children have ended, so no update is still under way.
    waitpid(p, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  std::vector<std::string> lines = ReadRecords("Index");
  // The count shows lost or doubled lines; the search below shows that each changed client has its
  // new line and not the old one.
  EXPECT_EQ(lines.size(), 1000u + kids);
  for (int k = 0; k < kids; ++k) {
    std::string want = std::to_string(1001 + k) + G + "nNEW" + std::to_string(k) + S + "John" + S + "12 High St";
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
  }
}

}  // namespace
