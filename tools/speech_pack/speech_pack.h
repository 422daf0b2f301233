// The recorded pack of the start folder (pack 8 with its part index
// b_english_ao8 and part lists b_english_ao82: a key's sound, then the
// silence that ends it, one part shared by every clip that ends in as
// much): every key
// the readers of a reading run and the token reader ask for by name
// (speech/reading_keys.h), the syllables of a consonant and a vowel, every
// syllable the folder's words are read by (speech/syllable_inventory.h),
// and the words running text uses most (tools/start_folder/pack_words.h)
// as the reading run asks for them, each spoken by a speech engine's Bulgarian voice with the stress the
// folder gives it, converted to 16-bit mono at 48,000 Hz and cut to its
// sound. Beside it, the pause clips that the phrase exporter's speech texts
// name ("wav77", "wav78": silences).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/speech_pack/chunk_render.h"
#include "tools/speech_pack/word_joins.h"

namespace wb::speech_pack {

// A key of the pack and what its clip says: words (1251) with their stress
// marks, "`" before the stressed vowel and "'" before a half-stressed one;
// a word without marks is said as the voice itself stresses it.
struct PackKey {
  std::string key;
  std::string spoken;
};

// What a named key says: a leading class digit dropped, "_" a blank, the
// marks kept ("5кр`ай_на" says "кр`ай на").
std::string spoken_text(const std::string& key);

// The keys recorded before any word of the text: the named reading keys
// and the syllables of a consonant and a vowel ("3бе"), without repeats.
std::vector<PackKey> named_keys();

// The stress the folder gives a word: the word as spoken, with its marks.
using StressOf = std::function<std::string(const std::string& word)>;

// The keys of words (the most frequent first) as a reading run asks for
// them: the word, said with `stress_of`; for a word of b_S3_prefer also its
// preferred form; for a word of variable stress (b_S3_bulk, b_S3_manual)
// its "4" key, said as the preferred form, and each of its variants. Needs
// those lists in the store.
std::vector<PackKey> word_keys(const std::vector<std::string>& words, const StressOf& stress_of);

// A clip as it goes into the pack: samples of 16-bit mono at 48,000 Hz,
// quiet ends cut, 2 ms fades at both ends and silence behind it: the tail
// the readers trim off the key's sound (`trimmed_bytes`: largest_tail_trim,
// wav_output.h) and 4 ms more, so that the trims take silence, not speech.
// `kept_from` (when given) gets the first sample of `samples_48k` kept.
std::vector<uint8_t> shape_clip(const std::vector<uint8_t>& samples_48k, size_t trimmed_bytes,
                                size_t* kept_from = nullptr);

// Says a PackKey's spoken text as 16-bit mono samples at 48,000 Hz; false
// with a message.
using Voice = std::function<bool(const std::string& spoken, std::vector<uint8_t>& samples, std::string& error)>;

// The voice's pace in espeak-ng's rate steps (murcli's: 175 words a minute
// times 3 to the steps / 10). Words two steps above the default (218 words
// a minute): a word alone takes about as long as in running speech.
// Syllables five (303): a word read by its syllables then takes about as
// long as its own clip would, where at the words' pace it took twice that.
inline constexpr int kWordPace = 2;
inline constexpr int kSyllablePace = 5;

// A syllable key: "3" and a Cyrillic letter first ("3про", also the
// letter names "3бъ"); "3" and a digit is a number's.
bool syllable_key(std::string_view key);

// Where a phoneme the voice said begins: its name as the voice's events
// give it (no stress sign; a pause's begins with "_") and its first sample
// in the voice's samples at 48,000 Hz.
struct PhonemeAt {
  std::string name;
  size_t sample = 0;
};

// espeak-ng's Bulgarian voice at a pace; empty (with the reason) when there
// is none.
// A marked word is said from the voice's own phonemes of the word with the
// stress moved to the marked vowel (so the vowels reduce as they do
// around that stress); a word whose phonemes do not match its vowels is
// said as the voice stresses it (counted in `unmatched`). `said`, when
// given, gets the phonemes of each text said, as the voice places them.
Voice espeak_bulgarian(std::string& error, long* unmatched = nullptr, int pace = kWordPace,
                       std::vector<PhonemeAt>* said = nullptr);

// The phonemes espeak-ng's voice says a word by (1251, with or without
// stress marks, as a PackKey's spoken text): its own phonemes of the word,
// stressed where the marks say; empty for a word it would say as it
// stresses it although marked (see espeak_bulgarian), or for more than one
// word.
Phonemes said_phonemes(const std::string& spoken);

// espeak-ng's own stress of a word (1251) said alone, its Bulgarian voice
// in use (espeak_bulgarian): the numbers of the vowels that carry its
// primary stress (its secondary ones when it gives none); empty when the
// vowels of its phonemes are not the word's.
std::vector<int> espeak_stressed_vowels(const std::string& word);
// espeak-ng's stress of a text (1251) said whole, clause by clause, its
// Bulgarian voice in use: for each vowel of its phonemes in order, 2 where
// its primary stress falls, 1 a secondary one, 0 none. Numbers and
// abbreviations are said as words, so their vowels count.
std::vector<int> espeak_text_vowel_stress(const std::string& text);
// The same, the words asked ahead (while nothing else uses espeak-ng, on a
// thread beside other work) and kept by word; a word not asked ahead is
// asked when wanted. Each answer is the one espeak_stressed_vowels gives.
class StressedVowelsAhead {
 public:
  void ask(const std::vector<std::string>& words);
  std::vector<int> operator()(const std::string& word) const;
  size_t asked() const { return answers_.size(); }

 private:
  std::unordered_map<std::string, std::vector<int>> answers_;
};

struct PackReport {
  size_t clips = 0;
  size_t joined = 0;         // words said by two clips' parts (word_joins.h)
  size_t not_joined = 0;     // words to join that no way of joining served
  size_t passed_recorded = 0;  // keys of words passed over for a join, recorded as it failed
  size_t failed = 0;         // keys the voice could not speak
  size_t over_budget = 0;    // keys left out: the pack had reached its size
  uint64_t sound_bytes = 0;  // in the pack
  uint64_t clip_bytes = 0;   // of the clips as the readers join them (their shared silences counted in each)
  long pairs = 0;            // list pairs written
  double seconds = 0;
};

// Words the pack says by joining its clips (word_joins.h): the keys that
// may lend their clips (JoinWord::word the key as recorded) and the words
// to join, each a key unless a key of its spelling is recorded; `said`,
// where the word voice leaves the phonemes of what it said last
// (espeak_bulgarian), is read in the processes that render.
struct PackJoins {
  std::vector<JoinWord> sources, wanted;
  // Keys recorded after the joins, each unless its word was joined (the
  // words of the pack's order passed over for their joins).
  std::vector<PackKey> passed;
  const std::vector<PhonemeAt>* said = nullptr;
};

// The joins of the start folder's pack (its lists and word forms in the
// store): the keys of single words as sources, every form of their lemmas
// that no key says as the words to join, each said with `stress_of`, and a
// form of a preferred stress (b_S3_prefer) under its marked key as well,
// which is what the reading run asks for; a word of variable stress, which
// the reading run asks for by its "4" key, is none of them.
PackJoins folder_joins(const std::vector<PackKey>& keys, const StressOf& stress_of);

// The words a pack records, from `ranked` (the most used first), at most
// `n`: a word that the clips of `keys` and of the words taken before it
// would join (a form of one of their lemmas whose stem and ending they
// say, word_joins.h) is passed over, its clip left to the joins (listed in
// `passed`, for the pack to record when its join fails); a word of
// variable stress (which the reading run asks for by its "4" key) is always
// taken, and a word of a preferred stress unless its marked key joins too.
std::vector<std::string> recorded_words(const std::vector<std::string>& ranked, size_t n,
                                        const std::vector<PackKey>& keys, const StressOf& stress_of,
                                        std::vector<std::string>* passed = nullptr);

// How a pack is rendered: `budget` (once the pack holds that many bytes the
// keys left are not recorded, but counted); `workers` processes side by
// side (chunk_render.h: the pack is the same byte for byte whatever their
// number); `voice_counter`, a counter the voice adds to (espeak_bulgarian's
// `unmatched`), gets the processes' counts; `joins`, the words
// joined from the clips after them.
struct PackRender {
  uint64_t budget = UINT64_MAX;
  Voice syllable_voice = {};  // says the syllable keys; empty: the voice does
  unsigned workers = 1;
  long* voice_counter = nullptr;
  size_t chunk_keys = kChunkKeys;  // keys a process renders
  const PackJoins* joins = nullptr;
};

// Records the keys in order and writes alt/audio8/audio, alt/_b_english_ao8.d
// and alt/_b_english_ao82.d; a key recorded already (without regard to
// case) is passed over. The voice speaks in child processes, never in this
// one; their chunk files (in alt/audio8) are deleted. Throws
// std::runtime_error naming a file that cannot be written, or when a child
// fails.
PackReport write_speech_pack(const std::vector<PackKey>& keys, const Voice& voice,
                             const std::filesystem::path& alt, const PackRender& how = {});

// Writes the pause clips the speech texts name, silences of the length
// chosen for each code, as alt/wav77/<code>.wav and alt/wav78/<code>.wav.
// Returns the clips written; throws std::runtime_error naming a file that
// cannot be written, or a code no length is chosen for.
int write_pause_clips(const std::filesystem::path& alt);

// The length chosen for a pause clip in ms; -1 for a code without one.
int pause_clip_ms(bool wav78, std::string_view code);

struct FolderPack {
  PackReport pack;
  size_t syllable_keys = 0;   // syllables of the folder's words recorded
  size_t syllable_words = 0;  // words, forms and Latin words they came from
  size_t words = 0;      // words of the folder offered, the most used first
  long unmatched = 0;    // marked words the voice said with its own stress
  size_t join_sources = 0;  // keys that may lend their clips to joined words
  double join_seconds = 0;  // finding the words to join and their phonemes
  size_t passed_over = 0;   // words of the order left to the joins
  int pause_clips = 0;
  unsigned workers = 1;
  double seconds = 0;    // the whole step, the folder's loading included
  double cpu_seconds = 0;  // the same in processor time, the workers' included
};

// The start folder's pack: the named keys, the syllables of the folder's
// words (unless `syllables` is off) and the `words` running text uses most, rendered
// by `workers` processes.
struct FolderPackSettings {
  size_t words = 15800;
  // The pack's size limit in bytes: a key past it is left out (counted),
  // the pack's order first to be recorded first.
  uint64_t budget = 989'800'000;
  unsigned workers = 1;
  bool syllables = true;
  bool joins = true;  // the forms of the words' lemmas joined from their clips
};

// The start folder's step: with the store's capacity set to `capacity` the
// folder is loaded as the tools load it; the named keys, the folder's
// syllables and the words of best rank (`ranks`: folded word -> its place
// in the order the pack takes words in, pack_words.h) are said with the stress
// the folder gives them (its phrase stress) and recorded; the pause clips
// are written; settings.txt loads the pack, and `capacity` grows by its
// pairs. Settings.txt takes `capacity` in any case; without the voice no
// pack is written and `error` says why (false).
bool record_folder_pack(const std::filesystem::path& folder, const std::unordered_map<std::string, long>& ranks,
                        const FolderPackSettings& settings, long& capacity, FolderPack& out, std::string& error);

// What the step did, as lines for the build's report.
std::string folder_pack_summary(const FolderPack& pack);

}  // namespace wb::speech_pack
