// The job sheet and Print Bookings: the form's lines, and real jobs on the PDF printer on A4 and
// Legal paper read back with pdftotext.
#include "clients/jobsheet.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "clients/bookingstore.h"
#include "clients/bookingswindow.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "print/printengine.h"
#include "support/pdftext.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

class JobSheetTest : public UiTest {
 protected:
  // The clock stands at 15 March 2024, a Friday, so a sheet printed without a booking date has a
  // known date. The PDF folder and paper size belong to the platform layer, not to this object,
  // and each test starts from A4 whatever the one before it chose.
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    plat::SetClockForTest({2024, 3, 15, 10, 0, 0, 0, 5});
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    plat::SetPdfPaper("A4");
    WriteSetting("/prn", plat::PdfPrinterName);
    WriteSetting("cpy", "Acme Motors");
    BusinessIdCaption = "ABN";
  }
  // Undoes the settings that outlive the fixture object before the base class takes its own set-up
  // apart.
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    plat::SetPdfPaper("A4");
    plat::ResetClockForTest();
    UiTest::TearDown();
  }
  // Writes one client with one vehicle and indexes it. Values start at index 1. The client's
  // record letter "n" is put in front of the joined record, while the vehicle's "r" is already
  // part of its first value. The index update has to follow the write, because PrintJobSheet is
  // given a rego and no file name.
  void WriteKnownVehicle() {
    FieldArray client(18), vehicle(20);
    client[1] = "Nguyen";
    client[2] = "Anh";
    client[6] = "12 High St";
    client[7] = "Bendigo";
    client[11] = "5550101";
    client[12] = "0400111222";
    vehicle[1] = "rABC123";
    vehicle[2] = "Toyota";
    vehicle[3] = "Corolla";
    vehicle[8] = "Auto";
    // Month and day of the inspection, then a comma. What follows the comma does not reach the
    // sheet, which shows "15 / 3".
    vehicle[19] = "0315,x";
    WriteRecords("1001.wsc", {"n" + JoinRecord(client), "a20240101", JoinRecord(vehicle)});
    UpdateClientIndexes("1001.wsc");
  }
};

TEST_F(JobSheetTest, InspectionDayIsDayAndMonthWithoutZeros) {
  EXPECT_EQ(JobSheetInspectionDay("0315,20240315"), "15 / 3");
  EXPECT_EQ(JobSheetInspectionDay("1201"), "1 / 12");
  EXPECT_EQ(JobSheetInspectionDay(""), "");
}

TEST_F(JobSheetTest, TheFormFillsThePageWhateverItsLength) {
  FieldArray client(21), vehicle(21);
  size_t previous = 0;
  // The expected number of pairs follows from the room. At 40 lines the room is 40 - 31.73 - 3.18
  // = 5.09 lines and a pair takes 20 / 11 = 1.82, so 2 pairs fit and the form has 24 + 4 = 28
  // entries. At 95 lines the room is 60.09, which gives 33 pairs and 90 entries.
  for (int lines : {40, 57, 70, 95}) {
    std::vector<std::string> form = JobSheetLines("20240315", client, vehicle, "", lines, 4000, "Acme");
    EXPECT_EQ(form.back(), S + "P0");
    EXPECT_NE(form[form.size() - 2].find("Authorised by:"), std::string::npos);
    // Two fill-in lines of 10 points per pair; what the pairs and the rest take stays within
    // the page, and one pair more would not.
    size_t pairs = (form.size() - 24) / 2;
    // The page is measured in lines of 11 points, so a line of 10 points counts as 10 / 11 of one.
    // The 0.01 in the checks below allows for rounding.
    double room = lines - 31.73 - 3.5 * 10 / 11;
    EXPECT_LE(pairs * 2 * 10.0 / 11, room + 0.01) << lines;
    EXPECT_GT((pairs + 1) * 2 * 10.0 / 11, room - 0.01) << lines;
    EXPECT_GT(form.size(), previous) << lines;
    previous = form.size();
  }
  EXPECT_GT(previous, 60u);  // longer pages hold more than the old fixed form
  std::vector<std::string> l40 = JobSheetLines("20240315", client, vehicle, "", 40, 4000, "Acme");
  EXPECT_NE(l40[22].find("[                ]"), std::string::npos);
  EXPECT_EQ(l40[23].substr(0, 4), S + "U54");
  // Empty air-conditioning and transmission are left to be circled.
  EXPECT_NE(l40[3].find("Y / N"), std::string::npos);
  EXPECT_NE(l40[6].find("Man / Auto"), std::string::npos);
  // A known transmission replaces the choice to be circled. It is printed in size 11, and the line
  // then returns to size 10.
  vehicle[8] = "Auto";
  std::vector<std::string> withAuto = JobSheetLines("20240315", client, vehicle, "", 40, 4000, std::string(50, 'C'));
  EXPECT_NE(withAuto[6].find(S + "F11Auto" + S + "F10   "), std::string::npos);
  // The row of asterisks is six longer than the business name: 50 letters give 56. Finding 56 and
  // not 57 fixes the length exactly.
  EXPECT_NE(withAuto[2].find(std::string(56, '*')), std::string::npos);
  EXPECT_EQ(withAuto[2].find(std::string(57, '*')), std::string::npos);
}

TEST_F(JobSheetTest, ShortNotesFillTheFirstInstructionLines) {
  FieldArray client(21), vehicle(21);
  int lines = 0, width = 0;
  // Fills both numbers by reference for text of 11 points. The assertion stops the test if no page
  // size came back, since the form below is laid out from it.
  GetPrintPageMetrics(11, lines, width);
  ASSERT_GT(lines, 0);
  std::vector<std::string> form =
      JobSheetLines("20240315", client, vehicle, "Oil leak\r\nBrakes\r\nWipers", lines, width, "Acme");
  // Each instruction takes two entries of the form, so three notes land in entries 12, 14 and 16.
  // Entry 18 is the first one left blank: its L01 is followed at once by R79, with no text
  // between.
  EXPECT_NE(form[12].find(S + "L01Oil leak"), std::string::npos) << form[12];
  EXPECT_NE(form[14].find(S + "L01Brakes"), std::string::npos) << form[14];
  EXPECT_NE(form[16].find(S + "L01Wipers"), std::string::npos) << form[16];
  EXPECT_EQ(form[18].rfind(S + "U57" + S + "L01" + S + "R79", 0), 0u) << form[18];
  EXPECT_EQ(form[11], S + "R79" + S + "U19" + S + "C80|" + S + "L81" + S + "U18");
}

// One booking's job sheet on A4 and on Legal: one page each, the Legal page with more
// repair-detail lines, the signature line on the page.
TEST_F(JobSheetTest, ABookingsJobSheetOnA4AndLegal) {
  WriteKnownVehicle();
  // The literal is split after \x85 because the C of "Check" is a hex digit and would otherwise be
  // read as part of the escape. The sheet shows the two halves as separate notes.
  FieldArray b{"", "20240320", "Nguyen", "Anh", "5550101", "0400111222", "ABC123", "Toyota", "Corolla",
               "Oil leak\x85" "Check brakes", "  9:00 AM"};
  std::string booking = JoinRecord(b);
  // Seven summary fields, then G, then the whole booking record. The street, the town and the
  // inspection day are not among them, so finding those on the page shows that the client's file
  // was looked up through the rego.
  std::string request = "20240320" + S + "Nguyen, Anh" + S + "5550101" + S + "0400111222" + S + "ABC123" + S +
                        "Toyota" + S + "Corolla" + G + booking;
  int detailLines[2] = {0, 0};
  const char* papers[2] = {"A4", "Legal"};
  for (int i = 0; i < 2; ++i) {
    plat::SetPdfPaper(papers[i]);
    // Comparing file names proves that this pass produced its own PDF. Without it, a Legal job
    // that failed would be judged by the A4 file left from the pass before.
    std::string before = plat::LastPdfOutputFile();
    PrintJobSheet(request);
    std::string pdf = plat::LastPdfOutputFile();
    ASSERT_NE(pdf, before) << papers[i];
    EXPECT_EQ(PageCount(pdf), 1) << papers[i];
    std::string text = PageText(pdf, 1);
    for (const char* expected : {"Acme Motors", "INTERNAL WORK ORDER", "March 20, 2024", "ABC123", "Nguyen, Anh",
                                 "12 High St", "Bendigo", "Corolla", "Auto", "15 / 3", "Oil leak", "Check brakes",
                                 "Repair Instructions", "Authorised by:"})
      EXPECT_NE(text.find(expected), std::string::npos) << papers[i] << ": " << expected << "\n" << text;
    detailLines[i] = Count(text, "[");
  }
  EXPECT_GT(detailLines[0], 10);
  // The longer page must gain at least five brackets, not merely one.
  EXPECT_GT(detailLines[1], detailLines[0] + 4);
}

TEST_F(JobSheetTest, MenuPrintsTheCopiesAskedFor) {
  WriteKnownVehicle();
  // The actions are queued before PrintJobSheet because the call does not return until its dialog
  // closes. They run in order: three copies, the rego, then OK. The lambda is passed by address
  // and so has to outlive the call.
  auto three = [] { plat::SetDlgItemText(plat::InnermostDialog(), 101, "3"); };
  At(&three, "Print Job Sheet");
  ut::TypeText(102, "ABC123", "Print Job Sheet");
  ut::Click(1, "Print Job Sheet");
  // An empty request takes the menu path, where the vehicle comes from the dialog and the date
  // from the clock, hence March 15 on each copy.
  PrintJobSheet("");
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(PageCount(pdf), 3);
  for (int page = 1; page <= 3; ++page) {
    std::string text = PageText(pdf, page);
    EXPECT_NE(text.find("Nguyen, Anh"), std::string::npos) << page;
    EXPECT_NE(text.find("March 15, 2024"), std::string::npos) << page;
  }
  // No copies: nothing is printed.
  auto none = [] { plat::SetDlgItemText(plat::InnermostDialog(), 101, "0"); };
  At(&none, "Print Job Sheet");
  ut::Click(1, "Print Job Sheet");
  PrintJobSheet("");
  // The last output is still the file of three copies, so the second run started no job.
  EXPECT_EQ(plat::LastPdfOutputFile(), pdf);
}

// A booking whose notes are longer than a page goes on over the next pages, each page beginning
// with the heading and none holding more lines than the page has.
TEST_F(JobSheetTest, PrintBookingsBreaksLongNotesOverPages) {
  std::string notes;
  for (int i = 1; i <= 120; ++i) notes += (i > 1 ? "\x85" : "") + std::string("Note line ") + std::to_string(i);
  std::vector<std::string> bookings;
  // Only the middle booking has notes, so the page breaks fall inside it and the third booking has
  // to follow on after the long one.
  for (int i = 0; i < 3; ++i) {
    FieldArray b{"", "20240315", "Client" + std::to_string(i), "", "", "", "R" + std::to_string(i), "", "",
                 i == 1 ? notes : "", "  9:00 AM"};
    bookings.push_back(JoinRecord(b));
  }
  int lines = 0, width = 0;
  GetPrintPageMetrics(11, lines, width);
  ASSERT_GT(lines, 0);
  int out = OpenDataFileForWrite("job.tmp");
  WriteBookingsPrintFile(out, "20240315", bookings, lines, width);
  CloseDataFile(out);
  std::vector<std::string> records = ReadRecords("job.tmp");
  // Recounts the lines of each page from the print records. A heading sets the count to 7, a
  // record starting with J or L02 adds one, one holding R08 adds three, and P3 ends the page. P3
  // does not reset the count, so a page without its heading would carry on from the previous total
  // and exceed the limit.
  int pages = 0, onPage = 0;
  for (const std::string& r : records) {
    if (r.find("Bookings for Date: March 15, 2024") != std::string::npos) onPage = 7;
    else if (r == S + "P3") {
      ++pages;
      EXPECT_LE(onPage, lines + 1);
    } else if (r.rfind(S + "J", 0) == 0 || r.rfind(S + "L02", 0) == 0) {
      ++onPage;
    } else if (r.find(S + "R08") != std::string::npos) {
      onPage += 3;
    }
  }
  EXPECT_GE(pages, 2);
  ASSERT_EQ(PrintDocumentFile("job.tmp", ""), PrintDone);
  std::string pdf = plat::LastPdfOutputFile();
  // The PDF must have as many pages as there are P3 records, so the last page needs its own P3 as
  // well.
  ASSERT_EQ(PageCount(pdf), pages);
  std::string all;
  for (int p = 1; p <= pages; ++p) {
    std::string text = PageText(pdf, p);
    EXPECT_NE(text.find("Bookings for Date: March 15, 2024"), std::string::npos) << p;
    all += text;
  }
  for (const char* expected : {"Client0", "Client1", "Client2", "Note line 1", "Note line 120"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected;
}

}  // namespace
