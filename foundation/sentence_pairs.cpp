#include "foundation/sentence_pairs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_compare.h"
#include "foundation/packed.h"
#include "foundation/settings.h"
#include "foundation/text/cp1251.h"
#include "platform/message_box.h"
#include "shell/core/shell_state.h"

namespace wb {

namespace {

// Loaded sentence texts; the pairs point into them.
std::vector<std::unique_ptr<char[]>>& text_pool() {
  static std::vector<std::unique_ptr<char[]>> pool;
  return pool;
}

constexpr size_t kMaxQuotedLine = 30000;  // keeps a fatal message bounded

[[noreturn]] void sentence_fatal(const char* format, std::string_view arg) {
  std::string a(arg.substr(0, kMaxQuotedLine));
  std::vector<char> msg(std::strlen(format) + a.size() + 1);
  std::snprintf(msg.data(), msg.size(), format, a.c_str());
  platform::fatal_exit_a(hMain, msg.data(), "Oops!", -1);
}

std::string packed_name_of(const std::string& plain) {
  std::string name = plain;
  if (name.size() > 3 && name.ends_with(".txt")) name.replace(name.size() - 4, 4, ".d");
  return "_" + name;
}

std::filesystem::path path_of(const std::filesystem::path& folder, const std::string& name_1251) {
  return folder / std::filesystem::path(cp1251::to_utf8(name_1251));
}

// Reads a whole file; false when it cannot be opened.
bool read_file(const std::filesystem::path& path, const std::string& name, std::vector<char>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  if (std::fclose(f) != 0) std::fprintf(stderr, "ERROR: Can't close the %s file\n\n", name.c_str());
  return true;
}

void write_zero_file(const std::filesystem::path& path, const std::string& name) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  open_check(f, name.c_str());
  std::fclose(f);
}

// A text buffer of `len` bytes plus CR, LF and two NUL bytes, kept alive.
char* new_text(size_t len) {
  auto buf = std::make_unique<char[]>(len + 4);
  char* p = buf.get();
  text_pool().push_back(std::move(buf));
  return p;
}

void finish_text(char* text, size_t len) {
  text[len] = '\r';
  text[len + 1] = '\n';
  text[len + 2] = 0;
  text[len + 3] = 0;
}

// The unpacked text of a packed file's bytes; `len` receives its length.
char* unpack_text(const std::vector<char>& file, const std::string& plain, size_t& len) {
  size_t blank = file.size();
  while (blank > 0 && file[blank - 1] != ' ') --blank;
  bool trailer_ok = blank > 0;
  size_t code_bytes = trailer_ok ? blank - 1 : file.size();
  uint64_t announced = 0;
  if (trailer_ok) {
    trailer_ok = blank < file.size();
    for (size_t i = blank; i < file.size() && trailer_ok; ++i) {
      unsigned char c = uint8_t(file[i]);
      if (c < '0' || c > '9' || announced > (UINT64_MAX - 9) / 10) trailer_ok = false;
      else announced = announced * 10 + (c - '0');
    }
  }
  uint64_t bound = unpacked_bound(code_bytes);
  uint64_t cap = trailer_ok ? std::min(announced, bound) : bound;
  char* text = new_text(size_t(cap));
  uint64_t got = malloc_de2(file.data(), uint32_t(code_bytes), uint32_t(uint64_t(code_bytes) >> 32),
                            text, cap);
  if (!trailer_ok || got != announced) {
    char msg[1024];
    std::snprintf(msg, sizeof msg, "|%s| |%llu %llu|", plain.c_str(), (unsigned long long)got,
                  (unsigned long long)announced);
    platform::message_box_a(0, msg, "Oops!", platform::MB_OK | platform::MB_ICONERROR);
  }
  len = size_t(got);
  return text;
}

long sentence_capacity() { return option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES); }

}  // namespace

void release_sentence_texts() { text_pool().clear(); }

long fl_to_list3(std::span<SentencePair> room, const std::filesystem::path& folder,
                 const char* plain_name, uint8_t sort_check, uint8_t digits_in_key, uint8_t packed) {
  const std::string plain = plain_name ? plain_name : "";
  const std::string file_name = packed ? packed_name_of(plain) : plain;
  const std::filesystem::path path = path_of(folder, file_name);

  std::vector<char> file;
  if (!read_file(path, file_name, file)) {
    if (OPCOMMON && OPCOMMON[opt_common_row::WRITE_ZERO].int_value) write_zero_file(path, file_name);
    return 0;
  }

  char* text;
  size_t len;
  if (packed && !file.empty()) {
    text = unpack_text(file, plain, len);
  } else {
    len = file.size();
    text = new_text(len);
    if (len) std::memcpy(text, file.data(), len);
  }
  finish_text(text, len);
  file = {};

  auto is_key = [digits_in_key](unsigned char c) {
    if (!digits_in_key && c >= '0' && c <= '9') return false;
    return c >= 0x21 || c == 0x0C;
  };
  auto is_gap = [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; };

  const long cap = sentence_capacity();
  long count = 0;
  char* p = text;
  char* const end = text + len + 2;  // the appended CR LF included
  while (p < end && is_gap(*p)) ++p;
  while (p < end) {
    char* lf = static_cast<char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!lf) break;
    if (*p != '/') {
      char* le = lf;
      if (le > p && le[-1] == '\r') --le;
      while (le > p && (le[-1] == ' ' || le[-1] == '\t')) --le;
      *le = 0;
      const std::string_view line(p, size_t(le - p));

      char* q = p;
      while (q < le && is_key(uint8_t(*q))) ++q;
      if (q == le) sentence_fatal(sentence_messages::kMissingBulgarian, line);
      if (q == p) sentence_fatal(sentence_messages::kBadStart, "");
      if (q == p + 1) sentence_fatal(sentence_messages::kStartsWithMark, "");
      const unsigned char en_mark = uint8_t(q[-1]);
      if (!ascii_punct[en_mark] && en_mark != 0x85)
        sentence_fatal(sentence_messages::kNoEnglishMark, line);
      char* bg = q;
      while (bg < le && (*bg == ' ' || *bg == '\t')) ++bg;
      if (bg >= le - 1) sentence_fatal(sentence_messages::kBulgarianTooShort, plain);

      SentencePair pair;
      pair.en = p;
      pair.en_mark = en_mark;
      pair.bg = bg;
      const unsigned char last = uint8_t(le[-1]);
      if (ascii_punct[last]) {
        pair.bg_mark = last;
        le[-1] = 0;
      }
      q[-1] = 0;  // the English mark (saved above) ends the English text

      if (size_t(count) >= room.size()) capacity_exit("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", cap);
      room[size_t(count++)] = pair;
      if (cap != 0 && count + arl3_nd >= cap)
        capacity_exit("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", cap);
    }
    p = lf + 1;
    while (p < end && is_gap(*p)) ++p;
  }

  if (sort_check == 1 && count >= 2) {
    SentencePair* first = room.data();
    for (long i = 0; i + 1 < count; ++i) {
      if (cmp_alpha3(first[i], first[i + 1]) > 0) {
        std::fprintf(stderr, "%s NOT SORTED, sorting\r\n", plain.c_str());
        std::stable_sort(first, first + count, [](const SentencePair& a, const SentencePair& b) {
          return cmp_alpha3(a, b) < 0;
        });
        break;
      }
    }
  }
  return count;
}

}  // namespace wb
