/*
 * Tests that the start page gets its start-up script as the first child of the head and that the
 * carried script template is shaped to sit inside a script element. They also check that JSON
 * checking gives one verdict whether a text is small or padded past the size where the bounded
 * check takes over. The padded path must match the validator's fault reasons and the top-level
 * collection counts. The last test requires the one-pass script-safe string encoder to match the
 * library encoder byte for byte.
 */
#include "startpage.hpp"

#include <gtest/gtest.h>

#include "filetree.hpp"
#include "json.hpp"

namespace kest {
namespace {

TEST(StartPage, ScriptBecomesTheFirstElementOfTheHead) {
  // Only the first head gets the script; the second "<head>" in the text is left untouched.
  EXPECT_EQ(patchStartPage("<html><head><title>t</title></head><head></html>", "X()"),
            "<html><head>\n<script id=\"fa-desk-init\">X()</script><title>t</title></head><head></html>");
  // With no head element the page comes back unchanged rather than gaining a head.
  EXPECT_EQ(patchStartPage("<html><body>no head</body></html>", "X()"), "<html><body>no head</body></html>");
  // The optional third argument lands right after the script, before the head's existing children.
  EXPECT_EQ(patchStartPage("<head><title>t</title>", "X()", "<b>D</b>"),
            "<head>\n<script id=\"fa-desk-init\">X()</script><b>D</b><title>t</title>");
}

TEST(StartPage, CarriedScriptHasNoEarlyScriptEnd) {
  std::string_view templ = deskInitTemplate();
  ASSERT_FALSE(templ.empty());
  EXPECT_NE(templ.find("/__kest/doc"), std::string_view::npos);
  // Inlined into the page, a "</script" inside the template would end the element early, and
  // "<!--" can change how the browser parses the rest of the script.
  EXPECT_EQ(templ.find("</script"), std::string_view::npos);
  EXPECT_EQ(templ.find("<!--"), std::string_view::npos);
}

TEST(Json, ValidityOfHandedTexts) {
  struct Case {
    std::string text;
    bool valid;
  };
  // The last case is a lone 0xFF byte inside a string, which is not UTF-8, so it must be rejected.
  const Case cases[] = {
      {"{}", true}, {"[1,2]", true}, {"\"s\"", true},       {"null", true},     {" {\"a\":1} ", true},
      {"", false},  {"{", false},    {"{\"a\":1}x", false}, {"{'a':1}", false}, {"\"\xFF\"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidJson(c.text), c.valid) << c.text;
}

// Blanks after a text take it over the size where the bounded check replaces the validator.
std::string large(std::string_view text) { return std::string(text) + std::string((1 << 20) + 1, ' '); }

TEST(Json, LargeTextsGetTheSameVerdictFromTheBoundedCheckAsFromTheValidator) {
  const char* cases[] = {
      "{}",
      "[]",
      "\"s\"",
      "null",
      "true",
      "false",
      "0",
      "-0.5e+3",
      "1E9",
      "[1,[2,[3,{}]],\"x\"]",
      "{\"a\":\"\\u00e9\\n\\\"\\\\\\/\\b\\f\\r\\t\"}",
      "{\"ع\":\"عربي\"}",
      " \t\r\n{\"a\" : [ 1 , 2 ] }",
      // faults
      "{",
      "}",
      "[1,]",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{a:1}",
      "{'a':1}",
      "[01]",
      "[1.]",
      "[.5]",
      "[-]",
      "[1e]",
      "[+1]",
      "[tru]",
      "[nul]",
      "[True]",
      "\"\\x\"",
      "\"\\u12G4\"",
      "\"tab\there\"",
      "[1]x",
      "[1] [2]",
      "\"\xFF\"",
      "{\"a\":1}}",
      "[[1]",
      "\"open",
  };
  for (const char* c : cases) EXPECT_EQ(isValidJson(large(c)), isValidJson(c)) << c;
  // The bounded check's nesting limit lies between 1000 and 2000 levels: 2000 brackets fail and
  // 1000 pass.
  EXPECT_FALSE(isValidJson(large(std::string(2000, '[') + std::string(2000, ']'))));
  EXPECT_TRUE(isValidJson(large(std::string(1000, '[') + std::string(1000, ']'))));

  // Every text one byte short of a small document, checked both ways.
  const std::string doc =
      "{\"customers\":[{\"id\":1,\"name\":\"حسن \\\"الكبير\\\"\",\"opening\":-12.5e1,\"arch\":false}],"
      "\"invoices\":[{\"id\":2,\"lines\":[{\"qty\":3,\"price\":null}],\"note\":\"\\u0041\"},[],{}],\"next\":"
      "3}";
  ASSERT_TRUE(isValidJson(doc));
  // Dropping each byte in turn yields broken quotes, escapes, numbers and commas, and both paths
  // must agree on every one.
  for (size_t i = 0; i < doc.size(); ++i) {
    std::string cut = doc.substr(0, i) + doc.substr(i + 1);
    EXPECT_EQ(isValidJson(large(cut)), isValidJson(cut)) << cut;
  }
}

TEST(Json, ALargeDocumentsCollectionsAreCountedByTheBoundedCheck) {
  const std::string doc =
      "{\"customers\":[{\"id\":1,\"tags\":[1,2,3]},{\"id\":2}],\"invoices\":[],\"brand\":{\"l\":[1]},"
      "\"next\":3,\"rows\":[[1,2],[3]]}";
  RecordCounts small, big;
  EXPECT_EQ(documentFault(doc, &small), "");
  EXPECT_EQ(documentFault(large(doc), &big), "");
  EXPECT_EQ(big, small);
  // Only arrays directly under the root are counted: "customers" has 2 items, "invoices" 0 and
  // "rows" 2. The nested "tags" and "l", the object "brand" and the number "next" are not counted.
  EXPECT_EQ(big, (RecordCounts{{"customers", 2}, {"invoices", 0}, {"rows", 2}}));
  // Faults still give the validator's reasons.
  EXPECT_EQ(documentFault(large("[1,2]")), "a JSON array, not an object");
  EXPECT_EQ(documentFault(large("{\"a\":")).rfind("not JSON (", 0), 0u);
  EXPECT_NE(documentFault(large("{\"a\":[1,}")), "");
  std::string inner;
  EXPECT_FALSE(handedDocument(large("{\"a\":[1,}"), inner).has_value());
  const std::string whole = large(doc);
  auto handed = handedDocument(whole, inner);
  ASSERT_TRUE(handed.has_value());
  EXPECT_FALSE(handed->replace);
  // Only the prefix is compared, since the handed text may still carry the trailing blanks.
  EXPECT_EQ(handed->doc.substr(0, doc.size()), doc);
}

}  // namespace
}  // namespace kest

namespace kest {
namespace {

TEST(BuildInit, OnePassEncodingMatchesTheLibraryEncoder) {
  std::string controls;
  // Every byte from 0x00 to 0x1F, each of which the encoders must escape the same way.
  for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
  const std::string cases[] = {
      "",
      controls,
      "\"quoted\" \\ back\\slash / slash \x7f del",
      "<script>&amp;</script>",
      "\xE2\x80\xA8 \xE2\x80\xA9 \xE2\x80\xA7 \xE2\x82\xAC \xE2",  // separators, neighbours, euro sign
      "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF \xF0\x9F\x98\x80",         // Arabic, a 4-byte character
      R"({"customers":[{"id":1,"name":"a\"b\\n"}],"next":2})",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(scriptSafeJsonString(text), scriptSafeByEncoder(text)) << text;
  }
}

}  // namespace
}  // namespace kest
