// Build tool: writes a C++ source holding every file of the web application's build output as a
// byte array, with a sorted path -> (bytes, content type) table, and the start-up script template.
// Usage: embed_gen <out.cpp> <app dist folder> <start-up script>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "mime.hpp"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A C++ string literal; every byte outside plain printable ASCII as a three-digit octal escape.
void writeLiteral(std::ostream& out, const std::string& bytes) {
  out << '"';
  size_t col = 0;
  for (unsigned char c : bytes) {
    if (col >= 120) {
      out << "\"\n\"";
      col = 0;
    }
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"' && c != '?') {
      out << static_cast<char>(c);
      col += 1;
    } else {
      const char oct[] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                          static_cast<char>('0' + (c & 7))};
      out.write(oct, 4);
      col += 4;
    }
  }
  out << '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: embed_gen <out.cpp> <dist folder> <start-up script>\n";
    return 2;
  }
  try {
    fs::path dist = argv[2];
    std::vector<std::string> paths;
    if (fs::is_directory(dist)) {
      for (const auto& e : fs::recursive_directory_iterator(dist))
        if (e.is_regular_file()) paths.push_back(fs::relative(e.path(), dist).generic_string());
    }
    std::sort(paths.begin(), paths.end());
    std::string tmp = std::string(argv[1]) + ".part";
    {
      std::ofstream out(tmp, std::ios::binary);
      out << "// Generated at build time from " << dist.generic_string() << "; do not edit.\n"
          << "#include \"embedded.hpp\"\n\nnamespace kest::embedded {\n\nnamespace {\n\n";
      for (size_t i = 0; i < paths.size(); ++i) {
        out << "// " << paths[i] << "\nconstexpr char f" << i << "[] =\n";
        writeLiteral(out, readFile(dist / paths[i]));
        out << ";\n\n";
      }
      out << "constexpr char deskInit[] =\n";
      writeLiteral(out, readFile(argv[3]));
      out << ";\n\n}  // namespace\n\nconst Entry kFiles[] = {\n";
      for (size_t i = 0; i < paths.size(); ++i) {
        out << "    {\"" << paths[i] << "\", {f" << i << ", sizeof f" << i << " - 1}, \""
            << kest::contentTypeFor(paths[i]) << "\"},\n";
      }
      if (paths.empty()) out << "    {\"\", {}, \"\"},\n";
      out << "};\nconst std::size_t kFileCount = " << paths.size() << ";\n"
          << "const std::string_view kDeskInit{deskInit, sizeof deskInit - 1};\n\n}  // namespace "
             "kest::embedded\n";
      if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    fs::rename(tmp, argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "embed_gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
