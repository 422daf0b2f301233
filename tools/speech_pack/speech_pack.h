// A recorded pack for the start folder: the parts that reading aloud needs
// most (letter names, syllables of a consonant and a vowel, number words
// and the most frequent words of the word list), each spoken by a speech
// engine's Bulgarian voice, converted to 16-bit mono at 48,000 Hz, cut to
// its sound and written as pack 8 with its part index (b_english_ao8) and
// part lists (b_english_ao82), one part per key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "speech/pack_writer.h"

namespace wb::speech_pack {

// The keys to record, in order, without repeats (1251): letter names,
// syllables, number words, then the `top_words` words of best rank.
std::vector<std::string> pack_keys(const std::unordered_map<std::string, long>& ranks, size_t top_words);

// The text a voice speaks for a key: the class digit and the stress marks
// dropped.
std::string spoken_text(const std::string& key);

// A clip as it goes into the pack: samples of 16-bit mono at 48,000 Hz,
// quiet ends cut, 2 ms fades at both ends and 60 ms of silence behind it
// (the readers' tail trims take silence, not speech).
std::vector<uint8_t> shape_clip(const std::vector<uint8_t>& samples_48k);

// Speaks one text (1251) as 16-bit mono samples at 48,000 Hz; false with a
// message.
using Voice = std::function<bool(const std::string& text, std::vector<uint8_t>& samples, std::string& error)>;

// espeak-ng's Bulgarian voice; empty (with the reason) when there is none.
Voice espeak_bulgarian(std::string& error);

struct PackReport {
  size_t clips = 0;
  size_t failed = 0;         // keys the voice could not speak
  uint64_t sound_bytes = 0;  // in the pack
  long pairs = 0;            // list pairs written
  double seconds = 0;
};

// Records the keys and writes alt/audio8/audio, alt/_b_english_ao8.d and
// alt/_b_english_ao82.d. Throws std::runtime_error naming a file that
// cannot be written.
PackReport write_speech_pack(const std::vector<std::string>& keys, const Voice& voice,
                             const std::filesystem::path& alt);

}  // namespace wb::speech_pack
