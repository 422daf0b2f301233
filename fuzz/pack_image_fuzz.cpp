// Unpacking a pack whose index and sums are any text, and the word tools
// over any bytes: nothing is read outside the pack, every problem names a
// clip of the index, every clip of the index comes out once, and the
// stressed word and the syllable pieces stay within their input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/audio_pack_tools.h"
#include "devtools/reader_variants.h"
#include "foundation/char_classes.h"
#include "fuzz/fuzz_support.h"

using namespace wb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool classes = (init_ascii_LETTERS_arrays(), true);
  (void)classes;
  const std::string in(reinterpret_cast<const char*>(data), size);
  PackImage image;
  image.pack.assign(data, data + size);
  size_t at = 0, n = 0;
  while (at < in.size()) {
    size_t end = in.find('\n', at);
    if (end == std::string::npos) end = in.size();
    const std::string line = in.substr(at, end - at);
    at = end + 1;
    const size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank), value = blank == std::string::npos ? "" : line.substr(blank + 1);
    (n++ % 3 == 2 ? image.sums : image.index).emplace_back(key, value);
  }
  std::vector<PackClip> clips;
  const std::vector<PackProblem> problems = unpack_clips(image, clips);
  fuzz::check(clips.size() + problems.size() >= image.index.size(), "every clip given or named", in);
  for (const PackClip& c : clips) fuzz::check(c.bytes.size() <= image.pack.size(), "clip within the pack", in);
  for (const PackProblem& p : problems) {
    bool listed = false;
    for (const auto& [key, value] : image.index) listed = listed || key == p.clip;
    fuzz::check(listed, "a problem names a clip of the index", in);
  }

  std::string word;
  if (get_stress_word(in.c_str(), word) == 1) fuzz::check(word.size() < 128 && in.find(word) != std::string::npos,
                                                          "stressed word from the text", in);
  const std::string line = in.substr(0, in.find('\n'));
  size_t total = 0;
  for (const std::string& piece : sylable_pieces(line)) total += piece.size();
  fuzz::check(total <= line.size(), "pieces within the word", in);
  return 0;
}
