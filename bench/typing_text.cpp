// typing_text WORDS KEYS HELD_OUT_PROSE TEXT_FILE KEY_FILE
//
// Writes the text and the keys the typing rows type into the running
// program (bench/program_typing.sh): varied real prose, each source taken
// once (bench_text.h, typing_text_1251: the fortunes-bg sayings, the
// held-out prose HELD_OUT_PROSE and the message catalogues' Bulgarian
// messages, 40 lines of each in turn). TEXT_FILE gets the first WORDS words (Windows-1251,
// whole lines); KEY_FILE the Cyrillic words after them letter by letter
// with a space after each, KEYS keys (UTF-8, one a line, "space" for a
// space). Prints "words=N keys=N"; fails when the sources hold fewer.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_text.h"
#include "text/cp1251.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: typing_text WORDS KEYS HELD_OUT_PROSE TEXT_FILE KEY_FILE\n");
    return 2;
  }
  const long words = std::atol(argv[1]);
  const long keys = std::atol(argv[2]);
  if (words <= 0 || keys <= 0) {
    std::fprintf(stderr, "typing_text: WORDS and KEYS are whole numbers above 0\n");
    return 2;
  }
  const wb::bench::TypingText t = wb::bench::typing_text_1251(words, size_t(keys), argv[3], "\n");
  if (t.words < words || t.keys.size() < size_t(keys)) {
    std::fprintf(stderr, "typing_text: the sources hold %ld words and %zu keys after them, not %ld and %ld\n",
                 t.words, t.keys.size(), words, keys);
    return 1;
  }
  std::ofstream(argv[4], std::ios::binary) << t.text;
  std::ofstream key_file(argv[5], std::ios::binary);
  for (char c : t.keys) key_file << (c == ' ' ? std::string("space") : wb::cp1251::to_utf8(std::string(1, c))) << "\n";
  if (!key_file) {
    std::fprintf(stderr, "typing_text: %s cannot be written\n", argv[5]);
    return 1;
  }
  std::printf("words=%ld keys=%zu\n", t.words, t.keys.size());
  return 0;
}
