// Turns an English-Bulgarian dictionary in dictd form (a .index file and a
// .dict or .dict.dz file) into a b_en_bg list file: one Windows-1251 line
// per headword, "key value", sorted as the list store sorts. How entries
// become rows: tools/dictd/dictd_convert.h. Refused index lines are named
// on standard error, and the counts of every case the conversion met are
// printed at its end.
//
//   dictd_to_b_en_bg INDEX DICT OUT_FILE
#include <zlib.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "foundation/file_replace.h"
#include "tools/dictd/dictd_convert.h"

namespace {

// The whole .dict text; false when it cannot be read (gzread reads a plain
// file as it is).
bool read_dict(const std::string& path, std::string& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[1 << 16];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  const bool ok = n == 0;
  gzclose(f);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: dictd_to_b_en_bg INDEX DICT OUT_FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string index((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string dict;
  if (!read_dict(argv[2], dict) || dict.empty()) {
    std::cerr << "cannot read " << argv[2] << "\n";
    return 1;
  }
  const wb::dictd::Result r = wb::dictd::convert(index, dict);
  for (const std::string& why : r.refused) std::cerr << argv[1] << ": " << why << "\n";
  std::string why;
  if (!wb::save_file_replacing(argv[3], wb::dictd::list_text(r.rows), &why)) {
    std::cerr << "cannot write " << argv[3] << ": " << why << "\n";
    return 1;
  }
  std::cerr << argv[3] << ": " << wb::dictd::summary(r.counts);
  return 0;
}
