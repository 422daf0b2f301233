// The Bulgarian text window's token table: whatever the text, the tokens
// stand in text order inside it, each word is the text at its offset (an
// apostrophe may come back as 0x27), only the last token may lack a word,
// the guards behind the table are empty, and a text beyond the table's
// capacity is refused with the table left empty.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "corpus/bg_text_table.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/spelling_fuzz_store.h"
#include "pipeline/tokens/token_tables.h"

using namespace wb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::load_spelling_store();
    opt[opt_row::MAX_WORDS_IN_FILE].int_value = 2048;  // small: the refusal path is reachable
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    smake2();
    return true;
  }();
  (void)ready;
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const BgTextBuild b = build_bgtext_table(text, 0);
  const long n = long(sen_nd2 - sen_floor2);
  fuzz::check(n == b.tokens, "the count is the table's");
  if (b.refused) {
    fuzz::check(n == 0, "a refused text leaves the table empty");
    return 0;
  }
  size_t blanks = 0;
  while (blanks < text.size() && text[blanks] == ' ') ++blanks;
  int32_t last = -1;
  for (long i = 0; i < n; ++i) {
    const TextToken& t = sen_floor2[i];
    const size_t len = std::strlen(t.word);
    fuzz::check(t.offset >= last, "offsets in text order");
    fuzz::check(size_t(t.offset) + len <= text.size(), "a word inside the text");
    for (size_t k = 0; k < len && k < kTokenTextMax; ++k)
      fuzz::check(text[size_t(t.offset) + k] == t.word[k] || t.word[k] == '\'', "the word is the text at its offset",
                  fuzz::shown(t.word));
    fuzz::check(len > 0 || i == n - 1, "only the last token lacks a word");
    last = t.offset;
  }
  for (int g = 0; g < 1024; ++g)
    fuzz::check(!sen_nd2[g].word[0] && !sen_nd2[g].separator[0], "empty guards behind the table");
  return 0;
}
