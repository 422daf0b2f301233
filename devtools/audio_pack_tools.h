// Tools over the recorded sound packs (speech/packs.h): joining the part
// list of a word into the longer parts pack 8 holds, the first stressed
// word of a text, the size folder of a part, and packing clips into a pack
// with its index and unpacking them again, with every damaged clip named.
//
// Part names of pack 8 made by content are "%.8X%X": the CRC-32 of the
// bytes (ISO-HDLC, as zlib) and their length, both upper-case hexadecimal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wb {

inline constexpr size_t kBuffer8Size = 1000000;  // bytes one joined run may hold

// The content name of a part.
std::string part_content_name(const uint8_t* bytes, size_t size);

// Joins the blank-separated part names greedily from the left wherever pack 8
// holds the joined sound under its content name (a run stays within
// kBuffer8Size bytes). Each output name is followed by a blank. A part pack 8
// does not hold shows "%s missing in audio8" and is passed over. Returns
// the characters of the last write.
int concat_audio8_parts(const std::string& parts, std::string& out);

// The first word carrying a grave accent or an apostrophe, without a leading
// "5"; the stressed particles д'а, н'е, н'и, щ'е are passed over. 1 with the
// word, -1 when there is none (or it has 128 characters or more).
int get_stress_word(const char* text, std::string& out);

// The folder a recorded part of `size` bytes is sorted into.
std::string made_folder_from_part_size(uint32_t size);

// ---- packing and unpacking

struct PackClip {
  std::string name;  // 1251, no blank
  std::vector<uint8_t> bytes;
};

// A pack with its index ({name, disguised "offset length"}, sorted without
// regard to case) and its check sums ({name, "CRC32 length"} in hexadecimal).
struct PackImage {
  std::vector<uint8_t> pack;
  std::vector<std::pair<std::string, std::string>> index, sums;
};

// False with the reason for an empty or blank-holding name or two names
// equal but for letter case.
bool pack_clips(std::vector<PackClip> clips, PackImage& image, std::string& why);

// What is wrong with one clip; `clip` is its name (1251).
struct PackProblem {
  std::string clip, what;
};

// Every clip of the index, in index order, with what could be read of it;
// a clip whose value does not read, that lies (partly) outside the pack,
// or whose sound differs from its check sum (or, for a content-named part
// without a sum, from its name) gives a problem naming it.
std::vector<PackProblem> unpack_clips(const PackImage& image, std::vector<PackClip>& clips);
// The same, each clip handed to `take` as it is read, so that no more than
// one is held (a pack's parts may name overlapping stretches of it: its
// clips can take several times the pack's size); a false from `take` ends
// the walk.
std::vector<PackProblem> unpack_clips(const PackImage& image, const std::function<bool(PackClip& clip)>& take);

// A pack folder: "audio", "index.txt" and "sums.txt" (list files, 1251,
// CR LF). A clip folder: one file per clip, named by the clip (UTF-8; a
// byte a file name may not hold, '%' and a leading '.' written as %XX).
// The writers create the folder when missing; a failure's reason names the
// folder or file and the system's word for it ("Permission denied").
bool write_pack_folder(const std::filesystem::path& dir, const PackImage& image, std::string& why);
// A missing sums.txt is no error (the set-up packs have none).
bool read_pack_folder(const std::filesystem::path& dir, PackImage& image, std::string& why);
bool write_clip_folder(const std::filesystem::path& dir, const std::vector<PackClip>& clips, std::string& why);
// One clip into a clip folder that exists.
bool write_clip(const std::filesystem::path& dir, const PackClip& clip, std::string& why);
bool read_clip_folder(const std::filesystem::path& dir, std::vector<PackClip>& clips, std::string& why);
std::string clip_file_name(const std::string& clip);
std::string clip_from_file_name(const std::string& file);

// Pack N of the loaded store: its index list (rows b_english_ao0 + N) and
// the pack bytes as the readers open them (the data folder's audioN/audio).
bool store_pack_image(int pack, PackImage& image, std::string& why);

}  // namespace wb
