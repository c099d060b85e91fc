/*
 * Maps a path's file extension to a content type by a case-insensitive scan of a fixed table,
 * falling back to a generic binary type.
 */
#include "mime.hpp"

#include <array>
#include <utility>

namespace kest {

std::string_view contentTypeFor(std::string_view path) {
  // The template count must equal the number of entries; entries stay lowercase because only the
  // path's letters are folded.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
  }};
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Only the last dot of the last segment counts: "x.d/a.min.JS" gives ".JS", which matches ".js";
  // a name without a dot gets the fallback.
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    std::string_view ext = name.substr(dot);
    for (const auto& [e, type] : types) {
      if (ext.size() != e.size()) continue;
      bool same = true;
      for (size_t i = 0; i < e.size() && same; ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        same = c == e[i];
      }
      if (same) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace kest
