/*
 * Wraps libsodium for the server's credentials: Argon2id password hashes, at most two computed at
 * once through a semaphore; random refresh tokens kept only as SHA-256 hex; and access tokens in
 * JWT form, header.payload.mac with a fixed header, signed by HMAC-SHA256 with a 32-byte secret
 * read from a hex file. Verification checks the header and the MAC before parsing the payload.
 * cryptoInit must succeed before any other call.
 */
#include "auth.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <semaphore>

namespace kest::hub {

namespace {

// Shared by hashing and checking: a third caller waits in HashSlot until one of the two finishes.
std::counting_semaphore<2> hashing(2);
// Read by every hashPassword; setPasswordLimits replaces them without a lock.
unsigned long long opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

struct HashSlot {
  HashSlot() { hashing.acquire(); }
  ~HashSlot() { hashing.release(); }
};

std::string b64url(const unsigned char* data, size_t size) {
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // The encoded length counts the terminating NUL, so the string is trimmed to the written text.
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string b64url(std::string_view s) {
  return b64url(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

std::optional<std::string> unb64url(std::string_view s) {
  // Decoded bytes never outnumber the base64 characters, so s.size() is room enough; any character
  // outside the URL-safe alphabet fails the decode.
  std::string out(s.size(), '\0');
  size_t len = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), s.data(), s.size(), nullptr,
                        &len, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    return std::nullopt;
  }
  out.resize(len);
  return out;
}

std::string mac(std::string_view signedPart, const Secret& secret) {
  unsigned char out[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state st;
  crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(signedPart.data()),
                                signedPart.size());
  crypto_auth_hmacsha256_final(&st, out);
  return b64url(out, sizeof out);
}

// Computed once at start-up; verifyAccessToken requires the token's first part to be exactly this
// text.
const std::string kHeader = b64url(R"({"alg":"HS256","typ":"JWT"})");

}  // namespace

bool cryptoInit() { return sodium_init() >= 0; }

std::string hashPassword(std::string_view password) {
  HashSlot slot;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), opsLimit, memLimit) != 0) {
    return "";  // out of memory: no account gets a hash that matches anything
  }
  return out;
}

void setPasswordLimits(unsigned long long ops, size_t memory) {
  opsLimit = ops;
  memLimit = memory;
}

bool passwordMatches(const std::string& hash, std::string_view password) {
  if (hash.empty()) return false;
  HashSlot slot;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void passwordDecoy(std::string_view password) {
  // Hashed on first use, so the first unknown name costs one extra hash.
  static const std::string decoy = hashPassword("decoy password that matches no account");
  (void)passwordMatches(decoy, password);
}

std::string randomToken() {
  unsigned char b[32];
  randombytes_buf(b, sizeof b);
  return b64url(b, sizeof b);
}

std::string tokenHash(std::string_view token) {
  unsigned char h[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  // Lowercase hex plus NUL: 64 digits for the 32-byte digest.
  sodium_bin2hex(hex, sizeof hex, h, sizeof h);
  return hex;
}

std::string signAccessToken(const Claims& c, std::time_t issued, const Secret& secret) {
  nlohmann::ordered_json p = {{"sub", std::to_string(c.account)},
                              {"email", c.email},
                              {"aud", "authenticated"},
                              {"role", "authenticated"},
                              {"gen", c.gen},
                              {"iat", static_cast<long long>(issued)},
                              {"exp", static_cast<long long>(c.exp)}};
  std::string signedPart = kHeader + "." + b64url(p.dump());
  return signedPart + "." + mac(signedPart, secret);
}

std::optional<Claims> verifyAccessToken(std::string_view token, const Secret& secret, std::time_t now) {
  // The MAC follows the last dot and the header precedes the first; base64url text has no dots, so
  // the payload is everything between.
  size_t dot2 = token.rfind('.');
  if (dot2 == std::string_view::npos) return std::nullopt;
  std::string_view signedPart = token.substr(0, dot2);
  size_t dot1 = signedPart.find('.');
  if (dot1 == std::string_view::npos || signedPart.substr(0, dot1) != kHeader) return std::nullopt;
  std::string expected = mac(signedPart, secret);
  std::string_view given = token.substr(dot2 + 1);
  // Length compared first, then sodium_memcmp, which takes the same time wherever the bytes
  // differ.
  if (given.size() != expected.size() || sodium_memcmp(given.data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  auto payload = unb64url(signedPart.substr(dot1 + 1));
  if (!payload) return std::nullopt;
  auto j = nlohmann::json::parse(*payload, nullptr, false);
  if (!j.is_object() || !j["sub"].is_string() || !j["email"].is_string() || !j["exp"].is_number_integer() ||
      !j["gen"].is_number_integer()) {
    return std::nullopt;
  }
  Claims c;
  // A sub that is not a number gives 0, which the account check below refuses.
  c.account = std::strtoll(j["sub"].get<std::string>().c_str(), nullptr, 10);
  c.email = j["email"].get<std::string>();
  c.gen = j["gen"].get<long long>();
  c.exp = static_cast<std::time_t>(j["exp"].get<long long>());
  // An exp equal to now already counts as expired.
  if (c.account <= 0 || c.exp <= now) return std::nullopt;
  return c;
}

std::optional<Secret> loadOrCreateSecret(const std::string& path, bool* created, std::string* error) {
  if (created) *created = false;
  // O_EXCL decides whether this call creates the file; if it already exists, EEXIST falls through
  // to reading it.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    unsigned char b[32];
    randombytes_buf(b, sizeof b);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, b, sizeof b);
    std::string line = std::string(hex) + "\n";
    // A short write or failed fsync removes the half-written file, so a later start creates it
    // afresh.
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
      ::unlink(path.c_str());
      if (error) *error = "cannot write " + path;
      return std::nullopt;
    }
    if (created) *created = true;
  } else if (errno != EEXIST) {
    if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  Secret s(32, '\0');
  size_t len = 0;
  if (text.size() != 64 ||
      sodium_hex2bin(reinterpret_cast<unsigned char*>(s.data()), s.size(), text.data(), text.size(), nullptr,
                     &len, nullptr) != 0 ||
      len != 32) {
    if (error) *error = path + " does not hold 64 hex digits";
    return std::nullopt;
  }
  return s;
}

}  // namespace kest::hub
