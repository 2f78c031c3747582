// Print Clients: the columns, the desktop text file and the printed list read back from a PDF.
#include "clients/clientlisting.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/print.h"
#include "ui/progress.h"
#include "support/clientui_fixture.h"

namespace ut = plat::uitest;

namespace {

// Builds a live client record. As the cases below show, field 1 is the surname or company, 2 the
// first name, 5 to 9 the address parts, 10 the phone listed as H and 12 the one listed as M.
std::string Client(const std::vector<std::string>& fields) {
  std::string r = "n";
  for (size_t i = 0; i < fields.size(); ++i) r += (i ? S : "") + fields[i];
  return r;
}

class ClientListingTest : public ClientUiTest {
 protected:
  void SetUp() override {
    ClientUiTest::SetUp();
    WriteSetting("cpy", "Acme Motors");
  }
  // File order is deliberately not name order: Zed has the lowest number and the long surname the
  // highest, so a listing in file order would fail. The N record is a deleted client that must not
  // be listed.
  void Clients() {
    WriteRecords("1001.wsc", {Client({"Zed Pty Ltd", "", "", "", "", "", "", "", "", "", "", "0400 111"})});
    WriteRecords("1002.wsc", {Client({"Brown", "Ann", "", "", "2", "High St", "Newtown", "NSW", "2042", "9555", "", "0411"})});
    WriteRecords("1003.wsc", {"NGone" + S + "Deleted"});
    WriteRecords("1004.wsc", {Client({"Averyveryverylongsurnameindeed", "Bartholomew", "", "", "", "Long Rd"})});
  }
  // Returns what the command writes to standard output, or an empty string if the pipe cannot be
  // opened.
  static std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    size_t n;
    while (pipe && (n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    if (pipe) pclose(pipe);
    return out;
  }
};

// Parts that share a line are joined by a comma only when both are set, so NSW and 2042 give "NSW,
// 2042" but 2042 alone stays bare. A line left empty is filled by the next one: with no suburb,
// NSW moves up to the second line.
TEST_F(ClientListingTest, ColumnsMoveEmptyLinesUp) {
  struct Case {
    std::vector<std::string> fields;
    std::string name, address[3], phones[3];
  } cases[] = {
      {{"Zed Pty Ltd", "", "", "", "", "", "", "", "", "", "", "0400"}, "Zed Pty Ltd", {"", "", ""}, {"M 0400", "", ""}},
      {{"Brown", "Ann", "", "", "", "High St", "Newtown", "", "2042", "9555", "", "0411"},
       "Brown, Ann",
       {"High St", "Newtown", "2042"},
       {"H 9555", "M 0411", ""}},
      {{"", "Jo", "", "", "Unit 4", "", "", "NSW"}, "Jo", {"Unit 4", "NSW", ""}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    // The kind letter is dropped because ClientListingColumnsOf takes the record without it.
    std::string record = Client(c.fields).substr(1);
    ClientListingColumns cols = ClientListingColumnsOf(record, true, true);
    EXPECT_EQ(cols.name[0], c.name);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(cols.address[i], c.address[i]) << c.name << " " << i;
      EXPECT_EQ(cols.phones[i], c.phones[i]) << c.name << " " << i;
    }
  }
}

// A bare name gets the Desktop folder and .txt, a typed extension is kept, and a C: path is placed
// under the home directory with forward slashes.
TEST_F(ClientListingTest, PathOfTheTypedName) {
  EXPECT_EQ(ClientListPath("list"), homeDir + "/Desktop/list.txt");
  EXPECT_EQ(ClientListPath("list.csv"), homeDir + "/Desktop/list.csv");
  EXPECT_EQ(ClientListPath("C:\\Temp\\list.txt"), homeDir + "/Temp/list.txt");
}

TEST_F(ClientListingTest, DesktopTextFile) {
  Clients();
  // Dialog steps are queued by window title before PrintClients runs, since the call returns only
  // when the dialog is finished.
  ut::TypeText(111, "list", "Print Clients");
  ut::Click(1, "Print Clients");
  PrintClients();
  std::string text = ReadWholeFile(homeDir + "/Desktop/list.txt");
  std::string company = "Acme Motors";
  // 80 columns of company name plus the 15 letters of "Client Database" make 95, the length of the
  // dashed rule below.
  company.resize(80, ' ');
  std::string expected = company + "Client Database\r\n" + std::string(95, '-') + "\r\n\r\n";
  // resize cuts as well as pads, so a column is exactly n characters wide.
  auto pad = [](std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
  };
  // The 30-letter surname plus ", B" fills the 33 columns, so the first name is cut there. Clients
  // come in name order, each followed by a blank line, and a line without a phone still ends in
  // the two-space gap.
  expected += pad("Averyveryverylongsurnameindeed, B", 33) + "  " + pad("Long Rd", 33) + "  \r\n\r\n";
  expected += pad("Brown, Ann", 33) + "  " + pad("2, High St", 33) + "  H 9555\r\n";
  expected += pad("", 33) + "  " + pad("Newtown", 33) + "  M 0411\r\n";
  expected += pad("", 33) + "  " + pad("NSW, 2042", 33) + "  \r\n\r\n";
  expected += pad("Zed Pty Ltd", 33) + "  " + pad("", 33) + "  M 0400 111\r\n\r\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text.find("Gone"), std::string::npos);

  // Asked again with the file there: No goes back to the field, Cancel ends.
  ut::TypeText(111, "list", "Print Clients");
  ut::Click(1, "Print Clients");
  ut::Click(2, "Print Clients");
  // 7 is the No button of a Windows message box. It returns to the dialog, where the queued click
  // on 2 ends the call.
  messageAnswers = {7};
  PrintClients();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "File " + homeDir + "/Desktop/list.txt already exists. Overwrite?");
}

TEST_F(ClientListingTest, PrintedListOnThePdfPrinter) {
  Clients();
  plat::SetPdfOutputDirectory(homeDir + "/pdf");
  WriteSetting("/prn", plat::PdfPrinterName);
  // No file name is typed here, so the list goes to the printer set in /prn.
  ut::Click(102, "Print Clients");  // no phone numbers
  ut::Click(1, "Print Clients");
  PrintClients();
  std::string pdf = plat::LastPdfOutputFile();
  plat::SetPdfOutputDirectory("");
  ASSERT_TRUE(plat::FileExists(pdf)) << pdf;
  // -layout keeps the columns side by side and the final dash sends the text to standard output,
  // where Run collects it. The test needs pdftotext installed.
  std::string text = Run("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Acme Motors"), std::string::npos) << text;
  EXPECT_NE(text.find("Brown, Ann"), std::string::npos) << text;
  EXPECT_NE(text.find("2, High St"), std::string::npos) << text;
  EXPECT_NE(text.find("Zed Pty Ltd"), std::string::npos) << text;
  EXPECT_EQ(text.find("M 0400"), std::string::npos) << text;
  EXPECT_EQ(text.find("Gone"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
  // Zed is in 1001.wsc and Brown in 1002.wsc, so this holds only if the list is sorted by name.
  EXPECT_LT(text.find("Brown, Ann"), text.find("Zed Pty Ltd"));
}

TEST_F(ClientListingTest, CancelDuringTheScanPrintsNothing) {
  for (int i = 0; i < 11; ++i) WriteRecords(std::to_string(1001 + i) + ".wsc", {Client({"Client" + std::to_string(i)})});
  ut::TypeText(111, "cancelled", "Print Clients");
  ut::Click(1, "Print Clients");
  // Both clicks name the same title: the first starts the listing, the second is left for the
  // progress window that opens during the scan.
  ut::Click(2, "Print Clients");  // the progress window's Cancel
  PrintClients();
  EXPECT_FALSE(plat::FileExists(homeDir + "/Desktop/cancelled.txt"));
  // A handle of 0 shows that cancelling also took the progress window down.
  EXPECT_EQ(ProgressWindowHandle(), 0);
}

}  // namespace
