// The print-file interpreter against a recording printer of 600 dpi on A4 with offsets of 100
// units: LH 105, X0 200, T 210, W 4360, H 6386, a column 4360 / 99 units. The recording printer
// measures every character as half the font's height (50 units in its default font).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/datafile.h"
#include "core/printfile.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/print.h"
#include "print/printengine.h"
#include "support/testdir.h"
#include "platform/uitest.h"
#include "ui/progress.h"

namespace {

// The byte 0x86 introduces a directive inside a print record. It also separates the fields of the
// "/lgo" and "cpy" settings and the two parts of the printer error message.
const std::string P(1, '\x86');
const char* const kPrinter = "Recorder";

// These figures fix the expected positions below: 4960 - 600 gives the width 4360, and 7016 - 6 *
// 105 gives the bottom 6386.
plat::PrintCaps Caps600() {
  plat::PrintCaps c;
  c.logPixelsX = c.logPixelsY = 600;
  c.physicalOffsetX = c.physicalOffsetY = 100;
  c.physicalWidth = 4960;
  c.physicalHeight = 7016;
  return c;
}

int Col(int c) { return RoundHalfEven(200 + c * (4360.0L / 99)); }

class PrintEngineTest : public DataDirTest {
 protected:
  // The base fixture is set up first and torn down last, so the settings are written and the
  // printers removed while it is in force.
  void SetUp() override {
    DataDirTest::SetUp();
    plat::InstallRecordingPrinter(kPrinter, Caps600());
    WriteSetting("/prn", kPrinter);
    BusinessIdCaption = "ABN";
  }
  // The printers, the docket flag and the caption are process-wide, so what one test changes is
  // put back here, also when an assertion ended it early.
  void TearDown() override {
    plat::RemoveRecordingPrinters();
    DocketPrinterFlag = 0;
    BusinessIdCaption = "ABN";
    DataDirTest::TearDown();
  }
  // This returns void because ASSERT_NE needs that. A failed open leaves this function but not its
  // caller.
  void WriteJob(const std::vector<std::string>& records, const std::string& name = "job.tmp") {
    int f = OpenDataFileForWrite(name);
    ASSERT_NE(f, 0);
    for (const std::string& r : records) WritePrintLine(f, r);
    CloseDataFile(f);
  }
  // The result holds all calls recorded so far, not just those of this job. A test that prints
  // more than once on the same printer clears the record between jobs.
  std::vector<plat::PrintCall> Print(const std::vector<std::string>& records, int expected = PrintDone) {
    WriteJob(records);
    EXPECT_EQ(PrintDocumentFile("job.tmp", ""), expected);
    return plat::RecordedPrintCalls(kPrinter);
  }
  static std::vector<plat::PrintCall> Only(const std::vector<plat::PrintCall>& calls, const std::string& op) {
    std::vector<plat::PrintCall> out;
    for (const auto& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }
  // Font calls are left out, so that the string shows the order of document, page and drawing
  // steps without depending on how often a font is selected.
  static std::string Ops(const std::vector<plat::PrintCall>& calls) {
    std::string s;
    for (const auto& c : calls)
      if (c.op != "font") s += (s.empty() ? "" : " ") + c.op;
    return s;
  }
};

TEST(PrintGeometry, RoundsAsThePrintersDid) {
  // The line height is 0.175 of the dpi, with ties going to the even number: 300 dpi gives 52.5,
  // hence 52 and not 53.
  struct Case {
    int dpi, lineHeight;
  } cases[] = {{600, 105}, {300, 52}, {1200, 210}, {200, 35}};
  for (const Case& c : cases) {
    plat::PrintCaps caps = Caps600();
    caps.logPixelsX = caps.logPixelsY = c.dpi;
    EXPECT_EQ(ComputePrintGeometry(caps).lineHeight, c.lineHeight) << c.dpi;
  }
  // The top is two line heights, 2 * 105 = 210. The left edge plus the offset of 100 puts the text
  // 300 units from the paper's edge.
  PrintGeometry g = ComputePrintGeometry(Caps600());
  EXPECT_EQ(g.left, 200);
  EXPECT_EQ(g.top, 210);
  EXPECT_EQ(g.width, 4360);
  EXPECT_EQ(g.bottom, 6386);
  // Two roundings are in use and must not be swapped: this one sends ties to the even number,
  // MulDiv sends them away from zero.
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(3.5L), 4);
  EXPECT_EQ(plat::MulDiv(8, 600, 72), 67);
  EXPECT_EQ(plat::MulDiv(-8, 600, 72), -67);
  EXPECT_EQ(plat::MulDiv(3, 4, 0), -1);
}

TEST_F(PrintEngineTest, RunsAnchorAtTheirColumnsWithoutMovingThem) {
  // The two digits after the letter are the column and the text follows directly, so "L04Date" is
  // "Date" at column 4.
  auto calls = Print({P + "L04Date" + P + "R22Ref" + P + "R34Rego", "next"});
  auto text = Only(calls, "text");
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text[0].text, "Date");
  EXPECT_EQ(text[0].x, Col(4));
  EXPECT_EQ(text[0].value, plat::PrintAlignLeft);
  // For right-aligned text the recorded x is the anchor column, not the left edge of the text.
  EXPECT_EQ(text[1].x, Col(22));
  EXPECT_EQ(text[1].value, plat::PrintAlignRight);
  EXPECT_EQ(text[2].x, Col(34));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(text[i].y, 210);
  // The next record starts one line lower, at column 0 and left-aligned.
  EXPECT_EQ(text[3].x, 200);
  EXPECT_EQ(text[3].y, 315);
  EXPECT_EQ(text[3].value, plat::PrintAlignLeft);
  EXPECT_EQ(Ops(calls), "startdoc startpage text text text text endpage enddoc");
  EXPECT_EQ(calls[0].text, "Brenvale");
}

TEST_F(PrintEngineTest, FontsAndLineHeights) {
  // A two-digit size can be followed by text at once, as in "F12a". The sizes become negative
  // heights: 12 * 600 / 72 is -100 and 9 * 600 / 72 is -75.
  auto calls = Print({P + "F12a", "b", P + "F9", "c", P + "F9xd", P + "Xyz"});
  auto text = Only(calls, "text");
  ASSERT_EQ(text.size(), 5u);
  EXPECT_EQ(text[0].face, "Times New Roman");
  EXPECT_EQ(text[0].height, -100);
  EXPECT_EQ(text[0].weight, 100);
  EXPECT_EQ(text[1].y, 210 + 115);  // 115 after F12, not 116
  // "F9" at the end of a record selects 9 points; followed by text, it eats one character.
  EXPECT_EQ(text[2].text, "c");
  EXPECT_EQ(text[2].height, -75);
  EXPECT_EQ(text[3].text, "d");
  // Not a directive: only the 0x86 is dropped.
  EXPECT_EQ(text[4].text, "Xyz");
}

TEST_F(PrintEngineTest, VerticalStepsAndBottomPlacement) {
  // S moves down by sixths of a line: S3 is 52.5, rounded to 52, S6 a full 105, S0 nothing. The
  // end of a record adds another 105, so "b" is at 210 + 52 + 105 + 105 = 472.
  auto calls = Print({P + "S3a", P + "S6b", P + "S0c", P + "B13d", "x" + P + "/y"});
  auto text = Only(calls, "text");
  ASSERT_EQ(text.size(), 6u);
  EXPECT_EQ(text[0].y, 210 + 52);
  EXPECT_EQ(text[1].y, 210 + 52 + 105 + 105);
  EXPECT_EQ(text[2].y, 210 + 52 + 105 + 105 + 105);
  // B13 sets the position 13 lines above the bottom, 6386 - 1365 = 5021, wherever the text had got
  // to; the next record carries on from there.
  EXPECT_EQ(text[3].y, 6386 - 13 * 105);
  EXPECT_EQ(text[4].y, 6386 - 13 * 105 + 105);
  EXPECT_EQ(text[5].y, text[4].y + 105);
  // The "/" breaks the line within a record: one line down and back to the left edge.
  EXPECT_EQ(text[5].x, 200);
}

TEST_F(PrintEngineTest, RulesFillInLinesAndJustifiedText) {
  auto calls = Print({P + "-" + P + "=" + P + ".", P + "L10" + P + "U20", P + "Ja b c"});
  auto lines = Only(calls, "line");
  ASSERT_EQ(lines.size(), 3u);
  int pens[] = {3, 6, 1};
  for (int i = 0; i < 3; ++i) {
    // A rule sticks out one column on both sides, from 156 to 4604, and lies half a line down. All
    // three share one y, so drawing a rule does not move the position.
    EXPECT_EQ(lines[i].x, RoundHalfEven(200 - 4360.0L / 99));
    EXPECT_EQ(lines[i].x2, RoundHalfEven(4560 + 4360.0L / 99));
    EXPECT_EQ(lines[i].y, 210 + 52);
    EXPECT_EQ(lines[i].value, pens[i]);
  }
  auto text = Only(calls, "text");
  ASSERT_EQ(text.size(), 1u);
  // 20 columns are filled by width, not by count: 20 * 44 / 50 is 17.6, so 18 underscores of 50
  // units.
  EXPECT_EQ(text[0].text, std::string(plat::MulDiv(20, 44, 50), '_'));
  EXPECT_EQ(text[0].x, Col(10));
  EXPECT_EQ(text[0].y, 315 + 5);
  auto just = Only(calls, "justify");
  ASSERT_EQ(just.size(), 1u);
  EXPECT_EQ(just[0].text, "a b c");
  // Justified text starts two columns in, at 288. The value is the space left for the blanks: 4360
  // less four columns less 250 for five characters, so 3934.
  EXPECT_EQ(just[0].x, RoundHalfEven(200 + 2 * 4360.0L / 99));
  EXPECT_EQ(just[0].value, RoundHalfEven(4360 - 4 * 4360.0L / 99 - 250));
}

TEST_F(PrintEngineTest, ShadingFollowsTheSetting) {
  struct Case {
    const char* shd;
    bool drawn;
  } cases[] = {{"", true}, {"0", true}, {"1", false}, {"2", false}};
  for (const Case& c : cases) {
    WriteSetting("/shd", c.shd);
    // The record adds up over the passes, so without this the fills of an earlier case would be
    // counted again.
    plat::ClearRecordedPrintCalls(kPrinter);
    auto fills = Only(Print({"a", P + "Dshaded"}), "fill");
    ASSERT_EQ(fills.size(), c.drawn ? 1u : 0u) << c.shd;
    if (c.drawn) {
      EXPECT_EQ(fills[0].x, 200);
      // The band stays one unit inside the line, from 316 to 419 where the line runs from 315 to
      // 420.
      EXPECT_EQ(fills[0].y, 315 + 1);
      EXPECT_EQ(fills[0].x2, 4560);
      EXPECT_EQ(fills[0].y2, 315 + 104);
      EXPECT_EQ(fills[0].value, 0xE8E8E8);
    }
  }
}

TEST_F(PrintEngineTest, PageEndsFootersAndTheRecordsAfterTheLastOne) {
  // P1 ends a page with a footer and drops the rest of its record. P3 ends one with the name at
  // the left as well. "never" follows the last page end, so it neither prints nor starts a third
  // page.
  auto calls = Print({"one", P + "P1dropped", "two", P + "P3", "never"});
  EXPECT_EQ(Ops(calls), "startdoc startpage text text endpage startpage text text text endpage enddoc");
  auto text = Only(calls, "text");
  ASSERT_EQ(text.size(), 5u);
  // The total is already right on the first page, so the page ends have to be counted before
  // printing starts.
  EXPECT_EQ(text[1].text, "Page 1 of 2");
  EXPECT_EQ(text[1].x, Col(49));
  EXPECT_EQ(text[1].y, 6386);
  EXPECT_EQ(text[1].value, plat::PrintAlignCentre);
  EXPECT_EQ(text[1].height, -67);
  // The next page starts at the top line, in 8 points until an "F".
  EXPECT_EQ(text[2].text, "two");
  EXPECT_EQ(text[2].y, 210);
  EXPECT_EQ(text[2].height, -67);
  EXPECT_EQ(text[3].text, "Page 2 of 2");
  EXPECT_EQ(text[4].text, "Brenvale");
  EXPECT_EQ(text[4].x, 200);
  EXPECT_EQ(text[4].y, 6386);
}

TEST_F(PrintEngineTest, P0EndsThePageWithoutFooterOrFontChange) {
  // "b" comes after the last page end and is not printed, which leaves "a" as the only text, with
  // no footer beside it.
  auto calls = Print({P + "F12a" + P + "P0", "b"});
  auto text = Only(calls, "text");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(Ops(calls), "startdoc startpage text endpage enddoc");
}

TEST_F(PrintEngineTest, WithoutPageEndsEverythingIsOnePage) {
  auto calls = Print({"a", "b", "c"});
  EXPECT_EQ(Ops(calls), "startdoc startpage text text text endpage enddoc");
}

// PrintNoPrinter also stands for a job with nothing to print, although the printer itself works
// here.
TEST_F(PrintEngineTest, MissingOrEmptyFileStartsNoJob) {
  EXPECT_EQ(PrintDocumentFile("absent.tmp", ""), PrintNoPrinter);
  WriteWholeFile("empty.tmp", "");
  EXPECT_EQ(PrintDocumentFile("empty.tmp", ""), PrintNoPrinter);
  EXPECT_TRUE(plat::RecordedPrintCalls(kPrinter).empty());
}

TEST_F(PrintEngineTest, PrinterNotRespondingRetryThenCancel) {
  plat::SetRecordingPrinterFailure(kPrinter, "open");
  WriteJob({"a"});
  // The answers are the usual button codes, 4 for Retry and 2 for Cancel. Retry tries the printer
  // again and brings up the second message; Cancel gives up.
  messageAnswers = {4, 2};
  EXPECT_EQ(PrintDocumentFile("job.tmp", ""), PrintNoPrinter);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Printer Recorder not responding" + P +
                                  "To try another Printer go to Utilities -> Select Default Printer");
  EXPECT_EQ(messages[0].buttons, "rc");
  EXPECT_EQ(messages[0].title, "Error");

  messages.clear();
  messageAnswers = {2};
  plat::PrintDevice* dc = nullptr;
  std::string name = kPrinter;
  // The last argument, 1, changes the advice in the message to the envelope setup. On Cancel the
  // device stays null and the name is left as it was.
  EXPECT_FALSE(OpenPrinterDC(dc, name, 1));
  EXPECT_EQ(dc, nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("Utilities -> Envelope Setup"), std::string::npos);
  EXPECT_EQ(name, kPrinter);
}

TEST_F(PrintEngineTest, ARefusedStepIsAFailedJobNotAPrintedOne) {
  for (const char* step : {"startdoc", "startpage", "endpage", "enddoc"}) {
    plat::InstallRecordingPrinter(kPrinter, Caps600());
    plat::SetRecordingPrinterFailure(kPrinter, step);
    messages.clear();
    // Two pages make the job reach all four steps. A single message shows that the engine stops at
    // the refused step instead of reporting the later ones too.
    Print({"a", P + "P1", "b", P + "P1"}, PrintFailed);
    ASSERT_EQ(messages.size(), 1u) << step;
    EXPECT_EQ(messages[0].title, "Error");
  }
}

// With the flag set, the printer is taken from "/prd" instead of "/prn", and the ordinary printer
// must record nothing at all.
TEST_F(PrintEngineTest, DocketPrintingUsesTheDocketPrinter) {
  plat::InstallRecordingPrinter("Docket", Caps600());
  WriteSetting("/prd", "Docket");
  WriteJob({"docket"});
  DocketPrinterFlag = 1;
  EXPECT_EQ(PrintDocumentFile("job.tmp", ""), PrintDone);
  DocketPrinterFlag = 0;
  EXPECT_EQ(Only(plat::RecordedPrintCalls("Docket"), "text").size(), 1u);
  EXPECT_TRUE(plat::RecordedPrintCalls(kPrinter).empty());
}

TEST_F(PrintEngineTest, PageMetricsDeductTheLetterhead) {
  // Both start at -1, a value no page has, so an output that is never written shows up.
  int lines = -1, width = -1;
  GetPrintPageMetrics(11, lines, width);
  // LH' 110, T' 220: (7016 - 660) \ 110 = 57, less 4 letterhead lines, less 1.
  EXPECT_EQ(lines, 52);
  EXPECT_EQ(width, 4360);
  WriteSetting("/lgo", "logo.bmp" + P);  // a logo pads the letterhead to 8 lines
  GetPrintPageMetrics(11, lines, width);
  // The 9 is the 8 padded lines plus the line of the double rule, which leaves 47 lines for the
  // body.
  EXPECT_EQ(lines, 57 - 9 - 1);

  // A printer that does not answer, and Cancel: no lines, the width as it was.
  width = 123;
  messageAnswers = {2};
  plat::SetRecordingPrinterFailure(kPrinter, "open");
  GetPrintPageMetrics(11, lines, width);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(width, 123);
}

// The width is in printer units. The expected lines leave out the empty element 0, which the test
// puts in front.
struct WrapCase {
  std::string text;
  int maxWidth;
  std::vector<std::string> lines;
};

TEST_F(PrintEngineTest, WrapTextForPrinter) {
  // 12 points at 600 dpi: 50 units a character on the recording printer.
  const std::string J = P + "J", L = P + "L02";
  // J marks a line that was broken at a blank and is to be justified; L02 marks the end of a
  // paragraph or a piece of a cut word. Both start at column 2. A whole word may fill the width
  // exactly, as "abcd" does at 200, but a cut piece stays below it: ten letters would be 500, so
  // nine are taken.
  std::vector<WrapCase> cases = {
      {"aaa bbb ccc ddd", 500, {J + "aaa bbb", L + "ccc ddd"}},
      {"", 500, {L}},
      {"one\r\ntwo", 500, {L + "one", L + "two"}},
      {"abcdefghijklmnop", 500, {L + "abcdefghi", L + "jklmnop"}},  // cut at the widest prefix that fits
      {"ab", 30, {L + "a", L + "b"}},                               // wider than the line: one per line
      {"a\tb", 1000, {L + "a        b"}},
      // A word that fits without its blank ends the line; no empty line follows it.
      {"abcd efg", 200, {J + "abcd", L + "efg"}},
      {"abcd efg hi", 450, {J + "abcd efg", L + "hi"}},
      {"abcd\r\nefg", 200, {L + "abcd", L + "efg"}},
      {"abcd  efg", 200, {J + "abcd", L + "efg"}},
      {"abcd          efg", 200, {J + "abcd", L + "efg"}},
      {"ab    cd", 200, {J + "ab", L + "cd"}},
  };
  for (const WrapCase& c : cases) {
    FieldArray lines;
    WrapTextForPrinter(c.text, lines, c.maxWidth, 12, false);
    // Element 0 is empty and the lines count from 1.
    FieldArray want = {""};
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines, want) << c.text;
  }
  FieldArray plain;
  WrapTextForPrinter("aaa bbb ccc ddd", plain, 500, 12, true);
  // The size is the empty element plus two lines; with the last argument true the lines carry no
  // directives.
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[1], "aaa bbb");

  // Without a printer the array stays as it was.
  plat::SetRecordingPrinterFailure(kPrinter, "open");
  messageAnswers = {2};
  FieldArray kept = {"", "old"};
  WrapTextForPrinter("new text", kept, 500, 12, false);
  EXPECT_EQ(kept, (FieldArray{"", "old"}));
}

TEST_F(PrintEngineTest, LetterheadVariants) {
  const std::string nl = P + "/";
  // Pre-printed stationery: blank lines, a small gap and a double rule; no company text.
  WriteSetting("/lgo", "logo.bmp" + P + "x");
  WriteSetting("cpy", "Acme Motors");
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += nl;
  // The third field of "/lgo", here "x", selects this form: ten line ends, then the rule. The
  // company name is set but must not appear.
  EXPECT_EQ(BuildLetterhead(), ten + P + "F10" + P + "S3" + P + "=" + nl);

  // Every field.
  WriteSetting("/lgo", "");
  // The fields are the name, a second line, three address lines, phone, fax, hours and business
  // ID. They print in another order: the ID moves up below the second line and the hours come
  // before the phone.
  WriteSetting("cpy", "Acme Motors" + P + "Service Centre" + P + "1 Main St" + P + "Suburb" + P + "NSW 2000" + P +
                          "02 1234" + P + "02 5678" + P + "Open Saturdays" + P + "12 345");
  EXPECT_EQ(BuildLetterhead(), P + "F20" + P + "C49Acme Motors" + P + "F11" + nl + nl + P + "C49Service Centre" + nl +
                                   P + "S3" + P + "C49ABN: 12 345" + P + "S3" + nl + P + "C491 Main St" + nl + P +
                                   "C49Suburb" + nl + P + "C49NSW 2000" + nl + P + "C49Open Saturdays" + nl + P +
                                   "S3" + P + "C49Phone: 02 1234          Fax: 02 5678" + nl + P + "S3" + P + "=" +
                                   nl);

  // An empty business ID still prints its caption; fax alone is trimmed; a logo pads to 8 lines.
  BusinessIdCaption = "GST No";
  WriteSetting("/lgo", "logo.bmp" + P);
  // Six separators put "99" in the seventh field, the fax. The empty address fields give no lines.
  WriteSetting("cpy", "Acme" + P + P + P + P + P + P + "99");
  std::string expect = P + "F20" + P + "C49Acme" + P + "F11" + nl + nl + P + "S3" + P + "C49GST No: " + P + "S3" + nl +
                       P + "S3" + P + "C49Fax: 99" + nl;
  // Four lines are there so far, and four more line ends make 8; the rule then takes a ninth.
  expect += nl + nl + nl + nl;
  EXPECT_EQ(BuildLetterhead(), expect + P + "S3" + P + "=" + nl);
}

// A 24-bit bottom-up BMP of w x h grey pixels.
std::string MakeBmp(int w, int h) {
  // BMP rows are padded to a multiple of 4 bytes, so two pixels take 8 bytes and not 6. The pixels
  // start at 54, after a 14-byte file header and a 40-byte info header.
  int row = (w * 3 + 3) / 4 * 4;
  int size = 54 + row * h;
  std::string b(size, '\0');
  // BMP numbers are little-endian, so the low byte is written first whatever the machine's own
  // order.
  auto put32 = [&](int at, int v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 255);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  // A positive height means that the rows are stored from the bottom up.
  put32(22, h);
  b[26] = 1;
  b[28] = 24;
  put32(34, row * h);
  for (int i = 54; i < size; ++i) b[i] = char(0x80);
  return b;
}

TEST_F(PrintEngineTest, LetterheadDrawsTheLogoScaledToItsHeight) {
  WriteWholeFile("logo.bmp", MakeBmp(2, 4));
  WriteSetting("cpy", "Acme");
  // The height of 10 mm is 10 / 25.4 * 600 = 236 units, and the width follows from the 2 by 4
  // pixels as half of that, 118. The "x" of pre-printed stationery suppresses the logo even with a
  // height given.
  struct Case {
    std::string lgo;
    int w, h;  // 0: no logo
  } cases[] = {
      {"logo.bmp" + P + P + "10", 118, 236},  // 10 mm at 600 dpi
      {"logo.bmp" + P, 2, 4},                 // unscaled: one unit a pixel
      {"logo.bmp" + P + "x" + P + "10", 0, 0},
      {"missing.bmp" + P, 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    WriteSetting("/lgo", c.lgo);
    plat::ClearRecordedPrintCalls(kPrinter);
    auto bitmaps = Only(Print({P + "Hbody"}), "bitmap");
    ASSERT_EQ(bitmaps.size(), c.w ? 1u : 0u) << c.lgo;
    if (!c.w) continue;
    EXPECT_EQ(bitmaps[0].x, 200);
    // The logo's top edge is two lines below the first line, at 420.
    EXPECT_EQ(bitmaps[0].y, 210 + 2 * 105);
    EXPECT_EQ(bitmaps[0].x2 - bitmaps[0].x, c.w);
    EXPECT_EQ(bitmaps[0].y2 - bitmaps[0].y, c.h);
  }
  // The letterhead text is interpreted before the rest of the record.
  WriteSetting("/lgo", "");
  plat::ClearRecordedPrintCalls(kPrinter);
  auto text = Only(Print({P + "Hbody"}), "text");
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.front().text, "Acme");
  EXPECT_EQ(text.front().height, -167);
  EXPECT_EQ(text.back().text, "body");
  // The letterhead leaves 11 points selected, 91.67 units rounded to -92, and the body text goes
  // on in that font.
  EXPECT_EQ(text.back().height, -92);
}

// This keeps the last non-empty text of the status line, so it can still be checked after the
// window has closed.
std::string g_status;
void ReadStatus(void*) {
  for (const auto& d : plat::uitest::OpenDialogs())
    if (d.title == "Printing Report")
      if (const auto* c = plat::uitest::FindControl(d, 101))
        if (!c->text.empty()) g_status = c->text;
}

TEST_F(PrintEngineTest, TheProgressWindowShowsThePageAndCancelAbortsTheJob) {
  std::vector<std::string> records;
  for (int page = 0; page < 30; ++page) {
    for (int line = 0; line < 20; ++line) records.push_back("line " + std::to_string(line));
    records.push_back(P + "P1");
  }
  WriteJob(records);
  plat::uitest::SetStallTimeoutMs(3000);
  // The count starts from zero so that the check after printing covers this job alone.
  plat::uitest::ResetStallCount();
  g_status.clear();
  // The status line is set by the update after the one that plays an action.
  for (int i = 0; i < 3; ++i) plat::uitest::Call(ReadStatus, nullptr, "Printing Report");
  // The actions are queued beforehand because PrintDocumentFile does not return until the job
  // ends. The click on button 2, Cancel, comes after the three readings.
  plat::uitest::Click(2, "Printing Report");
  EXPECT_EQ(PrintDocumentFile("job.tmp", "Report"), PrintCancelled);
  EXPECT_EQ(ProgressWindowHandle(), 0);
  EXPECT_EQ(plat::uitest::StallCount(), 0);
  // Actions left in the queue would be played into the second job below, which has to run to its
  // end.
  plat::uitest::ClearActions();
  EXPECT_EQ(g_status.rfind("Page ", 0), 0u) << g_status;
  EXPECT_NE(g_status.find(" of 30"), std::string::npos) << g_status;
  auto calls = plat::RecordedPrintCalls(kPrinter);
  // Cancel aborts the document once and does not end it as well.
  EXPECT_EQ(Only(calls, "abort").size(), 1u);
  EXPECT_TRUE(Only(calls, "enddoc").empty());

  // Without Cancel the same job prints to its end and closes the window.
  plat::ClearRecordedPrintCalls(kPrinter);
  EXPECT_EQ(PrintDocumentFile("job.tmp", "Report"), PrintDone);
  EXPECT_EQ(ProgressWindowHandle(), 0);
  EXPECT_EQ(Only(plat::RecordedPrintCalls(kPrinter), "endpage").size(), 30u);
}

TEST_F(PrintEngineTest, TwoThreadsPrintAtOnceEachOnItsOwnPrinter) {
  WriteWholeFile("logo.bmp", MakeBmp(2, 4));
  WriteSetting("/lgo", "logo.bmp" + P + P + "10");
  plat::InstallRecordingPrinter("Docket", Caps600());
  WriteSetting("/prd", "Docket");
  WriteJob({P + "Hstatement", P + "P1", "more", P + "P1"}, "worker.tmp");
  WriteJob({P + "Hdocket", P + "P0"}, "main.tmp");
  const int jobs = 20;
  int workerDone = 0;
  // The docket flag of the main thread does not send the worker's statements to the docket printer.
  DocketPrinterFlag = 1;
  // The worker just counts, and the checks are made on the main thread. workerDone needs no lock
  // because the main thread reads it only after join.
  std::thread worker([&] {
    for (int i = 0; i < jobs; ++i) workerDone += PrintDocumentFile("worker.tmp", "") == PrintDone;
  });
  int mainDone = 0;
  for (int i = 0; i < jobs; ++i) mainDone += PrintDocumentFile("main.tmp", "") == PrintDone;
  worker.join();
  DocketPrinterFlag = 0;
  EXPECT_EQ(workerDone, jobs);
  EXPECT_EQ(mainDone, jobs);
  // One enddoc per job on its own printer shows that no job was lost or sent to the other one.
  EXPECT_EQ(Only(plat::RecordedPrintCalls(kPrinter), "enddoc").size(), (size_t)jobs);
  EXPECT_EQ(Only(plat::RecordedPrintCalls(kPrinter), "bitmap").size(), (size_t)jobs);
  EXPECT_EQ(Only(plat::RecordedPrintCalls("Docket"), "enddoc").size(), (size_t)jobs);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
