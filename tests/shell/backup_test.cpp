// Backup, Restore, Send Backup and the monthly snapshot, on test drives that are folders.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/backuppayload.h"
#include "core/datafile.h"
#include "core/message.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/uitest.h"
#include "shell/backup.h"
#include "support/standin.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;
namespace fs = std::filesystem;

// Backs up, restores and mails a small data set using a folder that poses as drive E, then
// compares data files, settings and messages with what is expected. SetUp installs that drive and
// routes messages to Answer, which logs the text in answers.seen and picks a button. The drive
// chooser's click is queued before Backup or Restore is called, because the call returns only
// after the chooser has closed. BVauto.bkp is a 30-byte header followed by a zip archive, or by a
// plain payload in the hand-made files; several tests split, damage or block it.
std::string Slurp(const std::string& path) {
  // Binary mode keeps CR LF pairs and high bytes as they are. A file that cannot be opened gives
  // an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Spill(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Answers the messages a test expects; everything else is recorded and given its default.
struct Answers {
  std::vector<std::string> seen;
  std::function<int(const std::string&)> answer;
};
// The message handler is a plain function, so it reaches the running test's answers through this
// pointer. It is dereferenced unchecked and must be set whenever Answer is installed.
Answers* g_answers = nullptr;
int Answer(const std::string& text, const std::string& buttons, const std::string&, int) {
  g_answers->seen.push_back(text);
  // A result of 0 means the test has no special reply: a question with a Yes button then gets 6,
  // Yes, and anything else gets 1, OK.
  int a = g_answers->answer ? g_answers->answer(text) : 0;
  if (a) return a;
  return buttons.find('y') != std::string::npos ? 6 : 1;
}

class BackupTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
    TempFileName = ChooseTempFileName();
    drive = homeDir + "/drive";
    fs::create_directories(drive);
    plat::SetDrivesForTest({{'E', drive, plat::DriveFixed, 0}});
    previous = SetShowMessageHandler(Answer);
    g_answers = &answers;
  }
  void TearDown() override {
    // The handler goes before the pointer is cleared, so no message can reach Answer with
    // g_answers null.
    SetShowMessageHandler(previous);
    g_answers = nullptr;
    plat::SetDrivesForTest({});
    plat::ResetClockForTest();
    TempFileName.clear();
    UiTest::TearDown();
  }
  // A small data set of every kind the payload holds, and files it must leave out.
  void WriteData() {
    std::vector<std::string> records;
    // The last field is i % 7 characters long, so records 0, 7, 14 and so on end in an empty
    // field. Record 0 shows in the payload as r0 and Smith with no separator after them.
    for (int i = 0; i < 40; ++i) records.push_back("r" + std::to_string(i) + "\x86Smith\x86" + std::string(i % 7, 'x'));
    WriteRecords("1001.wsc", records);
    // The literal is split after \x86 because a hex escape takes in every hex digit that follows;
    // joined up, the 1 and 2 of the address would become part of it.
    WriteRecords("1002.wsc", {"Jones\x86" "12 High St"});
    WriteRecords("Parts.wsd", {"pBRK\x86" "Brake pads\x86" "45.00"});
    WriteWholeFile("Make.wst", "Ford\r\n\r\nHolden\r\n");
    WriteRecords("UserDic.tlx", {"Brenvale", "rego"});
    WriteWholeFile("Help.txt", "Home = https://www.example.com\r\n");
    WriteSetting("/xyz", "workstation");
  }
  std::map<std::string, std::string> DataFiles() {
    std::map<std::string, std::string> out;
    // A missing file gets no entry, so comparing two of these maps catches a deleted file as well
    // as changed bytes.
    for (const char* n : {"1001.wsc", "1002.wsc", "Parts.wsd", "Make.wst", "UserDic.tlx", "Help.txt"})
      if (fs::exists(dataDir + "/" + n)) out[n] = ReadWholeFile(n);
    return out;
  }
  // Backup to drive E with OK in the drive chooser.
  bool RunBackup() {
    ut::Click(1, "Select Drive for Backup");
    return Backup();
  }
  void RunRestore() {
    ut::Click(1, "Select Drive for Restore");
    Restore();
  }
  std::string drive;
  Answers answers;
  ShowMessageHandler previous = nullptr;
};

TEST_F(BackupTest, ABackupOnAFixedDriveIsOneFileThatUnzipReadsBehindItsHeader) {
  WriteData();
  // Set beforehand so that finding it empty later proves the backup cleared it.
  SetDataChangedFlag("x");
  ASSERT_TRUE(RunBackup());
  EXPECT_EQ(answers.seen, (std::vector<std::string>{"Backup completed"}));
  std::string file = drive + "/BVauto.bkp";
  std::string bytes = Slurp(file);
  ASSERT_GT(bytes.size(), 30u);
  BackupDiskHeader h;
  ASSERT_TRUE(DecodeBackupHeader(bytes, h));
  EXPECT_EQ(bytes.substr(0, 6), "WS3.45");
  EXPECT_EQ(h.disk, 1);
  // The disk number is two digits in the last two header bytes, 28 and 29, so the payload starts
  // at 30.
  EXPECT_EQ(bytes.substr(28, 2), "01");
  EXPECT_EQ(h.payloadSize, (long long)bytes.size() - 30);
  EXPECT_EQ(ReadSetting("/bkp"), h.stamp);
  EXPECT_EQ(DataChangedFlag(), "");
  EXPECT_TRUE(plat::IsReadOnly(file));
  // Without the header the rest is an ordinary zip archive, which unzip can test and unpack by
  // itself.
  Spill(homeDir + "/b.zip", bytes.substr(30));
  EXPECT_EQ(std::system(("unzip -tqq " + homeDir + "/b.zip").c_str()), 0);
  std::string payload = Slurp(homeDir + "/payload");
  EXPECT_EQ(std::system(("unzip -p " + homeDir + "/b.zip Temp > " + homeDir + "/payload").c_str()), 0);
  payload = Slurp(homeDir + "/payload");
  // In the payload a file is the byte 0x95 and its name on one line, followed by its contents.
  EXPECT_EQ(payload.rfind("\x95" "1001.wsc\r\nr0\x86Smith\r\n", 0), 0u);
  EXPECT_NE(payload.find("\x95Make.wst\r\nFord\r\n\r\nHolden\r\n"), std::string::npos);
  EXPECT_NE(payload.find("\x95UserDic.tlx\r\nBrenvale\r\nrego\r\n"), std::string::npos);
  EXPECT_EQ(payload.find("Help.txt"), std::string::npos);
  EXPECT_EQ(payload.find("Data.wsp"), std::string::npos);
  // No work file is left beside the data.
  for (const std::string& n : plat::ListFiles(dataDir, "*"))
    EXPECT_TRUE(n != "Temp" && n.find(".zip") == std::string::npos) << n;
}

TEST_F(BackupTest, RestoreIntoAnEmptyDirectoryGivesTheSameFilesAndFreshIndexes) {
  WriteData();
  auto before = DataFiles();
  ASSERT_TRUE(RunBackup());
  for (const auto& [name, bytes] : before) fs::remove(dataDir + "/" + name);
  WriteRecords("1003.wsc", {"Gone"});  // a client file the backup does not hold goes
  WriteWholeFile("Model.wst", "kept\r\n");  // a pick list the backup does not hold stays
  answers.seen.clear();
  RunRestore();
  EXPECT_EQ(answers.seen.back(), "Restore completed");
  auto after = DataFiles();
  // Help.txt was deleted above and is not part of a backup, so it is not expected back.
  before.erase("Help.txt");
  EXPECT_EQ(after, before);
  EXPECT_FALSE(fs::exists(dataDir + "/1003.wsc"));
  EXPECT_TRUE(fs::exists(dataDir + "/Model.wst"));
  EXPECT_TRUE(fs::exists(dataDir + "/Index"));
  EXPECT_NE(ReadWholeFile("Index").size(), 0u);
  for (const std::string& n : plat::ListFiles(dataDir, "*")) EXPECT_EQ(n.rfind("Restore", 0), std::string::npos) << n;
}

TEST_F(BackupTest, ABackupOverSeveralDisksIsRestoredDiskByDisk) {
  // Text that packs badly, so the archive needs several small disks.
  std::vector<std::string> records;
  unsigned seed = 7;
  for (int i = 0; i < 200; ++i) {
    std::string r;
    // The fixed seed gives the same 8000 letters on each run. At about 4.7 bits a letter they pack
    // to roughly 4700 bytes, and a 2000-byte disk holds 1970 after its header, so three disks are
    // needed.
    for (int k = 0; k < 40; ++k) r += char('A' + (seed = seed * 1103515245 + 12345) % 26);
    records.push_back(r);
  }
  WriteRecords("1001.wsc", records);
  auto before = DataFiles();
  plat::SetDrivesForTest({{'E', drive, plat::DriveRemovable, 2000}});
  std::vector<std::string> disks;
  answers.answer = [&](const std::string& text) {
    // The drive may still be empty when a disk is asked for, and then there is nothing to take
    // out.
    if (text.rfind("Insert Backup disk", 0) == 0 && fs::exists(drive + "/BVauto.bkp")) {
      // The user takes the full disk out and puts an empty one in.
      std::string kept = homeDir + "/disk" + std::to_string(disks.size() + 1);
      fs::permissions(drive + "/BVauto.bkp", fs::perms::owner_write, fs::perm_options::add);
      fs::rename(drive + "/BVauto.bkp", kept);
      disks.push_back(kept);
    }
    return 1;
  };
  ASSERT_TRUE(RunBackup());
  // No prompt follows the last disk, so it is collected by hand.
  disks.push_back(homeDir + "/disk" + std::to_string(disks.size() + 1));
  fs::rename(drive + "/BVauto.bkp", disks.back());
  ASSERT_GE(disks.size(), 3u);
  std::string stored;
  BackupDiskHeader first;
  for (size_t i = 0; i < disks.size(); ++i) {
    std::string bytes = Slurp(disks[i]);
    BackupDiskHeader h;
    ASSERT_TRUE(DecodeBackupHeader(bytes, h));
    if (i == 0) first = h;
    EXPECT_EQ(h.disk, (int)i + 1);
    // The disks of one backup share a stamp and the size of the whole payload, not of their own
    // piece; the disk number is what tells them apart.
    EXPECT_EQ(h.stamp, first.stamp);
    EXPECT_EQ(h.payloadSize, first.payloadSize);
    EXPECT_LE(bytes.size(), 2000u);
    stored += bytes.substr(30);
  }
  EXPECT_EQ((long long)stored.size(), first.payloadSize);
  EXPECT_EQ(stored.substr(0, 2), "PK");

  fs::remove(dataDir + "/1001.wsc");
  fs::copy_file(disks[0], drive + "/BVauto.bkp");  // the first disk is in the drive
  std::vector<std::string> asked;
  answers.answer = [&](const std::string& text) {
    if (text.rfind("Insert Disk containing Backup file", 0) == 0) {
      asked.push_back(text);
      // copy_file fails if its target exists, so the old disk is removed first. The first question
      // is answered with disks[0] although that disk is already in the drive.
      fs::remove(drive + "/BVauto.bkp");
      fs::copy_file(disks[asked.size() - 1], drive + "/BVauto.bkp");
    }
    return 1;
  };
  answers.seen.clear();
  RunRestore();
  ASSERT_EQ(asked.size(), disks.size());
  EXPECT_EQ(asked[0], "Insert Disk containing Backup file");
  EXPECT_EQ(asked[1], "Insert Disk containing Backup file 2");
  EXPECT_EQ(answers.seen.back(), "Restore completed");
  EXPECT_EQ(DataFiles(), before);
}

TEST_F(BackupTest, ADiskWithRoomForTheHeaderAloneIsFull) {
  WriteData();
  // The capacity equals the header size, leaving no byte for the payload. Such a disk must count
  // as full, and cancelling must not leave a bare header behind.
  plat::SetDrivesForTest({{'E', drive, plat::DriveRemovable, BackupHeaderSize}});
  answers.answer = [](const std::string& text) {
    return text.rfind("Disk full", 0) == 0 || text.rfind("Insert Backup disk", 0) == 0 ? 2 : 0;  // Cancel
  };
  EXPECT_FALSE(RunBackup());
  EXPECT_EQ(answers.seen, std::vector<std::string>{"Disk full - Please insert another"});
  EXPECT_FALSE(fs::exists(drive + "/BVauto.bkp"));
}

// A backup file made by hand: header + a plain payload.
std::string CraftedBackup(const std::string& payload, long long size = -1) {
  // A size of -1 means the true payload length; another value makes the header disagree with the
  // payload. The stamp lies in 2999, so the file does not look older than the backup recorded in
  // /bkp.
  BackupDiskHeader h{"3.45", "29990101120000", size < 0 ? (long long)payload.size() : size, 1};
  return EncodeBackupHeader(h) + payload;
}

TEST_F(BackupTest, ABackupThatNamesAnythingButDataFilesChangesNothing) {
  WriteData();
  SetDataChangedFlag("");
  auto before = DataFiles();
  for (std::string name : {"../x.wsd", "/abs.wsd", "Data.wsp", "Help.txt", ".hidden.wsd", "sub\\1.wsc", "a:b.wsd",
                           "12ab.wsc", "Index"}) {
    // A valid section for 1001.wsc comes before the bad name. A restore that wrote files as it
    // read them would already have changed 1001.wsc, so equal data shows that names are checked
    // before anything is replaced.
    Spill(drive + "/BVauto.bkp", CraftedBackup("\x95" "1001.wsc\r\nNew\r\n\x95" + name + "\r\nhello\r\n"));
    answers.seen.clear();
    RunRestore();
    EXPECT_EQ(answers.seen, (std::vector<std::string>{"Unrecognised Backup file - Restore aborted"})) << name;
    EXPECT_EQ(DataFiles(), before) << name;
    EXPECT_FALSE(fs::exists(homeDir + "/x.wsd"));
  }
  // A plain payload of the right names is restored as it stands.
  Spill(drive + "/BVauto.bkp", CraftedBackup("\x95" "1001.wsc\r\nNew\x86One\r\n"));
  answers.seen.clear();
  RunRestore();
  EXPECT_EQ(answers.seen.back(), "Restore completed");
  EXPECT_EQ(ReadRecords("1001.wsc"), (std::vector<std::string>{"New\x86One"}));
  // Restoring one client file also removes the client files the backup lacks.
  EXPECT_FALSE(fs::exists(dataDir + "/1002.wsc"));
}

TEST_F(BackupTest, ATruncatedOrDamagedBackupChangesNothing) {
  WriteData();
  ASSERT_TRUE(RunBackup());
  auto before = DataFiles();
  std::string good = Slurp(drive + "/BVauto.bkp");
  // Backup leaves its file read-only, and Spill has to overwrite it below.
  fs::permissions(drive + "/BVauto.bkp", fs::perms::owner_write, fs::perm_options::add);
  // The damaged case replaces bytes 60 to 99 and keeps the length, so the header's size still
  // agrees and the fault lies inside the archive. In the last case the payload is 14 bytes while
  // the header says 4.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 40)},
      {"damaged inside", good.substr(0, 60) + std::string(40, 'z') + good.substr(100)},
      {"no header", "WS3.4"},
      {"not a backup", "hello world, this is not a backup at all"},
      {"size beyond its disks", CraftedBackup("\x95" "1001.wsc\r\nx\r\n", 1LL << 60)},
      {"more than its header says", CraftedBackup("\x95" "1001.wsc\r\nx\r\n", 4)},
  };
  for (const Case& c : cases) {
    Spill(drive + "/BVauto.bkp", c.bytes);
    answers.seen.clear();
    // Cancelling ends the restore if it asks for a further disk to make up the missing bytes.
    answers.answer = [](const std::string&) { return 2; };  // Cancel at every question
    RunRestore();
    ASSERT_FALSE(answers.seen.empty()) << c.name;
    EXPECT_EQ(answers.seen.back(), "Unrecognised Backup file - Restore aborted") << c.name;
    EXPECT_EQ(DataFiles(), before) << c.name;
  }
}

TEST_F(BackupTest, AFailedWriteIsToldAndTheEarlierBackupSurvives) {
  WriteData();
  ASSERT_TRUE(RunBackup());
  std::string earlier = Slurp(drive + "/BVauto.bkp");
  std::string stamp = ReadSetting("/bkp");
  SetDataChangedFlag("x");
  // Something in the way of this run's piece: it cannot be written.
  fs::create_directories(drive + "/BVauto.bkp-" + TempFileName);
  answers.seen.clear();
  EXPECT_FALSE(RunBackup());
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(answers.seen[0], "Error writing " + drive + "/BVauto.bkp - Backup aborted");
  // The new piece is written under its own name, BVauto.bkp- plus TempFileName, so a failure there
  // leaves the finished backup untouched. The stamp and the changed flag must also stay as they
  // were, since no new backup exists.
  EXPECT_EQ(Slurp(drive + "/BVauto.bkp"), earlier);
  EXPECT_EQ(ReadSetting("/bkp"), stamp);
  EXPECT_EQ(DataChangedFlag(), "x");
}

TEST_F(BackupTest, AnEarlierBackupIsRestoredOnlyAfterTwoConfirmations) {
  WriteData();
  ASSERT_TRUE(RunBackup());
  // A recorded stamp later than the one in the file makes this backup look superseded.
  WriteSetting("/bkp", "29991231235959");
  WriteRecords("1001.wsc", {"changed"});
  SetDataChangedFlag("");
  // 7 is No, given to the second question; the first falls through to its default and is accepted.
  // That makes two messages and no restore.
  answers.answer = [](const std::string& t) { return t.rfind("YOU HAVE SELECTED", 0) == 0 ? 7 : 0; };
  answers.seen.clear();
  RunRestore();
  ASSERT_EQ(answers.seen.size(), 2u);
  EXPECT_NE(answers.seen[0].find("A more recent backup file was created on December 31, 2999."), std::string::npos);
  EXPECT_EQ(ReadRecords("1001.wsc"), (std::vector<std::string>{"changed"}));
  // With no reply function both questions get their defaults, and the 40 original records come
  // back.
  answers.answer = nullptr;
  RunRestore();
  EXPECT_EQ(answers.seen.back(), "Restore completed");
  EXPECT_EQ(ReadRecords("1001.wsc").size(), 40u);
}

TEST_F(BackupTest, TheSnapshotIsWrittenOnceAMonthAndAFailureKeepsTheOldOne) {
  WriteData();
  plat::SetClockForTest({2026, 3, 10, 9, 0, 0, 0, 2});
  AutoBackupSnapshot();
  std::string path = plat::SnapshotPath();
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(path, homeDir + "/BVasys.inf");
  EXPECT_EQ(ReadSetting("/bkx"), "20260310");
  std::string first = Slurp(path);
  BackupDiskHeader h;
  ASSERT_TRUE(DecodeBackupHeader(first, h));
  EXPECT_EQ(h.payloadSize, (long long)first.size() - 30);
  EXPECT_EQ(h.disk, 1);
  EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_read | fs::perms::others_read), fs::perms::none);

  WriteRecords("1002.wsc", {"changed this month"});
  // Still March, the month held in /bkx, so the changed client file must not lead to a new
  // snapshot.
  plat::SetClockForTest({2026, 3, 28, 9, 0, 0, 0, 6});
  AutoBackupSnapshot();
  EXPECT_EQ(Slurp(path), first);

  plat::SetClockForTest({2026, 4, 1, 9, 0, 0, 0, 3});
  fs::create_directories(path + ".new");  // the new snapshot cannot be written
  AutoBackupSnapshot();
  EXPECT_EQ(Slurp(path), first);
  fs::remove(path + ".new");
  // Puts the March date back, so the retry is due in April whatever the failed attempt stored.
  WriteSetting("/bkx", "20260310");
  AutoBackupSnapshot();
  EXPECT_NE(Slurp(path), first);
  EXPECT_EQ(ReadSetting("/bkx"), "20260401");
}

TEST_F(BackupTest, SendBackupMailsTheFileOnTheChosenDrive) {
  StandInPrograms tools(homeDir + "/bin");
  tools.Add("xdg-email");
  WriteSetting("cpy", "Smith Motors\x86" "1 Main St");
  // Two bytes are enough, because sending attaches the file without needing a valid header.
  Spill(drive + "/BVauto.bkp", "WS");
  answers.answer = [](const std::string& t) { return t.rfind("Sending the Backup File", 0) == 0 ? 1 : 0; };
  ut::Click(1, "Select Drive for Send Backup File");
  SendBackupFile();
  auto runs = tools.Runs("xdg-email");
  ASSERT_EQ(runs.size(), 1u);
  // The subject takes the first field of cpy, the business name, and stops at the 0x86 before the
  // street.
  EXPECT_EQ(runs[0], (std::vector<std::string>{"--utf8", "--subject", "BV Backup File - Smith Motors", "--attach",
                                               drive + "/BVauto.bkp", "support@brenvale.example"}));
}

}  // namespace
