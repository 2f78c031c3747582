#include "core/password.h"

#include <sodium.h>

#include <cstring>

#include "core/settings.h"

namespace {

const char* const kPasswordKey = "/pwd";
const char* const kHashPrefix = "$argon2id$";

unsigned long long g_opsLimit = 0;
size_t g_memLimit = 0;

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

bool IsHashedForm(const std::string& stored) {
  return stored.compare(0, std::strlen(kHashPrefix), kHashPrefix) == 0;
}

// The number after "name=" in the hash's parameters; -1 when absent or not a number.
long long HashParameter(const std::string& stored, const char* name) {
  std::string key = std::string(name) + "=";
  size_t p = stored.find(key, std::strlen(kHashPrefix));
  if (p == std::string::npos || (stored[p - 1] != '$' && stored[p - 1] != ',')) return -1;
  p += key.size();
  long long v = 0;
  size_t digits = 0;
  while (p < stored.size() && stored[p] >= '0' && stored[p] <= '9' && digits < 12) {
    v = v * 10 + (stored[p++] - '0');
    ++digits;
  }
  return digits == 0 || (p < stored.size() && stored[p] >= '0' && stored[p] <= '9') ? -1 : v;
}

// A stored hash costs what its parameters say to check, so one planted with a huge cost would
// hang every check: only hashes within the cost this program writes are verified.
bool CostWithinWhatWeWrite(const std::string& stored) {
  unsigned long long ops = g_opsLimit ? g_opsLimit : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = g_memLimit ? g_memLimit : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (ops < crypto_pwhash_OPSLIMIT_INTERACTIVE) ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  if (mem < crypto_pwhash_MEMLIMIT_INTERACTIVE) mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  long long m = HashParameter(stored, "m"), t = HashParameter(stored, "t"), p = HashParameter(stored, "p");
  return m > 0 && t > 0 && p == 1 && static_cast<unsigned long long>(t) <= ops &&
         static_cast<unsigned long long>(m) <= mem / 1024;
}

// Wipes a copy of a secret before its memory is given back.
void Wipe(std::string& s) {
  if (!s.empty()) sodium_memzero(&s[0], s.size());
  s.clear();
}

}  // namespace

bool PasswordIsSet() {
  std::string stored = ReadSetting(kPasswordKey);
  bool set = !stored.empty();
  Wipe(stored);
  return set;
}

int CheckPassword(const std::string& typed) {
  std::string stored = ReadSetting(kPasswordKey);
  if (stored.empty()) return 0;
  if (typed.empty()) {
    Wipe(stored);
    return 3;
  }
  bool ok = false;
  if (IsHashedForm(stored)) {
    ok = SodiumReady() && stored.size() < crypto_pwhash_STRBYTES && CostWithinWhatWeWrite(stored) &&
         crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
  } else {
    // A readable value of an older version: compared in constant time, case included.
    ok = SodiumReady() && stored.size() == typed.size() &&
         sodium_memcmp(stored.data(), typed.data(), typed.size()) == 0;
  }
  Wipe(stored);
  return ok ? 0 : 2;
}

int StorePassword(const std::string& newPassword) {
  if (newPassword.empty()) return WriteSetting(kPasswordKey, "") == 0 ? 0 : 1;
  if (!SodiumReady()) return 1;
  unsigned long long ops = g_opsLimit ? g_opsLimit : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = g_memLimit ? g_memLimit : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, newPassword.data(), newPassword.size(), ops, mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return 1;  // out of memory: never fall back to storing it readable
  return WriteSetting(kPasswordKey, hash) == 0 ? 0 : 1;
}

void SetPasswordHashCostForTest(unsigned long long opsLimit, size_t memLimit) {
  g_opsLimit = opsLimit;
  g_memLimit = memLimit;
}
