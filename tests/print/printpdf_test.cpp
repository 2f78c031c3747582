// A real job on the PDF printer, read back with poppler's tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/datafile.h"
#include "core/printfile.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/files.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "print/printengine.h"
#include "support/pdftext.h"
#include "support/uitest_fixture.h"

namespace {

// Writes small print jobs as record files, runs them through PrintDocumentFile on the PDF printer,
// and reads the PDF back with outside tools, so the output is not judged by the code that made it.
// SetUp sends PDF output to a folder under the test's home and selects the PDF printer through
// /prn, which has to happen before a job runs. WriteJob puts the records in job.tmp, the name then
// passed to PrintDocumentFile. P, the byte 0x86, introduces the codes in a record and parts the
// fields of a setting.
const std::string P(1, '\x86');

class PdfPrintTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prn", plat::PdfPrinterName);
    // A global that supplies the caption looked for as "ABN:" on page one.
    BusinessIdCaption = "ABN";
  }
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    UiTest::TearDown();
  }
  void WriteJob(const std::vector<std::string>& records) {
    int f = OpenDataFileForWrite("job.tmp");
    ASSERT_NE(f, 0);
    for (const std::string& r : records) WritePrintLine(f, r);
    CloseDataFile(f);
  }
};

TEST_F(PdfPrintTest, TwoPagesWithFooters) {
  WriteSetting("cpy", "Acme Motors" + P + P + "1 Main Street");
  // P1 ends page one and P3 ends the job, so the record after P3 must neither print nor add a
  // third page.
  WriteJob({P + "H", P + "F12" + P + "L02First page text" + P + "R97123.45", "",
            P + "-", P + "P1", P + "F12Second page text", P + "P3", "never printed"});
  ASSERT_EQ(PrintDocumentFile("job.tmp", ""), PrintDone);
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_EQ(pdf.rfind(homeDir + "/pdf/Brenvale-", 0), 0u) << pdf;
  ASSERT_TRUE(plat::FileExists(pdf));

  std::string info = RunTool("pdfinfo '" + pdf + "'");
  size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  // The 6 skips "Pages:" itself, and atoi skips the blanks before the number.
  EXPECT_EQ(std::atoi(info.c_str() + at + 6), 2) << info;
  std::string one = PageText(pdf, 1), two = PageText(pdf, 2);
  EXPECT_NE(one.find("Acme Motors"), std::string::npos) << one;
  EXPECT_NE(one.find("ABN:"), std::string::npos) << one;
  EXPECT_NE(one.find("First page text"), std::string::npos) << one;
  EXPECT_NE(one.find("123.45"), std::string::npos) << one;
  EXPECT_NE(one.find("Page 1 of 2"), std::string::npos) << one;
  EXPECT_EQ(one.find("Second page text"), std::string::npos) << one;
  EXPECT_NE(two.find("Second page text"), std::string::npos) << two;
  EXPECT_NE(two.find("Page 2 of 2"), std::string::npos) << two;
  EXPECT_NE(two.find("Brenvale"), std::string::npos) << two;
  EXPECT_EQ(two.find("never printed"), std::string::npos) << two;
}

TEST_F(PdfPrintTest, TheLogoIsStoredWithoutLoss) {
  // A 4 x 2 24-bit BMP.
  std::string bmp(54 + 16 * 2, '\0');
  auto put32 = [&](int at, int v) {
    // Stores the low byte first, as BMP requires: 86 goes in as 86, 0, 0, 0.
    for (int i = 0; i < 4; ++i) bmp[at + i] = char((v >> (8 * i)) & 255);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, (int)bmp.size());
  // Pixel data starts after the 14-byte file header and the 40-byte info header.
  put32(10, 54);
  put32(14, 40);
  put32(18, 4);
  put32(22, 2);
  bmp[26] = 1;
  bmp[28] = 24;
  for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = char(i * 37);
  WriteWholeFile("pdflogo.bmp", bmp);
  WriteSetting("/lgo", "pdflogo.bmp" + P + P + "20");
  WriteJob({P + "HLetter body", P + "P0"});
  ASSERT_EQ(PrintDocumentFile("job.tmp", ""), PrintDone);
  std::string list = RunTool("pdfimages -list '" + plat::LastPdfOutputFile() + "'");
  EXPECT_NE(list.find("image"), std::string::npos) << list;
  // A lossy copy would be listed with jpeg as its encoding.
  EXPECT_EQ(list.find("jpeg"), std::string::npos) << list;
}

TEST_F(PdfPrintTest, ACancelledOrEmptyJobLeavesNoFile) {
  WriteWholeFile("empty.tmp", "");
  // The last file name may come from an earlier test, so an unchanged value, not an empty one,
  // shows that nothing was written.
  std::string before = plat::LastPdfOutputFile();
  EXPECT_EQ(PrintDocumentFile("empty.tmp", ""), PrintNoPrinter);
  EXPECT_EQ(plat::LastPdfOutputFile(), before);
  EXPECT_TRUE(plat::ListFiles(homeDir + "/pdf", "*.pdf").empty());

  std::vector<std::string> records;
  // Records 39, 79 and so on up to 399 are page ends, ten in all, which gives the click on Cancel
  // a long job to interrupt.
  for (int i = 0; i < 400; ++i) records.push_back(i % 40 == 39 ? P + "P1" : "line " + std::to_string(i));
  WriteJob(records);
  plat::uitest::SetStallTimeoutMs(3000);
  plat::uitest::Click(2, "Printing Statements");
  EXPECT_EQ(PrintDocumentFile("job.tmp", "Statements"), PrintCancelled);
  plat::uitest::ClearActions();
  EXPECT_EQ(plat::LastPdfOutputFile(), before);
  EXPECT_TRUE(plat::ListFiles(homeDir + "/pdf", "*.pdf").empty());
}

TEST_F(PdfPrintTest, EveryJobGetsItsOwnFile) {
  WriteJob({"one job"});
  ASSERT_EQ(PrintDocumentFile("job.tmp", ""), PrintDone);
  std::string first = plat::LastPdfOutputFile();
  ASSERT_EQ(PrintDocumentFile("job.tmp", ""), PrintDone);
  EXPECT_NE(plat::LastPdfOutputFile(), first);
  EXPECT_EQ(plat::ListFiles(homeDir + "/pdf", "*.pdf").size(), 2u);
}

}  // namespace
