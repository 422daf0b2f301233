// The packed codec: text of an alphabet packs and unpacks to itself (within
// the promised room), the fast decoder matches the bit-by-bit one on any
// bytes, and no decoder writes past the room it is given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/packed.h"
#include "fuzz/fuzz_support.h"
#include "platform/message_box.h"

using namespace wb;

namespace {

using Pack = uint64_t (*)(const char*, uint32_t, uint32_t, char*, uint64_t);
using Unpack = uint64_t (*)(const char*, uint32_t, uint32_t, char*, uint64_t, uint64_t*);

// Turns any input into text the codec can pack, then checks that unpacking gives that text back.
// The pack and unpack functions passed in must belong to the given alphabet.
template <size_t N>
void round_trip(std::string_view in, const std::array<uint8_t, N>& alphabet, Pack pack,
                Unpack unpack) {
  std::string text;
  // The remainder maps each of the 256 byte values onto an alphabet entry, so no input is
  // rejected: with N = 40, byte 85 takes entry 5.
  for (char c : in) text += char(alphabet[uint8_t(c) % N]);
  std::string packed(packed_capacity(text.size()), '\0');
  const uint64_t n = pack(text.data(), uint32_t(text.size()), 0, packed.data(), packed.size());
  fuzz::check(n <= packed_capacity(text.size()), "packing stays in its room", in);
  fuzz::check(text.size() <= unpacked_bound(n) || text.empty(), "unpacked_bound holds", in);
  // Eight '#' past the text act as a guard; the decoder is told of text.size() bytes only, so a
  // changed guard means it wrote too far.
  std::string back(text.size() + 8, '#');
  uint64_t total = 0;
  const uint64_t m = unpack(packed.data(), uint32_t(n), 0, back.data(), text.size(), &total);
  fuzz::check(m == text.size() && back.compare(0, m, text) == 0, "pack then unpack is the text",
              in);
  fuzz::check(total == text.size(), "the decoded total is the text length", in);
  fuzz::check(back.substr(text.size()) == std::string(8, '#'), "nothing past the room", in);
}

// Feeds raw bytes, not necessarily packed text, to both decoders. The table must be the one that
// matches unpack, or the outputs would differ without a decoder being wrong.
void decoders_agree(std::string_view in, const std::array<uint8_t, kCodeTableSize>& table,
                    Unpack unpack, uint64_t room) {
  std::vector<char> fast(room + 8, '#'), slow(room + 8, '#');
  uint64_t fast_total = 0, slow_total = 0;
  const uint64_t a = unpack(in.data(), uint32_t(in.size()), 0, fast.data(), room, &fast_total);
  const uint64_t b = packed_detail::unpack_reference(
      table, reinterpret_cast<const uint8_t*>(in.data()), in.size(), slow.data(), room,
      &slow_total);
  fuzz::check(a == b && fast_total == slow_total, "fast and reference decoders agree", in);
  // Both buffers start as '#', so comparing them whole also covers the bytes neither decoder
  // wrote.
  fuzz::check(a <= room && fast == slow, "same bytes, nothing past the room", in);
  // The total counts the full decoded length even when output is cut: room 3 and total 10 must
  // return 3.
  fuzz::check(a == std::min<uint64_t>(room, fast_total), "the result is what fitted", in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  build_codec_tables();
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  round_trip(in, kListAlphabet, malloc_co2, malloc_de2);
  round_trip(in, kDictAlphabet, malloc_co, malloc_cd);
  // A room of 0 to 255 taken from the first byte, which stays part of the input, makes outputs get
  // cut at varied places.
  const uint64_t room = size ? data[0] : 0;
  decoders_agree(in, ascii_dc2, malloc_de2, room);
  decoders_agree(in, ascii_dc, malloc_cd, room);
  decoders_agree(in, ascii_dc2, malloc_de2, unpacked_bound(size));
  platform::default_message_box_host().clear();
  return 0;
}
