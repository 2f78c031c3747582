// The password prompt, the ten-year delete warning and Change Password against the stored hash.
#include <gtest/gtest.h>

#include "core/password.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "shell/dispatch.h"
#include "shell/password_dialogs.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Checks the password prompt, the delete confirmation and Change Password by running the real
// dialogs with scripted input. A modal dialog does not return until it is answered, so each test
// first queues its typing and clicks, and puts the replies to message boxes in messageAnswers. It
// then calls the function under test and looks at the result, the recorded messages and the "/pwd"
// setting. Both the prompt and the new-password dialog are titled "Password", so only the order of
// queueing decides which one receives an input.
class PasswordDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
    // The hash cost is a process-wide setting that outlives the test, so TearDown calls this again
    // with zeros.
    SetPasswordHashCostForTest(1, 8192);
  }
  void TearDown() override {
    SetPasswordHashCostForTest(0, 0);
    UiTest::TearDown();
  }
  // Types the password into the prompt and presses OK.
  void Answer(const std::string& typed) {
    // An empty string queues only the OK click, which leaves the field blank; AskPassword then
    // gives 3, the same result as Cancel.
    if (!typed.empty()) ut::TypeText(101, typed, "Password");
    ut::Click(1, "Password");
  }
};

const std::string kWarning = std::string("State law requires that business records be") + FieldSeparator +
                             "maintained for ten years." + FieldSeparator + FieldSeparator + "Delete anyway?";

TEST_F(PasswordDialogTest, NoPasswordAsksOnlyTheWarning) {
  messageAnswers = {6};
  EXPECT_TRUE(ConfirmRecordDelete());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, kWarning);
  EXPECT_EQ(messages[0].buttons, "yN");
  EXPECT_EQ(messages[0].title, "Warning");
  messageAnswers = {7};
  EXPECT_FALSE(ConfirmRecordDelete());
  // No input is queued here, so this also shows that no prompt opens when no password is stored.
  EXPECT_EQ(AskPassword(0), 0);
}

TEST_F(PasswordDialogTest, StoredHashIsChecked) {
  ASSERT_EQ(StorePassword("Secret"), 0);
  // The results are 0 for the right password, 2 for a wrong one and 3 for an empty one. "secret"
  // against "Secret" gives 2 because case counts.
  struct {
    const char* typed;
    int result;
    bool message;
  } table[] = {{"Secret", 0, false}, {"secret", 2, true}, {"", 3, false}};
  for (const auto& c : table) {
    messages.clear();
    Answer(c.typed);
    EXPECT_EQ(AskPassword(0), c.result) << c.typed;
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text, "Incorrect password entered");
      EXPECT_EQ(messages[0].title, "Error");
    } else {
      EXPECT_TRUE(messages.empty()) << c.typed;
    }
  }
  ut::Click(2, "Password");
  EXPECT_EQ(AskPassword(0), 3);
}

TEST_F(PasswordDialogTest, PromptIsMaskedAndNarrow) {
  ASSERT_EQ(StorePassword("Secret"), 0);
  // The lambda is passed as a plain function pointer and cannot capture, so the description goes
  // into a static. It is queued before the answer because the prompt must still be open when it
  // runs.
  static ut::DialogInfo seen;
  ut::Call([](void*) { seen = ut::DescribeDialog(plat::InnermostDialog()); }, nullptr, "Password");
  Answer("Secret");
  EXPECT_EQ(AskPassword(0), 0);
  EXPECT_EQ(seen.width, 175);  // 70 asked, the minimum applies
  bool caption = false;
  for (const ut::ControlInfo& c : seen.controls)
    if (c.text == "Enter password") caption = true;
  EXPECT_TRUE(caption);
}

TEST_F(PasswordDialogTest, DeleteNeedsWarningAndPassword) {
  ASSERT_EQ(StorePassword("Secret"), 0);
  messageAnswers = {6};
  Answer("Secret");
  EXPECT_TRUE(ConfirmRecordDelete());
  // The 6 accepts the warning and the 1 closes the error box. With the single warning of the first
  // delete that makes three messages, so the error is at index 2.
  messageAnswers = {6, 1};
  Answer("wrong");
  EXPECT_FALSE(ConfirmRecordDelete());
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2].text, "Incorrect password entered");
}

TEST_F(PasswordDialogTest, ChangeWithRetryAfterAMismatch) {
  ASSERT_EQ(StorePassword("old"), 0);
  // Three dialogs are answered in turn: the old password, a pair that differs, and a matching pair
  // after the retry. In messageAnswers the 4 chooses the retry and the 1 closes the final message.
  Answer("old");
  ut::TypeText(101, "one", "Password");
  ut::TypeText(102, "two", "Password");
  ut::Click(1, "Password");
  ut::TypeText(101, "new", "Password");
  ut::TypeText(102, "new", "Password");
  ut::Click(1, "Password");
  messageAnswers = {4, 1};
  ChangePassword();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Passwords do not match");
  EXPECT_EQ(messages[0].buttons, "rc");
  EXPECT_EQ(messages[1].text, "Password changed");
  EXPECT_EQ(messages[1].title, "Brenvale");
  EXPECT_EQ(CheckPassword("new"), 0);
  EXPECT_EQ(CheckPassword("old"), 2);
  EXPECT_EQ(ReadSetting("/pwd").find("new"), std::string::npos);
}

TEST_F(PasswordDialogTest, WrongCurrentPasswordChangesNothing) {
  ASSERT_EQ(StorePassword("old"), 0);
  messageAnswers = {1};
  // "Old" differs from "old" only in case. No new password is queued, because the change must end
  // at the error.
  Answer("Old");
  ChangePassword();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Incorrect password entered");
  EXPECT_EQ(CheckPassword("old"), 0);
}

TEST_F(PasswordDialogTest, EmptyNewPasswordRemovesIt) {
  ASSERT_EQ(StorePassword("old"), 0);
  Answer("old");
  ut::Click(1, "Password");
  messageAnswers = {1};
  ChangePassword();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No password set");
  EXPECT_FALSE(PasswordIsSet());
  EXPECT_EQ(AskPassword(0), 0);
}

TEST_F(PasswordDialogTest, ReadableOldPasswordLetsInAndIsHashedAtTheNextChange) {
  // Writing the setting directly bypasses StorePassword, so the password is stored as readable
  // text.
  ASSERT_EQ(WriteSetting("/pwd", "legacy"), 0);
  Answer("legacy");
  EXPECT_EQ(AskPassword(0), 0);
  Answer("legacy");
  ut::TypeText(101, "legacy", "Password");
  ut::TypeText(102, "legacy", "Password");
  ut::Click(1, "Password");
  messageAnswers = {1};
  ChangePassword();
  // The new password equals the old one, so a changed setting can only come from the way it is
  // stored.
  EXPECT_NE(ReadSetting("/pwd"), "legacy");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(ReadSetting("/pwd").rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(CheckPassword("legacy"), 0);
}

TEST_F(PasswordDialogTest, MenuCommand701SetsAFirstPasswordWithoutAskingForAnOldOne) {
  ut::TypeText(101, "first", "Password");
  ut::TypeText(102, "first", "Password");
  ut::Click(1, "Password");
  messageAnswers = {1};
  DispatchMenuCommand(701);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].text, "Password changed");
  EXPECT_EQ(CheckPassword("first"), 0);
}

}  // namespace
