/*
 * Turns phonemes and collected speech events into the lines of a viseme file. VisemeOfPhoneme maps
 * a mnemonic to a shape number and stands apart from the rest. WriteVisemeFile first settles the
 * wave format, from the WAV file's fmt chunk or from the caller, because VisemeLines needs it to
 * turn byte positions into times. The header of a regular WAV file must therefore be on disk
 * before the call.
 */
#include "murcli/visemes.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "murcli/render_routines.h"
#include "murcli/timed_text.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

uint32_t le32(const uint8_t* p) {
  // The top byte is widened to unsigned before its shift: as an int, a value of 128 or more
  // shifted by 24 would not fit.
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The fmt chunk of a RIFF WAVE file; nothing when the file is not one.
bool read_wav_format(const std::string& path, WaveFormat& format) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t head[12];
  bool ok = std::fread(head, 1, 12, f) == 12 && std::string_view(reinterpret_cast<char*>(head), 4) == "RIFF" &&
            std::string_view(reinterpret_cast<char*>(head + 8), 4) == "WAVE";
  bool found = false;
  // Walks the chunks until a fmt chunk of at least 16 bytes turns up. Others are skipped with
  // their pad byte, since RIFF chunks start at even offsets: a size of 5 skips 6 bytes. A file
  // that ends first leaves found false and format untouched.
  while (ok && !found) {
    uint8_t chunk[8];
    if (std::fread(chunk, 1, 8, f) != 8) break;
    const uint32_t size = le32(chunk + 4);
    if (std::string_view(reinterpret_cast<char*>(chunk), 4) == "fmt " && size >= 16) {
      uint8_t fmt[16];
      if (std::fread(fmt, 1, 16, f) != 16) break;
      format = PcmFormat(le32(fmt + 4), le16(fmt + 14), le16(fmt + 2));
      found = true;
    } else if (std::fseek(f, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
      break;
    }
  }
  std::fclose(f);
  return found;
}

}  // namespace

int32_t VisemeOfPhoneme(std::string_view m) {
  while (!m.empty() && (m.front() == '\'' || m.front() == ',' || m.front() == '%' || m.front() == '='))
    m.remove_prefix(1);
  // Language switches and word boundaries are no sounds.
  if (m.empty() || m.front() == '(' || m == "_|") return -1;
  if (m.front() == '_') return 0;
  // Length, palatal and variant marks after the phoneme.
  std::string p;
  // The first character is kept whatever it is, so p is never empty and p.front() below is valid.
  // "i:" becomes "i" and "t#" becomes "t".
  for (size_t i = 0; i < m.size(); ++i) {
    const char c = m[i];
    if (i > 0 && (c == ':' || c == ';' || c == '#' || c == '-' || c == '^' || (c >= '0' && c <= '9'))) continue;
    p += c;
  }
  static const std::array<std::pair<std::string_view, int32_t>, 38> kExact = {{
      {"aI", 11}, {"aU", 9}, {"OI", 10}, {"oU", 8}, {"@U", 8}, {"eI", 4}, {"e@", 4}, {"I@", 6}, {"i@", 6},
      {"U@", 7},  {"A@", 2}, {"O@", 3},  {"tS", 16}, {"dZ", 16}, {"S", 16}, {"Z", 16}, {"ts", 15}, {"dz", 15},
      {"s", 15},  {"z", 15}, {"T", 17},  {"D", 17},  {"f", 18},  {"v", 18}, {"d", 19}, {"t", 19}, {"n", 19},
      {"k", 20},  {"g", 20}, {"N", 20},  {"h", 12},  {"x", 12},  {"r", 13}, {"R", 13}, {"l", 14}, {"L", 14},
      {"w", 7},   {"j", 6},
  }};
  // Whole mnemonics go before first letters, because the letter alone can give another shape: "tS"
  // is 16 here, while its "t" would fall to the default 19.
  for (const auto& [name, viseme] : kExact)
    if (p == name) return viseme;
  switch (p.front()) {
    case 'a': case '@': case 'V': case '&': return 1;
    case 'A': return 2;
    case '0': case 'O': return 3;
    case 'e': case 'E': case 'U': return 4;
    case '3': return 5;
    case 'i': case 'I': case 'y': case 'Y': return 6;
    case 'u': case 'w': return 7;
    case 'o': return 8;
    case 'p': case 'b': case 'm': return 21;
    case 'c': case 'k': case 'g': case 'q': case 'G': case 'J': case 'N': return 20;
    case 'h': case 'x': case 'X': case 'C': return 12;
    case 'r': case 'R': return 13;
    case 'l': case 'L': return 14;
    case 's': case 'z': return 15;
    case 'S': case 'Z': return 16;
    case 'f': case 'v': return 18;
    default: return 19;
  }
}

std::u16string VisemeTimeStamp(uint64_t position, const WaveFormat& f) {
  return u"[" + SrtTimeStamp(false, AudioMs(position, f)) + u"]";
}

std::u16string CleanWordText(std::u16string_view text) {
  auto edge = [](char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; };
  while (!text.empty() && edge(text.front())) text.remove_prefix(1);
  while (!text.empty() && edge(text.back())) text.remove_suffix(1);
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      out += u' ';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::u16string> VisemeLines(const VisemeLog& log, const WaveFormat& format) {
  std::vector<std::u16string> lines;
  VisemeLegend(lines);
  // No shape in use has this number, so the first viseme event is written even when it is 0. Word
  // events leave last alone: shapes 6, 6, a word, 6, 7 give lines for 6, the word and 7.
  int32_t last = 2147483647;
  for (const VisemeEvent& e : log.events) {
    if (e.viseme < 0) {
      lines.push_back(u"## " + CleanWordText(e.word));
    } else if (e.viseme != last) {
      lines.push_back(VisemeTimeStamp(e.byte, format) + u" " + utf8_to_utf16(std::to_string(e.viseme)));
      last = e.viseme;
    }
  }
  return lines;
}

bool WriteVisemeFile(const std::string& wav, const std::string& path, const VisemeLog& log, std::string& error,
                     const WaveFormat* written_format) {
  WaveFormat format{0, 0, 0, 0, 0, 1};
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(wav, ec);
  // A regular file is read back even when the caller passes a format; written_format counts only
  // for the rest.
  if (!regular && written_format) {
    format = *written_format;
  } else if (!regular || !read_wav_format(wav, format)) {
    error = "cannot read the wave format of " + wav;
    return false;
  }
  // These three fields form the divisor of the time calculation, so a zero must stop here.
  if (format.SamplesPerSec == 0 || format.BitsPerSample == 0 || format.Channels == 0) return true;
  if (!SaveTextList(path, VisemeLines(log, format), kUtf8)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace wb::murcli
