// Passwords, access tokens and refresh tokens of the factory server.
//
// Passwords are kept only as Argon2id hashes (libsodium's crypto_pwhash_str, its interactive
// limits: 64 MiB and two passes each). Access tokens are HMAC-SHA256 signed (the JWT form the page
// reads the user's e-mail from) with a secret of 32 random bytes held in a file, never in the
// program and never in the log. Refresh tokens are 32 random bytes; the database keeps only their
// SHA-256.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kest::hub {

// Must be called once before anything below (libsodium's sodium_init). False when it fails.
bool cryptoInit();

// An Argon2id hash of the password in libsodium's text form. At most two hashes are computed at a
// time, so a burst of logins costs a bounded amount of memory (64 MiB each).
std::string hashPassword(std::string_view password);
// The cost of new hashes (tests use the smallest); a hash keeps its own cost when it is checked.
void setPasswordLimits(unsigned long long ops, size_t memory);
bool passwordMatches(const std::string& hash, std::string_view password);
// Spends the time of one check on a fixed hash, so an unknown name answers as slowly as a wrong
// password and names cannot be found by timing.
void passwordDecoy(std::string_view password);

// 32 random bytes in base64url without padding.
std::string randomToken();
// The SHA-256 of a refresh token in hex: what the database keeps.
std::string tokenHash(std::string_view token);

struct Claims {
  long long account = 0;  // accounts.id
  std::string email;      // the login address the page takes the user name from
  long long gen = 0;      // accounts.token_gen when it was issued: a new password ends older tokens
  std::time_t exp = 0;    // seconds since 1970
};

using Secret = std::string;  // 32 bytes

std::string signAccessToken(const Claims& c, std::time_t issued, const Secret& secret);
// The claims of a token this server signed with `secret` and that is valid at `now`; nothing for a
// forged, altered, malformed or expired token.
std::optional<Claims> verifyAccessToken(std::string_view token, const Secret& secret, std::time_t now);

// The signing secret from `path` (64 hex digits); when the file does not exist it is made with
// fresh random bytes, readable by its owner only (`created` tells). Nothing on a failure (`error`).
std::optional<Secret> loadOrCreateSecret(const std::string& path, bool* created, std::string* error);

}  // namespace kest::hub
