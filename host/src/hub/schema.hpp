// The factory server's tables, and the steps the first-run command and the owner's screen share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pg.hpp"

namespace kest::hub {

// The domain the page appends to bare user names at login: "ahmed" logs in as "ahmed@varno.local".
inline constexpr std::string_view kUserDomain = "varno.local";

// Creates every table that is missing; running it again changes nothing. False with the reason.
bool createSchema(Pg& db, std::string* error);

// A factory with its empty document (version 1). An existing id keeps its document; only the name
// is set. False with the reason.
bool putFactory(Pg& db, long long id, const std::string& name, std::string* error);

// Lower-cases and trims a user name; empty when it is not 3 to 40 of a-z, 0-9, ".", "_", "-"
// beginning with a letter or digit.
std::string cleanUserName(std::string_view name);
// At least 8 characters (counted as characters, not bytes).
bool strongEnough(std::string_view password);

enum class Made { Ok, BadName, Weak, BadRole, BadFactory, Exists, Failed };
// Creates an account with its role: "owner" (every factory, `factory` ignored) or "accountant",
// "adder", "viewer" of one existing factory. `id` gets the new account's id.
Made createAccount(Pg& db, std::string_view name, std::string_view password, std::string_view role,
                   std::optional<long long> factory, long long* id, std::string* error);

// Stores `text` (a business document, a JSON object) as the factory's document with the next
// version. False with the reason (not a JSON object, no such factory, database).
bool importDocument(Pg& db, long long factory, std::string_view text, long long* version, std::string* error);

}  // namespace kest::hub
