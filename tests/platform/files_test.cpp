/*
 * Exercises the file layer on real files in a scratch data directory: wildcard and case-blind name
 * matching, shared and exclusive opens, replacing, line reading, renaming and attributes. The
 * locking tests hold one descriptor open while a second open, probe or replace is tried from the
 * same process, then close it and try again. File contents are checked after refusals too, because
 * a refused call must leave the target as it was.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/testdir.h"

namespace {

class FilesTest : public DataDirTest {};

// Folds result and descriptor into one int: a descriptor is 0 or more, a failure is the negated
// result code. The tests therefore compare with -plat::OpenRefused and the like.
int Open(int (*how)(const std::string&, int*), const std::string& name) {
  int fd = -1;
  int r = how(name, &fd);
  return r == plat::OpenOk ? fd : -r;
}

// An empty result means either an empty file or one that could not be opened. The descriptor is
// closed before returning, so that the next case can rewrite the file.
std::vector<std::string> Lines(const std::string& name) {
  int fd = -1;
  std::vector<std::string> out;
  if (plat::OpenShared(name, &fd) != plat::OpenOk) return out;
  std::string l;
  while (plat::ReadLine(fd, l)) out.push_back(l);
  plat::CloseFile(fd);
  return out;
}

}  // namespace

TEST(Wildcard, WindowsStyleMatching) {
  // Some rows follow Windows rather than a Unix shell: "*.*" matches Index, which has no dot, and
  // "Make.*" matches plain Make. The pattern must still cover the whole name, so "*.wsc" refuses
  // 12.wsc.bak.
  struct Case { const char* pattern; const char* name; bool match; } cases[] = {
      {"*.wsc", "12.wsc", true},    {"*.wsc", "12.WSC", true},     {"*.wsc", "12.wsd", false},
      {"*.wsc", "12.wsc.bak", false}, {"Make.*", "Make.wst", true}, {"Make.*", "MAKE.old", true},
      {"Make.*", "Make", true},     {"Make.*", "Maker.wst", false}, {"*.*", "Index", true},
      {"*.*", "a.b.c", true},       {"?.tmp", "1.tmp", true},      {"?.tmp", "12.tmp", false},
      {"*.ws*", "Data.wsp", true},  {"*.ws*", "Data.txt", false},  {"*", "anything", true},
      {"*.tmp", "x.tmpl", false},   {"Sub*.*", "suburb.wst", true}, {"", "", true}, {"", "a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(FilesTest, ListFilesIgnoresCaseSortsAndSkipsDirectories) {
  for (const char* n : {"b.wsc", "A.wsc", "c.WSC", "a2.wsc", "note.txt"}) WriteWholeFile(n, "x");
  // The directory's name fits the pattern, so only its kind can keep it out of the list.
  mkdir("dir.wsc", 0777);
  EXPECT_EQ(plat::ListFiles(".", "*.wsc"), (std::vector<std::string>{"A.wsc", "a2.wsc", "b.wsc", "c.WSC"}));
  EXPECT_EQ(plat::ListFiles(dataDir, "*.TXT"), std::vector<std::string>{"note.txt"});
  EXPECT_TRUE(plat::ListFiles(dataDir + "/nowhere", "*.*").empty());
}

TEST_F(FilesTest, NamesResolveIgnoringCase) {
  WriteWholeFile("PARTS.WSD", "x");
  EXPECT_EQ(plat::ResolveName("Parts.wsd"), "PARTS.WSD");
  EXPECT_EQ(plat::ResolveName("PARTS.WSD"), "PARTS.WSD");
  // A name that matches nothing comes back as asked, so that a new file gets the spelling the
  // caller chose.
  EXPECT_EQ(plat::ResolveName("New.wsd"), "New.wsd");
  EXPECT_EQ(plat::ResolveName(dataDir + "/parts.wsd"), dataDir + "/PARTS.WSD");
  EXPECT_TRUE(plat::FileExists("parts.Wsd"));
  EXPECT_EQ(plat::FileSize("parts.wsd"), 1);
  EXPECT_TRUE(plat::DeleteFile("Parts.WSD"));
  EXPECT_FALSE(plat::FileExists("PARTS.WSD"));
}

TEST_F(FilesTest, OpenResultsTellMissingFromRefused) {
  EXPECT_EQ(Open(plat::OpenShared, "none"), -plat::OpenMissing);
  WriteWholeFile("f", "a\r\n");
  int r1 = Open(plat::OpenShared, "f");
  int r2 = Open(plat::OpenShared, "f");
  ASSERT_GE(r1, 0);
  ASSERT_GE(r2, 0);  // readers share
  EXPECT_EQ(Open(plat::OpenExclusiveWrite, "f"), -plat::OpenRefused);
  EXPECT_EQ(Open(plat::OpenExclusiveAppend, "f"), -plat::OpenRefused);
  EXPECT_FALSE(plat::ProbeExclusive("f"));
  plat::CloseFile(r1);
  plat::CloseFile(r2);
  EXPECT_TRUE(plat::ProbeExclusive("f"));
  // A file that does not exist counts as free.
  EXPECT_TRUE(plat::ProbeExclusive("none"));
  int w = Open(plat::OpenExclusiveWrite, "f");
  ASSERT_GE(w, 0);
  EXPECT_EQ(Open(plat::OpenShared, "f"), -plat::OpenRefused);
  EXPECT_EQ(ReadWholeFile("f"), "");  // truncated once the lock was held
  plat::CloseFile(w);
  mkdir("d", 0777);
  EXPECT_EQ(Open(plat::OpenShared, "d"), -plat::OpenFailed);
}

TEST_F(FilesTest, ARefusedWriterLeavesTheFileWhole) {
  WriteWholeFile("f", "keep\r\n");
  int r = Open(plat::OpenShared, "f");
  // The writer must get its lock before it truncates; cutting the file at open would lose "keep"
  // although the open is refused.
  EXPECT_EQ(Open(plat::OpenExclusiveWrite, "f"), -plat::OpenRefused);
  plat::CloseFile(r);
  EXPECT_EQ(ReadWholeFile("f"), "keep\r\n");
}

TEST_F(FilesTest, ReplaceIsRefusedWhileTheTargetIsOpen) {
  WriteWholeFile("target", "old\r\n");
  WriteWholeFile("scratch", "new\r\n");
  int r = Open(plat::OpenShared, "target");
  EXPECT_EQ(plat::ReplaceFile("scratch", "target"), plat::OpenRefused);
  EXPECT_EQ(ReadWholeFile("target"), "old\r\n");
  plat::CloseFile(r);
  EXPECT_EQ(plat::ReplaceFile("scratch", "target"), plat::OpenOk);
  EXPECT_EQ(ReadWholeFile("target"), "new\r\n");
  EXPECT_FALSE(plat::FileExists("scratch"));
  // The replace before this one used up the scratch file, which makes this a plain failure and not
  // a refusal.
  EXPECT_EQ(plat::ReplaceFile("scratch", "target"), plat::OpenFailed);  // no scratch file
  WriteWholeFile("scratch", "fresh\r\n");
  EXPECT_EQ(plat::ReplaceFile("scratch", "brand-new"), plat::OpenOk);
  EXPECT_EQ(ReadWholeFile("brand-new"), "fresh\r\n");
}

TEST_F(FilesTest, ReplaceWithAnExpectedIdentity) {
  WriteWholeFile("target", "v1\r\n");
  // The identity is taken before someone else replaces the file. Passing it to ReplaceFile makes
  // the replace conditional on the target still being that same file.
  plat::FileIdentity seen = plat::IdentityOfName("target");
  WriteWholeFile("s", "v2\r\n");
  ASSERT_EQ(plat::ReplaceFile("s", "target"), plat::OpenOk);  // someone else's replace
  WriteWholeFile("s", "v3\r\n");
  EXPECT_EQ(plat::ReplaceFile("s", "target", &seen), plat::OpenChanged);
  EXPECT_EQ(ReadWholeFile("target"), "v2\r\n");
  seen = plat::IdentityOfName("target");
  // The turned-down replace left "s" in place, so v3 can go in now without being written again.
  EXPECT_EQ(plat::ReplaceFile("s", "target", &seen), plat::OpenOk);
  EXPECT_EQ(ReadWholeFile("target"), "v3\r\n");
  // An identity can also record that there was no file. Replacing then fails if one has appeared
  // since, and the newcomer's contents stay.
  plat::FileIdentity missing = plat::IdentityOfName("later");
  EXPECT_FALSE(missing.exists);
  WriteWholeFile("later", "appeared\r\n");
  WriteWholeFile("s", "mine\r\n");
  EXPECT_EQ(plat::ReplaceFile("s", "later", &missing), plat::OpenChanged);
  EXPECT_EQ(ReadWholeFile("later"), "appeared\r\n");
}

TEST_F(FilesTest, LinesAreReadByteExact) {
  // Only the line end itself is dropped: "a\r\r\n" keeps its first CR. A NUL byte is ordinary
  // data, which is why that case gives its length, and a last line without a line end still
  // counts. The 200000-byte line checks that length sets no limit.
  struct Case { std::string bytes; std::vector<std::string> lines; } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\r\n", {"a\r"}},
      {"\r\n\r\n", {"", ""}},
      {"", {}},
      {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
      {std::string(200000, 'q') + "\r\nend", {std::string(200000, 'q'), "end"}},
  };
  for (const auto& c : cases) {
    WriteWholeFile("f", c.bytes);
    EXPECT_EQ(Lines("f"), c.lines) << c.bytes.size();
  }
}

TEST_F(FilesTest, AppendWritesAtTheEnd) {
  WriteWholeFile("f", "one\r\n");
  int a = Open(plat::OpenExclusiveAppend, "f");
  ASSERT_GE(a, 0);
  EXPECT_TRUE(plat::WriteBytes(a, "two\r\n"));
  EXPECT_TRUE(plat::CloseFile(a));
  EXPECT_EQ(ReadWholeFile("f"), "one\r\ntwo\r\n");
}

TEST_F(FilesTest, AttributesRenameAndDirectories) {
  WriteWholeFile("f", "x");
  EXPECT_FALSE(plat::IsReadOnly("f"));
  EXPECT_TRUE(plat::SetReadOnly("f", true));
  EXPECT_TRUE(plat::IsReadOnly("F"));
  EXPECT_TRUE(plat::SetReadOnly("f", false));
  EXPECT_FALSE(plat::IsReadOnly("f"));
  WriteWholeFile("g", "y");
  EXPECT_FALSE(plat::RenameFile("f", "g"));  // never over another file
  EXPECT_TRUE(plat::RenameFile("f", "h"));
  // Renaming onto an existing name is refused, but here the name found ignoring case is the file
  // itself, so the rename must go through.
  EXPECT_TRUE(plat::RenameFile("h", "H"));  // a change of case only
  EXPECT_EQ(plat::ListFiles(".", "h"), std::vector<std::string>{"H"});
  EXPECT_EQ(plat::FileSize("missing"), -1);
  EXPECT_EQ(plat::FileAgeSeconds("missing"), -1);
  EXPECT_TRUE(plat::MakeDirectory("sub"));
  // Making a directory that is already there is a success.
  EXPECT_TRUE(plat::MakeDirectory("sub"));
  EXPECT_TRUE(plat::DirectoryExists("sub"));
  EXPECT_FALSE(plat::DirectoryExists("g"));
  EXPECT_FALSE(plat::FileExists("sub"));
  // An existing file is refused, not opened or emptied.
  EXPECT_EQ(plat::CreateExclusive("g"), plat::OpenRefused);
  EXPECT_EQ(plat::CreateExclusive("new"), plat::OpenOk);
}
