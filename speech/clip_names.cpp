/*
 * Builds the display name of a clip or page by copying the bare name, then adding the front
 * number, the cut and the end number in that order, so the end addition escapes the cut.
 */
#include "speech/clip_names.h"

#include <algorithm>
#include <cstdio>

#include "base/live_settings.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"

namespace wb {

std::string numbered_name(std::string_view name, const char* key, uint32_t number, size_t cut) {
  std::string out(name);
  char digits[16];
  if (gl_AUDIO_OGG_INDEX) {
    // Number 249 triggers this; the 64-bit sum keeps the largest uint32_t from wrapping to 0,
    // which would pass the test.
    if ((uint64_t(number) + 1) % 250 == 0) unfreeze2();
    std::snprintf(digits, sizeof digits, "%06u", unsigned(number));
    out = std::string(digits) + "  " + out;
    // The number stays whole even when it alone is longer than the cut.
    const size_t keep = std::max(cut, std::string_view(digits).size() + 2);
    if (out.size() > keep) out.resize(keep);
  }
  // Number 20 adds " 20".
  if (gl_AUDIO_OGG_INDEX_END && number % 10 == 0) {
    std::snprintf(digits, sizeof digits, "%u", unsigned(number));
    out += ' ';
    out += digits;
    const WordPair* e = key ? find_in_m(rank_rows::wl_english, key) : nullptr;
    if (e && e->value && *e->value) {
      out += ' ';
      out += e->value;
    }
  }
  return out;
}

}  // namespace wb
