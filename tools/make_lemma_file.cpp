// make_lemma_file: turns a lemma list ("<lemma> <type code>" per line, UTF-8
// or Windows-1251) into the word-form dictionary's files "_a2.txt" (plain)
// and "_a3.d" (packed) in the given folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_replace.h"
#include "foundation/packed.h"
#include "platform/fatal_error.h"
#include "text/cp1251.h"
#include "morphology/word_forms.h"

namespace {

bool looks_utf8(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0xC0 && c <= 0xDF) return true;  // a two-byte lead: Cyrillic in UTF-8
  return false;
}

bool write(const std::filesystem::path& p, const std::string& bytes) {
  std::string why;
  if (wb::platform::save_file_replacing(p, bytes, &why)) return true;
  std::printf("Error: cannot write %s: %s\n", p.string().c_str(), why.c_str());
  return false;
}

}  // namespace

namespace {

int run_tool(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: make_lemma_file LEMMAS.txt OUTPUT_FOLDER\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::printf("Error: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (looks_utf8(text)) text = wb::cp1251::from_utf8(text);
  // One lemma line per line, LF ends, no blank or comment lines.
  std::string lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines += line + "\n";
    start = end + 1;
  }
  // The packed form holds only bytes of the dictionary alphabet; a lemma
  // with another byte (a Latin capital, say) can be kept in "_a2.txt" only.
  wb::build_codec_tables();
  int line_no = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == '\n') ++line_no;
    if (wb::ascii_co[uint8_t(lines[i])].length == 0) {
      std::printf("Error: lemma %d holds byte 0x%02X, which the packed form cannot hold; "
                  "nothing written\n",
                  line_no, unsigned(uint8_t(lines[i])));
      return 1;
    }
  }
  std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  bool ok = write(folder / "_a2.txt", wb::make_lemma_file_a2(lines)) &&
            write(folder / "_a3.d", wb::make_lemma_file_a3(lines));
  return ok ? 0 : 1;
}

}  // namespace

// A fatal error of the libraries shows its box and ends the tool.
int main(int argc, char** argv) {
  return wb::platform::run_or_exit([&] { return run_tool(argc, argv); });
}
