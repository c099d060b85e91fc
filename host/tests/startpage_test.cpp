#include "startpage.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "filetree.hpp"
#include "json.hpp"

namespace kest {
namespace {

constexpr std::string_view kTemplate = "var HAS_INIT = __FA_DESK_INIT__;";
constexpr std::string_view kOpen = "<script type=\"application/json\" id=\"fa-desk-doc\">";
constexpr std::string_view kClose =
    "</script><script>window.__faDeskRestore&&window.__faDeskRestore()</script>";

// The data block's literal, as the page reads it: its text decoded as JSON.
std::string literalOf(const StartInit& init) {
  EXPECT_EQ(init.docBlock.substr(0, kOpen.size()), kOpen);
  EXPECT_EQ(init.docBlock.substr(init.docBlock.size() - kClose.size()), kClose);
  return init.docBlock.substr(kOpen.size(), init.docBlock.size() - kOpen.size() - kClose.size());
}
std::string pageValue(const StartInit& init) {
  return nlohmann::json::parse(literalOf(init)).get<std::string>();
}

TEST(BuildInit, NoStartDocumentMeansNoDataBlock) {
  StartInit init = buildInit(kTemplate, std::nullopt);
  EXPECT_EQ(init.script, "var HAS_INIT = false;");
  EXPECT_EQ(init.docBlock, "");
}

TEST(BuildInit, AStartDocumentGoesIntoTheDataBlock) {
  StartInit init = buildInit(kTemplate, std::string("{}"));
  EXPECT_EQ(init.script, "var HAS_INIT = true;");
  EXPECT_EQ(literalOf(init), "\"{}\"");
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
    StartInit init = buildInit(kTemplate, c.doc);
    std::string lit = literalOf(init);
    EXPECT_EQ(lit.find(c.mustNotContain), std::string::npos) << lit;
    EXPECT_EQ(lit.find('<'), std::string::npos) << lit;
    EXPECT_EQ(pageValue(init), c.doc);
  }
  StartInit seps = buildInit(kTemplate, std::string("\xE2\x80\xA8\xE2\x80\xA9"));
  EXPECT_EQ(literalOf(seps), "\"\\u2028\\u2029\"");
}

TEST(BuildInit, InvalidUtf8BecomesReplacementCharacters) {
  StartInit init = buildInit(kTemplate, std::string("{\"n\":\"a\xFF\xC3(b\"}"));
  EXPECT_EQ(pageValue(init), "{\"n\":\"a\xEF\xBF\xBD\xEF\xBF\xBD(b\"}");
}

TEST(StartPage, ScriptBecomesTheFirstElementOfTheHead) {
  EXPECT_EQ(patchStartPage("<html><head><title>t</title></head><head></html>", "X()"),
            "<html><head>\n<script id=\"fa-desk-init\">X()</script><title>t</title></head><head></html>");
  EXPECT_EQ(patchStartPage("<html><body>no head</body></html>", "X()"), "<html><body>no head</body></html>");
  EXPECT_EQ(patchStartPage("<head><title>t</title>", "X()", "<b>D</b>"),
            "<head>\n<script id=\"fa-desk-init\">X()</script><b>D</b><title>t</title>");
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
