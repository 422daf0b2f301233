// The dictd converter: whatever the index and data hold, it ends, its rows
// have unique keys in the list store's order, and the list file it makes
// reads back through the list reader exactly as the rows were written.
// Input: two bytes (little-endian) giving the index's length, the index,
// then the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/message_box.h"
#include "text/cp1251.h"
#include "tools/dictd/dictd_convert.h"

using namespace wb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t n = std::min(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
  const dictd::Result r = dictd::convert(in.substr(2, n), in.substr(2 + n));

  fuzz::check(r.counts.rows == long(r.rows.size()), "the row count is the rows'", in);
  fuzz::check(long(r.refused.size()) == r.counts.refused_index_lines + r.counts.refused_headwords,
              "every refusal is named", in);
  for (size_t i = 0; i < r.rows.size(); ++i) {
    const dictd::Row& row = r.rows[i];
    fuzz::check(!row.key.empty() && row.key[0] != '/', "keys are not empty and no comment", in);
    for (char c : row.key) fuzz::check(is_list_key_char(uint8_t(c), true), "keys hold key characters only", in);
    for (char c : row.value) fuzz::check(uint8_t(c) >= 0x20, "values hold no control byte", in);
    fuzz::check(row.value.empty() || (row.value.front() != ' ' && row.value.back() != ' '), "values are trimmed",
                in);
    if (i > 0) fuzz::check(cp1251::icmp(r.rows[i - 1].key, row.key) < 0, "keys unique and in order", in);
  }

  fuzz::clear_scratch();
  fuzz::put("b_en_bg.txt", dictd::list_text(r.rows));
  std::vector<WordPair> room(r.rows.size() + 1);
  const long read = fl_to_list(room, fuzz::scratch(), "b_en_bg.txt", 1, 1, 0);
  fuzz::check(read == long(r.rows.size()), "the list reader reads every row", in);
  for (long i = 0; i < read; ++i) {
    const WordPair& p = room[size_t(i)];
    const dictd::Row& row = r.rows[size_t(i)];
    fuzz::check(p.key && row.key == p.key.get(), "keys read back as written", in);
    fuzz::check(row.value == (p.value ? p.value.get() : ""), "values read back as written", in);
  }
  reset_list_texts();
  platform::default_message_box_host().clear();
  return 0;
}
