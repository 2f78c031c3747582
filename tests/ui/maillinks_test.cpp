// Mail hand-over and opening links: what reaches the desktop's helper programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/launch.h"
#include "support/standin.h"
#include "support/testdir.h"
#include "ui/maillinks.h"

namespace {

using Args = std::vector<std::string>;

class MailLinksTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // Comes after the base set-up, which provides the directories used here.
    tools = std::make_unique<StandInPrograms>(homeDir + "/bin");
    // The full path is what the mail program must receive; WriteWholeFile takes the name relative
    // to the data directory.
    attachment = dataDir + "/Invoice.htm";
    WriteWholeFile("Invoice.htm", "<p>x</p>");
  }
  void TearDown() override {
    tools.reset();
    DataDirTest::TearDown();
  }
  std::unique_ptr<StandInPrograms> tools;
  std::string attachment;
};

TEST_F(MailLinksTest, TheMailIsHandedOverAsSeparateArguments) {
  tools->Add("xdg-email");
  EXPECT_TRUE(SendMailMapi("Invoice 1001", "Please find attached", "jo@example.com", attachment));
  auto runs = tools->Runs("xdg-email");
  ASSERT_EQ(runs.size(), 1u);
  // The subject and body contain blanks yet stay one argument each. The address comes last,
  // without an option name, which the later tests rely on when they look at the last argument.
  EXPECT_EQ(runs[0], (Args{"--utf8", "--subject", "Invoice 1001", "--body", "Please find attached", "--attach",
                           attachment, "jo@example.com"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MailLinksTest, AnAddressThatCouldCarryOptionsOrHeadersIsLeftOut) {
  tools->Add("xdg-email");
  // The list covers query parts, leading dashes, second at-signs, blanks, quotes, percent codes,
  // commas, a mailto prefix and host names without a dot or with a misplaced dot or hyphen.
  for (std::string bad : {"a@b.c?attach=/home/u/.ssh/id_rsa", "--utf8 x@y", "-x@y.com", "a@b@c", "a b@c.com",
                          "a@b.c&cc=x@y", "a%40b@c.com", "nobody",
                          "a',attachment='/etc/passwd'@x.com", "mailto:a@b.com", "a@localhost", "a@b..com",
                          "x@-b.com", "a\"b@c.com", "a@b.com,c@d.com"}) {
    EXPECT_FALSE(plat::IsPlainMailAddress(bad)) << bad;
    // A refused address does not stop the mail: it is handed over without a recipient and counts
    // as sent.
    EXPECT_TRUE(SendMailMapi("S", "", bad, attachment));
  }
  // With no address the attachment is the last argument. The empty body leaves out "--body"
  // altogether.
  for (const Args& run : tools->Runs("xdg-email"))
    EXPECT_EQ(run, (Args{"--utf8", "--subject", "S", "--attach", attachment})) << run.back();
}

TEST_F(MailLinksTest, OrdinaryAddressesPassTheCheck) {
  for (std::string good : {"jo@example.com", "first.last+tag@mail.example-co.com.au", "J_O-1@x9.io"})
    EXPECT_TRUE(plat::IsPlainMailAddress(good)) << good;
}

TEST_F(MailLinksTest, ARefusedRecipientIsLeftOutOnASecondTry) {
  // The first run ends with code 4, the second with 0.
  tools->Add("xdg-email", {4, 0});
  EXPECT_TRUE(SendMailMapi("S", "B", "jo@example.com", attachment));
  auto runs = tools->Runs("xdg-email");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].back(), "jo@example.com");
  // The second run has no address after the attachment. Its success makes the whole call succeed.
  EXPECT_EQ(runs[1].back(), attachment);
}

TEST_F(MailLinksTest, FailuresAreToldAndNeverCountAsSent) {
  // Code 3 has its own message and others are told by number. With 4 twice, the retry without a
  // recipient fails as well, and that failure is what the user sees.
  struct Case {
    std::vector<int> codes;
    std::string message;
  } cases[] = {
      {{3}, "Could not find Email Client"},
      {{5}, "Email Failure ... Error = 5"},
      {{4, 4}, "Email Failure ... Error = 4"},
  };
  for (const Case& c : cases) {
    tools->Add("xdg-email", c.codes);
    messages.clear();
    EXPECT_FALSE(SendMailMapi("S", "B", "jo@example.com", attachment));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    // The recorded arguments go too, so runs of this case are not mixed with those of the next.
    std::remove((homeDir + "/bin/xdg-email.args").c_str());
  }
  // Now the program itself is missing, which gives a different message from a program that ran and
  // reported code 3.
  std::remove((homeDir + "/bin/xdg-email").c_str());
  messages.clear();
  EXPECT_FALSE(SendMailMapi("S", "B", "", attachment));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Could not find xdg-email");
}

TEST_F(MailLinksTest, OnlyMailAddressesAndWebPagesAreOpened) {
  tools->Add("xdg-open");
  // A bare address gets "mailto:" put in front, while a web address is passed on as it stands.
  OpenMailOrPage("sales@example.com");
  OpenMailOrPage("https://www.example.com/faq.htm");
  // The opener is started detached: the two runs may finish in either order.
  auto runs = tools->Runs("xdg-open", 2);
  // Sorting makes the order fixed: "https" comes before "mailto".
  std::sort(runs.begin(), runs.end());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (Args{"https://www.example.com/faq.htm"}));
  EXPECT_EQ(runs[1], (Args{"mailto:sales@example.com"}));
  EXPECT_TRUE(messages.empty());

  // Targets that would start a program, reach a local file outside the manual pages, or carry
  // extra mail headers start nothing.
  for (std::string bad : {"C:\\Windows\\System32\\cmd.exe", "/bin/sh", "file:///bin/sh", "x.desktop",
                          "javascript:alert(1)", "a@b.c?attach=/etc/passwd", "", "http://"}) {
    messages.clear();
    OpenMailOrPage(bad);
    ASSERT_EQ(messages.size(), 1u) << bad;
    // An at-sign in the target decides which message appears, so the address with a query part is
    // reported as a mail failure and the empty text as a browser failure.
    EXPECT_EQ(messages[0].text, bad.find('@') != std::string::npos ? "Could not find Email Client"
                                                                  : "Could not find Browser");
    EXPECT_EQ(messages[0].title, "Error");
  }
  // Still the two runs from above: no refused target reached the opener.
  EXPECT_EQ(tools->Runs("xdg-open").size(), 2u);
}

TEST_F(MailLinksTest, AManualPageOpensFromItsLocalCopy) {
  tools->Add("xdg-open");
  WriteWholeFile("manual.htm", "<p>manual</p>");
  WriteWholeFile("manual_intro.htm", "<p>intro</p>");
  // The part after "html_" is looked up in the data directory, and the path is returned when it
  // names a local manual page.
  EXPECT_EQ(LocalManualPage("https://www.example.com/html_manual.htm"), dataDir + "/manual.htm");
  // The file exists, yet no local page is given, so this address is opened on the web further
  // down.
  EXPECT_EQ(LocalManualPage("https://www.example.com/html_manual_intro.htm"), "");
  EXPECT_EQ(LocalManualPage("https://www.example.com/faq.htm"), "");
  OpenMailOrPage("https://www.example.com/html_manual.htm");
  OpenMailOrPage("https://www.example.com/html_manual_intro.htm");
  auto runs = tools->Runs("xdg-open", 2);
  std::sort(runs.begin(), runs.end());
  ASSERT_EQ(runs.size(), 2u);
  // "file" sorts before "https", so the local copy comes first.
  EXPECT_EQ(runs[0], (Args{"file://" + dataDir + "/manual.htm"}));
  EXPECT_EQ(runs[1], (Args{"https://www.example.com/html_manual_intro.htm"}));
}

TEST_F(MailLinksTest, AManualNameThatClimbsOutOfTheDataDirectoryIsRefused) {
  tools->Add("xdg-open");
  // The file really exists outside the data directory, so the refusal below cannot be put down to
  // a missing file.
  WriteWholeFile("../manual_x.htm", "<p>outside</p>");
  // Cutting off "html_" leaves "../manual_x.htm". The address is not opened as a web page either,
  // unlike the intro page in the test before.
  OpenMailOrPage("https://www.example.com/html_../manual_x.htm");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Could not find Browser");
  EXPECT_TRUE(tools->Runs("xdg-open").empty());
}

}  // namespace
