// The espeak-ng voice list, kept between runs. Listing the voices makes
// espeak-ng read every voice file (some 330); a run that only needs the list
// (the default voice, -n, -l) reads it from a small text file in the user's
// cache folder instead. The file names the espeak-ng version, its data
// folder and the modification time of every folder of voice files; a file
// that differs in any of them, or that does not parse whole, is ignored and
// written anew from espeak-ng's own list. The cache only ever saves work: a
// cache that cannot be read or written leaves the run as it was without one.
//
// The file is read only when it is a regular file of this user's with one
// link and of a sane size (never through a symbolic link, never a FIFO or
// a device, which could block or never end), and it is never written
// through: an entry of another kind is replaced by a new regular file, or,
// where it cannot be removed, left alone with a note. A voice the run
// chooses from a cached list is checked against its own voice file (see
// VoiceFileDeclares); a list that fails the check, or lacks the asked
// voice, is made anew once (the engine's Relist).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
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

// A cache file larger than this is not read (and a list whose text would
// be larger is not saved).
inline constexpr size_t kMaxVoiceCacheBytes = 1 << 20;

// The cache file's bytes, when it is a regular file (not a symbolic link)
// owned by this user, with one link and at most kMaxVoiceCacheBytes;
// nothing otherwise. Never blocks: a FIFO or a device is not opened.
std::optional<std::string> ReadVoiceCacheFile(const std::filesystem::path& file);

// Saves text as the cache file through the save path. An entry that is
// not a regular file of this user's with one link (a symbolic or hard link,
// a FIFO, another user's file) is removed first, so that a new regular
// file takes its name and nothing is written through it. False with the
// reason when the entry cannot be removed (it stays as it was) or the save
// fails.
bool SaveVoiceCacheFile(const std::filesystem::path& file, std::string_view text, std::string& why);

// What a voice file (espeak-ng's text format) says of its voice: the
// "name", "language" (with its priority, 5 when not given) and "gender"
// (with the age; male when not given) lines; the identifier and language
// id are not filled.
EspeakVoice ReadVoiceFileHeader(std::string_view text);
// Whether a voice file's text declares the voice a list holds: the same
// name, languages, gender and age.
bool VoiceFileDeclares(std::string_view file_text, const EspeakVoice& voice);

// The list from `file` when it holds one made under `key` (from_cache
// set); else the list from `list_voices`, saved to `file` for the next run
// (quietly left unsaved when the save fails; an entry that cannot be
// replaced is named on `notes`). An empty `file` only lists.
std::vector<EspeakVoice> CachedVoiceList(const std::filesystem::path& file, const VoiceCacheKey& key,
                                         const std::function<std::vector<EspeakVoice>()>& list_voices,
                                         bool* from_cache = nullptr, std::ostream* notes = nullptr);
// The list from `list_voices`, saved to `file` as CachedVoiceList saves it.
std::vector<EspeakVoice> ListAndSaveVoices(const std::filesystem::path& file, const VoiceCacheKey& key,
                                           const std::function<std::vector<EspeakVoice>()>& list_voices,
                                           std::ostream* notes = nullptr);

}  // namespace wb::murcli
