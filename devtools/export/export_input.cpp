#include "devtools/export/export_input.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <vector>

#include "devtools/file_bytes.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/rtf.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

// A slice that runs this many chunks without a blank is cut anyway.
constexpr size_t kKindBytes = 8;
constexpr size_t kChunksWithoutBlank = 4;

bool blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool continuation(char c) { return (uint8_t(c) & 0xC0) == 0x80; }

std::string as_1251(std::string_view bytes, bool utf8) {
  return utf8 ? cp1251::from_utf8_nearest(bytes) : std::string(bytes);
}

// The words of a 1251 text as the exporter's fast run cuts them; nothing is
// stored and no box is shown.
long words_in(std::string text) {
  TokeniserOptions options;
  options.stress_context = true;
  TokeniserStates states;
  states.soft_hyphen_warned = 1;
  Tokeniser tokeniser(text, options, states);
  TokenStep step;
  long words = 0;
  while (tokeniser.next(step) == TokenResult::token) words += step.word.empty() ? 0 : 1;
  return words;
}

// Where the words of raw[counted, ...) can be counted up to: after its last
// blank; with none in a long stretch, before its last character (a word
// cut there counts twice: `forced` says how often that happened).
size_t countable_end(const std::string& raw, size_t counted, size_t chunk, long& forced) {
  size_t end = raw.size();
  while (end > counted && !blank(raw[end - 1])) --end;
  if (end > counted || raw.size() - counted < kChunksWithoutBlank * chunk) return end;
  end = raw.size();
  while (end > counted && continuation(raw[end - 1])) --end;
  if (end > counted) --end;
  ++forced;
  return end;
}

// The text's bytes a piece at a time (UTF-8 or 1251); false at its end.
using Pull = std::function<bool(std::string& piece)>;

// Sets up the pull for the file's kind: the bytes as they are, UTF-16
// decoded into UTF-8, or the text of an RTF file in UTF-8.
bool open_text(std::ifstream& in, std::vector<char>& buffer, ExportInput& out, Pull& pull, std::string& why) {
  // Enough bytes to know the kind, however small the chunks.
  std::string head(std::max<size_t>(buffer.size(), kKindBytes), '\0');
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(size_t(in.gcount()));
  auto next_bytes = [&in, &buffer](std::string& piece) {
    in.read(buffer.data(), std::streamsize(buffer.size()));
    piece.assign(buffer.data(), size_t(in.gcount()));
    return !piece.empty();
  };
  if (const Utf16Mark mark = utf16_mark(head); mark != Utf16Mark::none) {
    out.kind = "UTF-16";
    auto decoder = std::make_shared<Utf16Decoder>(mark == Utf16Mark::big);
    auto first = std::make_shared<std::string>(head.substr(kUtf16MarkBytes));
    auto done = std::make_shared<bool>(false);
    pull = [=, &out](std::string& piece) mutable {
      if (*done) return false;
      std::string bytes;
      if (!first->empty()) {
        bytes.swap(*first);
      } else if (!next_bytes(bytes)) {
        *done = true;
        piece = decoder->finish();
        return !piece.empty();
      }
      out.read += bytes.size();
      piece = decoder->decode(bytes);
      return true;
    };
    out.read = kUtf16MarkBytes;
    return true;
  }
  if (platform::rtf::looks_like_rtf(head)) {
    out.kind = "RTF";
    std::string rest;
    while (next_bytes(rest)) head += rest;
    if (in.bad()) {
      why = std::strerror(errno);
      return false;
    }
    const platform::rtf::ReadResult r = platform::rtf::read(head);
    if (!r.complete) out.damaged = r.error;
    out.read = head.size();
    // Paragraph breaks as line ends, as in the text the pane would give.
    std::u16string lines;
    for (char16_t c : r.doc.text) {
      if (c == u'\r') lines += u'\r';
      lines += c == u'\r' ? u'\n' : c;
    }
    auto utf8 = std::make_shared<std::string>(cp1251::utf16_to_utf8(lines));
    auto at = std::make_shared<size_t>(0);
    const size_t step = buffer.size();
    pull = [utf8, at, step](std::string& piece) {
      if (*at >= utf8->size()) return false;
      piece = utf8->substr(*at, step);
      *at += piece.size();
      return true;
    };
    return true;
  }
  auto first = std::make_shared<std::string>(std::move(head));
  pull = [=, &out](std::string& piece) mutable {
    if (!first->empty()) piece.swap(*first);
    else if (!next_bytes(piece)) return false;
    out.read += piece.size();
    return true;
  };
  return true;
}

// What a reading has taken in so far.
struct Reading {
  std::string raw;     // the bytes read (UTF-8 or 1251)
  size_t counted = 0;  // bytes of raw whose words are counted
  long words = 0, forced = 0;
  bool utf8 = true;  // every slice so far was UTF-8
  bool full(long max_words) const { return words > max_words + forced; }
};

// Pulls pieces until more than max_words words are in, the text ends or a
// NUL byte is read (no text goes on past it).
void read_words(const Pull& pull, size_t chunk, long max_words, Reading& r) {
  std::string piece;
  bool nul = false;
  while (!r.full(max_words) && !nul) {
    if (!pull(piece)) break;
    nul = piece.find('\0') != std::string::npos;
    r.raw += piece;
    const size_t end = countable_end(r.raw, r.counted, chunk, r.forced);
    const std::string_view slice(r.raw.data() + r.counted, end - r.counted);
    if (r.utf8 && !cp1251::valid_utf8(slice)) {
      r.utf8 = false;  // 1251 after all: the words so far again, as 1251
      r.words = words_in(r.raw.substr(0, r.counted));
    }
    r.words += words_in(as_1251(slice, r.utf8));
    r.counted = end;
  }
}

// Whether the bytes still to come, after `held` (read but not yet checked),
// are UTF-8. Only a character that may go on in the next piece is kept.
bool rest_is_utf8(std::string held, const Pull& pull) {
  std::string piece;
  while (pull(piece)) {
    held += piece;
    size_t end = held.size();
    for (size_t k = 1; k <= std::min<size_t>(4, held.size()); ++k) {
      if (!continuation(held[held.size() - k])) {
        end = held.size() - k;
        break;
      }
    }
    if (!cp1251::valid_utf8(std::string_view(held).substr(0, end))) return false;
    held.erase(0, end);
  }
  return cp1251::valid_utf8(held);
}

}  // namespace

bool read_export_input(const fs::path& file, long max_words, ExportInput& out, std::string& why, size_t chunk) {
  out = ExportInput{};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  std::error_code ec;
  const uint64_t size = fs::file_size(file, ec);
  std::vector<char> buffer(std::max<size_t>(chunk, 1));
  Pull pull;
  if (!open_text(in, buffer, out, pull, why)) return false;
  Reading r;
  read_words(pull, buffer.size(), max_words, r);
  // A plain text is UTF-8 only when the whole file is: a part read as UTF-8
  // whose rest is not is read again from the start as 1251, so that the
  // text does not hang on how far the table takes it.
  if (out.kind.empty() && r.utf8 && r.full(max_words) && !in.bad() && !rest_is_utf8(r.raw.substr(r.counted), pull)) {
    in.clear();
    if (!in.seekg(0)) {
      why = "it cannot be read again from its start";
      return false;
    }
    out = ExportInput{};
    if (!open_text(in, buffer, out, pull, why)) return false;
    r = Reading{};
    r.utf8 = false;
    read_words(pull, buffer.size(), max_words, r);
  }
  if (in.bad()) {
    why = std::strerror(errno);
    return false;
  }
  out.cut_short = r.full(max_words);
  std::string& raw = r.raw;
  if (out.cut_short) raw.resize(r.counted);
  if (const size_t at = raw.find('\0'); at != std::string::npos) {
    why = out.kind.empty() ? "a NUL byte at byte " + std::to_string(at) + ": not a text"
                           : "a NUL character in its text: not a text";
    return false;
  }
  if (out.kind.empty()) out.read = raw.size();
  out.size = ec ? out.read : std::max<uint64_t>(size, out.read);
  if (out.kind.empty() && !out.cut()) out.size = out.read;  // read to its end, whatever the size said
  out.text = as_1251(raw, r.utf8 && cp1251::valid_utf8(raw));
  return true;
}

}  // namespace wb
