/*
 * Turns folders of sound clips into audio packs and back, and joins parts of pack 8 by name. A
 * pack is held as a PackImage: the sounds end to end, an index with each clip's offset and length,
 * and check sums. Packing runs from read_clip_folder through pack_clips to write_pack_folder;
 * unpacking starts at read_pack_folder or store_pack_image and goes through unpack_clips to the
 * clip writers. Clip names are 1251 in memory and UTF-8 in file names and messages. The pack 8
 * lookups and store_pack_image use the global lists, which must be loaded before.
 */
#include "devtools/audio_pack_tools.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "base/folders.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "speech/packs.h"
#include "speech/pack_writer.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace fs = std::filesystem;

constexpr int kPack8List = kPackListFirst + 8;

bool in_pack8(const std::string& name) { return find_in_b(kPack8List, name.c_str()) != nullptr; }

void missing_box(const std::string& name) {
  const std::string text = name + " missing in audio8";
  platform::message_box(0, cp1251::to_utf16(text), platform::kOopsTitleW,
                        platform::MB_OK | platform::MB_ICONERROR);
}

// The bounds of what the pack tools read whole: a pack's sound file, and
// its lists or a clip.
constexpr std::int64_t kPackFileLimit = std::int64_t{4} << 30;
constexpr std::int64_t kPackListLimit = std::int64_t{256} << 20;

// Why a pack file was not read, naming it.
std::string cannot_read(const fs::path& p, const char* reason) { return p.string() + ": cannot be read (" + reason + ")"; }
// The shift by 20 turns bytes into MiB: kPackFileLimit, 4 << 30, is shown as 4096 MiB.
std::string too_large(const fs::path& p, std::int64_t limit) {
  return p.string() + ": larger than " + std::to_string(limit >> 20) + " MiB: not read";
}

// The checked open of every file the pack tools read: a FIFO is never
// waited on, a device never read without end. False with the reason, which
// names the file (`missing` set when it is not there).
bool open_regular(const fs::path& p, platform::RegularFile& file, std::string& why, bool* missing = nullptr) {
  switch (file.open(p)) {
    case platform::FileOpen::regular: return true;
    case platform::FileOpen::folder:
    case platform::FileOpen::not_regular:
      why = p.string() + ": " + platform::special_file_words(file.special()) + ", not a regular file: not read";
      return false;
    case platform::FileOpen::failed:
      // Only a file that is not there sets the flag; a refused permission, for example, clears it,
      // so the caller can tell an optional file from an unreadable one.
      if (missing) *missing = file.error() == ENOENT;
      why = cannot_read(p, std::strerror(file.error()));
      return false;
  }
  return false;
}

// A regular file read whole, up to `limit` bytes; false with the reason.
bool read_file(const fs::path& p, std::string& out, std::int64_t limit, std::string& why, bool* missing = nullptr) {
  platform::RegularFile file;
  if (!open_regular(p, file, why, missing)) return false;
  switch (file.read_all(out, limit)) {
    case platform::ReadEnd::whole: return true;
    case platform::ReadEnd::too_large: why = too_large(p, limit); return false;
    case platform::ReadEnd::failed: break;
  }
  why = cannot_read(p, std::strerror(file.error()));
  return false;
}

// A pack's sound file read whole into `out` through the same checked open,
// straight into bytes of its size (a pack is hundreds of MB: no second
// copy). Up to `limit` bytes; false with the reason otherwise.
bool read_pack_bytes(const fs::path& p, std::vector<uint8_t>& out, std::int64_t limit, std::string& why) {
  out.clear();
  platform::RegularFile file;
  if (!open_regular(p, file, why)) return false;
  // The size is tested before the buffer is made, so a file over the limit costs no memory.
  const std::int64_t size = file.size();
  if (size > limit) {
    why = too_large(p, limit);
    return false;
  }
  // The stream passes to this pointer, which closes it on every return below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(file.release_stream(), &std::fclose);
  if (!in) {
    why = cannot_read(p, std::strerror(errno));
    return false;
  }
  out.resize(size_t(size));
  size_t got = size ? std::fread(out.data(), 1, out.size(), in.get()) : 0;
  // A short read has two causes: a read error, which ferror shows, or a file that became shorter
  // after it was opened. An empty file passes, with 0 bytes wanted and 0 read.
  if (got != out.size()) {
    why = cannot_read(p, std::ferror(in.get()) ? std::strerror(errno) : "shorter than it was");
    out.clear();
    return false;
  }
  // Grown since it was opened: the rest too, up to the limit.
  for (int c; (c = std::fgetc(in.get())) != EOF;) {
    // Tested before the byte is added, so `out` never grows past the limit: a file of exactly
    // `limit` bytes is taken, one byte more is refused.
    if (std::int64_t(out.size()) >= limit) {
      why = too_large(p, limit);
      out.clear();
      return false;
    }
    out.push_back(uint8_t(c));
  }
  if (std::ferror(in.get())) {
    why = cannot_read(p, std::strerror(errno));
    out.clear();
    return false;
  }
  return true;
}

// "key value" lines (CR LF or LF), split at the first blank.
std::vector<std::pair<std::string, std::string>> read_list(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line end still counts.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    if (line.empty()) continue;
    // Only the first blank splits, because a value may hold blanks itself: a sums line is a name,
    // a check sum and a length.
    const size_t blank = line.find(' ');
    if (blank == std::string::npos)
      out.emplace_back(line, "");
    else
      out.emplace_back(line.substr(0, blank), line.substr(blank + 1));
  }
  return out;
}

// Names equal but for letter case are ordered by their bytes. That gives a fixed order and places
// them next to each other, which the duplicate test in pack_clips needs.
bool sorted_less(const std::string& a, const std::string& b) {
  const int c = cp1251::icmp(a, b);
  return c != 0 ? c < 0 : a < b;
}

// Tells whether a name has the form part_content_name makes for this size: eight upper-case
// hexadecimal digits, then the size in hexadecimal. Hence at least nine characters; for 300 bytes
// the name must end in "12C" after the eighth.
bool is_content_name(const std::string& name, size_t size) {
  if (name.size() < 9) return false;
  for (char c : name)
    if (!std::isxdigit(uint8_t(c)) || std::islower(uint8_t(c))) return false;
  char len[32];
  std::snprintf(len, sizeof len, "%zX", size);
  return name.substr(8) == len;
}

}  // namespace

// The check sum is padded to eight digits and the size is not, so the size always starts at the
// ninth character: 300 bytes with check sum 1A2B give "00001A2B12C".
std::string part_content_name(const uint8_t* bytes, size_t size) {
  char name[32];
  std::snprintf(name, sizeof name, "%.8X%zX", unsigned(crc32c(bytes, size)), size);
  return name;
}

// Joins parts greedily into the longest runs pack 8 already holds. `buffer` has the sound of the
// current run and `run` its content name. Each new part is appended, and the run goes on if pack 8
// has a clip named after the joined sound; otherwise the run is written and the part starts the
// next one. With parts A, B, C and a clip for AB but none for ABC, the names of AB and C are
// written. Names are added to `out`, which is not cleared; the result is the length of the last
// one with its blank.
int concat_audio8_parts(const std::string& parts, std::string& out) {
  std::vector<uint8_t> buffer;
  std::string run;
  int last = 0;
  auto write = [&](const std::string& name) {
    out += name;
    out += ' ';
    last = int(name.size() + 1);
  };
  size_t at = 0;
  while (true) {
    const size_t blank = parts.find(' ', at);
    // A longer name is cut to kPartNameMax, and its rest is dropped, since the next part starts
    // after the blank.
    const std::string name = parts.substr(at, std::min<size_t>(blank == std::string::npos ? parts.size() - at
                                                                                         : blank - at,
                                                                kPartNameMax));
    const size_t before = buffer.size();
    if (audio_to_buffer(name.c_str(), kPack8List, buffer) < 0) {
      // Takes back anything the failed lookup may have added, so the run goes on as if the missing
      // part had not been named.
      buffer.resize(before);
      missing_box(name);
    } else if (run.empty()) {
      run = part_content_name(buffer.data(), buffer.size());
    } else {
      std::string joined;
      // A joined sound over kBuffer8Size leaves `joined` empty, which ends the run without a
      // lookup.
      if (buffer.size() <= kBuffer8Size) joined = part_content_name(buffer.data(), buffer.size());
      if (!joined.empty() && in_pack8(joined)) {
        run = joined;
      } else {
        write(run);
        // The first `before` bytes belong to the run just written; what stays is the new part
        // alone.
        buffer.erase(buffer.begin(), buffer.begin() + long(before));
        run = part_content_name(buffer.data(), buffer.size());
      }
    }
    if (blank == std::string::npos) break;
    at = blank + 1;
  }
  write(run);
  return last;
}

// Finds the first word with a stress mark that is not one of the listed particles, and returns 1
// with the word in `out`, or -1. `out` may hold a particle when -1 is returned, so the return
// value must be tested first.
int get_stress_word(const char* text, std::string& out) {
  if (!text) return -1;
  static const std::string kParticles[] = {"д'а", "5д'а", "н'е", "5н'е", "н'и", "5н'и", "щ'е", "5щ'е"};
  const char* start = text;
  while (true) {
    // The typographic apostrophe 0x92 reads as the apostrophe.
    const char* mark = start + std::strcspn(start, "`'\x92");
    if (!*mark) return -1;
    const char* end = mark;
    while (*end && ascii_word.has(*end)) ++end;
    // The walk back stops at `start`, so after a particle it cannot reach text already passed.
    const char* begin = mark;
    while (begin > start && ascii_word.has(begin[-1])) --begin;
    std::string word(begin, end);
    std::string plain = word;
    // Only the copy used for comparing gets the plain apostrophe; the word returned keeps the mark
    // it was written with.
    std::replace(plain.begin(), plain.end(), '\x92', '\'');
    const bool particle = std::any_of(std::begin(kParticles), std::end(kParticles), [&](const std::string& p) {
      return cp1251::icmp(plain, cp1251::from_utf8(p)) == 0;
    });
    // The leading "5" is dropped after the comparison, which is why the particles are listed with
    // and without it.
    if (!word.empty() && word[0] == '5') word.erase(0, 1);
    if (word.size() >= 128) return -1;
    out = word;
    if (!particle) return 1;
    // Makes sure two characters follow the mark, so that the step of three below cannot pass the
    // end of the text. A particle that ends the text, as in "н'е", gives -1 here.
    if (!mark[1] || !mark[2]) return -1;
    start = mark + 3;
  }
}

// Maps a part's size to the name of its folder, in steps that widen as the size grows. From 51 to
// 4999 the name is the lower end of the step plus 1; from 5000 on it is the lower end itself, up
// to "22000" for everything larger.
std::string made_folder_from_part_size(uint32_t n) {
  switch (n) {
    // These sizes have folders of their own and must be tested before the ranges: 424 would
    // otherwise give 401.
    case 424: case 504: case 600: case 674: case 848: case 1008: case 1200: case 1348:
      return std::to_string(n);
    case 2:
      return "2";
    default:
      break;
  }
  if (n <= 4) return "4";
  if (n <= 6) return "6";
  if (n <= 10) return "10";
  if (n <= 20) return "20";
  if (n <= 30) return "30";
  if (n <= 50) return "50";
  // Integer division drops the remainder: 1234 / 50 is 24, so the folder is 1201. In the same way
  // 3456 gives 3401, 7890 gives 7000 and 13000 gives 12000.
  if (n < 2000) return std::to_string(n / 50 * 50 + 1);
  if (n < 5000) return std::to_string(n / 100 * 100 + 1);
  if (n < 10000) return std::to_string(n / 1000 * 1000);
  if (n < 22000) return std::to_string(n / 2000 * 2000);
  return "22000";
}

// The clips are taken by value, so sorting leaves the caller's own order alone. On failure the
// image holds the clips packed so far and is not to be used.
bool pack_clips(std::vector<PackClip> clips, PackImage& image, std::string& why) {
  std::sort(clips.begin(), clips.end(), [](const PackClip& a, const PackClip& b) { return sorted_less(a.name, b.name); });
  image = {};
  for (size_t i = 0; i < clips.size(); ++i) {
    const PackClip& c = clips[i];
    // The lists are text lines split at the first blank, so a blank or a line end in a name would
    // break its entry when read back.
    if (c.name.empty() || c.name.find_first_of(" \r\n") != std::string::npos) {
      why = "clip name \"" + cp1251::to_utf8(c.name) + "\" is empty or holds a blank or a line end";
      return false;
    }
    // Sorting has put such names side by side, so comparing neighbours finds every pair.
    if (i > 0 && cp1251::icmp(clips[i - 1].name, c.name) == 0) {
      why = "clips \"" + cp1251::to_utf8(clips[i - 1].name) + "\" and \"" + cp1251::to_utf8(c.name) +
            "\" differ only in letter case";
      return false;
    }
    if (c.bytes.size() > uint64_t(INT32_MAX)) {
      why = "clip \"" + cp1251::to_utf8(c.name) + "\" is larger than an index value can describe";
      return false;
    }
    // The offset is the pack's size before this clip is added, so the entry must be made ahead of
    // the insert below: clips of 100 and 50 bytes get the offsets 0 and 100.
    image.index.emplace_back(c.name, index_value(c.name, int64_t(image.pack.size()), int32_t(c.bytes.size())));
    char sum[48];
    std::snprintf(sum, sizeof sum, "%08X %zX", unsigned(crc32c(c.bytes.data(), c.bytes.size())), c.bytes.size());
    image.sums.emplace_back(c.name, sum);
    image.pack.insert(image.pack.end(), c.bytes.begin(), c.bytes.end());
  }
  return true;
}

// Hands the clips to `take` one at a time in index order, so a caller need not hold them all;
// false from `take` ends the walk. Damaged clips are handed over too, with the bytes there are,
// and one clip can add more than one problem.
std::vector<PackProblem> unpack_clips(const PackImage& image, const std::function<bool(PackClip& clip)>& take) {
  std::vector<PackProblem> problems;
  std::map<std::string, std::string> sums;
  // If a name is listed twice, its last sum counts.
  for (const auto& [name, value] : image.sums) sums[name] = value;
  const int64_t size = int64_t(image.pack.size());
  char text[160];
  for (const auto& [name, value] : image.index) {
    int64_t offset = 0, length = 0;
    if (!read_index_value(name, value.c_str(), offset, length) || length < 0) {
      problems.push_back({name, "index value \"" + value + "\" does not read"});
      continue;
    }
    PackClip clip{name, {}};
    // Written as a subtraction so that a huge length cannot overflow a sum; the offset is known to
    // lie within the pack by then.
    if (offset < 0 || offset > size || length > size - offset) {
      std::snprintf(text, sizeof text, "lies outside the pack (offset %lld, length %lld, pack %lld bytes)",
                    (long long)offset, (long long)length, (long long)size);
      problems.push_back({name, text});
    }
    if (offset >= 0 && offset < size) {
      // Cuts the clip at the end of the pack: with 1000 bytes, offset 900 and length 200, the last
      // 100 are kept.
      const int64_t n = std::min(length, size - offset);
      clip.bytes.assign(image.pack.begin() + offset, image.pack.begin() + offset + n);
    }
    // A listed sum decides. Without one, a name made from the content serves as the check, and a
    // clip with neither is passed on unchecked.
    const auto sum = sums.find(name);
    if (sum != sums.end()) {
      unsigned crc = 0;
      unsigned long long want_len = 0;
      if (std::sscanf(sum->second.c_str(), "%8X %llX", &crc, &want_len) != 2) {
        problems.push_back({name, "check sum \"" + sum->second + "\" does not read"});
      } else {
        const unsigned got = unsigned(crc32c(clip.bytes.data(), clip.bytes.size()));
        if (got != crc || want_len != clip.bytes.size()) {
          std::snprintf(text, sizeof text, "sound damaged: %zu bytes with check sum %08X, expected %llu with %08X",
                        clip.bytes.size(), got, want_len, crc);
          problems.push_back({name, text});
        }
      }
    } else if (is_content_name(name, size_t(length)) &&
               part_content_name(clip.bytes.data(), clip.bytes.size()) != name) {
      problems.push_back({name, "sound differs from its name (" +
                                    part_content_name(clip.bytes.data(), clip.bytes.size()) + ")"});
    }
    if (!take(clip)) break;
  }
  return problems;
}

std::vector<PackProblem> unpack_clips(const PackImage& image, std::vector<PackClip>& clips) {
  return unpack_clips(image, [&clips](PackClip& clip) {
    clips.push_back(std::move(clip));
    return true;
  });
}

// Makes a file name that clip_from_file_name can turn back. Letters, digits, "-", "_" and dots
// after the first character stay; any other byte becomes "%" and two hexadecimal digits, "%"
// itself included, so "a b" gives "a%20b". A leading dot is written as "%2E", so no clip is named
// "." or ".." on disk.
std::string clip_file_name(const std::string& clip) {
  std::string out;
  for (size_t i = 0; i < clip.size(); ++i) {
    const uint8_t b = uint8_t(clip[i]);
    const bool keep = std::isalnum(b) || b >= 0xC0 || b == 0xA8 || b == 0xB8 || b == '-' || b == '_' ||
                      (b == '.' && i > 0);
    if (keep) {
      out += char(b);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", b);
      out += hex;
    }
  }
  return cp1251::to_utf8(out);
}

std::string clip_from_file_name(const std::string& file) {
  const std::string s = cp1251::from_utf8(file);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Both digits are tested before stoi, so it cannot throw; a "%" without two of them after it
    // is kept as it stands.
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(uint8_t(s[i + 1])) && std::isxdigit(uint8_t(s[i + 2]))) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

namespace {

// The output folder, created when missing; false with the reason.
bool make_output_folder(const fs::path& dir, std::string& why) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    why = dir.string() + ": cannot create the folder: " +
          (ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
  }
  return true;
}

bool save_output(const fs::path& file, std::string_view bytes, std::string& why) {
  std::string reason;
  if (platform::save_file_replacing(file, bytes, &reason)) return true;
  why = file.string() + ": cannot save: " + reason;
  return false;
}

}  // namespace

bool write_pack_folder(const fs::path& dir, const PackImage& image, std::string& why) {
  if (!make_output_folder(dir, why)) return false;
  const std::string_view pack(reinterpret_cast<const char*>(image.pack.data()), image.pack.size());
  // The first failure ends the chain, and files saved before it stay in place.
  return save_output(dir / "audio", pack, why) &&
         save_output(dir / "index.txt", PackWriter::list_text(image.index), why) &&
         save_output(dir / "sums.txt", PackWriter::list_text(image.sums), why);
}

bool read_pack_folder(const fs::path& dir, PackImage& image, std::string& why) {
  std::string index, sums;
  if (!read_pack_bytes(dir / "audio", image.pack, kPackFileLimit, why) || !read_file(dir / "index.txt", index, kPackListLimit, why))
    return false;
  // The sums may be missing (a pack made before them).
  bool missing = false;
  if (!read_file(dir / "sums.txt", sums, kPackListLimit, why, &missing)) {
    // Only a missing sums file is accepted; one that exists but cannot be read fails the whole
    // pack.
    if (!missing) return false;
    // read_file has already set a reason, which would otherwise stay behind on success.
    why.clear();
  }
  image.index = read_list(index);
  image.sums = read_list(sums);
  return true;
}

// Files already in the folder are not removed, so clips of an earlier run stay beside the new ones
// unless their names are the same.
bool write_clip_folder(const fs::path& dir, const std::vector<PackClip>& clips, std::string& why) {
  if (!make_output_folder(dir, why)) return false;
  for (const PackClip& c : clips)
    if (!write_clip(dir, c, why)) return false;
  return true;
}

bool write_clip(const fs::path& dir, const PackClip& clip, std::string& why) {
  const std::string_view bytes(reinterpret_cast<const char*>(clip.bytes.data()), clip.bytes.size());
  return save_output(dir / clip_file_name(clip.name), bytes, why);
}

bool read_clip_folder(const fs::path& dir, std::vector<PackClip>& clips, std::string& why) {
  std::error_code ec;
  std::vector<fs::path> files;
  // Every entry is a clip: one that is no regular file (a FIFO, a folder)
  // is named by the read below, never skipped unsaid nor waited on.
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    if (!platform::is_save_temporary_name(e.path().filename().string())) files.push_back(e.path());
  // When the folder cannot be opened the loop above runs zero times, so the error is looked at
  // after it.
  if (ec) {
    why = dir.string() + ": " + ec.message();
    return false;
  }
  // A folder lists its entries in no fixed order; sorting makes the clip order, and which bad file
  // is reported first, the same each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::string bytes;
    if (!read_file(f, bytes, kPackListLimit, why)) return false;
    clips.push_back({clip_from_file_name(f.filename().string()), std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  return true;
}

// Builds the image from two places: the index from the list loaded for this pack, the sound from
// its file under dir_alt. The lists must come from the same start folder as dir_alt, or offsets
// and sound will not match. `pack` is used as an index unchecked here, so the caller tests its
// range.
bool store_pack_image(int pack, PackImage& image, std::string& why) {
  image = {};
  const ListInfo& list = b_glob[size_t(kPackListFirst + pack)];
  for (long i = 0; i < list.count; ++i) {
    const WordPair& p = list.first[i];
    // A std::string must not be made from a null pointer, so a null key or value becomes an empty
    // text.
    image.index.emplace_back(p.key ? p.key : "", p.value ? p.value : "");
  }
  const fs::path file = dir_alt / ("audio" + std::to_string(pack)) / "audio";
  if (!read_pack_bytes(file, image.pack, kPackFileLimit, why)) return false;
  return true;
}

}  // namespace wb
