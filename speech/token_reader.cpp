/*
 * Speaks numbers and short tokens, or queues them as whole clips. read_3_7 asks read_8 first, then
 * looks for a clip in packs 3, 7 and 6, then tries the key as digits, and spells it last. A chosen
 * clip is not written as sound: choose counts it and adds a line to the clip list, a step that
 * does nothing while gl_fl_audio_bulk is null.
 */
#include "speech/token_reader.h"

#include <set>

#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "speech/number_words.h"
#include "speech/packs.h"
#include "speech/speech_lists.h"
#include "speech/wav_output.h"
#include "text/cp1251.h"

namespace wb {

std::FILE* gl_fl_audio_bulk = nullptr;

namespace {

// Keys being read byte by byte: the stand-in clip of a failed silence is
// read by the same procedure and must not bring itself again.
std::set<std::string> g_spelling;

void choose(const std::string& clip, int pack) {
  const std::string text = clip + "__" + std::to_string(pack);
  PutInG4(kClipChoiceSet, text.c_str());
  print_to_gl_fl_audio_bulk(clip, kPackListFirst + pack);
}

}  // namespace

void print_to_gl_fl_audio_bulk(const std::string& word, int list) {
  if (!gl_fl_audio_bulk) return;
  std::string quoted;
  for (char c : word) {
    // An apostrophe closes the quoted name, is written escaped and opens the name again: д'а
    // becomes д'\''а.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  std::fprintf(gl_fl_audio_bulk, "file '.\\%d\\%s.%s'\r\n", list - kPackListFirst, quoted.c_str(), "opus");
}

void read_number(const std::string& text, std::FILE* log) {
  for (std::string_view word : spoken_number_words(text)) {
    if (word == "и"_cp || word == "нула"_cp)
      read_8_no_search(std::string(word), 0, log);
    else
      read_8(std::string(word), 0, log);
  }
}

int read_3_7(const std::string& key, int spell) {
  if (read_8(key, 0, nullptr) == 1) return 1;
  static constexpr int kWholeOrder[] = {3, 7, 6};
  for (int pack : kWholeOrder) {
    if (const WordPair* entry = find_in_b(kPackListFirst + pack, key.c_str())) {
      (void)entry;
      choose(key, pack);
      return 1;
    }
  }
  if (IsDigitsOnlyStrict(key.c_str())) {
    read_number(key, nullptr);
    return 1;
  }
  if (!spell) return -1;
  // A key already being spelled counts as spoken, which ends the recursion.
  if (!g_spelling.insert(key).second) return 1;
  for (char c : key) {
    const std::string byte(1, c);
    if (find_in_b(kPackListFirst + 7, byte.c_str()))
      choose(byte, 7);
    else if (find_in_b(kPackListFirst + 3, byte.c_str()))
      choose(byte, 3);
    else
      choose(".чук3"_cp.data(), 3);
    // read_8_silence gives -1 while the part lists are not loaded; a clip then takes the place of
    // the pause.
    if (read_8_silence(4) == -1) read_3_7(".тт.оо02"_cp.data(), 1);
  }
  g_spelling.erase(key);
  return 1;
}

void reset_token_reader() {
  gl_fl_audio_bulk = nullptr;
  g_spelling.clear();
}

}  // namespace wb
