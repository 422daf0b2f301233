/*
 * Turns espeak-ng's phoneme text into one stress number per vowel phoneme, in spoken order: 2
 * primary, 1 secondary, 0 none. The library must already be initialised with a voice set.
 */
#include <espeak-ng/speak_lib.h>

#include <string_view>

#include "text/cp1251.h"
#include "tools/speech_pack/speech_pack.h"

namespace wb::speech_pack {

std::vector<int> espeak_text_vowel_stress(const std::string& text) {
  const std::string utf8 = cp1251::to_utf8(text);
  std::vector<int> out;
  const void* at = utf8.c_str();
  // One clause a call; phonemes apart by "_", words by blanks, a stress
  // sign before its syllable's first phoneme.
  while (at) {
    // The call moves the pointer past the clause it read and sets it to null at the end of the
    // text.
    const char* got = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, '_' << 8);
    if (!got) break;
    int pending = 0;
    bool item_start = true;
    for (const char* p = got; *p; ++p) {
      if (*p == '_' || *p == ' ') {
        item_start = true;
        continue;
      }
      // The sign waits in pending across consonants: "v_o_'d_a" gives 0, 2.
      if (item_start && (*p == '\'' || *p == ',' || *p == '%' || *p == '=')) {
        if (*p == '\'') pending = 2;
        if (*p == ',' && pending == 0) pending = 1;
        continue;
      }
      if (item_start && std::string_view("aeiou@").find(*p) != std::string_view::npos) {
        out.push_back(pending);
        pending = 0;
      }
      item_start = false;
    }
  }
  return out;
}

}  // namespace wb::speech_pack
