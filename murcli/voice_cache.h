// The espeak-ng voice list, kept between runs. Listing the voices makes
// espeak-ng read every voice file (some 330); a run that only needs the list
// (the default voice, -n, -l) reads it from a small text file in the user's
// cache folder instead. The file names the espeak-ng version, its data
// folder and the modification time of every folder of voice files; a file
// that differs in any of them, or that does not parse whole, is ignored and
// written anew from espeak-ng's own list. The cache only ever saves work: a
// cache that cannot be read or written leaves the run as it was without one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wb::murcli {

// One voice as espeak-ng lists it (mbrola voices left out).
struct EspeakVoice {
  std::string name, identifier;
  std::vector<std::pair<int, std::string>> languages;  // priority, language; the first is the voice's own
  int gender = 0, age = 0;
  int32_t language_id = 0;  // of the first language; 0 when it has none

  bool operator==(const EspeakVoice&) const = default;
};

// What a cached list was made from.
struct VoiceCacheKey {
  std::string version, data_path;
  // Folder below data_path ("voices", "lang/zls", ...) and its modification
  // time in nanoseconds, in walking order.
  std::vector<std::pair<std::string, int64_t>> folders;

  bool operator==(const VoiceCacheKey&) const = default;
};

// The key of espeak-ng's data folder as it is now: the folders "voices" and
// "lang" and every folder below them (symbolic links followed).
VoiceCacheKey CurrentVoiceCacheKey(std::string version, const std::filesystem::path& data_path);

// The cache file's text; empty when a field cannot be written in it (a tab
// or line end in a name).
std::string FormatVoiceCache(const VoiceCacheKey& key, const std::vector<EspeakVoice>& voices);
// The voices of a cache file's text made under `key`; nothing when the text
// was made under another key or is not whole.
std::optional<std::vector<EspeakVoice>> ParseVoiceCache(std::string_view text, const VoiceCacheKey& key);

// $XDG_CACHE_HOME/murcli/espeak-voices, else ~/.cache/murcli/espeak-voices;
// empty when neither folder is known.
std::filesystem::path VoiceCacheFile();

// The list from `file` when it holds one made under `key`; else the list
// from `list_voices`, saved to `file` for the next run (quietly left unsaved
// when that fails). An empty `file` only lists.
std::vector<EspeakVoice> CachedVoiceList(const std::filesystem::path& file, const VoiceCacheKey& key,
                                         const std::function<std::vector<EspeakVoice>()>& list_voices);

}  // namespace wb::murcli
