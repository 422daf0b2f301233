/*
 * Records a folder's words into a speech pack and switches the pack on in the folder's settings.
 * Keys are gathered in order of importance, spoken by espeak-ng, trimmed and faded, and handed to
 * PackMerge; words that can be pieced together from two placed clips are joined afterwards, and
 * those whose join fails are recorded in a second round. The order of the keys matters, because
 * the merge stops adding once its byte budget is reached. The steps also lean on shared state: the
 * loaded folder's lists, espeak-ng's current voice, and the phoneme events left by the clip spoken
 * last.
 */
#include "tools/speech_pack/speech_pack.h"

#include <espeak-ng/speak_lib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <stdexcept>

#include "devtools/export/pause_choice.h"
#include "devtools/tool_world.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "morphology/word_forms.h"
#include "murcli/audio_clips.h"
#include "murcli/espeak_engine.h"
#include "platform/file_replace.h"
#include "speech/pack_writer.h"
#include "speech/reading_keys.h"
#include "speech/syllable_inventory.h"
#include "speech/wav_output.h"
#include "stress/phrase_stress.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"
#include "tools/speech_pack/chunk_render.h"
#include "tools/speech_pack/pack_merge.h"
#include "tools/start_folder/start_folder.h"

namespace wb::speech_pack {
namespace {

constexpr size_t kRate = 48000;
// At 48000 samples a second this is 96 samples, and the 4 ms lengths below are 192.
constexpr size_t kFade = kRate * 2 / 1000;   // samples
// Quiet kept before and after the sound (soft onsets and ends), and the
// silence past the readers' trim: the reading run makes its own pauses,
// so a clip holds the word and little else.
constexpr size_t kKeptQuiet = kRate * 4 / 1000;
constexpr size_t kTailPast = kRate * 4 / 1000;
constexpr int kQuiet = 300;                  // samples below this at the ends are cut

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::string why;
  if (!platform::save_file_replacing(path, bytes, &why))
    throw std::runtime_error("cannot write " + path.string() + ": " + why);
}

// Samples are 16 bits, low byte first; `i` counts samples, not bytes, and must be below half the
// buffer's size.
int16_t sample_at(const std::vector<uint8_t>& b, size_t i) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8));
}

bool has_mark(std::string_view w) { return w.find_first_of("`'") != std::string_view::npos; }

// Adds keys without repeats (keys equal without regard to case are one).
class KeyList {
 public:
  void add(std::string key, std::string spoken) {
    // The folded key goes into the set, but the key is kept as it was spelled. The first of two
    // equal keys wins, with its spoken form.
    if (key.empty() || !seen_.insert(cp1251::to_lower(key)).second) return;
    keys_.push_back({std::move(key), std::move(spoken)});
  }
  // Empties the list but not the set of keys seen, so it is the last call made on a list.
  std::vector<PackKey> take() { return std::move(keys_); }

 private:
  std::vector<PackKey> keys_;
  std::set<std::string> seen_;
};

// The pause clips' lengths (ms), chosen by what each code stands after: a
// comma's short pause, a sentence's (as long as the reading run's), a
// paragraph's, a section's.
struct PauseLength {
  std::string_view code;
  int ms;
};
// A code that pause_clip_codes() lists for a folder needs a row in that folder's table, or
// write_pause_clips throws.
constexpr PauseLength kWav77[] = {{"0023", 250}, {"008", 600}, {"01", 700}, {"02", 300},
                                  {"03", 900},   {"04", 1200}, {"05", 1500}, {"15", 2000}};
constexpr PauseLength kWav78[] = {{"01", 700},  {"016", 400}, {"017", 500},  {"018", 600},
                                  {"02", 300},  {"032", 900}, {"035", 1000}, {"15", 2000}};

}  // namespace

std::string spoken_text(const std::string& key) {
  std::string text = key;
  // The leading digit marks the kind of key and is not spoken: "3ба" is said as "ба". A key that
  // is a lone digit keeps it.
  if (text.size() > 1 && (text[0] == '1' || text[0] == '3' || text[0] == '4' || text[0] == '5')) text.erase(0, 1);
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

std::vector<PackKey> named_keys() {
  KeyList keys;
  for (std::string& k : named_reading_keys()) {
    std::string spoken = spoken_text(k);
    keys.add(std::move(k), std::move(spoken));
  }
  // Function words as the stress passes leave them in a text (half
  // stressed), where the walk's steps name only their plain forms.
  for (std::string_view k : {"ил'и"_cp}) keys.add(std::string(k), std::string(k));
  // One byte is one letter in CP1251, so the loops can walk the strings by char. They offer the 8
  // vowels alone and the 160 pairs of a consonant and a vowel; those already named above are
  // dropped by the list.
  const std::string_view consonants = "бвгджзклмнпрстфхцчшщ"_cp, vowels = "аеиоуъюя"_cp;
  for (char v : vowels) keys.add("3" + std::string(1, v), std::string(1, v));
  for (char c : consonants)
    for (char v : vowels) keys.add("3" + std::string(1, c) + v, std::string(1, c) + v);
  return keys.take();
}

// For a word this offers the word itself, then its preferred marked spelling if there is one. A
// word found in the bulk or manual list also gets its "4" key and its stress variants, which are
// spoken just as they are marked.
std::vector<PackKey> word_keys(const std::vector<std::string>& words, const StressOf& stress_of) {
  static const int prefer = list_tables::b_list_row("b_S3_prefer");
  static const int bulk = list_tables::b_list_row("b_S3_bulk");
  static const int manual = list_tables::b_list_row("b_S3_manual");
  KeyList keys;
  for (const std::string& w : words) {
    const std::string said = stress_of(w);
    keys.add(w, said);
    if (const WordPair* e = find_in_b(prefer, w.c_str()); e && e->value && has_mark(e->value.get()))
      keys.add(e->value.get(), e->value.get());
    if (!find_in_b(bulk, w.c_str()) && !find_in_b(manual, w.c_str())) continue;
    // The key is cut to 64 bytes with its digit counted, while the spoken form stays whole.
    keys.add(("4" + w).substr(0, 64), said);
    const std::string variants = expand_stress(w.c_str());
    size_t at = 0;
    while (at < variants.size()) {
      size_t end = variants.find(kVariantSeparator, at);
      if (end == std::string::npos) end = variants.size();
      const std::string v = variants.substr(at, end - at);
      keys.add(v, v);
      // After the last variant this steps past the end of the string, which ends the loop.
      at = end + kVariantSeparator.size();
    }
  }
  return keys.take();
}

// Finds the span between the first and last sample that reach kQuiet, widens it by the kept quiet,
// fades both ends and adds zeros. `kept_from` gets the input sample the clip starts at, which
// record_clip needs to move phoneme positions into the clip. Input that is quiet throughout yields
// at most its last 192 samples and the zeros.
std::vector<uint8_t> shape_clip(const std::vector<uint8_t>& samples, size_t trimmed_bytes, size_t* kept_from) {
  // In samples, where the trim comes in bytes: a trim of 2000 bytes gives 1000 + 192 samples, so
  // 384 bytes of silence outlast it. Even without a trim the tail is above PackMerge's 64 bytes,
  // so clips with sound in them share their silence.
  const size_t tail = trimmed_bytes / 2 + kTailPast;
  const size_t n = samples.size() / 2;
  size_t first = 0, last = n;
  while (first < n && std::abs(sample_at(samples, first)) < kQuiet) ++first;
  while (last > first && std::abs(sample_at(samples, last - 1)) < kQuiet) --last;
  // Sound that starts at sample 1000 is kept from 808; the test keeps the unsigned subtraction
  // from wrapping when it starts within the first 192.
  first = first > kKeptQuiet ? first - kKeptQuiet : 0;
  if (kept_from) *kept_from = first;
  last = std::min(n, last + kKeptQuiet);
  std::vector<uint8_t> out;
  out.reserve((last - first + tail) * 2);
  const size_t length = last - first;
  for (size_t i = 0; i < length; ++i) {
    double gain = 1.0;
    if (i < kFade) gain = static_cast<double>(i) / kFade;
    // In a clip shorter than two fades both ramps cover the same samples, and the lower gain
    // counts. The first and last samples come out as zero, so the clip meets the silence around it
    // without a step.
    if (length - 1 - i < kFade) gain = std::min(gain, static_cast<double>(length - 1 - i) / kFade);
    const auto v = static_cast<int16_t>(std::lround(sample_at(samples, first + i) * gain));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  out.insert(out.end(), tail * 2, 0);
  return out;
}

namespace {

// espeak-ng's phonemes of one word (its mnemonics, one per item, stress
// signs dropped: `primary` and `secondary` get the items that carried
// them), or empty.
std::vector<std::string> phonemes_of(const std::string& word_1251, std::vector<size_t>* primary = nullptr,
                                     std::vector<size_t>* secondary = nullptr) {
  // espeak-ng reads the word by the voice set at the time, so the Bulgarian voice has to be chosen
  // before this is called.
  const std::string utf8 = cp1251::to_utf8(word_1251);
  const void* text = utf8.c_str();
  // The character that parts the phonemes is passed in the mode's bits from the eighth up. The
  // call reads one clause and moves `text` on, so a single word needs one call.
  const char* got = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, '_' << 8);
  std::vector<std::string> out;
  if (!got) return out;
  std::string item;
  for (const char* p = got;; ++p) {
    if (*p == '_' || *p == ' ' || *p == 0) {
      if (!item.empty()) out.push_back(item);
      item.clear();
      if (*p == 0) break;
      continue;
    }
    if (item.empty() && (*p == '\'' || *p == ',' || *p == '%' || *p == '=')) {
      // The sign comes before its phoneme, so the count of items so far is the index that phoneme
      // will get: "v_'o_d_a" gives the items v, o, d, a and the primary index 1.
      if (*p == '\'' && primary) primary->push_back(out.size());
      if (*p == ',' && secondary) secondary->push_back(out.size());
      continue;
    }
    item += *p;
  }
  return out;
}

// The first character decides, so long or marked forms such as "i:" count as vowels too.
bool vowel_phoneme(const std::string& p) { return std::string_view("aeiou@").find(p[0]) != std::string_view::npos; }

// Per vowel of the word (ascii_cyrillic_vowel, spoken-spelling capitals
// lowered): its mark ('`', '\'' or 0); the word without marks, lowered.
std::vector<char> vowel_marks(const std::string& marked, std::string& plain) {
  // A mark stands before its vowel and waits over consonants until one comes: "в`ода" gives the
  // marks '`' and 0 and the plain word "вода". Of two marks before one vowel the later holds, and
  // a mark with no vowel after it is lost.
  std::vector<char> marks;
  char pending = 0;
  for (char c : marked) {
    if (c == '`' || c == '\'') {
      pending = c;
      continue;
    }
    plain += cp1251::to_lower(c);
    if (ascii_cyrillic_vowel.has(c)) {
      marks.push_back(pending);
      pending = 0;
    }
  }
  return marks;
}

// A marked word as espeak-ng's phoneme input: its own phonemes, stressed
// where the marks say ("'" for "`", "," for "'"). Empty when the phonemes'
// vowels do not match the word's.
std::string stressed_phonemes(const std::string& marked) {
  std::string plain;
  const std::vector<char> mark_of_vowel = vowel_marks(marked, plain);
  const std::vector<std::string> phonemes = phonemes_of(plain);
  const auto vowels = size_t(std::count_if(phonemes.begin(), phonemes.end(), vowel_phoneme));
  // Marks are matched to phonemes by counting vowels, so with unequal counts a stress could land
  // on the wrong one. The voice then says the word as plain text and said_phonemes gives no
  // phonemes.
  if (phonemes.empty() || vowels != mark_of_vowel.size()) return {};
  std::string out;
  size_t v = 0;
  for (const std::string& p : phonemes) {
    // The bar keeps neighbouring mnemonics from being read as one, and said_phonemes splits the
    // string at it again. If the phonemes are v, o, d, a, the word "в`ода" becomes "v|'o|d|a".
    if (!out.empty()) out += '|';
    if (vowel_phoneme(p)) {
      if (mark_of_vowel[v] == '`') out += '\'';
      if (mark_of_vowel[v] == '\'') out += ',';
      ++v;
    }
    out += p;
  }
  return out;
}

}  // namespace

// Gives the stressed vowels by their number in the word, counted from 1, as espeak-ng would stress
// it unaided: marks in the word are taken off first. Phonemes v, o, d, a with the stress on o give
// {1}.
std::vector<int> espeak_stressed_vowels(const std::string& word) {
  std::string plain;
  const size_t vowels = vowel_marks(word, plain).size();
  std::vector<size_t> primary, secondary;
  const std::vector<std::string> phonemes = phonemes_of(plain, &primary, &secondary);
  // A word alone is said with its strongest stress as the main one.
  if (primary.empty()) primary = secondary;
  std::vector<int> out;
  int n = 0;
  for (size_t i = 0; i < phonemes.size(); ++i) {
    if (!vowel_phoneme(phonemes[i])) continue;
    ++n;
    if (std::find(primary.begin(), primary.end(), i) != primary.end()) out.push_back(n);
  }
  // When espeak-ng says more or fewer vowels than are written, the numbers would not point at the
  // word's letters, so there is no answer.
  if (size_t(n) != vowels) out.clear();
  return out;
}

void StressedVowelsAhead::ask(const std::vector<std::string>& words) {
  answers_.reserve(answers_.size() + words.size());
  for (const std::string& w : words)
    if (!answers_.count(w)) answers_.emplace(w, espeak_stressed_vowels(w));
}

// A word that was not asked about ahead is put to espeak-ng on the spot, and its answer is not
// kept.
std::vector<int> StressedVowelsAhead::operator()(const std::string& word) const {
  const auto it = answers_.find(word);
  return it != answers_.end() ? it->second : espeak_stressed_vowels(word);
}

bool syllable_key(std::string_view key) { return key.size() > 1 && key[0] == '3' && ascii_cyrillic.has(key[1]); }

// The phonemes a clip will be spoken with, stress signs in front, in one form for marked and
// unmarked words. Marked words go through stressed_phonemes, as in the voice itself, so that the
// list can be matched with the voice's events. Empty for a text of several words, which therefore
// gets no cuts.
Phonemes said_phonemes(const std::string& spoken) {
  if (spoken.empty() || spoken.find(' ') != std::string::npos) return {};
  Phonemes out;
  if (has_mark(spoken)) {
    const std::string p = stressed_phonemes(spoken);
    size_t at = 0;
    while (at < p.size()) {
      size_t end = p.find('|', at);
      if (end == std::string::npos) end = p.size();
      out.push_back(p.substr(at, end - at));
      at = end + 1;
    }
    return out;
  }
  std::vector<size_t> primary, secondary;
  out = phonemes_of(cp1251::to_lower(spoken), &primary, &secondary);
  for (size_t i : primary) out[i] = "'" + out[i];
  for (size_t i : secondary) out[i] = "," + out[i];
  return out;
}

// The returned voice shares ownership of the engine, so the engine lives as long as some copy of
// the voice does. `unmatched` and `said` are kept as bare pointers and must outlive it. On failure
// the voice is empty and `error` says why.
Voice espeak_bulgarian(std::string& error, long* unmatched, int pace, std::vector<PhonemeAt>* said) {
  auto engine = std::make_shared<murcli::EspeakEngine>();
  if (!engine->Start()) {
    error = "espeak-ng does not start";
    return {};
  }
  const auto voices = engine->Voices();
  // The size of the list stands for "none found"; the loop stops at the first voice that fits.
  size_t chosen = voices.size();
  for (size_t i = 0; i < voices.size() && chosen == voices.size(); ++i)
    if (voices[i].Language == u"402" || voices[i].Name == u"Bulgarian" || voices[i].Name == u"bulgarian") chosen = i;
  if (chosen == voices.size() || !engine->UseVoice(chosen)) {
    error = "espeak-ng has no Bulgarian voice";
    return {};
  }
  engine->SetRate(pace);
  return [engine, unmatched, said](const std::string& spoken, std::vector<uint8_t>& samples, std::string& message) {
    // Marked words go in as phonemes, the rest as text (SSML: the phoneme
    // input is on, and text needs its entities).
    std::u16string input;
    size_t at = 0;
    while (at < spoken.size()) {
      size_t end = spoken.find(' ', at);
      if (end == std::string::npos) end = spoken.size();
      const std::string word = spoken.substr(at, end - at);
      at = end + 1;
      if (word.empty()) continue;
      if (!input.empty()) input += u' ';
      std::string phonemes = has_mark(word) ? stressed_phonemes(word) : std::string();
      // Counts marked words whose phonemes did not fit; they are said below without their marks,
      // with the voice's own stress.
      if (has_mark(word) && phonemes.empty() && unmatched) ++*unmatched;
      if (!phonemes.empty()) {
        input += u"[[" + cp1251::utf8_to_utf16(phonemes) + u"]]";
      } else {
        std::string text = word;
        std::erase(text, '`');
        std::erase(text, '\'');
        input += cp1251::to_utf16(cp1251::to_lower(text));
      }
    }
    struct Collect : murcli::SpeechOutput {
      std::vector<uint8_t> bytes;
      std::vector<PhonemeAt> phonemes;  // samples at the engine's rate
      bool Audio(std::span<const uint8_t> b) override {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return true;
      }
      // The engine gives a byte position, and two bytes make a sample.
      void Phoneme(uint64_t byte, std::string_view name) override { phonemes.push_back({std::string(name), byte / 2}); }
    } collect;
    if (!engine->Speak(input, collect, message)) return false;
    const audio::WaveFormat from = engine->Format();
    samples = audio::ConvertPcm(collect.bytes, from, audio::PcmFormat(kRate, 16, 1), audio::Resampling::fast);
    // Positions move to the pack's rate along with the samples: at an engine rate of 22050, sample
    // 2205 becomes 4800. The list is replaced at each utterance, so it must be read before the
    // voice speaks again.
    if (said) {
      said->clear();
      for (PhonemeAt& p : collect.phonemes)
        said->push_back({std::move(p.name), size_t(uint64_t(p.sample) * kRate / from.SamplesPerSec)});
    }
    return true;
  };
}

namespace {

// The keys a pack records: the first of those equal without regard to case.
std::vector<const PackKey*> distinct_keys(const std::vector<PackKey>& keys) {
  // The result points into `keys`, which must stay alive and unchanged while it is used. Each list
  // from KeyList is free of repeats, but the caller strings several together, so the folding is
  // done again here.
  std::vector<const PackKey*> out;
  std::set<std::string> seen;  // folded keys
  for (const PackKey& key : keys)
    if (seen.insert(cp1251::to_lower(key.key)).second) out.push_back(&key);
  return out;
}

// A key's clip as the pack holds it; empty when the voice cannot speak it.
// With `phonemes`, the phonemes the key is said by (said_phonemes), also
// the places it may be cut at, when the voice's events (`said`) place
// them all.
RenderedKey record_clip(const PackKey& key, const Voice& voice, const Phonemes* phonemes = nullptr,
                        const std::vector<PhonemeAt>* said = nullptr) {
  std::vector<uint8_t> samples;
  std::string error;
  // An empty clip is how a failure travels on: PackMerge::add counts it as failed and the run goes
  // on.
  if (!voice(key.spoken, samples, error) || samples.size() < 2) return {};
  RenderedKey out;
  size_t first = 0;
  out.clip = shape_clip(samples, largest_tail_trim(key.key), &first);
  if (!phonemes || !said) return out;
  std::vector<size_t> starts;
  // Until a closing pause is heard, the last phoneme is taken to run to the end of the clip,
  // silence included.
  size_t end = out.clip.size() / 2;
  for (const PhonemeAt& p : *said) {
    // Events count from the start of the voice's output, the clip from the first sample kept: with
    // 808 samples cut off, an event at 1500 lies at 692. A phoneme that begins in the part cut off
    // starts at 0.
    const size_t at = p.sample > first ? p.sample - first : 0;
    if (!p.name.empty() && p.name[0] == '_') {  // a pause: after the last phoneme, its end
      // Pauses before the last phoneme are passed over, and of those after it the earliest sets
      // the end.
      if (starts.size() == phonemes->size()) end = std::min(end, at);
      continue;
    }
    // The events name some phonemes short ("i" for "i:").
    if (starts.size() >= phonemes->size() || phoneme_sound((*phonemes)[starts.size()])[0] != p.name[0]) return out;
    starts.push_back(at);
  }
  // With fewer events than phonemes the places are not sure, so the clip keeps its sound but gets
  // no cuts, and add_joins will not use it.
  if (starts.size() == phonemes->size()) out.cuts = phoneme_cuts(out.clip, *phonemes, starts, end, kRate);
  return out;
}

// The ways tried for a word to join, the best first: a way fails where a
// clip's phoneme is too short to cut or the voice's events do not place
// its phonemes.
constexpr size_t kJoinWays = 8;

// The words of `joins` said by joining the clips placed: each by its first
// way whose cuts the clips have, unless a key of its spelling is recorded.
void add_joins(const PackJoins& joins, const std::vector<PlacedClip>& sources, PackMerge& merge,
               std::set<std::string>& recorded, PackReport& report) {
  // plans[w] holds the ways for wanted[w], and a way's `a` and `b` index both joins.sources and
  // `sources`, so the two must stay in the same order.
  const std::vector<std::vector<JoinChoice>> plans = plan_joins(joins.sources, joins.wanted, kJoinWays);
  for (size_t w = 0; w < joins.wanted.size(); ++w) {
    const std::string& word = joins.wanted[w].word;
    if (recorded.count(cp1251::to_lower(word))) continue;
    bool joined = false;
    for (const JoinChoice& c : plans[w]) {
      const PlacedClip &a = sources[c.a], &b = sources[c.b];
      // A source that was not added has no cuts, so the size tests rule it out as well; a negative
      // cut marks a place that cannot be used.
      if (c.a_at >= a.cuts.size() || c.b_at >= b.cuts.size() || a.cuts[c.a_at] < 0 || b.cuts[c.b_at] < 0) continue;
      if ((joined = merge.join(word, a, a.cuts[c.a_at], b, b.cuts[c.b_at]))) break;
    }
    ++(joined ? report.joined : report.not_joined);
    // A joined word counts as recorded from here on, which skips a second wanted word of the same
    // spelling and keeps the word out of the round for failed joins.
    if (joined) recorded.insert(cp1251::to_lower(word));
  }
}

}  // namespace

// Runs in two rounds over one merge and one file: the keys are rendered and placed, the joins are
// made from the placed clips, and passed-over words still unsaid are rendered last. The lists are
// written after the pack. File errors throw; a key that cannot be spoken is merely counted.
PackReport write_speech_pack(const std::vector<PackKey>& keys, const Voice& voice,
                             const std::filesystem::path& alt, const PackRender& how) {
  const auto t0 = std::chrono::steady_clock::now();
  PackReport report;
  PackMerge merge(how.budget);
  // The pack goes to its file part by part: this process forks the
  // renderers all along, and a pack held whole (or a buffer written over
  // again) would be memory the forks share and its writes copy.
  const std::filesystem::path pack_file = alt / "audio8" / "audio";
  std::filesystem::create_directories(pack_file.parent_path());
  platform::FileSave out;
  std::string why;
  if (!out.open(pack_file, why)) throw std::runtime_error("cannot write " + pack_file.string() + ": " + why);
  // Set before the first clip is added, so that no part's bytes miss the file. The sink holds
  // `out` and `why` by reference, and a failed write throws out of the whole run.
  merge.send_bytes_to([&](std::span<const uint8_t> bytes) {
    if (!out.write(bytes, why)) throw std::runtime_error("cannot write " + pack_file.string() + ": " + why);
  });
  // The clips that may lend their parts to joined words, by key.
  std::map<std::string, size_t> source_of;
  if (how.joins)
    for (size_t s = 0; s < how.joins->sources.size(); ++s) source_of.emplace(how.joins->sources[s].word, s);
  // One place per source, at the same index; a source not rendered keeps offset -1 and no cuts.
  std::vector<PlacedClip> sources(how.joins ? how.joins->sources.size() : 0);
  std::set<std::string> recorded;  // folded
  // The index of a key that is a join source, or null. The pointer leads into the map, which is
  // not changed after it is filled above.
  auto source = [&](const PackKey& key) -> const size_t* {
    const auto it = source_of.find(key.key);
    return it == source_of.end() ? nullptr : &it->second;
  };
  // What a forked renderer writes to memory stays in its own process, so `render` just returns the
  // clip. The merge, the recorded keys and the sources are changed in `take`.
  auto render = [&](const std::vector<const PackKey*>& distinct) {
    render_in_chunks({.keys = distinct.size(),
                    .render =
                        [&](size_t i) {
                          const PackKey& key = *distinct[i];
                          // Syllables are spoken by their own voice if there is one, else by the
                          // word voice like any other key. The syllable voice gets no phonemes
                          // here, so its clips have no cuts.
                          if (how.syllable_voice && syllable_key(key.key)) return record_clip(key, how.syllable_voice);
                          const size_t* s = source(key);
                          return record_clip(key, voice, s ? &how.joins->sources[*s].phonemes : nullptr,
                                             s ? how.joins->said : nullptr);
                        },
                    .take =
                        [&](size_t i, const RenderedKey& clip) {
                          const PlacedClip placed = merge.add(distinct[i]->key, clip);
                          if (placed.offset >= 0) recorded.insert(cp1251::to_lower(distinct[i]->key));
                          // Stored even when the clip was not added: its empty cuts then tell
                          // add_joins to try another way.
                          if (const size_t* s = source(*distinct[i])) sources[*s] = placed;
                        },
                    .processes = how.workers,
                    .chunk_keys = how.chunk_keys,
                    .counter = how.voice_counter,
                    .dir = alt / "audio8"});
  };
  render(distinct_keys(keys));
  if (how.joins) {
    add_joins(*how.joins, sources, merge, recorded, report);
    // The words passed over for a join that the clips could not make.
    std::vector<PackKey> unjoined;
    for (const PackKey& k : how.joins->passed)
      if (!recorded.count(cp1251::to_lower(k.key))) unjoined.push_back(k);
    // These come last and are still held to the budget, so some may be left out; the count below
    // takes those that got in.
    if (!unjoined.empty()) render(distinct_keys(unjoined));
    for (const PackKey& k : unjoined) report.passed_recorded += recorded.count(cp1251::to_lower(k.key));
  }
  // The commit comes before the lists, so that when it fails no new lists are written for a pack
  // that is not in place.
  if (!out.commit(why)) throw std::runtime_error("cannot write " + pack_file.string() + ": " + why);
  const auto index = merge.writer().part_index(), lists = merge.writer().part_lists();
  write_file(alt / "_b_english_ao8.d", start_folder::packed_list(PackWriter::list_text(index)));
  write_file(alt / "_b_english_ao82.d", start_folder::packed_list(PackWriter::list_text(lists)));
  report.clips = merge.counts().clips;
  report.failed = merge.counts().failed;
  report.over_budget = merge.counts().over_budget;
  report.clip_bytes = merge.counts().clip_bytes;
  report.sound_bytes = uint64_t(merge.writer().size());
  report.pairs = static_cast<long>(index.size() + lists.size());
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

int pause_clip_ms(bool wav78, std::string_view code) {
  for (const PauseLength& p : wav78 ? std::span<const PauseLength>(kWav78) : std::span<const PauseLength>(kWav77))
    if (p.code == code) return p.ms;
  return -1;
}

int write_pause_clips(const std::filesystem::path& alt) {
  int written = 0;
  const PauseClipCodes& codes = pause_clip_codes();
  for (bool wav78 : {false, true}) {
    for (std::string_view code : wav78 ? codes.wav78 : codes.wav77) {
      const int ms = pause_clip_ms(wav78, code);
      if (ms < 0) throw std::runtime_error("no length for the pause clip " + std::string(code));
      // Multiplying before dividing keeps the fraction of a second, and doubling last keeps whole
      // 16-bit samples: at a rate of 22050, 250 ms would be 5512 samples, or 11024 bytes.
      const uint32_t bytes = uint32_t(ms) * kWavRate / 1000 * 2;
      const auto header = wav_header(bytes);
      std::string file(header.begin(), header.end());
      file.append(bytes, '\0');
      write_file(alt / (wav78 ? "wav78" : "wav77") / (std::string(code) + ".wav"), file);
      ++written;
    }
  }
  return written;
}

namespace {

void set_settings(const std::filesystem::path& folder, std::initializer_list<std::pair<const char*, std::string>> keys) {
  const std::filesystem::path path = folder / "settings.txt";
  std::string text;
  {
    // Read as binary so that line ends come through unchanged; the block closes the file before
    // write_file replaces it.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const auto& [key, value] : keys) text = start_folder::set_setting(text, key, value);
  write_file(path, text);
}

// The words of best rank, the best first (equal ranks by their bytes).
std::vector<std::string> best_words(const std::unordered_map<std::string, long>& ranks, size_t n) {
  // A lower number is a better rank. The map has no order of its own, so sorting by rank and then
  // by word gives the same list on each run.
  std::vector<std::pair<long, std::string>> ranked;
  for (const auto& [word, rank] : ranks) ranked.push_back({rank, word});
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> out;
  for (size_t i = 0; i < ranked.size() && i < n; ++i) out.push_back(ranked[i].second);
  return out;
}

// Processor seconds of this process and of its waited-for children.
double cpu_seconds() {
  // A child's time shows up here once it has been waited for, so a difference of two calls covers
  // the renderers that have ended and been collected.
  rusage self{}, children{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return s(self.ru_utime) + s(self.ru_stime) + s(children.ru_utime) + s(children.ru_stime);
}

}  // namespace

// Order matters throughout: the voices must stand before stresses are asked for, the folder must
// be loaded before its syllables and word lists are read, and the keys must be complete before
// joins are planned. `capacity` goes in as the folder's token limit and comes out raised by the
// pack's entries. False means there is no word voice; file errors throw.
bool record_folder_pack(const std::filesystem::path& folder, const std::unordered_map<std::string, long>& ranks,
                        const FolderPackSettings& settings, long& capacity, FolderPack& out, std::string& error) {
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = cpu_seconds();
  set_settings(folder, {{"MAX_TOKENS_IN_ALL_DICTIONARIES", std::to_string(capacity)}});
  // Both the voice and `joins` point at this list, so it has to last until the pack is written.
  std::vector<PhonemeAt> said;  // of the word voice, in the processes that render
  const Voice voice = espeak_bulgarian(error, &out.unmatched, kWordPace, &said);
  if (!voice) return false;
  const Voice syllable_voice = espeak_bulgarian(error, &out.unmatched, kSyllablePace);
  reset_bgmul();
  reset_list_store();
  load_tool_world(folder);
  std::vector<PackKey> keys = named_keys();
  // Every syllable the folder's words can be read by, before the words.
  if (settings.syllables) {
    // Standing before the words, the syllables are the last to suffer when the pack reaches its
    // budget.
    const SyllableInventory syllables = folder_syllable_inventory();
    out.syllable_keys = syllables.keys.size();
    out.syllable_words = size_t(syllables.words + syllables.forms + syllables.latin_words);
    for (const std::string& k : syllables.keys) keys.push_back({k, spoken_text(k)});
  }
  const StressOf stress_of = [](const std::string& w) {
    std::string marked;
    put_stress_on_phrase(w.c_str(), marked, -1, 1, nullptr);
    // A word the stress pass returns nothing for is spoken as it is written.
    return marked.empty() ? w : marked;
  };
  const auto j0 = std::chrono::steady_clock::now();
  std::vector<std::string> passed;
  const std::vector<std::string> words =
      settings.joins ? recorded_words(best_words(ranks, SIZE_MAX), settings.words, keys, stress_of, &passed)
                     : best_words(ranks, settings.words);
  out.words = words.size();
  out.passed_over = passed.size();
  for (PackKey& k : word_keys(words, stress_of)) keys.push_back(std::move(k));
  PackJoins joins;
  if (settings.joins) {
    // Planned from the full list of keys, so nothing may be added to `keys` between here and the
    // recording.
    joins = folder_joins(keys, stress_of);
    joins.passed = word_keys(passed, stress_of);
    joins.said = &said;
    out.join_sources = joins.sources.size();
    out.join_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - j0).count();
  }
  out.workers = std::max(1u, settings.workers);
  out.pack = write_speech_pack(keys, voice, folder / "alt",
                               {.budget = settings.budget,
                                .syllable_voice = syllable_voice,
                                .workers = out.workers,
                                .voice_counter = &out.unmatched,
                                .joins = settings.joins ? &joins : nullptr});
  out.pause_clips = write_pause_clips(folder / "alt");
  capacity += out.pack.pairs;
  // The pack is switched on after its files and the pause clips are written, and the limit is
  // raised by the entries the two lists add.
  set_settings(folder, {{"LOAD_AUDIO8", "1"}, {"MAX_TOKENS_IN_ALL_DICTIONARIES", std::to_string(capacity)}});
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  out.cpu_seconds = cpu_seconds() - c0;
  return true;
}

std::string folder_pack_summary(const FolderPack& p) {
  char line[1024];
  // 96000 is the bytes in a second of sound, 48000 samples of two bytes. The seconds count the
  // clips as readers join them, while the megabytes count what the pack holds, where shared
  // silence is stored once.
  std::snprintf(line, sizeof line,
                "recorded pack: %zu clips (%zu the voice could not speak; %zu syllables of %zu words, forms and "
                "Latin words; %zu words offered, %ld marked words said with the voice's own stress), %.1f s of "
                "sound, %.1f MB (%zu keys left out at its size limit); %zu words joined from the clips of %zu words (%zu found no join, %zu of the "
                "order's words passed over for their joins, %zu of them recorded as their join failed; planned in %.2f s); %d pause clips; %.2f s with %u "
                "workers (processor %.2f s)\n",
                p.pack.clips, p.pack.failed, p.syllable_keys, p.syllable_words, p.words, p.unmatched,
                double(p.pack.clip_bytes) / 96000.0, double(p.pack.sound_bytes) / 1e6, p.pack.over_budget, p.pack.joined,
                p.join_sources, p.pack.not_joined, p.passed_over, p.pack.passed_recorded, p.join_seconds, p.pause_clips, p.seconds, p.workers,
                p.cpu_seconds);
  return line;
}

}  // namespace wb::speech_pack
