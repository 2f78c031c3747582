/*
 * Drives the password store through real settings in a scratch data folder: StorePassword writes
 * /pwd, CheckPassword judges an entry against it, and ReadSetting shows what was kept. An entry
 * gives 0 when accepted, 2 when wrong and 3 when empty while a password is set. The hash cost is
 * shared state, so the fixture lowers it before each test and resets it afterwards.
 */
#include "core/password.h"

#include <sodium.h>

#include "core/settings.h"
#include "platform/clock.h"
#include "support/testdir.h"

namespace {

class PasswordTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // libsodium's minimum limits keep the many hashes in these tests quick.
    SetPasswordHashCostForTest(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
  }
  void TearDown() override {
    // Zeros bring back the normal cost, which would otherwise stay lowered for whatever runs next
    // in the same process.
    SetPasswordHashCostForTest(0, 0);
    DataDirTest::TearDown();
  }
};

TEST_F(PasswordTest, NoPasswordLetsEverythingThrough) {
  EXPECT_FALSE(PasswordIsSet());
  EXPECT_EQ(CheckPassword(""), 0);
  EXPECT_EQ(CheckPassword("anything"), 0);
}

TEST_F(PasswordTest, StoredAsASaltedHash) {
  ASSERT_EQ(StorePassword("Spanner42"), 0);
  std::string stored = ReadSetting("/pwd");
  EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << "hashed form";
  EXPECT_EQ(stored.find("Spanner42"), std::string::npos);
  EXPECT_EQ(ReadWholeFile("Data.wsp").find("Spanner42"), std::string::npos);
  EXPECT_TRUE(PasswordIsSet());

  struct Case {
    const char* typed;
    int result;
  } cases[] = {{"Spanner42", 0}, {"spanner42", 2}, {"SPANNER42", 2}, {"Spanner4", 2},
               {"Spanner42 ", 2}, {"", 3}};
  for (const Case& c : cases) EXPECT_EQ(CheckPassword(c.typed), c.result) << "'" << c.typed << "'";

  // A fresh salt each time: the same password never stores the same text twice.
  ASSERT_EQ(StorePassword("Spanner42"), 0);
  EXPECT_NE(ReadSetting("/pwd"), stored);
  EXPECT_EQ(CheckPassword("Spanner42"), 0);
  EXPECT_TRUE(messages.empty()) << "nothing about a password is ever shown";
}

TEST_F(PasswordTest, ReadableValueOfAnOlderVersionIsAcceptedUntilTheNextChange) {
  // Planted through WriteSetting, so no hash is made; a value without the $argon2id$ start is
  // compared as plain text, case included.
  ASSERT_EQ(WriteSetting("/pwd", "garage"), 0);
  EXPECT_TRUE(PasswordIsSet());
  EXPECT_EQ(CheckPassword("garage"), 0);
  EXPECT_EQ(CheckPassword("Garage"), 2);
  EXPECT_EQ(CheckPassword("garag"), 2);
  EXPECT_EQ(CheckPassword(""), 3);
  EXPECT_EQ(ReadSetting("/pwd"), "garage") << "a check changes nothing";

  // Storing the same word again is enough to turn the plain value into a hash.
  ASSERT_EQ(StorePassword("garage"), 0);
  std::string stored = ReadSetting("/pwd");
  EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(CheckPassword("garage"), 0);

  ASSERT_EQ(StorePassword("workshop"), 0);
  EXPECT_EQ(CheckPassword("garage"), 2);
  EXPECT_EQ(CheckPassword("workshop"), 0);
}

TEST_F(PasswordTest, EmptyNewPasswordRemovesIt) {
  ASSERT_EQ(StorePassword("Spanner42"), 0);
  ASSERT_EQ(StorePassword(""), 0);
  EXPECT_FALSE(PasswordIsSet());
  EXPECT_EQ(ReadSetting("/pwd"), "");
  EXPECT_EQ(CheckPassword("Spanner42"), 0);
}

TEST_F(PasswordTest, DamagedHashIsWrongForEveryEntry) {
  ASSERT_EQ(StorePassword("Spanner42"), 0);
  std::string stored = ReadSetting("/pwd");
  // Four characters short, the value still begins as a hash, so it must be refused and not taken
  // as a readable password.
  ASSERT_EQ(WriteSetting("/pwd", stored.substr(0, stored.size() - 4)), 0);
  EXPECT_EQ(CheckPassword("Spanner42"), 2);
}

TEST_F(PasswordTest, InteractiveCostVerifies) {
  SetPasswordHashCostForTest(0, 0);
  ASSERT_EQ(StorePassword("Torque\xE9"), 0);  // a cp1252 byte in it
  std::string stored = ReadSetting("/pwd");
  // m counts KiB, so 65536 is 64 MiB, with two passes and one lane.
  EXPECT_EQ(stored.rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << stored;
  EXPECT_EQ(CheckPassword("Torque\xE9"), 0);
  EXPECT_EQ(CheckPassword("Torque"), 2);
}

}  // namespace

TEST_F(PasswordTest, AStoredHashCostingMoreThanWeWriteIsRefusedAtOnce) {
  ASSERT_EQ(StorePassword("Spanner42"), 0);
  std::string stored = ReadSetting("/pwd");
  ASSERT_EQ(CheckPassword("Spanner42"), 0);
  // The same salt and hash with a cost raised in the parameters: checking it would take hours.
  size_t t = stored.find("t=");
  ASSERT_NE(t, std::string::npos);
  size_t comma = stored.find(',', t);
  // Only the digits between t= and the next comma change, and 4000000000 still fits in 32 bits, so
  // the text stays well formed.
  std::string costly = stored.substr(0, t) + "t=4000000000" + stored.substr(comma);
  size_t m = stored.find("m=");
  std::string hungry = stored.substr(0, m) + "m=4000000000" + stored.substr(stored.find(',', m));
  for (const std::string& bad : {costly, hungry}) {
    ASSERT_EQ(WriteSetting("/pwd", bad), 0);
    int64_t start = plat::MonotonicMs();
    EXPECT_EQ(CheckPassword("Spanner42"), 2);
    EXPECT_LT(plat::MonotonicMs() - start, 2000);
  }
}
