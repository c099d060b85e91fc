// JSON checks and encoding used by the start page and the save handler.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kest {

// True when the whole text is one valid JSON value (UTF-8 checked; an empty text is not valid).
bool isValidJson(std::string_view text);

// The text as a JSON string literal that is safe inside a <script> element: the standard encoding,
// plus < > & U+2028 U+2029 written as \u escapes; invalid UTF-8 becomes U+FFFD.
std::optional<std::string> scriptSafeJsonString(std::string_view text);

// The same through the JSON library's string encoder; scriptSafeJsonString uses it for text that
// is not valid UTF-8 and encodes valid UTF-8 (every valid start document) in one faster pass.
std::optional<std::string> scriptSafeByEncoder(std::string_view text);

// What a page hands over: when the text is a JSON array of strings with at least one element, the
// document is its first element (kept in `inner`) and a second element "replace" marks a replacement
// the user asked for (a restore, a deleted section); otherwise the document is the text itself.
struct Handed {
  std::string_view doc;
  bool replace = false;
};
// Empty when the document is not valid JSON.
std::optional<Handed> handedDocument(std::string_view text, std::string& inner);

// The records of a business document: the length of each top-level array (its collections).
using RecordCounts = std::map<std::string, size_t, std::less<>>;

// Why a text cannot be a business document (a JSON object), or "" when it can. A UTF-8 byte-order
// mark at the start is not allowed here (see withoutBom). With `counts`, fills in its collections.
std::string documentFault(std::string_view text, RecordCounts* counts = nullptr);

// The text without a leading UTF-8 byte-order mark (as Windows editors write one).
std::string_view withoutBom(std::string_view text);

// True when `now` has fewer records than `before` in every collection that held any (a missing
// collection counts as empty), and more than one record is gone in all: what an empty, cut or
// wrong document looks like. Deleting one record, or every record of one collection while another
// keeps its records, is not a loss of this kind.
bool lostEverywhere(const RecordCounts& before, const RecordCounts& now);

}  // namespace kest
