#include "startpage.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "filetree.hpp"
#include "json.hpp"

namespace kest {
namespace {

constexpr std::string_view kTemplate = "var INIT = __FA_DESK_INIT__;";

// The value the page sees: the slot's literal read back by a JSON decoder.
std::string pageValue(const std::string& script) {
  std::string lit = script.substr(11, script.size() - 12);
  return nlohmann::json::parse(lit).get<std::string>();
}

TEST(BuildInit, NoStartDocumentFillsTheSlotWithNull) {
  EXPECT_EQ(buildInit(kTemplate, std::nullopt), "var INIT = null;");
}

TEST(BuildInit, DocumentCannotEndTheScriptElementAndComesBackExactly) {
  struct Case {
    std::string doc;
    std::string mustNotContain;
  };
  const Case cases[] = {
      {R"({"n":"a</script><script>alert(1)</script>"})", "</"},
      {R"({"n":"<!-- x"})", "<!--"},
      {R"({"n":"a & b > c"})", "&"},
      {"{\"n\":\"line\xE2\x80\xA8para\xE2\x80\xA9\"}", "\xE2\x80\xA8"},
      {"{\"n\":\"\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF \\\"q\\\" \\\\ \\n\"}", "\n"},
  };
  for (const Case& c : cases) {
    std::string script = buildInit(kTemplate, c.doc);
    EXPECT_EQ(script.find(c.mustNotContain), std::string::npos) << script;
    EXPECT_EQ(script.find('<'), std::string::npos) << script;
    EXPECT_EQ(pageValue(script), c.doc);
  }
  std::string seps = buildInit(kTemplate, std::string("\xE2\x80\xA8\xE2\x80\xA9"));
  EXPECT_EQ(seps, "var INIT = \"\\u2028\\u2029\";");
}

TEST(BuildInit, InvalidUtf8BecomesReplacementCharacters) {
  std::string script = buildInit(kTemplate, std::string("{\"n\":\"a\xFF\xC3(b\"}"));
  EXPECT_EQ(pageValue(script), "{\"n\":\"a\xEF\xBF\xBD\xEF\xBF\xBD(b\"}");
}

TEST(StartPage, ScriptBecomesTheFirstElementOfTheHead) {
  EXPECT_EQ(patchStartPage("<html><head><title>t</title></head><head></html>", "X()"),
            "<html><head>\n<script id=\"fa-desk-init\">X()</script><title>t</title></head><head></html>");
  EXPECT_EQ(patchStartPage("<html><body>no head</body></html>", "X()"), "<html><body>no head</body></html>");
}

TEST(StartPage, CarriedTemplateHasOneSlotAndNoEarlyScriptEnd) {
  std::string_view templ = deskInitTemplate();
  ASSERT_FALSE(templ.empty());
  size_t first = templ.find(kInitSlot);
  ASSERT_NE(first, std::string_view::npos);
  EXPECT_EQ(templ.find(kInitSlot, first + 1), std::string_view::npos);
  EXPECT_EQ(templ.find("</script"), std::string_view::npos);
  EXPECT_EQ(templ.find("<!--"), std::string_view::npos);
}

TEST(Json, ValidityOfHandedTexts) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"{}", true}, {"[1,2]", true}, {"\"s\"", true},       {"null", true},     {" {\"a\":1} ", true},
      {"", false},  {"{", false},    {"{\"a\":1}x", false}, {"{'a':1}", false}, {"\"\xFF\"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidJson(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace kest

namespace kest {
namespace {

TEST(BuildInit, OnePassEncodingMatchesTheLibraryEncoder) {
  std::string controls;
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
