// Standard letters: the store, the merge, the printout and the editor.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "clients/letters.h"
#include "core/datafile.h"
#include "core/settings.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/clientui_fixture.h"

namespace {

namespace ut = plat::uitest;
// The byte between the fields of a record. It also separates the letterhead's lines and the file
// names in a list of recipients.
const std::string S = "\x86";

// Collects what the command writes to its standard output. If the pipe cannot be opened the loop
// ends at once and the result is empty. The exit status is not looked at, so a failed command
// shows up as missing text.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  char buf[4096];
  for (size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  if (p) pclose(p);
  return out;
}

class LettersTest : public ClientUiTest {
 protected:
  // The three clients differ in what a letter can take from them. Smith has a first name, an
  // address and a vehicle; Jones Pty Ltd has a contact but no first name; Nobody has a name alone,
  // which leaves the address code without a value.
  void SetUp() override {
    ClientUiTest::SetUp();
    WriteSetting("cpy", "Acme Motors" + S + "1 Main St");
    WriteRecords("1001.wsc", {"nSmith" + S + "John" + S + S + S + "2" + S + "High St" + S + "Hobart" + S + "TAS" + S + "7000",
                              "rABC123" + S + "Ford" + S + "Falcon"});
    WriteRecords("1002.wsc", {"nJones Pty Ltd" + S + S + "Mary" + S + S + S + S + "Sandy Bay" + S + "TAS" + S + "7005"});
    WriteRecords("1003.wsc", {"nNobody"});
    pdfDir = homeDir + "/pdf";
    plat::SetPdfOutputDirectory(pdfDir);
    WriteSetting("/prn", plat::PdfPrinterName);
  }
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    ClientUiTest::TearDown();
  }
  // Returns the text of each PDF made so far in this test, one entry per print job. The folder may
  // not exist before the first job, which counts as no output. The names are sorted because a
  // directory is listed in no particular order.
  std::vector<std::string> PdfTexts() {
    std::vector<std::string> names;
    if (std::filesystem::exists(pdfDir))
      for (const auto& e : std::filesystem::directory_iterator(pdfDir)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const std::string& n : names) out.push_back(RunCommand("pdftotext -layout '" + n + "' -"));
    return out;
  }
  std::string pdfDir;
};

TEST_F(LettersTest, TheStoreKeepsOneLetterPerCode) {
  EXPECT_EQ(LetterCodeExists("A1"), 0);
  ASSERT_TRUE(SaveLetter("A1", "Service due", "Dear %f,\r\n\r\nYour car is due.\r\n\r\n"));
  // Codes are compared without regard to case and spaces, so " a 1" finds "A1". The answer is -1
  // when the code is taken and 0 when it is free.
  EXPECT_EQ(LetterCodeExists(" a 1"), -1);
  std::string code = "a1", description, text;
  // The code is passed by reference and comes back in its stored spelling: "a1" goes in and "A1"
  // comes out.
  ReadLetter(code, description, text);
  EXPECT_EQ(code, "A1");
  EXPECT_EQ(description, "Service due");
  EXPECT_EQ(text, "Dear %f,\r\n\r\nYour car is due.");  // trailing empty lines are not kept
  // Saving under an equal code replaces the whole entry, the spelling of the code included, so the
  // store still holds one letter.
  ASSERT_TRUE(SaveLetter("a 1", "Replaced", "New"));
  EXPECT_EQ(ReadAllLetters(), (std::vector<std::string>{"a 1" + S + "Replaced\x87New"}));
  // A description of just a separator together with an empty text removes the letter.
  ASSERT_TRUE(SaveLetter("A1", S, ""));
  EXPECT_TRUE(ReadAllLetters().empty());
}

TEST_F(LettersTest, MergeValuesFromTheClientAndTheVehicle) {
  std::vector<std::string> v(10);
  FillLetterFields(v, "1001.wsc", "ABC123");
  EXPECT_EQ(v[2], "John Smith");
  EXPECT_EQ(v[3], "John");
  EXPECT_EQ(v[4], "2 High St");
  EXPECT_EQ(v[5], "Hobart");
  EXPECT_EQ(v[6], "TAS 7000");
  EXPECT_EQ(v[7], "Ford");
  EXPECT_EQ(v[8], "Falcon");
  EXPECT_EQ(v[9], "ABC123");
  // The same vector is filled again, so the values of the previous client must be overwritten and
  // not merely added to.
  FillLetterFields(v, "1002.wsc", "");
  EXPECT_EQ(v[2], "Jones Pty Ltd");
  EXPECT_EQ(v[3], "Mary");  // the contact when there is no first name
  FillLetterFields(v, "1003.wsc", "");
  EXPECT_EQ(v[3], "Sir, Madam");
  // Every code is replaced once: a value holding a code is printed as it stands.
  std::vector<std::string> w(10);
  w[2] = "Smith %r Motors";
  w[4] = "1 St";
  w[6] = "TAS";
  w[9] = "XYZ";
  // %a joins the address parts with a separator and leaves out the empty town, giving "1 St" and
  // then "TAS". The "% " of "50% off" and the unknown %x stay as typed.
  EXPECT_EQ(MergeLetterText("To %n at %a, rego %r; 50% off %x", w), "To Smith %r Motors at 1 St" + S + "TAS, rego XYZ; 50% off %x");
}


TEST_F(LettersTest, ALetterForAClientAndAVehiclePrintsUnderTheLetterhead) {
  std::string file = "1001.wsc";
  // The click is queued first because SubstituteLetterFields waits in its dialog. A return of 0
  // means the letter was printed.
  ut::Click(1, "Substitute Text");
  EXPECT_EQ(SubstituteLetterFields(file, "ABC123", "Dear %f,\r\nYour %v %m (%r) is due for service.\r\n%n\r\n%a", 0), 0);
  auto texts = PdfTexts();
  ASSERT_EQ(texts.size(), 1u);
  const std::string& t = texts[0];
  EXPECT_NE(t.find("Acme Motors"), std::string::npos) << t;
  EXPECT_NE(t.find("Dear John,"), std::string::npos) << t;
  EXPECT_NE(t.find("Your Ford Falcon (ABC123) is due for service."), std::string::npos) << t;
  EXPECT_NE(t.find("2 High St"), std::string::npos) << t;
  EXPECT_NE(t.find("TAS 7000"), std::string::npos) << t;
}

TEST_F(LettersTest, AMissingAddressIsAskedFor) {
  std::string file = "1003.wsc";
  // The first click accepts the dialog with no address in it, which brings up the message. The
  // second cancels, so the call returns 1 and nothing is printed.
  ut::Click(1, "Substitute Text");  // the message follows and the dialog comes again
  ut::Click(2, "Substitute Text");
  EXPECT_EQ(SubstituteLetterFields(file, "", "Dear %n,\r\n%a", 0), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Missing replacement text for: Address (%a)" + S +
                                  "Please enter text or remove code from letter");
  EXPECT_TRUE(PdfTexts().empty());
}

TEST_F(LettersTest, AListOfRecipientsSkipsOneWithoutAnAddress) {
  ASSERT_TRUE(SaveLetter("M1", "Mailing", "Dear %f,\r\n%n\r\n%a"));
  // The clicks follow the order in which the windows open: the letter picker, the editor, then the
  // dialog for the substitutes.
  ut::Click(1, "Load Letter");  // the first letter in the picker
  ut::Click(112, "New Letter");
  ut::Click(1, "Substitute Text");  // the date, for the whole list; the editor then closes
  // 6 is Yes and 7 is No, used up in the order the questions appear. The client without an address
  // stands in the middle of the list, so printing Mary's letter shows that a skip goes on to the
  // next recipient.
  messageAnswers = {6, 7};  // skip the recipient without an address; no envelopes
  EXPECT_EQ(LoadLetter("1001.wsc" + S + "1003.wsc" + S + "1002.wsc" + S, ""), 0);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Missing replacement text for: Address (%a)" + S + "Skip this recipient?");
  EXPECT_EQ(messages[1].text, "Print Envelope?");
  auto texts = PdfTexts();
  ASSERT_EQ(texts.size(), 2u);
  std::string both = texts[0] + texts[1];
  EXPECT_NE(both.find("Dear John,"), std::string::npos) << both;
  EXPECT_NE(both.find("Dear Mary,"), std::string::npos) << both;
  EXPECT_NE(both.find("Sandy Bay"), std::string::npos) << both;
  EXPECT_EQ(both.find("Nobody"), std::string::npos) << both;
}

// A list has no single vehicle from which %r could be filled. The refusal comes while the editor
// is still open, so the last click closes the editor and no substitution dialog is expected.
TEST_F(LettersTest, VehicleCodesAreRefusedForAList) {
  ASSERT_TRUE(SaveLetter("V1", "Rego", "Your %r"));
  ut::Click(1, "Load Letter");
  ut::Click(112, "New Letter");
  ut::Click(2, "New Letter");
  LoadLetter("1001.wsc" + S + "1002.wsc" + S, "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Vehicle reference variables are not allowed here");
  EXPECT_TRUE(PdfTexts().empty());
}

TEST_F(LettersTest, TheEditorSavesACopyUnderANewCodeAndAsksBeforeOverwriting) {
  ut::TypeText(101, "A1", "New Letter");
  ut::TypeText(103, "Hello %n", "New Letter");
  ut::Click(113, "New Letter");
  ut::Click(2, "New Letter");
  EditLetter("", "", "");
  ASSERT_EQ(ReadAllLetters().size(), 1u);
  // Loaded under A1 and saved as A2: both stay; saving as A1 again asks first.
  ut::Click(1, "Load Letter");
  // \b deletes the last character of the loaded code, so "A1" becomes "A2".
  ut::TypeText(101, "\b2", "New Letter");
  ut::Click(113, "New Letter");
  ut::TypeText(103, " again", "New Letter");
  ut::Click(113, "New Letter");
  ut::Click(2, "New Letter");
  messageAnswers = {7, 7};  // do not overwrite A1; then do not save at Quit
  LoadLetter("", "");
  EXPECT_EQ(ReadAllLetters().size(), 2u);
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "A Letter with this code already exists. Overwrite?");
}

TEST_F(LettersTest, PrintLetterheadPrintsOneJobPerCopy) {
  // \b removes the number already in the box before the new one is typed.
  ut::TypeText(101, "\b3", "Print Letterhead");
  ut::Click(1, "Print Letterhead");
  PrintLetterhead();
  EXPECT_EQ(PdfTexts().size(), 3u);
  ut::TypeText(101, "\b0", "Print Letterhead");
  ut::Click(1, "Print Letterhead");
  PrintLetterhead();
  // PdfTexts counts the files of both runs, so a total that is still 3 means that zero copies
  // printed nothing.
  EXPECT_EQ(PdfTexts().size(), 3u);
}

}  // namespace
