/*
 * Turns chunks of SSML text into 16-bit mono audio through espeak-ng, reporting words, phonemes
 * and visemes on the way. Start has to come first: it initializes the library once for the process
 * and fills the voice list, from the cache or from espeak-ng itself. UseVoice then picks a voice
 * by its place in that list, and Speak runs a synthesis whose results reach the caller's
 * SpeechOutput through synth_callback before Speak returns. The library's state is shared by the
 * engines of the process, so loading a voice and synthesizing hold one mutex, and two globals
 * record whose voice is loaded.
 */
#include "murcli/espeak_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "murcli/render_routines.h"
#include "murcli/unicode_text.h"
#include "murcli/visemes.h"

namespace wb::murcli {
namespace {

int g_sample_rate = 0;  // 0: not tried yet; -1: failed
// The voice espeak-ng holds as loaded, until a synthesis may have changed
// it (SSML can switch voices): a chunk spoken right after its voice was
// loaded need not load it again.
const void* g_loaded_by = nullptr;
// Means something only while g_loaded_by is set: it is an index into that engine's own list, so
// both have to match before a load is skipped.
size_t g_loaded_voice = SIZE_MAX;

// Lives on Speak's stack for one espeak_Synth call and reaches synth_callback as the user_data of
// the events.
struct SynthContext {
  SpeechOutput* out = nullptr;
  uint64_t bytes = 0;
  // Set once Audio refuses a block; later callbacks then return at once and deliver nothing more.
  bool stopped = false;
  // Code-point index to UTF-16 index of the chunk.
  const std::vector<int32_t>* units = nullptr;
};

// Returning 1 tells espeak-ng to abort the synthesis, 0 to go on. The events of a block are passed
// on before its samples, and events that come without samples are still handled.
int synth_callback(short* samples, int count, espeak_EVENT* events) {
  auto* ctx = static_cast<SynthContext*>(events ? events->user_data : nullptr);
  if (!ctx || ctx->stopped) return 1;
  for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    // Event times are milliseconds of audio and are passed on as byte offsets, two bytes a sample.
    // At 22050 Hz, 500 ms is sample 11025, byte 22050.
    const uint64_t sample = static_cast<uint64_t>(e->audio_position) * static_cast<uint64_t>(g_sample_rate) / 1000;
    if (e->type == espeakEVENT_PHONEME) {
      const char* m = e->id.string;
      // The name sits in a fixed array and has no ending zero when it fills it, hence strnlen. A
      // negative viseme is not reported, while the phoneme still is.
      const int32_t viseme = VisemeOfPhoneme(std::string_view(m, strnlen(m, sizeof e->id.string)));
      if (viseme >= 0) ctx->out->Viseme(sample * 2, viseme);
      ctx->out->Phoneme(sample * 2, std::string_view(m, strnlen(m, sizeof e->id.string)));
      continue;
    }
    if (e->type != espeakEVENT_WORD) continue;
    const auto& units = *ctx->units;
    // espeak-ng counts characters from 1, units from 0. For a chunk of U+1F600, a blank and "a",
    // units is {0, 2, 3, 4}; the word "a" comes as position 3, length 1, so it starts at units[2]
    // = 3 and ends at units[3] = 4.
    const size_t cp = e->text_position > 0 ? static_cast<size_t>(e->text_position - 1) : 0;
    const size_t cp_end = cp + static_cast<size_t>(std::max(e->length, 0));
    // units ends with the chunk's length and so is never empty; a position past the end is held at
    // that last entry.
    const int32_t start = units[std::min(cp, units.size() - 1)];
    const int32_t end = units[std::min(cp_end, units.size() - 1)];
    ctx->out->Word(sample * 2, start, end - start);
  }
  if (samples && count > 0) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
    if (!ctx->out->Audio({bytes, static_cast<size_t>(count) * 2})) {
      ctx->stopped = true;
      return 1;
    }
    ctx->bytes += static_cast<uint64_t>(count) * 2;
  }
  return 0;
}

std::mutex& engine_mutex() {
  static std::mutex m;
  return m;
}

// The languages of an espeak voice: priority byte, name, zero; a zero
// priority ends the list.
std::vector<std::pair<int, std::string>> languages_of(const char* p) {
  std::vector<std::pair<int, std::string>> out;
  // The bytes 5 "en" 0 2 "en-gb" 0 0 give {5, "en"} and {2, "en-gb"}; a null pointer gives an
  // empty list.
  while (p && *p) {
    const int priority = static_cast<unsigned char>(*p++);
    std::string name(p);
    p += name.size() + 1;
    out.emplace_back(priority, std::move(name));
  }
  return out;
}

// Digits are found from the lowest up and each is put in front, so 1033 gives "409". The unsigned
// copy makes a negative id shift down to zero, which ends the loop.
std::u16string hex(int32_t id) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint32_t v = static_cast<uint32_t>(id); v; v >>= 4) s.insert(s.begin(), digits[v & 15]);
  return utf8_to_utf16(s.empty() ? "0" : s);
}

// espeak-ng's own list, mbrola voices left out, each with its language id.
std::vector<EspeakVoice> list_espeak_voices() {
  std::vector<EspeakVoice> voices;
  std::unordered_map<std::string, int32_t> ids;  // many voices share a language
  const espeak_VOICE** list = espeak_ListVoices(nullptr);
  for (; list && *list; ++list) {
    const espeak_VOICE* v = *list;
    if (!v->name || !v->identifier) continue;
    if (std::string_view(v->identifier).substr(0, 3) == "mb/") continue;  // needs mbrola
    EspeakVoice voice{v->name, v->identifier, languages_of(v->languages), v->gender, v->age, 0};
    const std::string first = voice.languages.empty() ? std::string() : voice.languages.front().second;
    auto known = ids.find(first);
    if (known == ids.end()) known = ids.emplace(first, LanguageIdOfTag(first)).first;
    voice.language_id = known->second;
    voices.push_back(std::move(voice));
  }
  return voices;
}

}  // namespace

EspeakEngine::~EspeakEngine() {
  // A later engine may be made at the same address; a pointer left here would make its voice pass
  // as loaded.
  if (g_loaded_by == this) g_loaded_by = nullptr;
}

// Speed grows as 175 * 3^(rate/10), so rate 5 gives 303. The ends meet espeak-ng's limits: rate 10
// would give 525 and is held at 450, rate -10 would give 58 and is raised to 80.
int EspeakEngine::WordsPerMinute(int32_t rate) {
  const double r = std::clamp(rate, -10, 10);
  return std::clamp(static_cast<int>(std::lround(espeakRATE_NORMAL * std::pow(3.0, r / 10.0))), espeakRATE_MINIMUM,
                    espeakRATE_MAXIMUM);
}

bool EspeakEngine::Start() {
  std::lock_guard lock(engine_mutex());
  // The first try decides for the whole process: after a failure no engine tries again. The voice
  // list, in contrast, belongs to each engine, and a repeated Start keeps a filled one, so indexes
  // stay valid.
  if (g_sample_rate == 0) {
    g_sample_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                      espeakINITIALIZE_DONT_EXIT | espeakINITIALIZE_PHONEME_EVENTS);
    if (g_sample_rate <= 0) g_sample_rate = -1;
    else espeak_SetSynthCallback(synth_callback);
  }
  if (g_sample_rate < 0) return false;
  if (voices_.empty()) {
    const char* path = nullptr;
    const char* version = espeak_Info(&path);
    data_path_ = path ? path : "";
    version_ = version ? version : "";
    voices_ = data_path_.empty() ? list_espeak_voices()
                                 : CachedVoiceList(VoiceCacheFile(), CurrentVoiceCacheKey(version_, data_path_),
                                                   list_espeak_voices, &from_cache_, notes_);
  }
  return true;
}

bool EspeakEngine::VoiceCurrent(size_t index, bool by_language) {
  if (!from_cache_) return true;
  if (index >= voices_.size()) return false;
  const EspeakVoice& v = voices_[index];
  const std::string first = v.languages.empty() ? std::string() : v.languages.front().second;
  if (by_language && v.language_id != LanguageIdOfTag(first)) return false;
  // A voice file is a few lines; more than this is no voice file.
  constexpr size_t kMaxVoiceFile = 64 * 1024;
  std::ifstream in(voice_file(index), std::ios::binary);
  // One byte more than the limit is asked for, so that a larger file shows by its length instead
  // of passing as a cut one.
  std::string text(kMaxVoiceFile + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text.size() <= kMaxVoiceFile && VoiceFileDeclares(text, v);
}

// Replaces a cached list by a fresh one from espeak-ng. Indexes taken before no longer hold, so
// the caller has to choose again with UseVoice; until then Speak loads no voice. A second call
// returns false, as the list is no longer a cached one.
bool EspeakEngine::Relist() {
  if (!from_cache_) return false;
  std::lock_guard lock(engine_mutex());
  voices_ = ListAndSaveVoices(VoiceCacheFile(), CurrentVoiceCacheKey(version_, data_path_), list_espeak_voices,
                              notes_);
  from_cache_ = false;
  // The numbers of the voices changed.
  file_failed_ = SIZE_MAX;
  have_voice_ = false;
  if (g_loaded_by == this) g_loaded_by = nullptr;
  return true;
}

// Tokens keep the order of voices_, so a token's position is the index that UseVoice and
// VoiceCurrent take.
std::vector<VoiceToken> EspeakEngine::Voices() {
  std::vector<VoiceToken> tokens;
  tokens.reserve(voices_.size());
  const std::u16string version = utf8_to_utf16(espeak_Info(nullptr));
  for (const auto& v : voices_) {
    VoiceToken t;
    t.Description = utf8_to_utf16(v.name);
    t.Name = t.Description;
    t.Vendor = u"eSpeak NG";
    if (v.language_id) t.Language = hex(v.language_id);
    t.Gender = v.gender == 2 ? u"Female" : v.gender == 1 ? u"Male" : u"";
    if (v.age) t.Age = utf8_to_utf16(std::to_string(v.age));
    t.Version = version;
    tokens.push_back(std::move(t));
  }
  return tokens;
}

std::u16string EspeakEngine::DefaultVoiceDescription() {
  // The voice whose language is the user's, then any of the user's
  // language, then English.
  std::string wanted;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) {
      wanted = value;
      break;
    }
  // "de_AT.UTF-8" becomes "de-at" with the base "de"; "C.UTF-8" becomes "c", which is taken as
  // English.
  wanted = wanted.substr(0, wanted.find_first_of(".@"));
  std::replace(wanted.begin(), wanted.end(), '_', '-');
  for (auto& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (wanted.empty() || wanted == "c" || wanted == "posix") wanted = "en";
  const std::string base = wanted.substr(0, wanted.find('-'));
  // A tag has to equal a voice's language name in full. Within one tag the lowest priority number
  // wins and, among equals, the voice listed first.
  for (const std::string& tag : {wanted, base, std::string("en")}) {
    const EspeakVoice* best = nullptr;
    int best_priority = 0;
    for (const auto& v : voices_)
      for (const auto& [priority, language] : v.languages)
        if (language == tag && (!best || priority < best_priority)) {
          best = &v;
          best_priority = priority;
        }
    if (best) return utf8_to_utf16(best->name);
  }
  return {};
}

std::filesystem::path EspeakEngine::voice_file(size_t index) const {
  std::error_code ec;
  std::filesystem::path file = std::filesystem::path(data_path_) / "voices" / voices_[index].identifier;
  // The path under "lang" is returned without a check that it exists; load_voice falls back to the
  // name when the file does not load.
  if (!std::filesystem::is_regular_file(file, ec))
    file = std::filesystem::path(data_path_) / "lang" / voices_[index].identifier;
  return file;
}

// Call with engine_mutex held, since it changes the library's voice and, through loaded, the
// globals that describe it.
bool EspeakEngine::load_voice(size_t index) {
  const EspeakVoice& v = voices_[index];
  // From its file, which spares espeak-ng listing every voice; espeak-ng
  // finds some files only by name (those with capitals in it).
  if (index != file_failed_ && !data_path_.empty()) {
    const std::filesystem::path file = voice_file(index);
    if (espeak_ng_SetVoiceByFile(file.c_str()) == ENS_OK) return loaded(index);
    // The next load of this voice goes straight to its name. Only one index is kept, so a failure
    // of another voice replaces it.
    file_failed_ = index;
  }
  if (espeak_SetVoiceByName(v.name.c_str()) == EE_OK) return loaded(index);
  return !v.languages.empty() && espeak_SetVoiceByName(v.languages.front().second.c_str()) == EE_OK &&
         loaded(index);
}

bool EspeakEngine::loaded(size_t index) {
  g_loaded_by = this;
  g_loaded_voice = index;
  return true;
}

// The choice is stored only after the load succeeded, so a failed call leaves the earlier choice
// in place for Speak.
bool EspeakEngine::UseVoice(size_t index) {
  if (index >= voices_.size()) return false;
  std::lock_guard lock(engine_mutex());
  if (!load_voice(index)) return false;
  chosen_ = index;
  have_voice_ = true;
  return true;
}

void EspeakEngine::SetRate(int32_t rate) { rate_ = rate; }
void EspeakEngine::SetVolume(int32_t volume) { volume_ = std::clamp(volume, 0, 100); }

WaveFormat EspeakEngine::Format() const {
  return PcmFormat(g_sample_rate > 0 ? static_cast<uint32_t>(g_sample_rate) : 22050, 16, 1);
}

bool EspeakEngine::Speak(std::u16string_view chunk, SpeechOutput& out, std::string& error) {
  if (g_sample_rate <= 0) {
    error = "speech engine not started";
    return false;
  }
  std::lock_guard lock(engine_mutex());
  espeak_SetSynthCallback(synth_callback);
  // Each synthesis clears g_loaded_by, so the first chunk after UseVoice skips this load and later
  // chunks repeat it.
  if (have_voice_ && (g_loaded_by != this || g_loaded_voice != chosen_)) load_voice(chosen_);
  espeak_SetParameter(espeakRATE, WordsPerMinute(rate_), 0);
  espeak_SetParameter(espeakVOLUME, volume_, 0);
  const std::string text = utf16_to_utf8(chunk);
  // UTF-16 index of every code point (and of the end).
  std::vector<int32_t> units;
  for (size_t i = 0; i < chunk.size(); ++i) {
    units.push_back(static_cast<int32_t>(i));
    // A surrogate pair is one character to espeak-ng, so its second unit gets no entry of its own.
    if (chunk[i] >= 0xD800 && chunk[i] < 0xDC00 && i + 1 < chunk.size()) ++i;
  }
  units.push_back(static_cast<int32_t>(chunk.size()));
  SynthContext ctx;
  ctx.out = &out;
  ctx.units = &units;
  // Cleared before the call, so that a failed synthesis also forces the next chunk to load its
  // voice.
  g_loaded_by = nullptr;
  // The size counts the ending zero. Output is synchronous, so the callbacks are over when this
  // returns and ctx and units may live on the stack.
  const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                           espeakCHARS_UTF8 | espeakSSML | espeakPHONEMES | espeakENDPAUSE, nullptr,
                                           &ctx);
  if (result != EE_OK) {
    error = "speech synthesis failed";
    return false;
  }
  return true;
}

}  // namespace wb::murcli
