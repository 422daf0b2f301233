// The one way the text run asks for speech. Recorded-part speech is not
// part of this program yet: until it is, asking speaks nothing.
#pragma once

namespace wb {

// Pronounces an English or Bulgarian word (1251) from the recorded packs.
void say_word_outer(const char* word);

}  // namespace wb
