/*
 * Finds recorded clips by key, copies their bytes out of numbered packs, and packs and unpacks
 * compact lists of part names. A request runs through audio_to_buffer: the store's list gives an
 * entry, read_index_value turns its value into offset and length, and the bytes come from the
 * pack's slot in gl_audio_fl or, for pack 8, from gl_BIG8 once that is filled. Slots are opened on
 * demand and stay open until replaced or reset. gl_BIG8_loaded decides which source serves pack 8,
 * so it has to change together with gl_BIG8. The part-list functions touch no pack.
 */
#include "speech/packs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "base/folders.h"
#include "base/window_handles.h"
#include "foundation/list_store_types.h"
#include "foundation/run_boxes.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "platform/status_label.h"
#include "speech/speech_lists.h"
#include "text/cp1251.h"

namespace wb {

using namespace std::string_literals;

std::array<std::unique_ptr<AudioPack>, 10> gl_audio_fl;
PackMemory gl_BIG8;
bool gl_BIG8_loaded = false;

// Clearing first keeps a single source in place: bytes() prefers a mapping over the copy, so an
// old mapping left here would hide a copy taken in later.
void PackMemory::hold(platform::MappedFile mapping) {
  clear();
  mapping_ = std::move(mapping);
}

void PackMemory::hold(std::vector<uint8_t> copy) {
  clear();
  copy_ = std::move(copy);
}

void PackMemory::clear() {
  mapping_.reset();
  copy_.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory of a whole pack to be
  // given back.
  copy_.shrink_to_fit();
}

// The constructor is private, so std::make_unique cannot reach it and the object is made with new.
// From here on the pack closes the stream in its destructor.
std::unique_ptr<AudioPack> AudioPack::from_file(std::FILE* file, std::filesystem::path path) {
  std::unique_ptr<AudioPack> pack(new AudioPack);
  pack->file_ = file;
  pack->path_ = std::move(path);
  return pack;
}

std::unique_ptr<AudioPack> AudioPack::from_bytes(std::vector<uint8_t> bytes) {
  std::unique_ptr<AudioPack> pack(new AudioPack);
  pack->bytes_ = std::move(bytes);
  return pack;
}

AudioPack::~AudioPack() {
  if (file_) std::fclose(file_);
}

// For a file the size is measured by seeking to the end, and the old position is then restored. A
// failed seek gives -1, which read() takes as an error.
int64_t AudioPack::size() {
  if (!file_) return static_cast<int64_t>(bytes_.size());
  const off_t here = ftello(file_);
  if (fseeko(file_, 0, SEEK_END) != 0) return -1;
  const off_t end = ftello(file_);
  fseeko(file_, here, SEEK_SET);
  return end;
}

int64_t AudioPack::read(int64_t offset, int64_t length, std::vector<uint8_t>& out) {
  if (offset < 0 || length < 0) return -1;
  if (!file_) {
    // An offset equal to the size is accepted and yields 0 bytes; only an offset beyond it is an
    // error.
    if (offset > static_cast<int64_t>(bytes_.size())) return -1;
    // With 100 bytes held, offset 90 and length 20 give n = 10, so the range never runs past the
    // end.
    const int64_t n = std::min<int64_t>(length, static_cast<int64_t>(bytes_.size()) - offset);
    out.insert(out.end(), bytes_.begin() + offset, bytes_.begin() + offset + n);
    return n;
  }
  // Counted before the checks, so a read refused further down counts as well.
  ++file_reads_;
  const int64_t total = size();
  if (total < 0 || offset > total) return -1;
  if (fseeko(file_, offset, SEEK_SET) != 0) return -1;
  const size_t at = out.size();
  const int64_t n = std::min<int64_t>(length, total - offset);
  out.resize(at + static_cast<size_t>(n));
  const size_t got = std::fread(out.data() + at, 1, static_cast<size_t>(n), file_);
  // The buffer was grown for n bytes; cutting it back to what arrived keeps zero filler out of the
  // clip.
  out.resize(at + got);
  // A short count without a stream error is simply the end of the file. The error flag is cleared
  // because the stream stays open, and a later short read would otherwise be blamed on this error.
  if (got < static_cast<size_t>(n) && std::ferror(file_)) {
    std::clearerr(file_);
    return -1;
  }
  return static_cast<int64_t>(got);
}

namespace {

std::filesystem::path pack_folder(int pack) { return dir_alt / ("audio" + std::to_string(pack)); }

void oops(std::string_view text) {
  platform::message_box_a(0, text, platform::kOopsTitle, platform::MB_ICONERROR);
}

// Opens pack N into its slot; false (the slot stays empty) when its folder
// or file is missing. `box` names the missing folder in the start-up form.
bool open_pack(int pack, bool startup_box) {
  const auto folder = pack_folder(pack);
  // With an error_code the folder test reports failure as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    const std::string name = cp1251::from_utf8(folder.string());
    if (startup_box)
      oops(std::string("Папката "_cp) + name + " " + std::string("липсва!"_cp));
    else
      oops_box_once_per_run("Липсва папката %s", std::string("Липсва папката "_cp) + name);
    return false;
  }
  platform::RegularFile audio;
  if (platform::open_own_file(folder / "audio", audio) != platform::OwnFile::regular) return false;
  std::FILE* f = audio.release_stream();
  if (!f) return false;
  gl_audio_fl[static_cast<size_t>(pack)] = AudioPack::from_file(f, folder / "audio");
  return true;
}

// Bytes are summed as unsigned: where char is signed, Cyrillic cp1251 letters would count as
// negative and the disguise would come out differently.
uint32_t key_byte_sum(std::string_view key) {
  uint32_t sum = 0;
  for (unsigned char c : key) sum += c;
  return sum;
}

// Fails when no digits are found or the number overflows int64_t. `end` is set only on success, so
// callers test the result before looking at it.
bool parse_number(const char* text, const char** end, int64_t& value) {
  errno = 0;
  char* stop = nullptr;
  value = std::strtoll(text, &stop, 10);
  if (stop == text || errno == ERANGE) return false;
  *end = stop;
  return true;
}

}  // namespace

// A pack that fails to open does not stop the loop; its slot stays empty and audio_to_buffer tries
// it again on demand.
void open_audio_files() {
  for (int n = 0; n < gl_audio_fl_ct; ++n)
    if (b_glob[static_cast<size_t>(kPackListFirst + n)].count > 0 && !gl_audio_fl[static_cast<size_t>(n)])
      open_pack(n, true);
}

void set_audio_pack_bytes(int pack, std::vector<uint8_t> bytes) {
  if (pack < 0 || pack >= gl_audio_fl_ct) return;
  gl_audio_fl[static_cast<size_t>(pack)] = AudioPack::from_bytes(std::move(bytes));
  // The memory copy belongs to the replaced pack; if it stayed, audio_to_buffer would go on
  // serving the old bytes.
  if (pack == 8) {
    gl_BIG8.clear();
    gl_BIG8_loaded = false;
  }
}

// For the key "ab" the byte sum is 195 and the last byte 98, so offset 1000 and length 500 become
// 1000 + 1709 + 195 x 13 = 5244 and 500 - 977 + 98 + 195 = -184, stored as "5244 -184". A negative
// stored length is therefore normal.
std::string index_value(std::string_view stored_key, int64_t offset, int32_t length) {
  const int64_t s = key_byte_sum(stored_key);
  const int64_t l = stored_key.empty() ? 0 : static_cast<unsigned char>(stored_key.back());
  return std::to_string(offset + kIndexOffsetAddend + s * kIndexMultiplier) + " " +
         std::to_string(static_cast<int64_t>(length) - kIndexLengthAddend + l + s);
}

bool read_index_value(std::string_view stored_key, const char* value, int64_t& offset, int64_t& length) {
  if (!value) return false;
  const char* blank = std::strchr(value, ' ');
  if (!blank) return false;
  const char* end = nullptr;
  int64_t stored_offset = 0, stored_length = 0;
  // The first number must run right up to the blank, so "12x 5" is refused.
  if (!parse_number(value, &end, stored_offset) || end != blank) return false;
  if (!parse_number(blank + 1, &end, stored_length) || stored_length < INT32_MIN || stored_length > INT32_MAX)
    return false;
  // The sums must be those index_value made: "5244 -184" under "ab" gives back 1000 and 500, but
  // under another key usually something else.
  const int64_t s = key_byte_sum(stored_key);
  const int64_t l = stored_key.empty() ? 0 : static_cast<unsigned char>(stored_key.back());
  offset = stored_offset - kIndexOffsetAddend - s * kIndexMultiplier;
  length = stored_length + kIndexLengthAddend - l - s;
  return true;
}

int64_t audio_to_buffer(const char* key, int list, std::vector<uint8_t>& out, bool* whole) {
  // Set before any check, so a failed call leaves it true; only a clip cut short makes it false.
  if (whole) *whole = true;
  if (list < kPackListFirst || list >= kPackListFirst + gl_audio_fl_ct || !key) return -1;
  const WordPair* entry = find_in_b(list, key);
  if (!entry) return -1;
  const int pack = list - kPackListFirst;
  auto& slot = gl_audio_fl[static_cast<size_t>(pack)];
  // Pack 8 held in memory needs no slot. Otherwise an empty slot is opened here, without the
  // start-up box.
  if (!slot && !(pack == 8 && gl_BIG8_loaded) && !open_pack(pack, false)) return -1;
  if (!entry->value || !std::strchr(entry->value, ' ')) {
    oops_box_once_per_run("Broken File", "Broken File");
    return -1;
  }
  int64_t offset = 0, length = 0;
  // The key as stored in the entry is used, not the caller's text, because the disguise was
  // computed from its bytes. Numbers that parse but come out negative are refused too.
  if (!read_index_value(entry->key.get(), entry->value.get(), offset, length) || offset < 0 || length < 0) {
    oops_box_once_per_run("bad index value", "Broken index value of \""s + entry->key.get() + "\" in pack " +
                                                 std::to_string(pack) + ": " + entry->value.get());
    return -1;
  }
  if (pack == 8 && gl_BIG8_loaded) {
    const std::span<const uint8_t> big = gl_BIG8.bytes();
    const auto size = static_cast<int64_t>(big.size());
    // Written as a subtraction so that a huge length cannot overflow a sum; the first test has
    // already made sure that size - offset is not negative.
    if (offset > size || length > size - offset) {
      oops_box_once_per_run("clip outside pack", "\""s + entry->key.get() + "\" lies outside pack 8 (offset " +
                                                     std::to_string(offset) + ", length " + std::to_string(length) +
                                                     ", pack size " + std::to_string(size) + ")");
      return -1;
    }
    out.insert(out.end(), big.begin() + offset, big.begin() + offset + length);
    return length;
  }
  // Unlike the memory path above, which refuses a clip that does not fit completely, this may
  // return fewer bytes than asked; the lines below report that.
  const int64_t got = slot->read(offset, length, out);
  if (got < 0) {
    oops_box_once_per_run("clip outside pack", "\""s + entry->key.get() + "\" lies outside pack " + std::to_string(pack) +
                                                   " (offset " + std::to_string(offset) + ", length " +
                                                   std::to_string(length) + ")");
    return -1;
  }
  if (got < length && whole) *whole = false;
  if (got < length)
    oops_box_once_per_run("clip cut short", "\""s + entry->key.get() + "\" is cut short in pack " + std::to_string(pack) +
                                                ": " + std::to_string(got) + " of " + std::to_string(length) +
                                                " bytes");
  return got;
}

int fill_gl_BIG8() {
  if (gl_BIG8_loaded) return 1;
  const bool window = hBig != 0;
  auto label = [&](std::string_view text) {
    if (window) platform::set_status_text_a(hBigLabel, 0, text);
  };
  // Yes becomes 0, go on without the memory copy; every other answer becomes -1.
  auto ask = [&](std::string_view text) {
    label("Неуспешно зареждане на аудиобазата!"_cp);
    return platform::message_box_a(0, text, "Warning!", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
                   platform::IDYES
               ? 0
               : -1;
  };
  auto& slot = gl_audio_fl[8];
  if (!slot && !open_pack(8, false)) return 0;
  label("Зарежда аудиобазата, изчакайте..."_cp);
  const int64_t size = slot->size();
  // A pack without a path cannot be mapped and is copied through read() instead.
  if (!slot->path().empty()) {
    // The file is mapped: the first clips are read at once, the rest of the
    // pack comes in behind them.
    platform::MappedFile mapping;
    std::string why;
    // The mapping is made from the path, not from the open stream, so its size is compared with
    // the stream's; a file of another length now at that path is refused.
    if (size < 0 || !mapping.map(slot->path(), why) || static_cast<int64_t>(mapping.bytes().size()) != size) {
      oops("BIG8 fread failed");
      return ask("Неуспешно зареждане на аудиобазата, ако продължите, ще бъде бавно!"_cp);
    }
    mapping.read_ahead();
    gl_BIG8.hold(std::move(mapping));
  } else {
    std::vector<uint8_t> block;
    try {
      // Reserving the whole size first brings a lack of memory out here, where it becomes a
      // question to the user, and not inside read().
      block.reserve(static_cast<size_t>(std::max<int64_t>(size, 0)));
    } catch (const std::bad_alloc&) {
      return ask("Липсва памет за целия звуков файл, ако продължите, ще бъде бавно!"_cp);
    }
    const int64_t got = slot->read(0, size, block);
    if (got != size) {
      if (got < 0) oops("BIG8 fread failed");
      return ask("Неуспешно зареждане на аудиобазата, ако продължите, ще бъде бавно!"_cp);
    }
    gl_BIG8.hold(std::move(block));
  }
  // Set only after gl_BIG8 holds the bytes; after a failure above, clips are still read through
  // the slot.
  gl_BIG8_loaded = true;
  label("Аудиобазата е заредена!"_cp);
  return 1;
}

// Reads base-252 digits, lowest first. The byte values 10, 13 and 32 are left out by the writer,
// hence the steps in the subtraction. Bytes 52 and 2 give 48 + 1 x 252 = 300. Four digits reach at
// most 4,032,758,015, which fits uint32_t; a longer alias gives 0.
uint32_t decompress_alias252(std::string_view alias) {
  static constexpr uint32_t kWeights[] = {1, 252, 63504, 16003008};
  if (alias.size() > 4) return 0;
  uint32_t count = 0;
  for (size_t i = 0; i < alias.size(); ++i) {
    const unsigned b = static_cast<unsigned char>(alias[i]);
    const unsigned digit = b <= 10 ? b - 1 : b <= 13 ? b - 2 : b <= 32 ? b - 3 : b - 4;
    count += digit * kWeights[i];
  }
  return count;
}

std::string compress_alias252(uint32_t count) {
  std::string out;
  // The loop runs at least once, so 0 becomes the single byte 1. 300 gives digit 48, byte 52, then
  // digit 1, byte 2.
  do {
    const unsigned digit = count % 252;
    count /= 252;
    out += static_cast<char>(digit <= 8 ? digit + 1 : digit <= 10 ? digit + 2 : digit <= 28 ? digit + 3 : digit + 4);
  } while (count);
  return out;
}

namespace {

// A marker closes a run of names and tells how long each of them is; 0 means the byte belongs to a
// name.
size_t marker_length(char c) {
  switch (c) {
    case '/': return 2;
    case '\x03': return 3;
    case '\x01': return 1;
    default: return 0;
  }
}

std::vector<std::string> split_names(const std::string& list) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find(' ', at);
    if (end == std::string::npos) end = list.size();
    if (end > at) names.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

}  // namespace

// "abcd/xyz" followed by 0x03 gives "ab cd xyz": each marker cuts the bytes since the previous
// one. Bytes after the last marker are not output.
std::string decompress_audio_parts(std::string_view compressed) {
  std::string out;
  size_t run = 0;
  for (size_t i = 0; i < compressed.size() && compressed[i] != '\0'; ++i) {
    const size_t len = marker_length(compressed[i]);
    if (!len) continue;
    // A run that is no whole number of names keeps its tail as a last
    // (shorter) name, so that the fault shows as a missing part.
    for (size_t at = run; at < i; at += len) {
      out.append(compressed.substr(at, std::min(len, i - at)));
      out += ' ';
    }
    run = i + 1;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string compress_audio_parts(const std::vector<std::string>& names) {
  // A lone marker closes an empty run, so the value is not empty and still decodes to no names.
  if (names.empty()) return "\x01";
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    out += names[i];
    // Neighbours of equal length share one marker, so it is written only before a change of length
    // and after the last name.
    if (i + 1 == names.size() || names[i + 1].size() != names[i].size())
      out += names[i].size() == 2 ? '/' : names[i].size() == 3 ? '\x03' : '\x01';
  }
  return out;
}

int uncompress_audio82(const char* key, std::string& out) {
  out.clear();
  const WordPair* entry = find_part_list(key ? key : "");
  if (!entry) return -1;
  // A base value cannot be mistaken for this: compress_audio_parts starts with a name, which holds
  // no '/', or with 0x01.
  auto is_continuation = [](const WordPair* p) { return p->value && p->value[0] == '/'; };
  auto value_of = [](const WordPair* p) { return std::string_view(p->value ? p->value : ""); };
  if (!is_continuation(entry)) {
    out = decompress_audio_parts(value_of(entry));
    return 1;
  }
  // Continuations build on the entries directly before them, so the search walks back in list
  // order and must not leave the start of the row.
  const WordPair* first = b_glob[speech_row::b_english_ao82].first;
  const WordPair* base = entry;
  while (base > first && is_continuation(base)) --base;
  if (is_continuation(base)) return -1;
  std::vector<std::string> names = split_names(decompress_audio_parts(value_of(base)));
  // Each continuation keeps the first k names built so far and appends its own. On the names ab,
  // cd, ef, a value of '/', alias byte 3 (k = 2), a blank and "gh/" gives ab, cd, gh. With k = 0
  // all names are kept.
  for (const WordPair* p = base + 1; p <= entry; ++p) {
    const std::string_view value = value_of(p).substr(1);
    // The first blank ends the alias, which works because compress_alias252 never writes byte 32.
    const size_t blank = value.find(' ');
    const uint32_t k = decompress_alias252(value.substr(0, std::min({blank, value.size(), kAliasMax})));
    if (k != 0 && names.size() > k) names.resize(k);
    if (blank != std::string_view::npos) {
      for (auto& name : split_names(decompress_audio_parts(value.substr(blank + 1)))) names.push_back(name);
    }
  }
  for (const auto& name : names) {
    if (!out.empty()) out += ' ';
    out += name;
  }
  return 1;
}

void reset_audio_packs() {
  for (auto& slot : gl_audio_fl) slot.reset();
  gl_BIG8.clear();
  gl_BIG8_loaded = false;
}

}  // namespace wb
