#include "murcli/text_input.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <iterator>
#include <memory>

#include "murcli/file_reading.h"
#include "murcli/input_checks.h"
#include "murcli/unicode_text.h"
#include "murcli/icu_library.h"
#include "platform/shared_library.h"
#include "text/cp1251.h"

namespace wb::murcli {
namespace {

// uchardet is opened when a text's code page is first guessed rather than
// at every start: a line given on the command line never needs it.
struct Uchardet {
  decltype(&::uchardet_new) make = nullptr;
  decltype(&::uchardet_delete) free = nullptr;
  decltype(&::uchardet_handle_data) handle_data = nullptr;
  decltype(&::uchardet_data_end) data_end = nullptr;
  decltype(&::uchardet_get_charset) get_charset = nullptr;
};

Uchardet bind_uchardet() {
  static platform::SharedLibrary library("libuchardet.so.0");
  Uchardet api;
  library.bind("uchardet_new", api.make);
  library.bind("uchardet_delete", api.free);
  library.bind("uchardet_handle_data", api.handle_data);
  library.bind("uchardet_data_end", api.data_end);
  library.bind("uchardet_get_charset", api.get_charset);
  exit_unless_bound(library);
  return api;
}

const Uchardet& uchardet() {
  static const Uchardet api = bind_uchardet();
  return api;
}

// The detector decides on the start of a long file; reading further only
// costs time.
constexpr size_t kDetectorSample = 256 * 1024;

// On a few words the detector only guesses: a few words of 1251 come out
// as Greek, Hebrew, Mac Cyrillic, 1252 or unknown.
constexpr size_t kShortText = 50;

bool has_high_bytes(std::string_view b) {
  return std::any_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// More of 1251's Cyrillic letters (its letters above ASCII) than Latin
// ones: no text in a Latin code page looks so, and on a few words the
// detector's other answers are guesses.
bool mostly_1251_letters(std::string_view b) {
  size_t cyrillic = 0, latin = 0;
  for (char c : b)
    if (cp1251::is_upper(c) || cp1251::is_lower(c)) ++(static_cast<unsigned char>(c) >= 0x80 ? cyrillic : latin);
  return cyrillic > latin;
}

bool starts(std::string_view b, std::string_view mark) { return b.substr(0, mark.size()) == mark; }

struct CharsetCode {
  const char* name;
  int code_page;
};
constexpr CharsetCode kCharsets[] = {
    {"UTF-8", 65001},        {"ASCII", -1},          {"WINDOWS-1250", 1250}, {"WINDOWS-1251", 1251},
    {"WINDOWS-1252", 1252},  {"WINDOWS-1253", 1253}, {"WINDOWS-1254", 1254}, {"WINDOWS-1255", 1255},
    {"WINDOWS-1256", 1256},  {"WINDOWS-1257", 1257}, {"WINDOWS-1258", 1258}, {"IBM852", 852},
    {"IBM855", 855},         {"IBM866", 866},        {"CP866", 866},         {"KOI8-R", 20866},
    {"KOI8-U", 21866},       {"MAC-CYRILLIC", 10007}, {"ISO-8859-1", 28591}, {"ISO-8859-2", 28592},
    {"ISO-8859-3", 28593},   {"ISO-8859-4", 28594},  {"ISO-8859-5", 28595},  {"ISO-8859-6", 28596},
    {"ISO-8859-7", 28597},   {"ISO-8859-8", 28598},  {"ISO-8859-9", 28599},  {"ISO-8859-13", 28603},
    {"SHIFT_JIS", 932},      {"GB18030", 54936},     {"BIG5", 950},          {"EUC-KR", 51949},
    {"UTF-16", 1200},        {"UTF-16LE", 1200},     {"UTF-16BE", 1201},
};

// UTF-16 without a mark: in the right byte order, the high bytes of nearly
// all units fall on one or two values (a script's block and the blanks and
// punctuation below 0x100), and blanks or line breaks occur; read the other
// way the high bytes scatter.
int utf16_order(std::string_view b) {
  // A last odd byte is no unit of its own (the decoding drops it).
  b = b.substr(0, b.size() & ~size_t{1});
  if (b.size() < 4) return 0;
  auto coverage = [&](bool big_endian) {
    std::array<size_t, 256> high{};
    size_t units = b.size() / 2, bad = 0, spaces = 0;
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
      auto hi = static_cast<unsigned char>(b[big_endian ? i : i + 1]);
      auto lo = static_cast<unsigned char>(b[big_endian ? i + 1 : i]);
      ++high[hi];
      if (hi == 0 && (lo == 0 || (lo < 0x20 && lo != '\t' && lo != '\n' && lo != '\r'))) ++bad;
      if (hi == 0 && (lo == ' ' || lo == '\n' || lo == '\r' || lo == '\t')) ++spaces;
    }
    if (bad > 0 || spaces == 0 || (units >= 16 && spaces * 50 < units)) return 0.0;
    std::array<size_t, 256> sorted = high;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    return static_cast<double>(sorted[0] + sorted[1]) / static_cast<double>(units);
  };
  const double le = coverage(false), be = coverage(true);
  if (le >= 0.9 && be < 0.6) return 1200;
  if (be >= 0.9 && le < 0.6) return 1201;
  return 0;
}

ReadStatus finish(std::u16string decoded, std::u16string& text) {
  if (looks_binary(decoded)) return ReadStatus::not_text;
  text = std::move(decoded);
  return ReadStatus::ok;
}

}  // namespace

Encoding GetStreamEncoding(std::string_view b) {
  if (starts(b, "\xEF\xBB\xBF")) return Encoding::utf8;
  if (starts(b, "\xFF\xFE")) return Encoding::utf16le;
  if (starts(b, "\xFE\xFF")) return Encoding::utf16be;
  return Encoding::ansi;
}

int detect_code_page(std::string_view bytes) {
  if (int order = utf16_order(bytes.substr(0, kDetectorSample))) return order;
  bytes = bytes.substr(0, kDetectorSample);
  const Uchardet& detector = uchardet();
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> ud(detector.make(), detector.free);
  if (!ud || detector.handle_data(ud.get(), bytes.data(), bytes.size()) != 0) return -1;
  detector.data_end(ud.get());
  const char* name = detector.get_charset(ud.get());
  if (!name) return -1;
  for (const auto& c : kCharsets)
    if (strcasecmp(c.name, name) == 0) return c.code_page;
  return -1;
}

namespace {

// The detector's code page, -1 when it cannot tell. On a few words of
// 1251 Cyrillic only a Cyrillic code page (or UTF) it names is taken; its
// other answers are guesses, and -1 leaves them to the ANSI code page.
int guess_code_page(std::string_view b) {
  const int cp = detect_code_page(b);
  if (b.size() > kShortText || !mostly_1251_letters(b)) return cp;
  switch (cp) {
    case 1200: case 1201: case 65001: case 1251: case 855: case 866: case 20866: case 21866: case 28595:
      return cp;
    default:
      return -1;
  }
}

}  // namespace

Detection DetectEncoding(std::string_view bytes, bool use_detector) {
  Detection d;
  d.by_mark = GetStreamEncoding(bytes);
  if (!use_detector || d.by_mark != Encoding::ansi) return d;
  const size_t S = bytes.size();
  d.code_page = guess_code_page(bytes);
  if (d.code_page == 1200)
    d.detected = Encoding::utf16le;
  else if (d.code_page == 1201)
    d.detected = Encoding::utf16be;
  else if (d.code_page == 65001)
    d.detected = Encoding::utf8;
  else if (d.code_page == -1)
    d.detected = IsValidUtf8(bytes) || (S <= kShortText && !has_high_bytes(bytes)) ? Encoding::utf8 : Encoding::ansi;
  return d;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < n && byte(i) < 0x80) ++i;
  if (i == n) return false;
  auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) { return k < n && byte(k) >= lo && byte(k) <= hi; };
  while (i < n) {
    const unsigned c = byte(i);
    if (c < 0x80) {
      i += 1;
    } else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
      i += 2;
    } else if (c == 0xE0 && cont(i + 1, 0xA0) && cont(i + 2)) {
      i += 3;
    } else if (c >= 0xE1 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
      i += 3;
    } else if (c == 0xF0 && cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3)) {
      i += 4;
    } else if (c >= 0xF1 && c <= 0xF3 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      i += 4;
    } else if (c == 0xF4 && cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3)) {
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

std::u16string decode_ansi(std::string_view b, int detected_code_page) {
  // A UTF-8 locale reads no other single-byte text: bytes that are no UTF-8
  // are read in the code page the detector finds (Windows-1251 when it
  // finds none) rather than turned into replacement marks.
  if (ansi_code_page() != "UTF-8" || !has_high_bytes(b) || IsValidUtf8(b)) return ansi_to_utf16(b);
  const int cp = detected_code_page != 0 ? detected_code_page : guess_code_page(b);
  // UTF-8 text with a few stray bytes stays UTF-8: only those bytes are lost.
  if (cp == 65001) return utf8_to_utf16(b);
  const bool single_byte = cp > 0 && cp != 65001 && cp != 1200 && cp != 1201;
  const std::string converter = single_byte ? code_page_converter(cp) : std::string();
  return converter.empty() ? ansi_text(b) : ansi_text(b, converter);
}

std::u16string decode_bytes(std::string_view b, Encoding e) {
  switch (e) {
    case Encoding::utf8:
      if (starts(b, "\xEF\xBB\xBF")) b.remove_prefix(3);
      return utf8_to_utf16(b);
    case Encoding::utf16le:
    case Encoding::utf16be: {
      const bool be = e == Encoding::utf16be;
      if (starts(b, be ? "\xFE\xFF" : "\xFF\xFE")) b.remove_prefix(2);
      std::u16string out;
      out.reserve(b.size() / 2);
      for (size_t i = 0; i + 1 < b.size(); i += 2) {
        auto hi = static_cast<unsigned char>(b[be ? i : i + 1]);
        auto lo = static_cast<unsigned char>(b[be ? i + 1 : i]);
        out.push_back(static_cast<char16_t>(hi << 8 | lo));
      }
      return out;
    }
    case Encoding::ansi:
      break;
  }
  return decode_ansi(b, 0);
}

bool looks_binary(std::u16string_view text) {
  size_t controls = 0;
  for (char16_t c : text) {
    if (c == 0) return true;
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') ++controls;
  }
  return controls > 0 && controls * 20 > text.size();
}

ReadStatus ReadInputFile(const std::string& path, const InputEncoding& enc, std::u16string& text,
                         FileProblem* problem) {
  std::string bytes;
  const FileProblem read = read_regular_file(path, kTextFileLimit, bytes);
  if (problem) *problem = read;
  if (read != FileProblem::none) return ReadStatus::unreadable;
  if (enc.given) return finish(decode_bytes(bytes, enc.forced), text);
  if (enc.webvtt) return finish(decode_bytes(bytes, Encoding::utf8), text);
  const Detection d = DetectEncoding(bytes, true);
  if (d.by_mark == Encoding::ansi && d.detected != Encoding::ansi) return finish(decode_bytes(bytes, d.detected), text);
  // Text in a code page that the ANSI decoding does not serve is decoded
  // with the detected one (the same as decoding as ANSI and re-decoding).
  if (d.by_mark == Encoding::ansi && d.code_page > 0 && NeedsCodePageDecoding(static_cast<uint16_t>(d.code_page)))
    return finish(AnsiBytesToText(bytes, d.code_page), text);
  if (d.by_mark == Encoding::ansi) return finish(decode_ansi(bytes, d.code_page), text);
  return finish(decode_bytes(bytes, d.by_mark), text);
}

ReadStatus decode_stdin_bytes(std::string_view bytes, const InputEncoding& enc, std::u16string& text) {
  Encoding e = enc.webvtt ? Encoding::utf8 : GetStreamEncoding(bytes);
  if (enc.given) e = enc.forced;
  return finish(decode_bytes(bytes, e), text);
}

}  // namespace wb::murcli
