// The running number in the names of spoken clips and of the example pages
// cut from the big RTF file. Two switches of the pronunciation menu shape
// it: AUDIO_OGG_INDEX puts the number ("%06u" and two blanks) in front of
// the name, AUDIO_OGG_INDEX_END puts it (and the word's frequency rank from
// wl_english, when the word has one) behind every tenth name. The counters
// themselves belong to their callers and run from 1 in every session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wb {

// Names are cut to this many bytes.
inline constexpr size_t kClipNameMax = 196;

// `name` with the running number `number` added as the switches say. With
// the front number on, the numbered name is cut to `cut` bytes (clips pass
// kClipNameMax; pages cut the bare name themselves and keep the default);
// the number is never cut, however many digits it has. The end addition
// follows, uncut. Just before a number whose successor is a multiple of 250
// is put in front, pending window messages are dispatched (unfreeze2).
std::string numbered_name(std::string_view name, const char* key, uint32_t number,
                          size_t cut = std::string::npos);

}  // namespace wb
