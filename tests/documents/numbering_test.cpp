// The quote / work-order sequence in "wrk" and the invoice sequence from "Index", also with two
// workstations drawing at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "core/message.h"
#include "core/settings.h"
#include "documents/docstore.h"
#include "documents/numbering.h"
#include "platform/files.h"
#include "support/documents_kit.h"
#include "support/records.h"

namespace {

// The sequences are driven through real files in a scratch directory: a test stores a setting or
// client files, rebuilds the indexes where documents matter, and then draws. The concurrent tests
// fork processes that work on the same files.
class Numbering : public ScratchFileTest {};

// The expected number is checked twice, as the value returned and as the new content of "wrk".
struct WrkCase {
  const char* stored;
  const char* next;
};
class WorkOrderSequence : public Numbering, public ::testing::WithParamInterface<WrkCase> {};

TEST_P(WorkOrderSequence, DrawsAndRecords) {
  WriteSetting("wrk", GetParam().stored);
  EXPECT_EQ(NextWorkOrderNumber(), GetParam().next);
  EXPECT_EQ(ReadSetting("wrk"), GetParam().next);
}

// An empty value or one below the range starts at 900001, and so does 999999, where the range
// ends. Anything between goes up by one, so 999998 gives 999999.
INSTANTIATE_TEST_SUITE_P(Documents, WorkOrderSequence,
                         ::testing::Values(WrkCase{"", "900001"}, WrkCase{"123", "900001"},
                                           WrkCase{"999999", "900001"}, WrkCase{"999998", "999999"},
                                           WrkCase{"900041", "900042"}));

TEST_F(Numbering, WrappedSequenceSkipsNumbersStillOnFile) {
  kit::ClientFile c;
  kit::Document wo, quote;
  wo.number = "900001";
  quote.kind = 'u';
  quote.number = "900002";
  c.documents = {wo, quote};
  kit::WriteClientFile(c);
  // The documents must be on file before the rebuild, or the draw would not learn of their
  // numbers.
  RebuildIndexes();
  WriteSetting("wrk", "999999");
  // The wrap leads to 900001, held by the work order, then 900002, held by the quote, so the first
  // free number is 900003. Both kinds use the one sequence.
  EXPECT_EQ(NextWorkOrderNumber(), "900003");
  EXPECT_EQ(NextWorkOrderNumber(), "900004");
}

struct InvoiceCase {
  const char* name;
  std::vector<std::pair<char, std::string>> documents;
  const char* next;
};
// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const InvoiceCase& c, std::ostream* os) { *os << c.name; }
class InvoiceSequence : public Numbering, public ::testing::WithParamInterface<InvoiceCase> {};

TEST_P(InvoiceSequence, FromTheIndex) {
  kit::ClientFile c;
  for (const auto& [kind, number] : GetParam().documents) {
    kit::Document d;
    d.kind = kind;
    d.number = number;
    c.documents.push_back(d);
  }
  kit::WriteClientFile(c);
  RebuildIndexes();
  EXPECT_EQ(NextInvoiceNumber(), GetParam().next);
}

// The highest 'i' or 'q' number plus one is taken, so 100003 and 100005 give 100006. After 899999
// the next is 1000001, which keeps clear of the 900000s. The last case needs a numeric comparison:
// as text, 100004 sorts after 1000001 and would win.
INSTANTIATE_TEST_SUITE_P(
    Documents, InvoiceSequence,
    ::testing::Values(InvoiceCase{"no documents", {}, "100001"},
                      InvoiceCase{"work orders do not count", {{'o', "900005"}, {'u', "900006"}}, "100001"},
                      InvoiceCase{"invoices and tax adjustments share", {{'i', "100003"}, {'q', "100005"}}, "100006"},
                      InvoiceCase{"jumps over the work-order range", {{'i', "899999"}}, "1000001"},
                      InvoiceCase{"runs on after the jump", {{'i', "1000001"}, {'i', "100004"}}, "1000002"}));

TEST_F(Numbering, EmptyIndexFileStartsTheSequence) { EXPECT_EQ(NextInvoiceNumber(), "100001"); }

// Nobody can press a button in a child process, so every message box is answered with OK.
int AnswerOk(const std::string&, const std::string&, const std::string&, int) { return 1; }

// Runs fn in n child processes at once, each a workstation with its own scratch file; returns
// true when every child ended with 0. The children start together, when the file "go" appears.
template <typename Fn>
bool InChildren(int n, Fn fn) {
  std::vector<pid_t> pids;
  for (int k = 0; k < n; ++k) {
    pid_t p = fork();
    if (p == 0) {
      SetShowMessageHandler(AnswerOk);
      // Chosen after the fork, since the child otherwise inherits the parent's name and would
      // share its scratch file.
      TempFileName = ChooseTempFileName();
      while (!plat::FileExists("go")) usleep(200);
      // Leaves without returning into the test body, so the child runs neither the parent's checks
      // nor GoogleTest's shutdown.
      _exit(fn(k));
    }
    pids.push_back(p);
  }
  // Written only once all children exist, so that none gets a head start and the draws really
  // overlap.
  std::ofstream("go") << "go";
  bool ok = true;
  for (pid_t p : pids) {
    int status = 0;
    // Waits before looking at ok, so that every child is collected even after one has failed.
    waitpid(p, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

TEST_F(Numbering, TwoWorkstationsNeverDrawTheSameWorkOrderNumber) {
  const int perChild = 30;
  ASSERT_TRUE(InChildren(2, [&](int k) {
    // The stream is local to the lambda and is closed when it returns; _exit would not flush it.
    std::ofstream out("drawn" + std::to_string(k));
    for (int i = 0; i < perChild; ++i) {
      std::string n = NextWorkOrderNumber();
      if (n.empty()) return 1;
      out << n << "\n";
    }
    return 0;
  }));
  std::set<std::string> all;
  for (int k = 0; k < 2; ++k) {
    std::ifstream in("drawn" + std::to_string(k));
    for (std::string n; std::getline(in, n);) all.insert(n);
  }
  EXPECT_EQ(all.size(), 2u * perChild);
  // Sixty draws from an unset "wrk" run from 900001 to 900060, so a lost update would show here as
  // a lower value.
  EXPECT_EQ(ReadSetting("wrk"), std::to_string(900000 + 2 * perChild));
}

TEST_F(Numbering, TwoWorkstationsSavingTaxAdjustmentsNeverShareANumber) {
  kit::ClientFile a, b;
  b.name = "1002.wsc";
  kit::WriteClientFile(a);
  kit::WriteClientFile(b);
  RebuildIndexes();
  const int perChild = 12;
  ASSERT_TRUE(InChildren(2, [&](int k) {
    std::string file = k == 0 ? "1001.wsc" : "1002.wsc";
    for (int i = 0; i < perChild; ++i) {
      // Drawn before the save, as the editor shows it: the save draws again when it is gone.
      std::string header = kit::Fields({"q20240301", NextInvoiceNumber(), "", "Refund"});
      DocumentLines lines(1);
      if (SaveDocument(file, header, "", lines, SaveWrite) != DocumentSaved) return 1;
    }
    return 0;
  }));
  // The count shows that no adjustment was lost, and the set that no two share a number. With 24
  // saved from 100001 on, the next is 100025.
  std::set<std::string> numbers;
  int count = 0;
  for (const char* file : {"1001.wsc", "1002.wsc"})
    for (const std::string& r : kit::ReadRecordFile(file))
      if (r[0] == 'q') {
        ++count;
        numbers.insert(GetField(r, 2));
      }
  EXPECT_EQ(count, 2 * perChild);
  EXPECT_EQ(numbers.size(), 2u * perChild);
  EXPECT_EQ(NextInvoiceNumber(), std::to_string(100001 + 2 * perChild));
}

TEST_F(Numbering, TwoWorkstationsSavingIntoOneClientFileKeepEveryDocument) {
  kit::ClientFile a;
  kit::WriteClientFile(a);
  const int perChild = 25, children = 3;
  ASSERT_TRUE(InChildren(children, [&](int k) {
    for (int i = 0; i < perChild; ++i) {
      // Each child has its own block of a hundred numbers, for example 910200 to 910224 for the
      // third. They never compete for a number, only for the client file.
      std::string header = kit::Fields({"o20240301", std::to_string(910000 + k * 100 + i)});
      DocumentLines lines(1);
      if (SaveDocument("1001.wsc", header, "", lines, SaveWrite) != DocumentSaved) return 1;
    }
    return 0;
  }));
  // Each save adds to a file the others are changing too. Writing back a stale copy would drop
  // another child's work order and leave fewer than 75.
  int count = 0;
  for (const std::string& r : kit::ReadRecordFile("1001.wsc"))
    if (r[0] == 'o') ++count;
  EXPECT_EQ(count, children * perChild);
}

}  // namespace
