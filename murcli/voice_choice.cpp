/*
 * Finds one voice among up to three engines, sets it up and renders text with it. SelectVoice
 * starts families as it needs them, and choose leaves its result in family_ and ChosenName.
 * InitVoice looks that name up again, applies rate, volume and pitch, and settles two formats:
 * EngineFormat for the output and SpokenFormat for what the engine delivers. Render passes both to
 * the write loop with a device, standard output or file target, so the calls must come in the
 * order SelectVoice, InitVoice, Render. Names are compared in lower case during the search, but by
 * exact spelling once a voice is chosen.
 */
#include "murcli/voice_choice.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "murcli/icu_library.h"
#include "murcli/unicode_text.h"
#include "murcli/wav_output.h"

namespace wb::murcli {
namespace {

bool contains(std::u16string_view haystack, std::u16string_view needle) {
  return haystack.find(needle) != std::u16string_view::npos;
}

// By display name, case aside, equal names in their order; each name's
// lower case made once rather than at every comparison.
void sort_listed(std::vector<ListedVoice>& list) {
  // The index is the second part of the key, so equal names compare by their old position and
  // plain std::sort gives a stable order.
  std::vector<std::pair<std::u16string, size_t>> keys;
  keys.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(lower_span(list[i].display), i);
  std::sort(keys.begin(), keys.end());
  std::vector<ListedVoice> sorted;
  sorted.reserve(list.size());
  // Each index occurs once in keys, so no voice is moved from twice.
  for (const auto& key : keys) sorted.push_back(std::move(list[key.second]));
  list = std::move(sorted);
}

enum class Search { exact, whole_word, language };

// The modes family carries its language as a number, the other two as hexadecimal text that has to
// be parsed first.
int32_t language_of(const ListedVoice& v, EngineFamily family) {
  return family == EngineFamily::modes ? v.info.LanguageId : LanguageFromAttribute(v.info.Language);
}

// The name is the voice's own: its display name before any bracketed
// variant ("English" of "English (Great Britain)").
bool names_voice(const ListedVoice& v, const std::u16string& name) {
  // Without a bracket find gives npos, and substr then keeps the whole name.
  const std::u16string display = lower_units(v.display);
  return display.substr(0, display.find(u" (")) == name;
}

bool names_language(const ListedVoice& v, EngineFamily family, const std::u16string& name) {
  const int32_t language = language_of(v, family);
  // A language of 0 means none was readable, so such a voice cannot match by language name.
  return language > 0 && lower_units(LanguageName(language)) == name;
}

// The search of one family's list; the index of the hit or -1, with
// by_language set when the hit rests on the voice's language. A whole
// word that names a voice or its language comes before the same word
// elsewhere in a name ("english" in "Chinese (Mandarin, latin as
// English)").
long search(const std::vector<ListedVoice>& list, EngineFamily family, const std::u16string& name, int32_t language,
            bool& by_language) {
  // Callers may read by_language only after a hit: the later passes set it before they search, so
  // it can be true beside a result of -1.
  by_language = false;
  if (!name.empty()) {
    // The passes run from strict to loose, each over the whole list, so an exact name further down
    // wins over a looser match near the top. The asked language plays no part until the last pass.
    for (size_t i = 0; i < list.size(); ++i)
      if (lower_units(list[i].display) == name) return static_cast<long>(i);
    // Both tests are made on one voice before the next is looked at, so list order decides between
    // a voice's own name and another voice's language name.
    for (size_t i = 0; i < list.size(); ++i) {
      if (names_voice(list[i], name)) return static_cast<long>(i);
      if (names_language(list[i], family, name)) {
        by_language = true;
        return static_cast<long>(i);
      }
    }
    for (size_t i = 0; i < list.size(); ++i)
      if (MatchWholeWord(name, lower_units(list[i].display))) return static_cast<long>(i);
    by_language = true;
    // The name may be part of a longer word here, which is accepted only when the voice also has
    // the asked language.
    if (language != 0)
      for (size_t i = 0; i < list.size(); ++i)
        if (contains(lower_units(list[i].display), name) && language_of(list[i], family) == language)
          return static_cast<long>(i);
    return -1;
  }
  by_language = true;
  // With no name given, the first voice of the asked language in display order is taken.
  if (language != 0)
    for (size_t i = 0; i < list.size(); ++i)
      if (language_of(list[i], family) == language) return static_cast<long>(i);
  return -1;
}

long search_contained(const std::vector<ListedVoice>& list, const std::u16string& name) {
  // An empty name is found in every string, so without this test the first voice would always be
  // the hit.
  if (name.empty()) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (contains(lower_units(list[i].display), name)) return static_cast<long>(i);
  return -1;
}

// Compares with case, since the name comes from ChosenName, itself a copy of a display name. Of
// equal names the first is returned. The pointer leads into the list and is lost when the list is
// refilled.
const ListedVoice* find_display(const std::vector<ListedVoice>& list, const std::u16string& name) {
  for (const auto& v : list)
    if (v.display == name) return &v;
  return nullptr;
}

// (maximum - minimum) x value / 100, rounded to the nearest, halves to even.
uint32_t scaled(const VoiceEngine::Range& r, int32_t value) {
  // Works in double so that neither the difference nor the product can overflow an integer. A span
  // of 200 at value 50 gives 100; a span of 5 at 50 gives 2.5, which rounds to 2, and a span of 7
  // gives 3.5, which rounds to 4.
  const double x = (static_cast<double>(r.maximum) - static_cast<double>(r.minimum)) * value / 100.0;
  // The step through int64_t matters for a negative value: converting a negative double straight
  // to an unsigned type is undefined, while the integer conversion wraps.
  return static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(x)));
}

std::vector<std::u16string> displays(const std::vector<ListedVoice>& list) {
  std::vector<std::u16string> out;
  for (const auto& v : list) out.push_back(v.display);
  return out;
}

}  // namespace

bool MatchWholeWord(std::u16string_view needle, std::u16string_view haystack) {
  if (needle.empty() || needle.size() > haystack.size()) return false;
  // A rejected place does not end the search. For "anna" in "joanna anna" the hit at 2 fails
  // because of the "o" before it, and the one at 7 has a space before it and the end after it.
  // Only letters block a match, so "anna2" matches too.
  for (size_t at = haystack.find(needle); at != std::u16string_view::npos; at = haystack.find(needle, at + 1)) {
    const bool before_ok = at == 0 || !icu().u_isalpha(haystack[at - 1]);
    const size_t after = at + needle.size();
    const bool after_ok = after >= haystack.size() || !icu().u_isalpha(haystack[after]);
    if (before_ok && after_ok) return true;
  }
  return false;
}

// Reading stops at the first character that is no hexadecimal digit, so "409;9" gives 4 x 256 + 9
// = 1033.
int32_t LanguageFromAttribute(std::u16string_view text) {
  uint64_t value = 0;
  size_t n = 0;
  for (; n < text.size(); ++n) {
    const char16_t c = text[n];
    int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                   : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<uint64_t>(digit);
    // Tested after each digit, which keeps the 64-bit value from overflowing on long input; a
    // number too large for int32_t counts as no language.
    if (value > 0x7FFFFFFF) return 0;
  }
  return static_cast<int32_t>(value);
}

std::u16string VoiceDisplayName(const VoiceToken& t, bool vendor_words) {
  const std::u16string description = t.Description.empty() ? t.Name : t.Description;
  // From here on Name is not empty, so each prefixed result has a name after its word.
  if (t.Name.empty()) return description;
  if (!vendor_words || t.Vendor.empty()) return t.Name;
  // The first fitting test wins. The tests on this lower-case copy ignore case, while the last one
  // compares the vendor text as it was given.
  const std::u16string vendor = lower_span(t.Vendor);
  if (contains(vendor, u"acapela")) return u"Acapela " + t.Name;
  if (contains(vendor, u"at&t")) return u"ATT " + t.Name;
  if (vendor.rfind(u"krevo", 0) == 0) return u"Krevo " + t.Name;
  if (contains(vendor, u"loquendo")) return u"Loquendo " + t.Name;
  if (contains(vendor, u"zelomira")) return u"RHVoice " + t.Name;
  if (t.Vendor == u"TC") return u"TC " + t.Name;
  return t.Name;
}

int32_t AudioFormatTypeOf(int32_t khz, int32_t bits, int32_t channels, int32_t current) {
  static constexpr int32_t kRates[] = {8, 11, 12, 16, 22, 24, 32, 44, 48};
  if (khz == -1 || bits == -1 || channels == -1) return current;
  const auto* it = std::find(std::begin(kRates), std::end(kRates), khz);
  if (it == std::end(kRates) || (bits != 8 && bits != 16) || (channels != 1 && channels != 2)) return current;
  // Each rate takes four numbers: 8-bit mono, 8-bit stereo, 16-bit mono, 16-bit stereo. For 22
  // kHz, 16-bit mono the rate's index is 4, so the result is 4 + 16 + 2 + 0 = 22.
  return 4 + 4 * static_cast<int32_t>(it - std::begin(kRates)) + (bits == 16 ? 2 : 0) + (channels == 2 ? 1 : 0);
}

// Takes ownership of the engines and starts none of them; a family is started when choose first
// needs it.
EngineSet::EngineSet(std::unique_ptr<VoiceEngine> voices, std::unique_ptr<VoiceEngine> platform,
                     std::unique_ptr<VoiceEngine> modes)
    : voices_(std::move(voices)), platform_(std::move(platform)), modes_(std::move(modes)) {}

// family_ begins as voices and returns to it at the start of every choose, so a non-null result
// does not prove that a voice was found.
VoiceEngine* EngineSet::engine() const {
  switch (family_) {
    case EngineFamily::voices: return voices_.get();
    case EngineFamily::platform: return platform_.get();
    case EngineFamily::modes: return modes_.get();
  }
  return nullptr;
}

void EngineSet::start_voices() {
  if (voices_started_) return;
  // Set before the attempt, so a family whose engine is missing or fails to start is not tried
  // again and keeps an empty list.
  voices_started_ = true;
  if (!voices_ || !voices_->Start()) return;
  list_voices();
}

void EngineSet::list_voices() {
  auto tokens = voices_->Voices();
  const size_t n = tokens.size();
  // Everything is cleared first because SelectVoice calls this again after a relist. That also
  // invalidates pointers to the listed voices, so a hit from before must be searched anew.
  descriptions_.clear();
  displays_.clear();
  Sapi5Voices.clear();
  Sapi5VoiceInfos.clear();
  descriptions_.reserve(n);
  displays_.reserve(n);
  Sapi5Voices.reserve(n);
  Sapi5VoiceInfos.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    VoiceToken& t = tokens[i];
    const std::u16string display = VoiceDisplayName(t, true);
    // descriptions_ and displays_ stay in enumeration order and share their index, which
    // default_voice_name relies on; only Sapi5Voices is sorted.
    descriptions_.push_back(t.Description.empty() ? t.Name : t.Description);
    displays_.push_back(display);
    Sapi5VoiceInfos.push_back({display, t.Name});
    // The token is moved last, after its names have been read. The index i goes along because
    // sorting changes the voice's position, while UseVoice needs the engine's own numbering.
    Sapi5Voices.push_back({display, i, std::move(t)});
  }
  sort_listed(Sapi5Voices);
}

// Works like the voices family but without vendor words, and it does not clear its lists, since it
// fills them only once.
void EngineSet::start_platform() {
  if (platform_started_) return;
  platform_started_ = true;
  if (!platform_ || !platform_->Start()) return;
  const auto tokens = platform_->Voices();
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::u16string display = VoiceDisplayName(tokens[i], false);
    PlatformVoices.push_back({display, i, tokens[i]});
    PlatformVoiceInfos.push_back({display, tokens[i].Name});
  }
  sort_listed(PlatformVoices);
}

void EngineSet::start_modes() {
  if (modes_started_) return;
  modes_started_ = true;
  if (!modes_ || !modes_->Start()) return;
  const auto tokens = modes_->Voices();
  for (size_t i = 0; i < tokens.size(); ++i) {
    const VoiceToken& t = tokens[i];
    const std::u16string display = t.Speaker + u" :: " + t.ModeName;
    // A skipped mode still uses up its index, so token stays the engine's number and can be larger
    // than the voice's place in the list.
    if (contains(display, u" 8000 ") && contains(display, u" voice ")) continue;
    Sapi4Voices.push_back({display, i, t});
    if (contains(upper_span(t.Manufacturer), u"ACAPELA GROUP SA")) AcapelaSapi4Voices.push_back(display);
  }
  sort_listed(Sapi4Voices);
}

// Turns the engine's default description into the display name, which the exact pass of search can
// then find. It reads the arrays filled by list_voices, so the family must have been started. Of
// equal descriptions the first counts.
std::u16string EngineSet::default_voice_name() const {
  if (!voices_) return {};
  const std::u16string description = voices_->DefaultVoiceDescription();
  if (description.empty()) return {};
  for (size_t i = 0; i < descriptions_.size(); ++i)
    if (descriptions_[i] == description) return displays_[i];
  return {};
}

bool EngineSet::SelectVoice(const std::u16string& wanted, int32_t language, bool listing) {
  const ListedVoice* hit = choose(wanted, language, listing);
  // A voice list kept between runs that lacks the voice, or whose entry
  // for it is not what the voice's own file says, is made anew once.
  const bool doubtful =
      !hit || (family_ == EngineFamily::voices && !voices_->VoiceCurrent(hit->token, chosen_by_language_));
  // Only a miss in all families or a doubtful voices hit leads here. The second choice is taken
  // without another check, so one call relists at most once.
  if (doubtful && voices_started_ && voices_ && voices_->Relist()) {
    list_voices();
    hit = choose(wanted, language, listing);
  }
  if (!hit) return false;
  ChosenName = hit->display;
  return true;
}

const ListedVoice* EngineSet::choose(const std::u16string& wanted, int32_t language, bool listing) {
  // Clears what an earlier choice left, so after a miss the family is voices and not the last one
  // found.
  family_ = EngineFamily::voices;
  chosen_by_language_ = false;
  std::u16string name = lower_units(wanted);
  const ListedVoice* hit = nullptr;
  bool by_language = false;

  start_voices();
  // Has to follow start_voices, because the default name is looked up in that family's lists. If
  // it stays empty, nothing can match and the choice fails.
  if (name.empty() && language == 0) name = lower_units(default_voice_name());
  // The family order outranks the quality of the match: a loose hit here wins over an exact name
  // in the platform family.
  if (long i = search(Sapi5Voices, EngineFamily::voices, name, language, by_language); i >= 0) {
    hit = &Sapi5Voices[static_cast<size_t>(i)];
    family_ = EngineFamily::voices;
    chosen_by_language_ = by_language;
  }
  // When listing, the remaining families are started even after a hit, only to fill their lists;
  // the hit itself is kept.
  if (!hit || listing) {
    start_platform();
    if (!hit)
      if (long i = search(PlatformVoices, EngineFamily::platform, name, language, by_language); i >= 0) {
        hit = &PlatformVoices[static_cast<size_t>(i)];
        family_ = EngineFamily::platform;
        chosen_by_language_ = by_language;
      }
  }
  if (!hit || listing) {
    start_modes();
    if (!hit)
      if (long i = search(Sapi4Voices, EngineFamily::modes, name, language, by_language); i >= 0) {
        hit = &Sapi4Voices[static_cast<size_t>(i)];
        family_ = EngineFamily::modes;
        chosen_by_language_ = by_language;
      }
  }
  // All three families have been started by now. This last resort takes the name inside any word
  // and whatever the language: "ann" with no language given finds "Joanna" only here.
  if (!hit) {
    const std::pair<std::vector<ListedVoice>*, EngineFamily> order[] = {
        {&Sapi5Voices, EngineFamily::voices}, {&PlatformVoices, EngineFamily::platform},
        {&Sapi4Voices, EngineFamily::modes}};
    for (auto [list, family] : order)
      if (long i = search_contained(*list, name); i >= 0) {
        hit = &(*list)[static_cast<size_t>(i)];
        family_ = family;
        break;
      }
  }
  return hit;
}

// A family not yet started gives an empty list. Full lists need a SelectVoice with listing set, or
// one that found nothing in the earlier families.
VoiceLists EngineSet::voices() const {
  return VoiceLists{displays(Sapi4Voices), displays(Sapi5Voices), displays(PlatformVoices)};
}

std::vector<std::u16string> EngineSet::ListAudioOutputs() {
  // Kept because Render turns the user's number into a device by its place in this same list; the
  // descriptions are for display, the names for opening.
  outputs_ = list_outputs ? list_outputs() : std::vector<AudioOutput>{};
  std::vector<std::u16string> names;
  for (const auto& o : outputs_) names.push_back(o.description);
  return names;
}

bool EngineSet::init_voice_family(VoiceEngine& engine, const std::vector<ListedVoice>& list, bool name_flags,
                                  Options& o) {
  TVoiceSettings& v = o.Voice;
  const ListedVoice* chosen = find_display(list, v.Name);
  if (!chosen || !engine.UseVoice(chosen->token)) return false;
  // InitVoice asks for these flags only for the voices family; for the platform family they stay
  // as they were.
  if (name_flags) {
    const std::u16string upper = upper_span(chosen->display);
    VoiceFlags.OzreliaVoice = contains(upper, u"OZRELIA") && ansi_code_page() != "windows-1252";
    VoiceFlags.NeoSpeechVoice = upper.rfind(u"VW ", 0) == 0 || contains(upper, u"NEOSPEECH");
    VoiceFlags.AlfanumVoice = contains(upper, u"ALFANUM");
  }
  // A rate of 0 or outside -10 to 10 counts as not given: 12 becomes 0 with RateGiven off. This is
  // written back to the caller's options, where render_subtitles later reads it. Pitch is handled
  // the same way.
  if (v.RateGiven && (v.Rate == 0 || v.Rate < -10 || v.Rate > 10)) {
    v.RateGiven = false;
    v.Rate = 0;
  }
  engine.SetRate(v.RateGiven ? v.Rate : 0);
  engine.SetVolume(v.VolumeGiven ? v.Volume : 100);
  if (v.PitchGiven && (v.Pitch == 0 || v.Pitch < -10 || v.Pitch > 10)) {
    v.PitchGiven = false;
    v.Pitch = 0;
  }
  EngineFormat = SpokenFormat = engine.Format();
  // One given part is enough to ask for a format, and the engine's own values fill the rest. An
  // engine at 22050 Hz, 16-bit mono with only two channels asked gives 22, 16 and 2, so type 23.
  if (o.SampleRateKHz != -1 || o.BitDepth != -1 || o.ChannelMode != -1) {
    if (o.SampleRateKHz == -1) o.SampleRateKHz = static_cast<int32_t>(EngineFormat.SamplesPerSec / 1000);
    if (o.BitDepth == -1) o.BitDepth = EngineFormat.BitsPerSample;
    if (o.ChannelMode == -1) o.ChannelMode = EngineFormat.Channels;
    // A combination outside the table leaves the type as it was. If that is still -1, the block
    // below is skipped and the engine's own format is used.
    AudioFormatType = AudioFormatTypeOf(o.SampleRateKHz, o.BitDepth, o.ChannelMode, AudioFormatType);
    if (AudioFormatType != -1) {
      uint32_t rate = static_cast<uint32_t>(o.SampleRateKHz) * 1000;
      // The kHz figure has lost its fraction, so the rates based on 11025 Hz must be restored;
      // plain multiplication would give 22000 instead of 22050.
      if (rate == 11000) rate = 11025;
      if (rate == 22000) rate = 22050;
      if (rate == 44000) rate = 44100;
      const WaveFormat wanted =
          PcmFormat(rate, static_cast<uint16_t>(o.BitDepth), static_cast<uint16_t>(o.ChannelMode));
      // The engine's audio is converted when it cannot speak this format.
      if (engine.SetFormat(wanted)) SpokenFormat = wanted;
      // Set whether or not the engine accepted the format. After a refusal SpokenFormat still
      // holds the engine's own, and the difference between the two tells the write loop what to
      // convert.
      EngineFormat = wanted;
    }
  }
  return true;
}

bool EngineSet::init_modes(Options& o) {
  TVoiceSettings& v = o.Voice;
  const ListedVoice* chosen = find_display(Sapi4Voices, v.Name);
  if (!chosen || !modes_->UseVoice(chosen->token)) return false;
  const uint32_t features = chosen->info.Features;
  // Here the rate is a percentage of the engine's speed range, not a step from -10 to 10, and it
  // is applied only when the voice has the feature and the engine reports a range.
  if (v.RateGiven && (features & kFeatureSpeed))
    if (auto range = modes_->SpeedRange()) modes_->SetSpeed(scaled(*range, v.Rate));
  if (v.PitchGiven && (features & kFeaturePitch))
    if (auto range = modes_->PitchRange()) modes_->SetPitch(scaled(*range, v.Pitch) & 0xFFFF);
  // The asked sample rate, depth and channels are not looked at for this family: output and engine
  // share one format.
  EngineFormat = SpokenFormat = modes_->Format();
  return true;
}

bool EngineSet::InitVoice(Options& o) {
  // The name passes through the options because both start routines look the voice up by
  // Voice.Name. It overwrites any name given by the user, which may have been only part of the
  // full one.
  o.Voice.Name = ChosenName;
  switch (family_) {
    case EngineFamily::voices: return voices_ && init_voice_family(*voices_, Sapi5Voices, true, o);
    case EngineFamily::platform: return platform_ && init_voice_family(*platform_, PlatformVoices, false, o);
    case EngineFamily::modes: return modes_ && init_modes(o);
  }
  return false;
}

void EngineSet::PrintVoiceParams(std::ostream& out) {
  VoiceEngine* e = engine();
  const std::vector<ListedVoice>& list =
      family_ == EngineFamily::modes ? Sapi4Voices : family_ == EngineFamily::platform ? PlatformVoices : Sapi5Voices;
  const ListedVoice* chosen = find_display(list, ChosenName);
  if (!e || !chosen) return;
  const VoiceToken& t = chosen->info;
  auto line = [&](const char* label, const std::u16string& value) { out << label << utf16_to_utf8(value) << "\n"; };
  out << "\n";
  if (family_ == EngineFamily::modes) {
    static const std::pair<int32_t, const char16_t*> kAges[] = {{1, u"Baby"},        {3, u"Toddler"}, {6, u"Child"},
                                                                {14, u"Adolescent"}, {30, u"Adult"},  {70, u"Elderly"}};
    std::u16string age;
    // A code that is not in the table leaves the age empty, and the line is still printed.
    for (auto [code, text] : kAges)
      if (code == t.AgeCode) age = text;
    const std::u16string gender =
        t.GenderCode == 0 ? u"Neutral" : t.GenderCode == 1 ? u"Female" : t.GenderCode == 2 ? u"Male" : u"";
    line("Name: ", t.ModeName);
    line("Manufacturer: ", t.Manufacturer);
    line("Speaker: ", t.Speaker);
    line("Product: ", t.Product);
    line("Age: ", age);
    line("Gender: ", gender);
    line("Language: ", LanguageName(t.LanguageId));
    line("Style: ", t.Style);
    return;
  }
  std::u16string digits;
  for (char16_t c : t.Language) {
    // Characters from 128 up are replaced before the cast, which would otherwise keep only the low
    // byte: U+0141 would become 0x41 and pass as the digit "A".
    if (!std::isxdigit(static_cast<unsigned char>(c < 128 ? c : 0))) break;
    digits += c;
  }
  // Having no digits is kept apart from the number 0: -1 prints an empty language, while 0 is
  // still looked up.
  int32_t language = digits.empty() ? -1 : LanguageFromAttribute(digits);
  if (family_ == EngineFamily::voices && t.Name == u"Lumirava" && digits == u"0") language = 0x600;
  line("Name: ", t.Name);
  if (family_ == EngineFamily::voices) line("Description: ", t.Description);
  line("Vendor: ", t.Vendor);
  line("Age: ", t.Age);
  line("Gender: ", t.Gender);
  line("Language: ", language < 0 ? u"" : LanguageName(language));
  if (family_ == EngineFamily::platform && !t.Version.empty()) line("Version: ", t.Version);
  // These are the output's values, not the engine's, and InitVoice is what sets them.
  out << "Number of channels: " << EngineFormat.Channels << "\n";
  out << "Samples per second: " << EngineFormat.SamplesPerSec << "\n";
  out << "Bits per sample: " << EngineFormat.BitsPerSample << "\n";
}

VoiceTagConverter EngineSet::SubtitleVoiceTags() const {
  if (family_ == EngineFamily::modes) return {};
  // The converter holds its own copy of the voice list, so it stays usable after the lists are
  // refilled or this object is gone.
  return [infos = voice_infos()](std::u16string_view text) { return ConvertVoiceTags(text, infos, Markup::sapi_xml); };
}

bool EngineSet::Render(const RenderRequest& r) {
  VoiceEngine* e = engine();
  std::ostream* out = r.out;
  // While standard output carries the audio, the line goes to standard
  // error: a failure is never left unsaid.
  auto report = [&](const std::string& line) {
    std::ostream* to = r.road == OutputRoad::standard_output ? r.warnings : out;
    if (to) *to << "\n" << line << "\n";
    return false;
  };
  if (!e || !r.lines || !r.options) return false;
  // The voice modes write files only (standard output is refused before).
  if (family_ == EngineFamily::modes && r.road == OutputRoad::standard_output) return false;

  RunFlags no_flags;
  RunFlags& flags = r.flags ? *r.flags : no_flags;
  const bool show_tray = r.options->ShowTray;
  tray = std::make_unique<TrayControl>(flags, show_tray, tray_icon);
  if (show_tray) {
    tray->SetCaptions(UserLocaleId());
    tray->SetHint(tray->TrayTitle + u" [0%]");
    tray->Show();
  }
  // A destructor does the hiding so that each of the many returns below also removes the icon.
  struct HideTray {
    TrayControl& t;
    ~HideTray() {
      t.ShowDeviceItems(false);
      t.Hide();
    }
  } hide{*tray};
  ProgressDisplay progress(r.options->DisplayProgress ? r.progress : nullptr, show_tray ? tray.get() : nullptr);
  WriteLoopSetup setup;
  setup.engine = e;
  setup.voice_infos = &voice_infos();
  setup.voice_flags = VoiceFlags;
  setup.format = EngineFormat;
  setup.engine_format = SpokenFormat;
  setup.lines = r.lines;
  setup.options = r.options;
  setup.dictionaries = r.dictionaries;
  setup.flags = &flags;
  setup.progress = &progress;
  // Clips left out are named where the run's messages go: on standard error
  // while standard output carries the audio.
  ClipReport clips(r.road == OutputRoad::standard_output ? r.warnings : out);
  setup.clips = &clips;
  std::string error;
  if (r.road == OutputRoad::device) {
    // -b and -r count the outputs from 1; 0 is the default one.
    std::string output;
    if (r.options->DeviceIndex > 0) {
      // An existing list is not fetched again, so a number the user picked from it still means the
      // same output. A number past the end leaves the name empty, just as 0 does.
      if (outputs_.empty()) ListAudioOutputs();
      if (static_cast<size_t>(r.options->DeviceIndex) <= outputs_.size())
        output = outputs_[static_cast<size_t>(r.options->DeviceIndex) - 1].name;
    }
    auto device = make_device ? make_device(output) : nullptr;
    if (!device) return report("Error: no sound output device");
    if (!device->Open(EngineFormat, error)) return report("Error: " + error);
    // Shown only once the device is open, so a failed start never offers them.
    tray->ShowDeviceItems(true);
    setup.device_clips = true;
    DeviceTarget target(*device, EngineFormat, flags, r.pause, tray.get());
    if (!RunWriteLoop(setup, target, error)) return report("Error: " + error);
    // The loop can end while the device still has audio to play; a stopped run skips the wait.
    if (!setup.flags->Stopping()) device->Drain();
    // Clips left out make the result false even though the rest was played.
    return !clips.any();
  }
  // The device road has returned by now, so subtitles are rendered only to a file or standard
  // output.
  if (r.options->SubtitleMode) return render_subtitles(r, progress, flags);
  // The voice modes give no timed text and no mouth shapes.
  const bool modes = family_ == EngineFamily::modes;
  TimedText timed(*r.options);
  if (!modes) setup.timed = &timed;
  VisemeLog visemes;
  const bool viseme_file = !modes && r.options->VisemesWanted && r.road == OutputRoad::file;
  if (viseme_file) setup.visemes = &visemes;
  if (r.road == OutputRoad::standard_output) {
    if (!out) return false;
    StdoutTarget target(*out, EngineFormat, r.options->RawOutput, r.options->IgnoreLength);
    // finish runs only after a loop that succeeded, and either failure leaves its reason in error.
    if (!RunWriteLoop(setup, target, error) || !target.finish(error))
      return report("Error: standard output writing error (" + error + ")");
    // Called on its own line because placing it after !clips.any() in the return would skip the
    // saving whenever a clip was left out.
    const bool timed_saved = save_timed_text(r, timed);
    return !clips.any() && timed_saved;
  }
  WavFileTarget target(utf16_to_utf8(r.options->OutputFileName), EngineFormat);
  if (!target.open(error)) return report("Error: wave file stream opening error (" + error + ")");
  if (!RunWriteLoop(setup, target, error)) return report("Error: file saving error (" + error + ")");
  // Stopped before any audio: the old file stays.
  if (flags.Stopping() && target.size() == 0) return !clips.any();
  if (!target.close(error)) return report("Error: file saving error (" + error + ")");
  // The voice modes have no timed text, which counts as saved.
  const bool timed_saved = modes || save_timed_text(r, timed);
  if (viseme_file && !write_visemes(r, visemes)) return false;
  return !clips.any() && timed_saved;
}

bool EngineSet::save_timed_text(const RenderRequest& r, const TimedText& timed) {
  std::vector<std::string> failures;
  if (timed.Save(&failures)) return true;
  // Lets the caller tell lost timed text from other reasons for a false result.
  if (r.timed_text_lost) *r.timed_text_lost = true;
  std::ostream* to = r.road == OutputRoad::standard_output ? r.warnings : r.out;
  for (const std::string& failure : failures)
    if (to) *to << "\nError: " << failure << "\n";
  return false;
}

// Called after the wave file has been closed, so a failure here leaves the finished audio in place
// and only makes the run's result false.
bool EngineSet::write_visemes(const RenderRequest& r, const VisemeLog& visemes) {
  std::string error;
  if (WriteVisemeFile(utf16_to_utf8(r.options->OutputFileName), utf16_to_utf8(r.options->VisemeFileName), visemes,
                      error, &EngineFormat))
    return true;
  if (r.out) *r.out << "\nError: viseme file saving error (" << error << ")\n";
  return false;
}

bool EngineSet::render_subtitles(const RenderRequest& r, ProgressDisplay& progress, RunFlags& flags) {
  std::ostream* out = r.out;
  const bool to_stdout = r.road == OutputRoad::standard_output;
  auto report = [&](const std::string& line) {
    if (out && !to_stdout) *out << "\n" << line << "\n";
    return false;
  };
  const Options& o = *r.options;
  SubtitleRenderSetup setup;
  setup.engine = engine();
  setup.voice_flags = VoiceFlags;
  setup.format = EngineFormat;
  setup.engine_format = SpokenFormat;
  setup.list = &SubtitleList();
  setup.options = &o;
  setup.dictionaries = r.dictionaries;
  setup.flags = &flags;
  setup.progress = &progress;
  // InitVoice has already turned an unusable rate of the voices and platform families into 0 with
  // RateGiven off.
  setup.saved_rate = o.Voice.RateGiven ? o.Voice.Rate : 0;
  VisemeLog visemes;
  // Standard output has no file name to go with a viseme file, so none is made there.
  const bool viseme_file = family_ != EngineFamily::modes && o.VisemesWanted && !to_stdout;
  if (viseme_file) setup.visemes = &visemes;
  std::string error;
  if (to_stdout) {
    if (!out) return false;
    StdoutTarget target(*out, EngineFormat, o.RawOutput, o.IgnoreLength);
    return RenderSubtitles(setup, target, error) && target.finish(error);
  }
  WavFileTarget target(utf16_to_utf8(o.OutputFileName), EngineFormat);
  if (!target.open(error)) return report("Error: wave file stream opening error (" + error + ")");
  if (!RenderSubtitles(setup, target, error)) return report("Error: file saving error (" + error + ")");
  // Stopped before any audio: the old file stays.
  if (flags.Stopping() && target.size() == 0) return true;
  if (!target.close(error)) return report("Error: file saving error (" + error + ")");
  // Reached only when the audio was closed without error; a run stopped before any audio writes no
  // viseme file.
  if (viseme_file) return write_visemes(r, visemes);
  return true;
}

}  // namespace wb::murcli
