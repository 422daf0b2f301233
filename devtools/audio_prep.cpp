/*
 * Trims WAV clips with a 46-byte header or strips that header, compares sample runs, writes
 * numbers as short aliases, and packs and unpacks part lists. The clip tools read a file whole,
 * cut it in memory and hand the result to save_into, unless a list stream asks for the check sum
 * alone. compress_audio_parts and expand_audio_parts agree on the marker byte that closes a run of
 * equal-length names. decode_ao82_value also needs the previous entry's decoded list, so values
 * must be decoded in list order. Nothing is kept between calls.
 */
#include "devtools/audio_prep.h"

#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

#include "devtools/file_bytes.h"
#include "foundation/common.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;
namespace p = platform;

namespace {

// A digit's value is its place in this table, so moving or inserting a byte would give other names
// to numbers already written. 36 digits and capitals, 81 bytes of the upper range and 31 of the
// tail make 148.
constexpr std::array<unsigned char, alias8_ct> kAlias8 = [] {
  std::array<unsigned char, alias8_ct> a{};
  size_t n = 0;
  for (unsigned char c = '0'; c <= '9'; ++c) a[n++] = c;
  for (unsigned char c = 'A'; c <= 'Z'; ++c) a[n++] = c;
  constexpr unsigned char skip[] = {0x83, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA2,
                                    0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBE, 0xBF};
  for (unsigned c = 0x80; c <= 0xDF; ++c) {
    bool skipped = false;
    for (unsigned char s : skip) skipped = skipped || s == c;
    if (!skipped) a[n++] = static_cast<unsigned char>(c);
  }
  // Blank, '/', 0x01 and 0x03 are absent from the table, so an alias8 name can stand in a
  // blank-separated or compressed part list without being cut.
  constexpr unsigned char tail[] = {0x5F, 0x2C, 0x27, 0x2D, 0x3D, 0x2E, 0x3B, 0x3A, 0x3F, 0x40, 0x21,
                                    0x22, 0x26, 0x23, 0x24, 0x25, 0x2A, 0x2B, 0x28, 0x29, 0x5B, 0x5D,
                                    0x5E, 0x7B, 0x7D, 0x7E, 0x3E, 0x3C, 0x7C, 0x5C, 0x60};
  for (unsigned char c : tail) a[n++] = c;
  if (n != alias8_ct) throw "alias8 needs 148 digits";
  return a;
}();

constexpr std::array<unsigned char, alias9_ct> kAlias9 = [] {
  std::array<unsigned char, alias9_ct> a{};
  size_t n = 0;
  for (unsigned char c : kAlias8)
    if (c != '|') a[n++] = c;
  return a;
}();

// Steps over the four forbidden bytes: digits 0-8 become 1-9, 9-10 become 11-12, 11-28 become
// 14-31 and 29-251 become 33-255. alias252_digit is the inverse and must change with it.
unsigned char alias252_byte(uint32_t d) {
  if (d <= 8) return static_cast<unsigned char>(d + 1);
  if (d <= 10) return static_cast<unsigned char>(d + 2);
  if (d <= 28) return static_cast<unsigned char>(d + 3);
  return static_cast<unsigned char>(d + 4);
}

uint32_t alias252_digit(unsigned char b) {
  if (b <= 9) return b - 1u;
  if (b <= 12) return b - 2u;
  if (b <= 31) return b - 3u;
  return b - 4u;
}

template <size_t N>
int make_alias(uint32_t n, std::string& out, const std::array<unsigned char, N>& digits) {
  int written = 0;
  // The test comes after the first digit so that 0 still gives one. In base 148 the number 148
  // gives digit 0, then digit 1: "01".
  do {
    out += char(digits[n % N]);
    n /= uint32_t(N);
    ++written;
  } while (n != 0);
  return written;
}

void oops(std::u16string_view text) { p::message_box(0, text, u"Oops!", p::MB_OK | p::MB_ICONERROR); }

bool save_into(const fs::path& target, const fs::path& name, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(target, ec);
  std::string why;
  int err = 0;
  fs::path file = target / name.filename();
  if (p::save_file_replacing(file, bytes, &why, &err)) return true;
  oops(cp1251::utf8_to_utf16("Cannot write " + file.string() + ", reason: " + why));
  return false;
}

char marker_of(size_t length) { return length == 2 ? '/' : length == 3 ? '\x03' : '\x01'; }

}  // namespace

void make_hex(std::FILE* in, std::FILE* out) {
  if (std::fseek(in, 0, SEEK_SET) != 0) oops(u"Can't move to start");
  // One byte is held back so that a comma is written once another byte is known to follow; the
  // last number ends without one. An empty input writes nothing.
  int prev = std::fgetc(in);
  if (prev == EOF) return;
  unsigned written = 0;
  for (int c; (c = std::fgetc(in)) != EOF; prev = c) {
    std::fprintf(out, "%d,", prev);
    if (++written % 64 == 0) std::fputs("\r\n", out);
  }
  std::fprintf(out, "%d", prev);
}

void fix_wav_header_in_memory(uint32_t data_size, unsigned char* header) {
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) header[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
  };
  // The size at offset 4 leaves out the 8 bytes up to its own end: 46 - 8 = 38, so 1000 bytes of
  // samples give 1038.
  put(42, data_size);
  put(4, data_size + 38);
}

size_t len_same_samples(const unsigned char* a, const unsigned char* b, const unsigned char* a_end,
                        const unsigned char* b_end) {
  const unsigned char* start = a;
  while (a + 2 <= a_end && b + 2 <= b_end && a[0] == b[0] && a[1] == b[1]) {
    a += 2;
    b += 2;
  }
  return size_t(a - start);
}

size_t len_same_samples_PREV(const unsigned char* a_end, const unsigned char* b_end, size_t limit) {
  size_t stepped = 0;
  while (stepped + 2 <= limit && a_end[-2 - std::ptrdiff_t(stepped)] == b_end[-2 - std::ptrdiff_t(stepped)] &&
         a_end[-1 - std::ptrdiff_t(stepped)] == b_end[-1 - std::ptrdiff_t(stepped)])
    stepped += 2;
  return stepped;
}

void audio_trim_zeros(const fs::path& file, const fs::path& target, std::FILE* list) {
  std::string bytes;
  if (!read_whole_file(file, bytes)) {
    oops(u"file is missing!");
    return;
  }
  if (bytes.size() <= kWavHeaderBytes) return;
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  const size_t samples = bytes.size() - kWavHeaderBytes;
  const size_t lead = len_zero_samples(data + kWavHeaderBytes, samples);
  // The limit leaves out the leading silence, so an all-silent file is not counted twice and
  // `kept` cannot fall below zero; such a file ends as a bare header with data size 0.
  const size_t tail = len_zero_samples_PREV(data + bytes.size(), samples - lead);
  const size_t kept = samples - lead - tail;
  std::string out = bytes.substr(0, kWavHeaderBytes) + bytes.substr(kWavHeaderBytes + lead, kept);
  fix_wav_header_in_memory(uint32_t(kept), reinterpret_cast<unsigned char*>(out.data()));
  if (list != nullptr) {
    std::fprintf(list, "%s %.8X\r\n", file.filename().c_str(), unsigned(crc32c(out.data(), out.size())));
    return;
  }
  save_into(target, file, out);
}

void audio_remove_headers(const fs::path& file, const fs::path& target) {
  std::string bytes;
  if (!read_whole_file(file, bytes)) {
    oops(u"file is missing!");
    return;
  }
  if (bytes.size() <= kWavHeaderBytes) return;
  save_into(target, file, std::string_view(bytes).substr(kWavHeaderBytes));
}

int make_alias8(uint32_t n, std::string& out) { return make_alias(n, out, kAlias8); }
int make_alias9(uint32_t n, std::string& out) { return make_alias(n, out, kAlias9); }

int make_alias252(uint32_t n, std::string& out) {
  int written = 0;
  do {
    out += char(alias252_byte(n % 252));
    n /= 252;
    ++written;
  } while (n != 0);
  return written;
}

uint32_t read_alias252(std::string_view digits) {
  uint32_t v = 0, weight = 1;
  // Four digits reach 252^4 - 1 = 4032758015, which still fits 32 bits; digits past the fourth are
  // ignored, and no digits give 0.
  for (size_t i = 0; i < digits.size() && i < 4; ++i) {
    v += alias252_digit(static_cast<unsigned char>(digits[i])) * weight;
    weight *= 252;
  }
  return v;
}

std::string compress_audio_parts(std::string_view names) {
  std::string out;
  size_t prev = 0;
  bool first = true;
  size_t pos = 0;
  for (;;) {
    size_t end = names.find(' ', pos);
    std::string_view name = names.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // A change of length closes the run before it: "AB CD XYZ" gives "ABCD/XYZ" and a final 0x03.
    // A trailing blank adds an empty name, whose extra 0x01 expands to nothing.
    if (!first && name.size() != prev) out += marker_of(prev);
    out += name;
    prev = name.size();
    first = false;
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  out += marker_of(prev);
  return out;
}

std::vector<std::string> expand_audio_parts(std::string_view c) {
  std::vector<std::string> names;
  size_t run = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    char m = c[i];
    if (m != '/' && m != '\x03' && m != '\x01') continue;
    std::string_view r = c.substr(run, i - run);
    const size_t len = m == '/' ? 2 : m == '\x03' ? 3 : 1;
    // Bytes too few for a whole name at the end of a run are dropped, as is text after the last
    // marker.
    for (size_t k = 0; k + len <= r.size(); k += len) names.emplace_back(r.substr(k, len));
    run = i + 1;
  }
  return names;
}

std::vector<std::string> decode_ao82_value(std::string_view value, const std::vector<std::string>& previous) {
  if (value.empty() || value[0] != '/') return expand_audio_parts(value);
  std::string_view rest = value.substr(1);
  // An alias252 digit is never a blank, so the first blank ends the count.
  size_t blank = rest.find(' ');
  std::string_view count_digits = rest.substr(0, std::min<size_t>(blank, 4));
  uint32_t count = read_alias252(count_digits);
  std::vector<std::string> out;
  // After a list A, B, C the value '/', byte 0x03, blank, "DE/" shares 2 names and gives A, B, DE.
  // A count of 0, or one not below the previous size, takes the whole list, so a lone '/' repeats
  // the previous entry.
  if (count == 0 || count >= previous.size())
    out = previous;
  else
    out.assign(previous.begin(), previous.begin() + count);
  if (blank != std::string_view::npos) {
    std::vector<std::string> own = expand_audio_parts(rest.substr(blank + 1));
    out.insert(out.end(), own.begin(), own.end());
  }
  return out;
}

}  // namespace wb
