// The bulk-list reader of the corpus tools and the cache's file names:
// every line is a pair or a counted skip, a pair holds what its line held,
// and no name made from the input steps out of its folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "corpus/bulk_lists.h"
#include "corpus/rtf_cache.h"
#include "fuzz/fuzz_support.h"

using namespace wb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  BulkList list;
  read_bulk_list(in, list);
  long lines = 0;
  for (size_t pos = 0; pos <= in.size();) {
    size_t end = in.find('\n', pos);
    if (end == std::string::npos) end = in.size();
    std::string_view line(in.data() + pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.empty() && line.front() != '/') ++lines;
    pos = end + 1;
  }
  fuzz::check(long(list.pairs.size()) + list.skipped == lines, "every line a pair or a skip");
  for (const SentencePair& p : list.pairs) {
    const std::string en = p.en.get(), bg = p.bg.get();
    fuzz::check(!en.empty() && bg.size() + (p.bg_mark ? 1 : 0) >= 2, "pair sides");
    fuzz::check(in.find(en + char(p.en_mark)) != std::string::npos, "the English side as written");
    fuzz::check(in.find(bg) != std::string::npos, "the Bulgarian side as written");
  }
  const std::string name = cache_file_name(in.substr(0, 300), ".rtf");
  if (!in.empty()) {
    const std::filesystem::path p = (std::filesystem::path("/cache") / name).lexically_normal();
    fuzz::check(p.parent_path() == std::filesystem::path("/cache"), "the name stays in its folder",
                name);
  }
  return 0;
}
