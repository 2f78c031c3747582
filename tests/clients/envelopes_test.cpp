// Envelopes, labels, their set-up and the recipient list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clients/envelopes.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/clientui_fixture.h"

namespace {

namespace ut = plat::uitest;
const std::string S = "\x86";

class EnvelopesTest : public ClientUiTest {
 protected:
  void SetUp() override {
    ClientUiTest::SetUp();
    WriteSetting("cpy", "Acme Motors" + S + "ABN 1" + S + "" + S + "1 Main St" + S + "Hobart TAS 7000");
    WriteRecords("1001.wsc", {"nSmith" + S + "John" + S + S + S + "2" + S + "High St" + S + "Hobart" + S + "TAS" + S + "7000"});
    WriteRecords("1002.wsc", {"nJones Pty Ltd" + S + S + S + "Accounts Dept" + S + S + S + "Sandy Bay"});
    plat::PrintCaps caps;
    caps.logPixelsX = caps.logPixelsY = 600;
    caps.physicalWidth = 5280;
    caps.physicalHeight = 2640;
    plat::InstallRecordingPrinter("Envelopes", caps);
    WriteSetting("/prl", "Envelopes");
  }
  void TearDown() override {
    plat::RemoveRecordingPrinters();
    ClientUiTest::TearDown();
  }
  std::vector<plat::PrintCall> Texts() {
    std::vector<plat::PrintCall> out;
    for (const plat::PrintCall& c : plat::RecordedPrintCalls("Envelopes"))
      if (c.op == "text") out.push_back(c);
    return out;
  }
};

TEST_F(EnvelopesTest, AnEnvelopeWithTheReturnAddressAndTheClientsAddressBlock) {
  WriteSetting("/lbl", "C" + S + "10" + S + "5" + S + "220" + S + "110");
  PrintEnvelopes("1001.wsc" + S + "1002.wsc" + S);
  auto t = Texts();
  // Each envelope has its return address; an empty line draws nothing.
  ASSERT_EQ(t.size(), 3u + 5u + 3u + 2u);
  // Return address: company fields 1, 3, 4 and 5 that are set (field 2 never), 11 points apart.
  EXPECT_EQ(t[0].text, "Acme Motors");
  EXPECT_EQ(t[0].x, 240);
  EXPECT_EQ(t[0].y, 120);
  EXPECT_EQ(t[1].text, "1 Main St");
  EXPECT_EQ(t[1].y, 120 + 92);
  EXPECT_EQ(t[2].text, "Hobart TAS 7000");
  // The address block at two fifths across and above the middle: (2112, 1028), lines 146 apart.
  EXPECT_EQ(t[3].text, "John Smith");
  EXPECT_EQ(t[3].x, 2112);
  EXPECT_EQ(t[3].y, 1028);
  EXPECT_EQ(t[4].text, "2");
  EXPECT_EQ(t[5].text, "High St");
  EXPECT_EQ(t[6].text, "Hobart");
  EXPECT_EQ(t[6].y, 1028 + 3 * 146);
  // The second client: the postal name, no empty lines, and the state line kept though empty.
  EXPECT_EQ(t[7].text, "TAS 7000");
  EXPECT_EQ(t[11].text, "Accounts Dept");
  EXPECT_EQ(t[12].text, "Sandy Bay");
  EXPECT_EQ(t[12].y, 1028 + 146);
  auto calls = plat::RecordedPrintCalls("Envelopes");
  int pages = 0;
  for (const auto& c : calls) pages += c.op == "startpage";
  EXPECT_EQ(pages, 2);
}

TEST_F(EnvelopesTest, ALabelHasNoReturnAddress) {
  WriteSetting("/lbl", "L");
  EXPECT_EQ(LabelOrEnvelopeWord(1), "Label");
  EXPECT_EQ(LabelOrEnvelopeWord(2), "Labels");
  PrintEnvelopes("1001.wsc");
  auto t = Texts();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].text, "John Smith");
  WriteSetting("/lbl", "");
  EXPECT_EQ(LabelOrEnvelopeWord(2), "Envelopes");
}

TEST_F(EnvelopesTest, GeometryAtTwentyFiveMillimetresToTheInch) {
  EnvelopeGeometry g = EnvelopeGeometryOf("C" + S + S + S + "220" + S + "110", 600, 600);
  EXPECT_EQ(g.width, 5280);
  EXPECT_EQ(g.height, 2640);
  g = EnvelopeGeometryOf("E" + S + S + S + "0" + S + "abc", 600, 600);
  EXPECT_EQ(g.width, 5280);
}

TEST_F(EnvelopesTest, SetUpStoresTheDefaultSizeForSizesThatAreNotAboveZero) {
  WriteSetting("/lbl", "E" + S + S + S + "0" + S + "abc");
  ut::Click(1, "Envelope Setup");
  EnvelopeSetup();
  EXPECT_EQ(ReadSetting("/lbl"), "E" + S + S + S + "220" + S + "110");
  ut::Click(113, "Envelope Setup");  // tick the company address
  ut::Click(1, "Envelope Setup");
  EnvelopeSetup();
  EXPECT_EQ(GetField(ReadSetting("/lbl"), 1), "C");
}

// The dialog has no Cancel: when something else takes it down the set-up ends, keeps the stored
// settings and gives the main window back, instead of waiting for an OK that cannot come.
TEST_F(EnvelopesTest, SetUpTakenDownFromOutsideEndsWithoutWriting) {
  WriteSetting("/lbl", "E" + S + S + S + "200" + S + "100");
  ut::TypeText(123, "9", "Envelope Setup");
  ut::Call([](void*) { plat::DestroyWindow(plat::InnermostDialog()); }, nullptr, "Envelope Setup");
  EnvelopeSetup();
  EXPECT_EQ(ReadSetting("/lbl"), "E" + S + S + S + "200" + S + "100");
  EXPECT_TRUE(ut::OpenDialogs().empty());
}

struct PrintState {
  bool enabled = true;
};
void SeePrint(void* p) {
  const auto d = ut::OpenDialogs().back();
  static_cast<PrintState*>(p)->enabled = ut::FindControl(d, 114)->enabled;
}

TEST_F(EnvelopesTest, TheRecipientListGivesTheTickedRows) {
  std::vector<std::string> rows;
  for (const char* n : {"Adams", "Brown", "Clark", "Davis", "Evans", "Smith John"})
    rows.push_back(std::string(n) + S + "x" + S + "street" + S + "\x87" + n + ".wsc");
  PrintState before, after;
  ut::Call(SeePrint, &before, "Pick");
  ut::PickRow(103, 1, "Pick");
  ut::Click(112, "Pick");
  ut::TypeText(101, "EV", "Pick");  // type-ahead to Evans
  ut::Click(112, "Pick");
  ut::Call(SeePrint, &after, "Pick");
  ut::Click(114, "Pick");
  EXPECT_EQ(SelectPrintRecipients("Pick", "Last" + S + "First" + S + "Street" + S + "Print ", "100,60,80,20C", rows),
            "2,5");
  EXPECT_FALSE(before.enabled);
  EXPECT_TRUE(after.enabled);
  ut::Click(111, "Pick");  // Change All ticks every row
  ut::Click(114, "Pick");
  EXPECT_EQ(SelectPrintRecipients("Pick", "Last" + S + "First" + S + "Street" + S + "Print ", "100,60,80,20C", rows),
            "1,2,3,4,5,6");
  ut::Click(2, "Pick");
  EXPECT_EQ(SelectPrintRecipients("Pick", "Last", "100", rows), "");
}

}  // namespace
