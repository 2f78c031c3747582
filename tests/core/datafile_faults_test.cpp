// The data-file layer under injected faults and foreign files: failed syncs, renames and writes,
// and links planted in the shared directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "core/datafile.h"
#include "core/picklist.h"
#include "platform/faillog.h"
#include "platform/files.h"
#include "support/records.h"

namespace {

class DataFileFaultTest : public ScratchFileTest {
 protected:
  std::string Log() { return ReadWholeFile(plat::LogFilePath()); }
  // A file outside the data directory that a planted link points at.
  std::string Victim() { return homeDir + "/victim"; }
  // Copies the target's records to the scratch file, adds one and commits. Writes and closes are
  // not checked here, so false can come only from the open or from the commit, which has to report
  // any earlier failure.
  bool Rewrite(const std::string& target, const std::string& added) {
    int in = 0, out = 0;
    if (OpenRewrite(target, false, in, out)) return false;
    std::string r;
    while (DataFileHasMore(in)) {
      ReadRecord(in, r);
      if (!r.empty()) WriteRecord(out, r);
    }
    // The reader is closed before the scratch file. The close fault in the first test skips one
    // close and relies on this order.
    CloseDataFile(in);
    WriteRecord(out, added);
    CloseDataFile(out);
    return CommitTempFile(target) == 0;
  }
};

}  // namespace

TEST_F(DataFileFaultTest, AFailedSyncRenameOrCloseIsAFailedCommitAndTheTargetStays) {
  struct Case {
    plat::FileCall call;
    int error;
    const char* logged;
  };
  const Case cases[] = {{plat::CallSync, EIO, "fdatasync"},
                        {plat::CallRename, EIO, "rename"},
                        {plat::CallClose, EIO, "close"},
                        {plat::CallWrite, ENOSPC, "write"}};
  WriteRecords("C.wsd", {"old"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    std::string before = ReadWholeFile("C.wsd");
    messages.clear();
    // A close counts from the rewrite's first close (the reader's); fail the scratch file's.
    plat::InjectFileFaultForTest(c.call, c.error, 1, c.call == plat::CallClose ? 1 : 0);
    EXPECT_FALSE(Rewrite("C.wsd", "new"));
    // Faults are cleared before the checks, whose own file calls could otherwise run into them.
    plat::ClearFileFaultsForTest();
    EXPECT_EQ(ReadWholeFile("C.wsd"), before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind("Error writing file C.wsd - Some data may have been lost", 0), 0u);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
  }
  EXPECT_TRUE(Rewrite("C.wsd", "new"));
  // One "new" and not five: nothing from the four failed rewrites has reached the target.
  EXPECT_EQ(ReadRecords("C.wsd"), (std::vector<std::string>{"old", "new"}));
}

TEST_F(DataFileFaultTest, ALinkPlantedUnderTheScratchNameIsNeverWrittenThrough) {
  WriteWholeFile(Victim(), "precious\n");
  WriteRecords("C.wsd", {"old"});
  // The scratch name is reserved by a real file, and symlink fails on a name that exists, so the
  // file has to go first.
  ASSERT_EQ(unlink(TempFileName.c_str()), 0);
  ASSERT_EQ(symlink(Victim().c_str(), TempFileName.c_str()), 0);
  EXPECT_FALSE(Rewrite("C.wsd", "new"));
  EXPECT_EQ(ReadWholeFile(Victim()), "precious\n");
  EXPECT_EQ(ReadRecords("C.wsd"), std::vector<std::string>{"old"});
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].text.rfind("Open file failed for " + TempFileName, 0), 0u);
  EXPECT_NE(Log().find("a link"), std::string::npos);
}

TEST_F(DataFileFaultTest, ALinkWhereADataFileShouldBeIsRefusedWithAMessage) {
  WriteWholeFile(Victim(), "precious\n");
  // Opening for write clears the read-only mark of a data file. A read-only victim makes it
  // visible if that were done through the link.
  chmod(Victim().c_str(), 0444);
  for (const char* name : {"Ledger.wsd", "Make.wst", "Index"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(symlink(Victim().c_str(), name), 0);
    messages.clear();
    EXPECT_EQ(OpenDataFileForAppend(name), 0);
    EXPECT_EQ(OpenDataFileForWrite(name), 0);
    EXPECT_EQ(OpenDataFileForRead(name), 0);
    EXPECT_EQ(messages.size(), 2u);  // the write and the read; an append stays silent
    EXPECT_FALSE(plat::SetReadOnly(name, false));
  }
  // Make.wst is still a link here, so adding an entry would have to go through it to the victim.
  AddToPickList("Make.wst", "Holden");
  EXPECT_EQ(ReadWholeFile(Victim()), "precious\n");
  struct stat st;
  ASSERT_EQ(stat(Victim().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);  // never made writable through the link
}
