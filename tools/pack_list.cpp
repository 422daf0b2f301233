// pack_list: writes the packed twin of each plain list file given:
// "<folder>/name.txt" becomes "<folder>/_name.d" (packed text, a blank and
// the length of the plain text in decimal).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "foundation/list_reader.h"
#include "foundation/packed.h"
#include "platform/fatal_error.h"

namespace {

int pack_file(const std::filesystem::path& plain) {
  std::ifstream in(plain, std::ios::binary);
  if (!in) {
    std::printf("Error: cannot read %s\n", plain.string().c_str());
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > 0xFFFFFFFFu) {
    std::printf("Error: %s is too large\n", plain.string().c_str());
    return 1;
  }
  std::vector<char> packed(wb::packed_capacity(text.size()));
  uint64_t n = wb::malloc_co2(text.data(), uint32_t(text.size()), 0, packed.data(), packed.size());
  auto out_path = plain.parent_path() / wb::packed_list_name(plain.filename().string().c_str());
  std::string bytes(packed.data(), size_t(n));
  bytes += ' ' + std::to_string(text.size());
  std::string why;
  if (!wb::platform::save_file_replacing(out_path, bytes, &why)) {
    std::printf("Error: cannot write %s: %s\n", out_path.string().c_str(), why.c_str());
    return 1;
  }
  std::printf("%s: %zu bytes -> %s: %llu bytes\n", plain.string().c_str(), text.size(),
              out_path.string().c_str(), static_cast<unsigned long long>(n));
  return 0;
}

}  // namespace

namespace {

int run_tool(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: pack_list FILE.txt...\n");
    return 1;
  }
  int rc = 0;
  for (int i = 1; i < argc; ++i) rc |= pack_file(argv[i]);
  return rc;
}

}  // namespace

// A fatal error of the libraries shows its box and ends the tool.
int main(int argc, char** argv) {
  return wb::platform::run_or_exit([&] { return run_tool(argc, argv); });
}
