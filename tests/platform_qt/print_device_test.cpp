// The Qt printing backend: the PDF printer's device, text widths in Liberation Serif, and
// printers that cannot be opened.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/draw.h"
#include "platform/print.h"
#include "platform/qt/print_backend.h"

namespace {

// The list is checked for being non-empty with an ASSERT, which ends the test, because back() on
// an empty vector is undefined.
TEST(PrintDevice, ThePdfPrinterIsListedLastAndHasNoQueue) {
  std::vector<std::string> names = plat::ListPrinters();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), plat::PdfPrinterName);
  EXPECT_EQ(plat::PrinterJobCount(plat::PdfPrinterName), 0);
  EXPECT_NE(plat::SystemDefaultPrinter(), plat::PdfPrinterName);
  // An unknown name gives a null device, with no fallback to the PDF printer or to the default
  // one.
  EXPECT_EQ(plat::OpenPrinter("No Such Printer Anywhere"), nullptr);
  EXPECT_EQ(plat::OpenPrinter(""), nullptr);
}

TEST(PrintDevice, PdfCapabilitiesAndTimesWidths) {
  plat::PrintDevice* dev = plat::OpenPrinter(plat::PdfPrinterName);
  ASSERT_NE(dev, nullptr);
  plat::PrintCaps caps = plat::GetPrintCaps(dev);
  EXPECT_EQ(caps.logPixelsX, 600);
  EXPECT_EQ(caps.logPixelsY, 600);
  EXPECT_EQ(caps.physicalOffsetX, 100);
  EXPECT_EQ(caps.physicalOffsetY, 100);
  // 595 by 842 points come to 595 * 600 / 72 = 4958 and 842 * 600 / 72 = 7017 units, both within
  // the tolerance of 5.
  EXPECT_NEAR(caps.physicalWidth, 4961, 5);  // A4, as whole points
  EXPECT_NEAR(caps.physicalHeight, 7016, 5);
  EXPECT_TRUE(caps.canStretchDib);

  // 12 points = 100 units of character height; Liberation Serif has Times New Roman's widths:
  // H 1479, e 909, l 569, o 1024 (of 2048).
  int font = plat::PrintCreateFont(dev, "Times New Roman", -100, 100);
  plat::PrintSelectFont(dev, font);
  // The five advances add up to 4550 font units, and 4550 * 100 / 2048 is 222 in integer division;
  // the tolerance of 1 absorbs rounding in the device.
  EXPECT_NEAR(plat::PrintTextWidth(dev, "Hello"), (1479 + 909 + 569 + 569 + 1024) * 100 / 2048, 1);
  // The third argument limits how many characters are measured, so 1 measures just the "H".
  EXPECT_EQ(plat::PrintTextWidth(dev, "Hello", 1), plat::PrintTextWidth(dev, "H"));
  EXPECT_EQ(plat::PrintTextWidth(dev, ""), 0);
  // The font belongs to the device, so it is deleted while the device is still open.
  plat::PrintDeleteFont(dev, font);
  plat::ClosePrinter(dev);
}

TEST(PrintDevice, StepsOutsideAJobFail) {
  plat::PrintDevice* dev = plat::OpenPrinter(plat::PdfPrinterName);
  ASSERT_NE(dev, nullptr);
  // No document was started, so both steps must report false and leave the device fit to be
  // closed.
  EXPECT_FALSE(plat::PrintStartPage(dev));
  EXPECT_FALSE(plat::PrintEndDoc(dev));
  plat::ClosePrinter(dev);
}

TEST(PrintDevice, MulDivRoundsHalfAwayFromZero) {
  // 1 * 1 / 2 is 0.5 and goes to 1, while -0.5 goes to -1. A zero divisor gives -1 instead of
  // dividing.
  EXPECT_EQ(plat::MulDiv(1, 1, 2), 1);
  EXPECT_EQ(plat::MulDiv(-1, 1, 2), -1);
  EXPECT_EQ(plat::MulDiv(12, 600, 72), 100);
  EXPECT_EQ(plat::MulDiv(7, 5, 0), -1);
}

TEST(PrintDevice, JustificationSharesGoToTheFirstBlanks) {
  // The shares of a row add up to its extra: 7 over 3 blanks is 2 each with 1 left over, which the
  // first blank takes. Negative extras work alike, -5 becoming -3 and -2.
  struct Case {
    int extra, blanks;
    std::vector<int> shares;
  } cases[] = {{7, 3, {3, 2, 2}}, {6, 3, {2, 2, 2}}, {-5, 2, {-3, -2}}, {5, 0, {}}};
  for (const Case& c : cases)
    for (int i = 0; i < c.blanks; ++i) EXPECT_EQ(plat::JustifyShare(c.extra, c.blanks, i), c.shares[i]);
}

TEST(PrintDevice, ThePageIsADrawingContextToo) {
  // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/bvpdf-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  plat::SetPdfOutputDirectory(dir);
  plat::PrintDevice* dev = plat::OpenPrinter(plat::PdfPrinterName);
  ASSERT_NE(dev, nullptr);
  // The page's drawing context exists only between the start and the end of a page; before that
  // its handle is 0.
  EXPECT_EQ(plat::PrintPageDc(dev), 0);
  ASSERT_TRUE(plat::PrintStartDoc(dev, "Brenvale"));
  ASSERT_TRUE(plat::PrintStartPage(dev));
  plat::Dc dc = plat::PrintPageDc(dev);
  ASSERT_NE(dc, 0);
  plat::TextOut(dc, 300, 300, "Drawn through the context");
  plat::PrintText(dev, 300, 600, "Drawn by the device", plat::PrintAlignLeft);
  ASSERT_TRUE(plat::PrintEndPage(dev));
  ASSERT_TRUE(plat::PrintEndDoc(dev));
  plat::ClosePrinter(dev);
  std::string pdf = plat::LastPdfOutputFile();
  // rfind with position 0 can match only at the start, so this checks that the path begins with
  // the directory.
  ASSERT_EQ(pdf.rfind(dir, 0), 0u);
  std::string out;
  // The "-" sends the extracted text to standard output. If the command cannot be run, out stays
  // empty and the two searches below fail.
  if (FILE* p = popen(("pdftotext '" + pdf + "' -").c_str(), "r")) {
    char buf[1024];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  EXPECT_NE(out.find("Drawn through the context"), std::string::npos) << out;
  EXPECT_NE(out.find("Drawn by the device"), std::string::npos) << out;
  plat::SetPdfOutputDirectory("");
  std::filesystem::remove_all(dir);
}

}  // namespace
