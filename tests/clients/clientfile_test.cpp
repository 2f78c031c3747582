/*
 * Checks client files on disk: names numbered from 1001.wsc up, holding records whose first letter
 * gives their kind. A new client takes the first free number and has its group of records written;
 * later calls save over that group, read it or mark it deleted by file name. Most tests put
 * records in place with WriteRecords, make a call and compare what is then on disk. The failure
 * tests expect both a return of 1 and one entry in messages, so they clear that shared list first.
 */
#include "clients/clientfile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "platform/files.h"
#include "support/records.h"

namespace {

class ClientFileTest : public ScratchFileTest {
 protected:
  // Values start at index 1 and the slot at 0 stays empty, so Fields({"NEW", "Ann"}) has size 3.
  static FieldArray Fields(std::vector<std::string> v) {
    FieldArray a(1);
    for (auto& s : v) a.push_back(s);
    return a;
  }
};

// With 1001 and 1003 taken the answer is 1002, not 1004: the lowest free number wins, not the one
// after the highest.
TEST_F(ClientFileTest, NewClientFileNameTakesTheFirstGap) {
  std::string name;
  NewClientFileName(name);
  EXPECT_EQ(name, "1001.wsc");
  WriteRecords("1001.wsc", {"nA"});
  WriteRecords("1003.wsc", {"nC"});
  NewClientFileName(name);
  EXPECT_EQ(name, "1002.wsc");
  EXPECT_FALSE(plat::FileExists("1002.wsc"));  // it creates nothing
}

TEST_F(ClientFileTest, ReservingCreatesTheFileSoTheNextReservationSkipsIt) {
  std::string a, b;
  ASSERT_EQ(ReserveNewClientFile(a), 0);
  ASSERT_EQ(ReserveNewClientFile(b), 0);
  EXPECT_EQ(a, "1001.wsc");
  EXPECT_EQ(b, "1002.wsc");
  EXPECT_TRUE(plat::FileExists(a));
}

// Workstations creating clients at the same moment never share a number.
TEST_F(ClientFileTest, ConcurrentNewClientsGetDistinctNumbers) {
  const int kids = 4, each = 10;
  int pipes[kids][2];
  pid_t pid[kids];
  for (int k = 0; k < kids; ++k) {
    ASSERT_EQ(pipe(pipes[k]), 0);
    pid[k] = fork();
    // The child leaves through _exit on each path, so it never runs the rest of the test or the
    // parent's cleanup.
    if (pid[k] == 0) {
      close(pipes[k][0]);
      // fork copies the parent's TempFileName, so each child picks its own rather than sharing one
      // scratch file.
      TempFileName = ChooseTempFileName();
      for (int i = 0; i < each; ++i) {
        std::string name;
        FieldArray client = Fields({"KID" + std::to_string(k), std::to_string(i)});
        FieldArray account = Fields({"20240101"});
        if (WriteNewClientFile(name, client, FieldArray(), account, "", "") != 0) _exit(2);
        name += "\n";
        if (write(pipes[k][1], name.data(), name.size()) < 0) _exit(3);
      }
      _exit(0);
    }
    // The parent must drop its write end, or the read loop below would never see end of file.
    // Doing it before the next fork also keeps later children from inheriting it.
    close(pipes[k][1]);
  }
  std::set<std::string> names;
  for (int k = 0; k < kids; ++k) {
    std::string got;
    char buf[256];
    ssize_t n;
    while ((n = read(pipes[k][0], buf, sizeof buf)) > 0) got.append(buf, n);
    close(pipes[k][0]);
    int status = 0;
    waitpid(pid[k], &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    size_t p = 0, q;
    while ((q = got.find('\n', p)) != std::string::npos) {
      std::string name = got.substr(p, q - p);
      EXPECT_TRUE(names.insert(name).second) << name;
      // The file holds the client that took the number, not another one written over it.
      std::vector<std::string> recs = ReadRecords(name);
      // The two records are the client and the account; the empty alternate address, notes and
      // discount add none.
      ASSERT_EQ(recs.size(), 2u) << name;
      EXPECT_EQ(recs[0].substr(0, 4), "nKID");
      p = q + 1;
    }
  }
  EXPECT_EQ(names.size(), size_t(kids * each));
}

// The capital N of a deleted client is cut off just like a live n. A file that does not exist
// gives an empty string.
TEST_F(ClientFileTest, ReadClientRecordReturnsLiveOrDeletedClientWithoutKind) {
  WriteRecords("1001.wsc", {"NSMITH" + S + "John", "rABC"});
  EXPECT_EQ(ReadClientRecord("1001.wsc"), "SMITH" + S + "John");
  EXPECT_EQ(ReadClientRecord("1002.wsc"), "");
}

TEST_F(ClientFileTest, DisplayName) {
  EXPECT_EQ(ClientDisplayName("SMITH" + S + "John"), "John SMITH");
  EXPECT_EQ(ClientDisplayName("Acme Motors"), "Acme Motors");
  EXPECT_EQ(ClientDisplayName(""), "");
}

// An o record counts; i and u records do not, and a missing file gives 0.
TEST_F(ClientFileTest, ClientHasWorkOrderOnlyForWorkOrders) {
  WriteRecords("1001.wsc", {"nA", "i20240101" + S + "100001", "u20240101" + S + "900001"});
  EXPECT_EQ(ClientHasWorkOrder("1001.wsc"), 0);
  WriteRecords("1002.wsc", {"nA", "o20240101" + S + "900002"});
  EXPECT_EQ(ClientHasWorkOrder("1002.wsc"), 1);
  EXPECT_EQ(ClientHasWorkOrder("1003.wsc"), 0);
}

TEST_F(ClientFileTest, DiscountRecordOnlyAboveZero) {
  struct Case {
    std::string discount;
    bool written;
  } cases[] = {{"0", false}, {"", false}, {"abc", false}, {"7.5", true}};
  for (const Case& c : cases) {
    std::vector<std::string> g = ClientRecordGroup(Fields({"SMITH"}), FieldArray(), Fields({"20240101"}), "", c.discount);
    bool has = false;
    // The record must repeat the discount as typed: 7.5 gives exactly d7.5.
    for (auto& r : g)
      if (r[0] == 'd') has = (r == "d" + c.discount);
    EXPECT_EQ(has, c.written) << c.discount;
  }
}

TEST_F(ClientFileTest, SaveClientRecordsReplacesTheGroupWhereTheClientStood) {
  // The old a, t, d and m records lie on both sides of the client. All of them go, even the a
  // record ahead of it, while the r and i records keep their order.
  WriteRecords("1001.wsc", {"a20200101" + S + "5.00", "nOLD", "rABC", "a20210101", "told notes", "dold",
                            "i20240101" + S + "100001", "mold"});
  SaveClientRecords("1001.wsc", Fields({"NEW", "Ann"}), Fields({"Line 1", "", "Suburb"}), Fields({"20240101"}),
                    "two\r\nlines", "5");
  std::vector<std::string> recs = ReadRecords("1001.wsc");
  // The new group runs n, m, a, d, t. The empty middle address line stays as an empty field so
  // that Suburb keeps its place, and the line break in the notes becomes a separator.
  std::vector<std::string> expected = {"nNEW" + S + "Ann", "mLine 1" + S + S + "Suburb", "a20240101", "d5",
                                       "ttwo" + S + "lines", "rABC", "i20240101" + S + "100001"};
  EXPECT_EQ(recs, expected);
}

// Empty fields at the end of the account are trimmed, so four values give just a20240101.
TEST_F(ClientFileTest, SaveWithoutAlternateAddressPutsAccountRightAfterClient) {
  WriteRecords("1001.wsc", {"nOLD", "a1", "a2"});
  SaveClientRecords("1001.wsc", Fields({"NEW"}), FieldArray(), Fields({"20240101", "", "", ""}), "", "");
  EXPECT_EQ(ReadRecords("1001.wsc"), (std::vector<std::string>{"nNEW", "a20240101"}));
}

// Deleting turns n into N and r into R and removes nothing; a vehicle already marked R stays as it
// is.
TEST_F(ClientFileTest, DeleteClientMarksClientAndVehiclesAndRefreshesIndex) {
  WriteRecords("1001.wsc", {"nSMITH", "rABC" + S + "Ford", "RXYZ", "hABC" + G + "n", "s20240101" + S + "ABC",
                            "i20240101" + S + "1", "p20240101"});
  DeleteClient("1001.wsc");
  std::vector<std::string> expected = {"NSMITH", "RABC" + S + "Ford", "RXYZ", "hABC" + G + "n",
                                       "s20240101" + S + "ABC", "i20240101" + S + "1", "p20240101"};
  EXPECT_EQ(ReadRecords("1001.wsc"), expected);
  std::vector<std::string> index = ReadRecords("Index");
  ASSERT_EQ(index.size(), 1u);
  // 11 characters are the number (4), the separator (1) and NSMITH (6); the rest of the line is
  // left unchecked.
  EXPECT_EQ(index[0].substr(0, 11), "1001" + G + "NSMITH");
}

}  // namespace

TEST_F(ClientFileTest, SavingAClientWhoseFileIsGoneIsRefusedAndSaid) {
  messages.clear();
  EXPECT_EQ(SaveClientRecords("1005.wsc", Fields({"GONE"}), FieldArray(), Fields({"20240101"}), "", ""), 1);
  EXPECT_FALSE(plat::FileExists("1005.wsc"));
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the prefix and allows more
  // text after it.
  EXPECT_EQ(messages[0].text.rfind("Error writing file 1005.wsc - Some data may have been lost", 0), 0u);
}

TEST_F(ClientFileTest, ANewClientOnAFullDiskIsReportedAndLeavesNoFile) {
  plat::InjectFileFaultForTest(plat::CallWrite, ENOSPC);
  std::string name;
  messages.clear();
  EXPECT_EQ(WriteNewClientFile(name, Fields({"FULL", "Disk"}), FieldArray(), Fields({"20240101"}), "", ""), 1);
  // The fault has to be cleared before the second WriteNewClientFile, which must succeed and get
  // 1001 again because the failed try left no file holding that number.
  plat::ClearFileFaultsForTest();
  EXPECT_TRUE(plat::ListFiles(".", "*.wsc").empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind("Error writing file 1001.wsc", 0), 0u);
  EXPECT_EQ(WriteNewClientFile(name, Fields({"ROOM", "Again"}), FieldArray(), Fields({"20240101"}), "", ""), 0);
  EXPECT_EQ(name, "1001.wsc");
  EXPECT_EQ(ReadClientRecord(name).substr(0, 4), "ROOM");
}
