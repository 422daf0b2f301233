/*
 * Keeps the list of espeak voices in a text file so that a later run need not gather it again.
 * CachedVoiceList reads the file and parses it against a key; when either step gives nothing,
 * ListAndSaveVoices calls the supplied function and tries to store its result. The key holds the
 * version, the data path and the modification times of the voice folders, so a change in one of
 * them makes the stored list stale. FormatVoiceCache and ParseVoiceCache must change together, as
 * one reads what the other writes. Separately, VoiceFileDeclares checks a list entry against the
 * text of a voice file.
 */
#include "murcli/voice_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "murcli/unicode_text.h"
#include "platform/file_replace.h"

namespace wb::murcli {
namespace {

// The first line of the cache must equal this exactly, so changing the text makes files with the
// earlier one count as unusable.
constexpr std::string_view kMagic = "murcli espeak voices 1";
constexpr int kMaxDepth = 8;  // against folder links that loop

int64_t mtime_ns(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// Records `relative` and every folder below it, by name.
void walk_folders(const std::filesystem::path& root, const std::string& relative, int depth,
                  std::vector<std::pair<std::string, int64_t>>& out) {
  const std::string full = (root / relative).string();
  struct stat st {};
  if (::stat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    // A missing folder is recorded with -1 rather than left out, so the key changes once it
    // appears with a real time.
    out.emplace_back(relative, -1);
    return;
  }
  out.emplace_back(relative, mtime_ns(st));
  if (depth >= kMaxDepth) return;
  DIR* dir = ::opendir(full.c_str());
  if (!dir) return;
  std::vector<std::string> children;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    bool is_dir = e->d_type == DT_DIR;
    // Some file systems report no type, and a link reports only that it is one; stat follows the
    // link to tell whether a folder is behind it.
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat child {};
      is_dir = ::stat((full + "/" + e->d_name).c_str(), &child) == 0 && S_ISDIR(child.st_mode);
    }
    if (is_dir) children.emplace_back(name);
  }
  ::closedir(dir);
  // readdir promises no order, while the key keeps its folders in sequence; without the sort an
  // unchanged tree could look changed.
  std::sort(children.begin(), children.end());
  for (const auto& child : children) walk_folders(root, relative + "/" + child, depth + 1, out);
}

// Tab and line feed separate the fields and lines of the cache and there is no escaping, so a text
// holding either cannot be stored.
bool writable(std::string_view field) { return field.find_first_of("\t\n") == std::string_view::npos; }

bool writable_language(std::string_view language) {
  return !language.empty() && language.find_first_of("\t\n,:") == std::string_view::npos;
}

template <typename Int>
bool parse_int(std::string_view text, Int& value) {
  // from_chars stops at the first character that does not fit, so the end is checked too: "12x" is
  // refused, as are a leading blank, a plus sign and a number too large for Int.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  // Yields one part more than there are separators: "a,,b" gives "a", "" and "b", and an empty
  // text gives one empty part. Callers may thus use the first part unchecked.
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::vector<std::pair<int, std::string>>> parse_languages(std::string_view field) {
  std::vector<std::pair<int, std::string>> languages;
  if (field.empty()) return languages;
  for (std::string_view item : split(field, ',')) {
    const size_t colon = item.find(':');
    int priority = 0;
    if (colon == std::string_view::npos || !parse_int(item.substr(0, colon), priority) ||
        !writable_language(item.substr(colon + 1)))
      return std::nullopt;
    languages.emplace_back(priority, std::string(item.substr(colon + 1)));
  }
  return languages;
}

// An identifier names a file below the voice folders, never one elsewhere.
bool inside_voice_folders(std::string_view identifier) {
  if (identifier.empty() || identifier.front() == '/') return false;
  for (std::string_view part : split(identifier, '/'))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

std::optional<EspeakVoice> parse_voice(const std::vector<std::string_view>& f) {
  if (f.size() != 7) return std::nullopt;
  EspeakVoice v;
  v.name = f[1];
  v.identifier = f[2];
  auto languages = parse_languages(f[6]);
  if (v.name.empty() || !inside_voice_folders(v.identifier) || !parse_int(f[3], v.gender) || !parse_int(f[4], v.age) ||
      !parse_int(f[5], v.language_id) || !languages)
    return std::nullopt;
  v.languages = std::move(*languages);
  return v;
}

// A regular file of this user's that no other name shares: the only kind
// of entry the cache reads or saves over.
bool own_regular_file(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// A voice-file line as espeak-ng reads it: "#" at its start makes it
// empty; blanks at its end go, then a "//" comment (so the blanks before
// the comment stay).
std::string_view strip_line(std::string_view line) {
  // The loop below drops a CR at the end as well. It compares as unsigned char because UTF-8 bytes
  // from 128 up would be negative in a signed char and be stripped as blanks.
  if (!line.empty() && line.front() == '#') return {};
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
  return line.substr(0, line.find("//"));
}

// The words of a line, split at blanks.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// Removes an entry of the cache's name that the cache must not save over;
// false with the reason when there is one and it cannot be removed.
bool clear_foreign_entry(const std::filesystem::path& file, std::string& why) {
  struct stat st {};
  // lstat looks at the entry itself, so a link is removed and its target left. No entry at all
  // counts as clear.
  if (::lstat(file.c_str(), &st) != 0 || own_regular_file(st)) return true;
  if (::unlink(file.c_str()) == 0) return true;
  why = std::strerror(errno);
  return false;
}

}  // namespace

VoiceCacheKey CurrentVoiceCacheKey(std::string version, const std::filesystem::path& data_path) {
  VoiceCacheKey key;
  key.version = std::move(version);
  key.data_path = data_path.string();
  for (const char* top : {"voices", "lang"}) walk_folders(data_path, top, 0, key.folders);
  return key;
}

std::string FormatVoiceCache(const VoiceCacheKey& key, const std::vector<EspeakVoice>& voices) {
  // An empty result means the list cannot be stored. One unfit field gives up the whole text,
  // because a list with a voice left out would later pass for complete.
  if (!writable(key.version) || !writable(key.data_path)) return {};
  std::string out(kMagic);
  out += "\nversion\t" + key.version + "\ndata\t" + key.data_path + "\n";
  for (const auto& [folder, time] : key.folders) {
    if (!writable(folder)) return {};
    out += "folder\t" + std::to_string(time) + "\t" + folder + "\n";
  }
  for (const auto& v : voices) {
    if (v.name.empty() || !writable(v.name) || !writable(v.identifier) || !inside_voice_folders(v.identifier))
      return {};
    out += "voice\t" + v.name + "\t" + v.identifier + "\t" + std::to_string(v.gender) + "\t" + std::to_string(v.age) +
           "\t" + std::to_string(v.language_id) + "\t";
    // Priority and name are joined by a colon and the pairs by commas, as in "5:en,3:en-gb"; a
    // voice without languages leaves the field empty.
    for (size_t i = 0; i < v.languages.size(); ++i) {
      if (!writable_language(v.languages[i].second)) return {};
      out += (i ? "," : "") + std::to_string(v.languages[i].first) + ":" + v.languages[i].second;
    }
    out += "\n";
  }
  out += "end\t" + std::to_string(voices.size()) + "\n";
  return out;
}

std::optional<std::vector<EspeakVoice>> ParseVoiceCache(std::string_view text, const VoiceCacheKey& key) {
  // The closing line feed shows that the last line is whole; it is taken off so that split does
  // not add an empty line after "end".
  if (text.empty() || text.back() != '\n') return std::nullopt;
  text.remove_suffix(1);
  const std::vector<std::string_view> lines = split(text, '\n');
  if (lines.size() < 4 || lines.front() != kMagic) return std::nullopt;
  VoiceCacheKey found;
  std::vector<EspeakVoice> voices;
  // The first and last lines are handled outside the loop. Version and data have fixed places, and
  // a folder line after the first voice is refused.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> f = split(lines[i], '\t');
    if (i == 1 && f.size() == 2 && f[0] == "version") {
      found.version = f[1];
    } else if (i == 2 && f.size() == 2 && f[0] == "data") {
      found.data_path = f[1];
    } else if (i > 2 && voices.empty() && f.size() == 3 && f[0] == "folder") {
      int64_t time = 0;
      if (!parse_int(f[1], time)) return std::nullopt;
      found.folders.emplace_back(std::string(f[2]), time);
    } else if (i > 2 && f[0] == "voice") {
      auto voice = parse_voice(f);
      if (!voice) return std::nullopt;
      voices.push_back(std::move(*voice));
    } else {
      return std::nullopt;
    }
  }
  const std::vector<std::string_view> end = split(lines.back(), '\t');
  size_t count = 0;
  // The count must match the voice lines read, so a file that lost some of them is refused: two
  // voices need "end" and 2.
  if (end.size() != 2 || end[0] != "end" || !parse_int(end[1], count) || count != voices.size()) return std::nullopt;
  if (found != key) return std::nullopt;
  return voices;
}

std::filesystem::path VoiceCacheFile() {
  std::filesystem::path folder;
  // A relative or empty path is passed over, since it would depend on the current folder. HOME
  // comes next, and without either the empty path turns caching off.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    folder = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home == '/')
    folder = std::filesystem::path(home) / ".cache";
  else
    return {};
  return folder / "murcli" / "espeak-voices";
}

std::optional<std::string> ReadVoiceCacheFile(const std::filesystem::path& file) {
  struct stat before {};
  if (::lstat(file.c_str(), &before) != 0 || !own_regular_file(before) ||
      static_cast<uint64_t>(before.st_size) > kMaxVoiceCacheBytes)
    return std::nullopt;
  // Should the entry have been swapped after lstat, O_NOFOLLOW makes a link fail and O_NONBLOCK
  // keeps open from waiting on a pipe. The device and inode comparison below then makes sure the
  // opened file is the one examined.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string bytes;
  bool ok = ::fstat(fd, &st) == 0 && st.st_dev == before.st_dev && st.st_ino == before.st_ino &&
            own_regular_file(st) && static_cast<uint64_t>(st.st_size) <= kMaxVoiceCacheBytes;
  // Read to the end, but never past the cap, should the file grow meanwhile.
  char buffer[1 << 14];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
    ok = bytes.size() <= kMaxVoiceCacheBytes;
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

bool SaveVoiceCacheFile(const std::filesystem::path& file, std::string_view text, std::string& why) {
  return clear_foreign_entry(file, why) && platform::save_file_replacing(file, text, &why);
}

EspeakVoice ReadVoiceFileHeader(std::string_view text) {
  EspeakVoice v;
  v.gender = 1;
  for (std::string_view line : split(text, '\n')) {
    line = strip_line(line);
    // The words are views into line, so comparing data pointers tells whether the keyword stands
    // at the very start; an indented one is ignored.
    const std::vector<std::string_view> w = words(line);
    // The keyword starts the line.
    if (w.empty() || w[0].data() != line.data()) continue;
    if (w[0] == "name") {
      std::string_view rest = line.substr(w[0].size());
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      v.name = rest;
    } else if (w[0] == "language" && w.size() >= 2) {
      int priority = 5;
      // A failed parse may already have stored a number: "3x" leaves 3 behind, so the default is
      // set again.
      if (w.size() >= 3 && !parse_int(w[2], priority)) priority = 5;
      v.languages.emplace_back(priority, std::string(w[1]));
    } else if (w[0] == "gender") {
      // espeak-ng takes any word but "female" (and none) as male.
      v.gender = w.size() >= 2 && w[1] == "female" ? 2 : 1;
      if (w.size() < 3 || !parse_int(w[2], v.age)) v.age = 0;
    }
  }
  return v;
}

bool VoiceFileDeclares(std::string_view file_text, const EspeakVoice& voice) {
  const EspeakVoice found = ReadVoiceFileHeader(file_text);
  // Identifier and language_id are not compared, as the header reader does not set them. Languages
  // must match in order and priority too.
  return found.name == voice.name && found.languages == voice.languages && found.gender == voice.gender &&
         found.age == voice.age;
}

std::vector<EspeakVoice> ListAndSaveVoices(const std::filesystem::path& file, const VoiceCacheKey& key,
                                           const std::function<std::vector<EspeakVoice>()>& list_voices,
                                           std::ostream* notes) {
  std::vector<EspeakVoice> voices = list_voices();
  if (file.empty()) return voices;
  const std::string text = FormatVoiceCache(key, voices);
  // An empty list is not stored, so the next run asks again; a text over the cap would be refused
  // on reading.
  if (text.empty() || voices.empty() || text.size() > kMaxVoiceCacheBytes) return voices;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return voices;
  std::string why;
  // Comes only once there is a text to store, so that an entry is not removed for nothing.
  if (!clear_foreign_entry(file, why)) {
    if (notes)
      *notes << "[Warning] Voice cache left alone: " << file.string()
             << " is not a regular file of this user's and cannot be replaced (" << why << ")\n";
    return voices;
  }
  // The result is ignored: the caller gets its list either way, and after a failed save a later
  // run can list again.
  platform::save_file_replacing(file, text);
  return voices;
}

std::vector<EspeakVoice> CachedVoiceList(const std::filesystem::path& file, const VoiceCacheKey& key,
                                         const std::function<std::vector<EspeakVoice>()>& list_voices,
                                         bool* from_cache, std::ostream* notes) {
  if (from_cache) *from_cache = false;
  if (file.empty()) return list_voices();
  if (const auto text = ReadVoiceCacheFile(file))
    if (auto voices = ParseVoiceCache(*text, key)) {
      if (from_cache) *from_cache = true;
      return std::move(*voices);
    }
  return ListAndSaveVoices(file, key, list_voices, notes);
}

}  // namespace wb::murcli
