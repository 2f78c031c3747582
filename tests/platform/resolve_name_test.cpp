// A name looked up ignoring case in a large directory reuses the directory's last listing only
// while the directory is unchanged; every change in it is seen at the next lookup, also one made
// at once after the listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/testdir.h"

namespace {

class ResolveNameTest : public DataDirTest {};

TEST_F(ResolveNameTest, ChangesRightAfterALookupAreSeen) {
  for (int i = 0; i < 200; ++i) WriteWholeFile(std::to_string(1000 + i) + ".wsc", "");
  WriteWholeFile("LEDGER.WSD", "x");
  plat::SleepMs(30);  // the directory's last change lies in the past: its listing may be kept
  EXPECT_EQ(plat::ResolveName("Ledger.wsd"), "LEDGER.WSD");
  EXPECT_EQ(plat::ResolveName("Parts.wsd"), "Parts.wsd");
  // Each change follows the lookup before it at once.
  struct Step {
    const char* make;
    const char* remove;
    const char* asked;
    const char* expected;
  } steps[] = {
      {"PARTS.wsd", nullptr, "Parts.wsd", "PARTS.wsd"},
      {nullptr, "LEDGER.WSD", "Ledger.wsd", "Ledger.wsd"},
      {"ledger.WSD", nullptr, "Ledger.wsd", "ledger.WSD"},
      {"LEDGER.wsd", nullptr, "Ledger.wsd", "LEDGER.wsd"},  // the first in byte order wins
      {nullptr, "PARTS.wsd", "Parts.wsd", "Parts.wsd"},
  };
  for (const Step& s : steps) {
    if (s.make) WriteWholeFile(s.make, "");
    if (s.remove) plat::DeleteFile(s.remove);
    EXPECT_EQ(plat::ResolveName(s.asked), s.expected) << s.asked;
    EXPECT_EQ(plat::ResolveName(s.asked), s.expected) << s.asked << ", asked again";
  }
  // The exact name always wins, listing or not.
  WriteWholeFile("Ledger.wsd", "");
  EXPECT_EQ(plat::ResolveName("Ledger.wsd"), "Ledger.wsd");
}

// Renames into, within and out of the directory, each asked about at once.
TEST_F(ResolveNameTest, RenamesRightAfterALookupAreSeen) {
  std::string other = dataDir + "/other";
  ASSERT_TRUE(plat::MakeDirectory(other));
  for (int i = 0; i < 200; ++i) WriteWholeFile(std::to_string(1000 + i) + ".wsc", "");
  WriteWholeFile(other + "/NETWORK", "");
  plat::SleepMs(30);
  EXPECT_EQ(plat::ResolveName("Network"), "Network");
  ASSERT_EQ(std::rename((other + "/NETWORK").c_str(), "NETWORK"), 0);
  EXPECT_EQ(plat::ResolveName("Network"), "NETWORK");
  ASSERT_EQ(std::rename("NETWORK", "network"), 0);
  EXPECT_EQ(plat::ResolveName("Network"), "network");
  WriteWholeFile("NETWORK.tmp", "");
  ASSERT_EQ(std::rename("NETWORK.tmp", "network"), 0);  // over the existing name
  EXPECT_EQ(plat::ResolveName("Network"), "network");
  ASSERT_EQ(std::rename("network", (other + "/network").c_str()), 0);
  EXPECT_EQ(plat::ResolveName("Network"), "Network");
  EXPECT_EQ(plat::ResolveName("1100.WSC"), "1100.wsc");
}

TEST_F(ResolveNameTest, ListingsOfSeveralDirectoriesAreKeptApart) {
  std::string other = dataDir + "/other";
  ASSERT_TRUE(plat::MakeDirectory(other));
  WriteWholeFile("INDEX", "");
  WriteWholeFile(other + "/index", "");
  plat::SleepMs(30);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(plat::ResolveName("Index"), "INDEX");
    EXPECT_EQ(plat::ResolveName(other + "/Index"), other + "/index");
  }
}

}  // namespace
