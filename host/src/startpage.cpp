/*
 * Builds the start page and its Content-Security-Policy. deskInitScript fills the damaged-file
 * slot of the start-up script, patchStartPage inserts that script right after the first <head>,
 * and contentPolicy then scans the finished page and hashes each inline script so the policy
 * admits exactly those. contentPolicy has to run on the patched page; otherwise the inserted
 * script's hash would be missing.
 */
#include "startpage.hpp"

#include "sha256.hpp"

namespace kest {

std::string patchStartPage(std::string_view index, std::string_view script, std::string_view after) {
  constexpr std::string_view head = "<head>";
  size_t at = index.find(head);
  if (at == std::string_view::npos) return std::string(index);
  std::string out;
  // The extra 48 leaves room for the fixed tag text appended below, so the string is allocated
  // once.
  out.reserve(index.size() + script.size() + after.size() + 48);
  out.append(index.substr(0, at + head.size()));
  out.append("\n<script id=\"fa-desk-init\">");
  out.append(script);
  out.append("</script>");
  out.append(after);
  out.append(index.substr(at + head.size()));
  return out;
}

std::string deskInitScript(std::string_view templ, std::string_view damaged) {
  std::string script(templ);
  size_t at = script.find(kDamagedSlot);
  if (at == std::string::npos) return script;
  std::string safe;
  for (char c : damaged) {
    if (c == '<')
      safe += "\\u003c";
    else if (c == '>')
      safe += "\\u003e";
    else if (c == '&')
      safe += "\\u0026";
    else
      safe += c;
  }
  // Only the first occurrence of the slot is replaced.
  script.replace(at, kDamagedSlot.size(), safe.empty() ? "null" : safe);
  return script;
}

std::string contentPolicy(std::string_view page) {
  std::string hashes;
  size_t at = 0;
  for (;;) {
    at = page.find("<script", at);
    if (at == std::string_view::npos) break;
    size_t tagEnd = page.find('>', at);
    if (tagEnd == std::string_view::npos) break;
    size_t end = page.find("</script>", tagEnd);
    if (end == std::string_view::npos) break;
    std::string_view tag = page.substr(at, tagEnd - at);
    // Scripts with a src attribute load from the origin, and JSON data blocks never run, so
    // neither gets a hash. The src test only matches " src=" with a leading blank.
    if (tag.find(" src=") == std::string_view::npos &&
        tag.find("application/json") == std::string_view::npos) {
      // The hash covers exactly the bytes between the opening tag's '>' and "</script>".
      auto digest = sha256(page.substr(tagEnd + 1, end - tagEnd - 1));
      hashes += " 'sha256-" + base64(digest.data(), digest.size()) + "'";
    }
    // 9 is the length of "</script>", so the scan resumes right after this element.
    at = end + 9;
  }
  return "default-src 'self'; script-src 'self'" + hashes +
         "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; font-src 'self' data: blob:; "
         "connect-src 'self' data: blob: http: https:; media-src 'self' data: blob:; worker-src 'self' "
         "blob:; "
         "frame-src 'self' blob: data:; object-src 'none'; base-uri 'self'; form-action 'self'";
}

}  // namespace kest
