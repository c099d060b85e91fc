// JSON checks and encoding used by the start page and the save handler.
#pragma once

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

// The document a page hands over: when the text is a JSON array of strings with at least one
// element, its first element (kept in `inner`); otherwise the text itself. Empty when the result is
// not valid JSON.
std::optional<std::string_view> handedDocument(std::string_view text, std::string& inner);

}  // namespace kest
