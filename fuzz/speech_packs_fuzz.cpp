// The pack index and part lists: any list of part-list entries decodes
// without reading or writing outside its data (continuation entries without
// a base are refused), decoded names are 1 to 3 bytes without a marker
// byte, a list the writer compresses decodes to its names, aliases round-
// trip, and an index value pointing anywhere reads nothing outside the pack.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_store_types.h"
#include "fuzz/fuzz_support.h"
#include "speech/packs.h"
#include "speech/speech_lists.h"
#include "speech/speech_state.h"
#include "text/cp1251.h"

using namespace wb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  reset_speech_state();
  // Lines "key<TAB>value": the part lists; the same bytes are pack 8.
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::string_view line : fuzz::split_lines(in)) {
    const size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos) continue;
    rows.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return cp1251::icmp(a.first, b.first) < 0; });
  std::vector<WordPair> pairs;
  for (const auto& [k, v] : rows) pairs.push_back({k.c_str(), v.c_str()});
  auto& lists = b_glob[speech_row::b_english_ao82];
  auto& index = b_glob[speech_row::b_english_ao8];
  lists.first = index.first = pairs.data();
  lists.count = index.count = static_cast<long>(pairs.size());
  set_audio_pack_bytes(8, std::vector<uint8_t>(data, data + size));

  for (const auto& [key, value] : rows) {
    std::string out;
    const int r = uncompress_audio82(key.c_str(), out);
    fuzz::check(r == 1 || r == -1, "part lists answer 1 or -1", key);
    size_t at = 0;
    while (r == 1 && at < out.size()) {
      size_t end = out.find(' ', at);
      if (end == std::string::npos) end = out.size();
      const std::string_view name = std::string_view(out).substr(at, end - at);
      // (A blank inside a malformed run splits it; the pieces are then
      // missing parts, named when read.)
      fuzz::check(name.size() <= 3, "decoded names are at most 3 bytes", out);
      fuzz::check(name.find_first_of(std::string_view("/\x01\x03", 3)) == std::string_view::npos,
                  "decoded names hold no marker", out);
      at = end + 1;
    }
    std::vector<uint8_t> clip;
    const int64_t got = audio_to_buffer(key.c_str(), kPackListFirst + 8, clip);
    fuzz::check(got < 0 || static_cast<size_t>(got) == clip.size(), "a clip is as long as its result", key);
    fuzz::check(clip.size() <= size, "a clip lies inside its pack", key);
  }
  // Names the writer accepts come back from their compressed form.
  std::vector<std::string> names;
  for (size_t i = 0; i + 3 <= size && names.size() < 64; i += 3) {
    std::string name(in.substr(i, 1 + static_cast<unsigned char>(in[i]) % 3));
    if (name.find_first_of(std::string_view(" /\x01\x03\0", 5)) == std::string::npos) names.push_back(name);
  }
  std::string joined;
  for (const auto& n : names) joined += (joined.empty() ? "" : " ") + n;
  fuzz::check(decompress_audio_parts(compress_audio_parts(names)) == joined, "compressed names decode", joined);
  uint32_t count = 0;
  for (size_t i = 0; i < 4 && i < size; ++i) count = count << 8 | data[i];
  count %= 4032758016u;  // 252^4: the most four digits hold
  fuzz::check(decompress_alias252(compress_alias252(count)) == count, "aliases round-trip");
  reset_speech_state();
  lists = {};
  index = {};
  return 0;
}
