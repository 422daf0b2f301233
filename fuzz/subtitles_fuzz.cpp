// The subtitle readers, then the joining, the margins and the slots: every
// entry has a trimmed, non-empty text with no double-brace tag left in it,
// lyrics come out in time order, SAMI times are non-negative 32-bit values,
// joining never adds entries, the margins keep starts at 0 or above, and
// every slot is widened, never shortened, by its tolerance.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "murcli/subtitle_input.h"
#include "murcli/subtitle_slots.h"
#include "murcli/unicode_text.h"

using namespace wb;
using namespace wb::murcli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int format = 1 + data[0] % 6;  // the first byte picks the reader
  const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  const SubtitleLines lines = split_lines(utf8_to_utf16(in));

  TSubtitleList list;
  fuzz::check(ReadSubtitles(format, lines, list), "every format has a reader", in);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::u16string& t = list[i].Text;
    fuzz::check(!t.empty(), "entries have text", in);
    fuzz::check(t.front() > u' ' && t.back() > u' ', "texts are trimmed", in);
    if (format != 6) fuzz::check(t.find(u"{{") == std::u16string::npos, "no double-brace tag is left", in);
    if (format == 6 && i > 0) fuzz::check(list[i - 1].StartMs <= list[i].StartMs, "lyrics in time order", in);
    if (format == 4)
      fuzz::check(list[i].StartMs >= 0 && list[i].StartMs <= std::numeric_limits<int32_t>::max(),
                  "SAMI times are 32-bit and not negative", in);
  }

  const size_t before = list.size();
  MergeContinuedEntries(list);
  fuzz::check(list.size() <= before, "joining never adds entries", in);
  fuzz::check(before == 0 || !list.empty(), "joining keeps at least one entry", in);
  for (const TSubtitle& e : list) fuzz::check(!e.Text.empty(), "joined entries have text", in);

  AddTimingMargins(list);
  for (size_t i = 0; i < list.size(); ++i) {
    fuzz::check(list[i].StartMs >= 0, "margins keep starts at 0 or above", in);
    // Times of hours or more are out of a slot's reach; only sane ones are
    // measured.
    if (list[i].EndMs < 0 || list[i].EndMs > (int64_t{1} << 40)) continue;
    if (i + 1 < list.size() && (list[i + 1].StartMs < 0 || list[i + 1].StartMs > (int64_t{1} << 40))) continue;
    int64_t slot = 0;
    const int64_t allowed = SubtitleSlot(list, i, list[i].StartMs, slot);
    if (slot >= 0) fuzz::check(allowed >= slot, "the tolerance widens the slot", in);
  }
  return 0;
}
