// The recorded packs: nine pack files "audio" in the folders "audio0" to
// "audio8" of the data folder, each indexed by a list of the store (rows
// b_english_ao0 .. b_english_ao8) that maps a clip or part name to a
// disguised "offset length" value; and b_english_ao82, which maps a word
// or phrase to the compressed list of the pack-8 parts that speak it.
//
// Packs 0 to 7 hold whole clips; pack 8 raw 16-bit mono samples at 48,000
// Hz without headers. A pack is opened on first use (or by
// open_audio_files) and stays open; pack 8 can be held wholly in memory
// (gl_BIG8): its file is mapped, so holding it costs no wait and its pages
// come in as the clips are read. Tests and tools hand packs in as bytes
// (set_audio_pack_bytes).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <span>
#include <vector>

#include "platform/mapped_file.h"

namespace wb {

inline constexpr int gl_audio_fl_ct = 9;
inline constexpr int kPackListFirst = 80;  // list number of pack 0; pack N is list 80 + N

// The index disguise: true offset = stored - kIndexOffsetAddend - S x
// kIndexMultiplier; true length = stored + kIndexLengthAddend - L - S, with
// S the byte sum of the stored key and L its last byte.
inline constexpr int64_t kIndexOffsetAddend = 1709;
inline constexpr int64_t kIndexMultiplier = 13;
inline constexpr int64_t kIndexLengthAddend = 977;

// Limits of the part-list form.
inline constexpr size_t kPartListMax = 4095;  // characters of a decoded list
inline constexpr size_t kAliasMax = 19;       // bytes of an alias text taken
inline constexpr size_t kPartNameMax = 19;    // bytes of a part name taken

// One open pack: a file, or bytes handed in.
class AudioPack {
 public:
  // Takes ownership of the file; `path` names it (for a mapping of it).
  static std::unique_ptr<AudioPack> from_file(std::FILE* file, std::filesystem::path path = {});
  static std::unique_ptr<AudioPack> from_bytes(std::vector<uint8_t> bytes);
  ~AudioPack();
  AudioPack(const AudioPack&) = delete;
  AudioPack& operator=(const AudioPack&) = delete;
  // Appends up to length bytes from offset; the number appended (fewer at
  // the end of the pack), -1 on a read error or an offset past the end.
  int64_t read(int64_t offset, int64_t length, std::vector<uint8_t>& out);
  int64_t size();
  // File reads made (tests check that the memory copy is used).
  long file_reads() const { return file_reads_; }
  // The bytes handed in; empty for a pack on file.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  AudioPack() = default;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::vector<uint8_t> bytes_;
  long file_reads_ = 0;
};

// Slot N for pack N (slot 9 unused); empty until opened.
extern std::array<std::unique_ptr<AudioPack>, 10> gl_audio_fl;
// The whole of pack 8 in memory: its file mapped, or a copy of the bytes
// handed in.
class PackMemory {
 public:
  void hold(platform::MappedFile mapping);
  void hold(std::vector<uint8_t> copy);
  void clear();
  std::span<const uint8_t> bytes() const { return mapping_.mapped() ? mapping_.bytes() : std::span(copy_); }

 private:
  platform::MappedFile mapping_;
  std::vector<uint8_t> copy_;
};
extern PackMemory gl_BIG8;
extern bool gl_BIG8_loaded;

// Opens every pack whose index list has entries ("Папката %s липсва!" box
// for a missing folder); the current folder is kept.
void open_audio_files();
// Hands a pack in as bytes (tests, tools); replaces what slot N held.
void set_audio_pack_bytes(int pack, std::vector<uint8_t> bytes);

// The index value of a key, disguised and undone. Undoing fails (false)
// for a value without a blank or with numbers that do not read.
std::string index_value(std::string_view stored_key, int64_t offset, int32_t length);
bool read_index_value(std::string_view stored_key, const char* value, int64_t& offset, int64_t& length);

// Appends the clip or part named by key in list (80..88) to out. Result:
// the bytes appended, -1 when the key is not listed, the pack cannot be
// opened or its index value is malformed (a box names the clip for a value
// without a blank and for a clip outside its pack). A clip the pack holds
// only in part is appended as far as it goes, a box says so, and `whole`
// (when given) is set false.
int64_t audio_to_buffer(const char* key, int list, std::vector<uint8_t>& out, bool* whole = nullptr);

// Pack 8 into memory: 1 loaded (or already), 0 not loaded and the user
// goes on, -1 not loaded and the user stops.
int fill_gl_BIG8();

// Part lists.
uint32_t decompress_alias252(std::string_view alias);
// The names of one compressed list, separated by single blanks (a run whose
// length is not a multiple of its names' length loses its odd tail).
std::string decompress_audio_parts(std::string_view compressed);
// 1 with the key's decoded part list, -1 when the key is not listed or its
// continuation entries have no base entry before them.
int uncompress_audio82(const char* key, std::string& out);

// The writer's side: a part list of names (1 to 3 bytes each, none holding
// a blank, '/', 0x01 or 0x03) in compressed form, and an alias count.
std::string compress_audio_parts(const std::vector<std::string>& names);
std::string compress_alias252(uint32_t count);

// Closes every pack and drops the memory copy.
void reset_audio_packs();

}  // namespace wb
