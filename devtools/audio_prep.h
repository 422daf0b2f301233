// Helpers with which the maintainer prepares recorded-sound data: a decimal
// byte dump, the size fields of the 46-byte WAV header, runs of equal and
// silent samples, trimming of silence, header removal, short names
// (aliases) in three number systems, and the compressed part lists that
// are the values of b_english_ao82.
//
// Number systems (least significant digit first, at least one digit):
//   alias8   148 one-byte digits: 0-9, A-Z, the 1251 bytes 0x80-0xDF but the
//            lower-case letters of that range, then 31 punctuation bytes;
//   alias9   alias8 without '|' (147 digits), for names beside a '|';
//   alias252 base 252, digit d stored as a byte that is never 0, LF, CR or
//            a blank; readers take at most 4 digits.
//
// Compressed part list: runs of names of one length written together, each
// run followed by its marker ('/' for 2-byte names, 0x03 for 3, 0x01 for any
// other length). A b_english_ao82 value is either that (a base entry) or
// '/', an alias252 count of names shared with the previous entry's list and,
// when it has names of its own, a blank and their compressed list.
//
// File helpers take paths (the current folder is never changed); target
// folders are created; results go through the one save path. A WAV file
// here is the 46-byte header then 16-bit samples; a silent sample has both
// bytes zero. Files of 46 bytes or less are left alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "speech/wav_output.h"

namespace wb {

inline constexpr size_t kWavHeaderBytes = 46;
inline constexpr uint32_t alias8_ct = 148;
inline constexpr uint32_t alias9_ct = 147;
inline constexpr size_t kAoListBytes = 4096;  // a decoded list the readers hold

// The input's bytes as "65,10,255", 64 numbers to a line ("\r\n" after
// every 64th comma). A stream that cannot be rewound: box, then on from
// where it is.
void make_hex(std::FILE* in, std::FILE* out);

// Data size at offset 42, data size + 38 at offset 4 (little-endian).
void fix_wav_header_in_memory(uint32_t data_size, unsigned char* header);

// Bytes over which two sample runs agree, from their starts / back from
// their ends (at most `limit` bytes, whole samples).
size_t len_same_samples(const unsigned char* a, const unsigned char* b, const unsigned char* a_end,
                        const unsigned char* b_end);
size_t len_same_samples_PREV(const unsigned char* a_end, const unsigned char* b_end, size_t limit);
// Silent samples at the start of a run and back from its end:
// len_zero_samples and len_zero_samples_PREV of speech/wav_output.h.

// Silence cut from both ends of `file`. With a list stream only the line
// "<name> <CRC-32 of the trimmed file>" is written; else the trimmed file
// goes to target/<name>. A file that cannot be read: box "file is missing!".
void audio_trim_zeros(const std::filesystem::path& file, const std::filesystem::path& target, std::FILE* list);
// The samples without the header into target/<name>.
void audio_remove_headers(const std::filesystem::path& file, const std::filesystem::path& target);

// Appends the alias and returns the bytes written (1 to 5).
int make_alias8(uint32_t n, std::string& out);
int make_alias9(uint32_t n, std::string& out);
int make_alias252(uint32_t n, std::string& out);
// The value of an alias252 number of at most 4 digits.
uint32_t read_alias252(std::string_view digits);

// Blank-separated part names -> compressed part list.
std::string compress_audio_parts(std::string_view names);
// Compressed part list -> names (a run marked 0x01 is cut into 1-byte names).
std::vector<std::string> expand_audio_parts(std::string_view compressed);
// One b_english_ao82 value, given the previous entry's decoded list.
std::vector<std::string> decode_ao82_value(std::string_view value, const std::vector<std::string>& previous);

}  // namespace wb
