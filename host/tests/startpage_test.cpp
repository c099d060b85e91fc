#include "startpage.hpp"

#include <gtest/gtest.h>

#include "filetree.hpp"
#include "json.hpp"

namespace kest {
namespace {

TEST(StartPage, ScriptBecomesTheFirstElementOfTheHead) {
  EXPECT_EQ(patchStartPage("<html><head><title>t</title></head><head></html>", "X()"),
            "<html><head>\n<script id=\"fa-desk-init\">X()</script><title>t</title></head><head></html>");
  EXPECT_EQ(patchStartPage("<html><body>no head</body></html>", "X()"), "<html><body>no head</body></html>");
  EXPECT_EQ(patchStartPage("<head><title>t</title>", "X()", "<b>D</b>"),
            "<head>\n<script id=\"fa-desk-init\">X()</script><b>D</b><title>t</title>");
}

TEST(StartPage, CarriedScriptHasNoEarlyScriptEnd) {
  std::string_view templ = deskInitTemplate();
  ASSERT_FALSE(templ.empty());
  EXPECT_NE(templ.find("/__kest/doc"), std::string_view::npos);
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
