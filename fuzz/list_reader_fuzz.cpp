// The list reader, plain and packed: every pair it stores obeys the line
// rules (a key of key characters, a value with no blank or tab at
// either end), the pairs come out in key order, and the packed twin of the
// same text gives the same pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_reader.h"
#include "foundation/packed.h"
#include "fuzz/fuzz_support.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

constexpr size_t kRoom = 64;

struct Pair {
  std::string key;
  bool has_value;
  std::string value;
  bool operator==(const Pair&) const = default;
};

std::vector<Pair> read(uint8_t packed, std::string_view input) {
  std::vector<WordPair> room(kRoom);
  const long n = fl_to_list(room, fuzz::scratch(), "b_fuzz.txt", 1, 1, packed);
  fuzz::check(n >= 0 && size_t(n) <= kRoom, "the count fits the room", input);
  std::vector<Pair> out;
  for (long i = 0; i < n; ++i) {
    const WordPair& p = room[size_t(i)];
    // A line that begins with a byte that is neither a key character nor a
    // gap has an empty key.
    fuzz::check(p.key != nullptr, "every pair has a key", input);
    for (const char* k = p.key; *k; ++k)
      fuzz::check(is_list_key_char(uint8_t(*k), true), "keys hold key characters only", input);
    if (p.value) {
      const std::string_view v = p.value.get();
      // A NUL byte in a line ends its texts early, so only NUL-free input is
      // held to the trimmed form. (A key ended by a control byte at the line
      // end has an empty value, not none.)
      if (input.find('\0') == std::string_view::npos)
        fuzz::check(v.empty() || (v.front() != ' ' && v.front() != '\t' && v.back() != ' ' &&
                                  v.back() != '\t' && v.find('\n') == std::string_view::npos),
                    "values are trimmed single lines", input);
    }
    if (i > 0)  // keys in order; equal keys keep their file order (with a box)
      fuzz::check(cp1251::icmp(room[size_t(i - 1)].key, p.key) <= 0, "pairs are in key order",
                  input);
    out.push_back({p.key.get(), p.value != nullptr, p.value ? p.value.get() : ""});
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  fuzz::clear_scratch();
  fuzz::put("b_fuzz.txt", in);
  const std::vector<Pair> plain = read(0, in);

  // The packed twin: the packed text, a blank, the unpacked length.
  std::string packed(packed_capacity(size), '\0');
  packed.resize(malloc_co2(in.data(), uint32_t(size), 0, packed.data(), packed.size()));
  packed += " " + std::to_string(size);
  fuzz::put(packed_list_name("b_fuzz.txt"), packed);
  platform::default_message_box_host().clear();
  const std::vector<Pair> twin = read(1, in);
  fuzz::check(twin == plain, "the packed twin reads the same pairs", in);

  reset_list_texts();
  platform::default_message_box_host().clear();
  return 0;
}
