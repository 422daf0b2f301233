// The numbered interface texts (gl_lang): every slot starts as the
// placeholder "-"; init_messages fills the used slots with their Bulgarian
// texts, except in the English-interface edition, which keeps "-"
// everywhere. Filled once at start-up, then only read.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace wb {

// Interface texts by number.
inline constexpr int kLangSlots = 200;
extern std::array<std::u16string, kLangSlots> gl_lang;

inline constexpr char16_t gl_LH[] = u"-";

// Points every slot at the placeholder.
void reset_interface_texts();
// Fills the used slots unless gl_ENGLISH_VERSION is on.
void init_messages();

}  // namespace wb
