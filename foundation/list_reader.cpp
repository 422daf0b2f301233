#include "foundation/list_reader.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/common.h"
#include "foundation/string_format.h"
#include "foundation/comparators.h"
#include "foundation/list_store.h"
#include "foundation/packed.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "base/window_handles.h"

namespace wb {

namespace {

constexpr unsigned kErrorBox = platform::MB_OK | platform::MB_ICONERROR;

struct PoolText {
  std::unique_ptr<char[]> data;
  size_t bytes = 0;
  ListTextOwner owner = ListTextOwner::kWordList;
};
struct TextPool {
  std::vector<PoolText> texts;
  size_t bytes = 0;
};
TextPool& pool() {
  static TextPool p;
  return p;
}

// A loaded text: `len` bytes of content followed by CR, LF, NUL, NUL.
struct LoadedText {
  std::unique_ptr<char[]> data;
  size_t len = 0;
};

std::unique_ptr<char[]> allocate_text(size_t content) {
  auto p = std::make_unique_for_overwrite<char[]>(content + 4);
  return p;
}

void terminate_text(LoadedText& t) {
  std::memcpy(t.data.get() + t.len, "\r\n\0\0", 4);
}

int32_t common_option(int row) { return OPCOMMON ? OPCOMMON[row].int_value : 0; }
int32_t option(int row) { return OP ? OP[row].int_value : 0; }

std::filesystem::path path_of(const std::filesystem::path& folder, std::string_view name_1251) {
  return folder / std::filesystem::path(cp1251::to_utf8(name_1251));
}

// Opens a regular file for binary reading through the checked open of the
// program's own files (never waiting on a FIFO); null when missing,
// unreadable or no regular file (named in its box), `not_regular` telling
// the last apart.
FILE* open_regular(const std::filesystem::path& path, int64_t& size, bool& not_regular) {
  platform::RegularFile file;
  const platform::OwnFile opened = platform::open_own_file(path, file);
  not_regular = opened == platform::OwnFile::not_regular;
  if (opened != platform::OwnFile::regular) return nullptr;
  // A list that grew past any the store could hold (a user's list of
  // gigabytes) is named and passed over, never read whole.
  if (file.size() > kListFileLimit) {
    platform::name_overgrown_file(path, kListFileLimit, "it is not read");
    not_regular = true;
    return nullptr;
  }
  size = file.size();
  return file.release_stream();
}

// Reads up to `size` bytes; returns how many were read.
size_t read_all(FILE* f, char* out, size_t size) {
  size_t got = 0;
  while (got < size) {
    size_t n = std::fread(out + got, 1, size - got, f);
    if (n == 0) break;
    got += n;
  }
  return got;
}

void close_list_file(FILE* f, const char* plain_name) {
  if (std::fclose(f) != 0) std::fprintf(stderr, "ERROR: Can't close the %s file\n\n", plain_name);
}

// The decimal trailer of a packed file: digits, optionally followed by line
// ends. `value` saturates (a length no file holds); false when it is not
// such a number.
bool parse_trailer(const char* p, size_t n, uint64_t& value) {
  value = 0;
  size_t i = 0;
  bool overflow = false;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
    unsigned d = unsigned(p[i] - '0');
    if (value > (UINT64_MAX - d) / 10) {
      overflow = true;
      value = UINT64_MAX;
    } else if (!overflow) {
      value = value * 10 + d;
    }
  }
  bool digits = i > 0;
  for (; i < n && (p[i] == '\r' || p[i] == '\n'); ++i) {
  }
  return digits && i == n;
}

uint64_t unpack_list(const char* in, uint64_t n, char* out, uint64_t cap, uint64_t* total) {
  return malloc_de2(in, uint32_t(n), uint32_t(n >> 32), out, cap, total);
}

enum class Found { kMissing, kNotRegular, kEmpty, kLoaded };

// What a packed file whose length does not match says, after the
// "|name| |unpacked announced|" line: which file, what was expected and
// found, and what of it is used.
std::string mismatch_text(const char* plain_name, bool trailer_ok, uint64_t total, uint64_t announced,
                          size_t dropped) {
  const std::string packed = packed_list_name(plain_name);
  std::string text = strf("|%s| |%" PRIu64 " %" PRIu64 "|\r\n", plain_name, total, announced);
  if (!trailer_ok)
    text += strf("%s has no length at its end (%" PRIu64 " bytes unpacked): it is cut short or damaged.",
                   packed.c_str(), total);
  else
    text += strf("%s unpacks to %" PRIu64 " bytes, its end announces %" PRIu64 ": it is %s.",
                   packed.c_str(), total, announced, total < announced ? "cut short" : "damaged");
  if (dropped > 0)
    text += strf(" Its last line, cut short after %zu bytes, is not used; the lines before it are.", dropped);
  else
    text += " Every line it holds is used.";
  return text;
}

// Packed mode: reads and unpacks the file.
Found load_packed(const std::filesystem::path& folder, const char* plain_name, LoadedText& text) {
  int64_t size = 0;
  bool not_regular = false;
  FILE* f = open_regular(path_of(folder, packed_list_name(plain_name)), size, not_regular);
  if (!f) return not_regular ? Found::kNotRegular : Found::kMissing;
  std::vector<char> raw(size_t(size) + 2, '\0');
  size_t got = read_all(f, raw.data(), size_t(size));
  close_list_file(f, plain_name);
  if (got == 0) return Found::kEmpty;

  // Code bytes, the last blank, the decimal length. Without a blank the
  // whole file is taken as code bytes.
  size_t blank = got;
  for (size_t i = got; i-- > 0;)
    if (raw[i] == ' ') {
      blank = i;
      break;
    }
  uint64_t announced = 0;
  const bool trailer_ok = blank < got && parse_trailer(&raw[blank + 1], got - blank - 1, announced);
  const uint64_t code_bytes = blank;
  // Never allocate more than the code bytes can produce.
  const uint64_t bound = unpacked_bound(code_bytes);
  uint64_t cap = trailer_ok ? std::min(announced, bound) : bound;

  text.data = allocate_text(size_t(cap));
  uint64_t total = 0;
  uint64_t written = unpack_list(raw.data(), code_bytes, text.data.get(), cap, &total);
  if (total > written) {  // more than announced: keep all of it
    text.data = allocate_text(size_t(total));
    written = unpack_list(raw.data(), code_bytes, text.data.get(), total, &total);
  }
  text.len = size_t(written);
  if (!trailer_ok || total != announced) {
    // Whatever the trailer says, the end of such a text cannot be trusted:
    // a file cut short may end in code bytes that read as a blank and a
    // number. A last line without its line end is not used.
    const size_t lf = std::string_view(text.data.get(), text.len).rfind('\n');
    const size_t keep = lf == std::string_view::npos ? 0 : lf + 1;
    const size_t dropped = text.len - keep;
    text.len = keep;
    platform::message_box_a(0, mismatch_text(plain_name, trailer_ok, total, announced, dropped),
                            platform::kOopsTitle, kErrorBox);
  }
  terminate_text(text);
  return Found::kLoaded;
}

// Plain mode.
Found load_plain(const std::filesystem::path& folder, const char* plain_name, LoadedText& text) {
  int64_t size = 0;
  bool not_regular = false;
  FILE* f = open_regular(path_of(folder, plain_name), size, not_regular);
  if (!f) return not_regular ? Found::kNotRegular : Found::kMissing;
  text.data = allocate_text(size_t(size));
  text.len = read_all(f, text.data.get(), size_t(size));
  close_list_file(f, plain_name);
  terminate_text(text);
  return Found::kLoaded;
}

// The missing-file rule: with WRITE_ZERO an empty file takes the place of
// `name`. Append mode creates it without emptying a file that is there
// (say, the plain list behind a missing packed twin).
void missing_file(const std::filesystem::path& folder, const std::string& name,
                  const char* plain_name) {
  if (common_option(opt_common_row::WRITE_ZERO) == 0) return;
  // A FIFO or a device of that name is named, never opened.
  if (platform::own_file_in_the_way(path_of(folder, name))) return;
  FILE* f = std::fopen(path_of(folder, name).c_str(), "ab");
  open_check(f, name.c_str());  // ends the process when it cannot be created
  close_list_file(f, plain_name);
}

[[noreturn]] void store_full(int32_t capacity) {
  std::string msg = strf(
      "The option \"MAX_TOKENS_IN_ALL_DICTIONARIES\" (%i) is not big enough. Put a bigger value in "
      "settings.txt and try again. Now exiting...\r\n",
      int(capacity));
  platform::raise_fatal_a(hMain, msg, platform::kOopsTitle, -1);
}

// Cuts the lines of the text in place into pairs, by the rules of
// for_each_list_line and split_list_line in one pass: a line that is a key
// alone up to its line end (most lines of the large lists) needs no search
// for its line feed.
long parse_pairs(ListText text, std::span<WordPair> room, const char* plain_name,
                 bool digits_in_key, int32_t capacity) {
  long count = 0;
  char* p = text.data;
  char* const end = text.data + text.len + 2;  // the appended CR LF included
  while (p < end && is_list_gap(*p)) ++p;
  while (p < end) {
    char* lf = nullptr;
    WordPair pair;
    const bool comment = *p == '/';
    char* k = comment ? p : list_key_end(p, end, digits_in_key);
    if (!comment && k + 1 < end && (*k == '\n' || (*k == '\r' && k[1] == '\n'))) {
      lf = *k == '\n' ? k : k + 1;
      *k = '\0';
      pair = WordPair{p, nullptr};
    } else {
      // No line feed lies before k: every byte there is a key character.
      lf = static_cast<char*>(std::memchr(k, '\n', size_t(end - k)));
      if (!lf) break;
      if (!comment) {
        char* q = lf;
        if (q > p && q[-1] == '\r') --q;
        while (q > p && (q[-1] == ' ' || q[-1] == '\t')) --q;
        *q = '\0';
        pair = split_list_line(p, q, digits_in_key);
      }
    }
    if (!comment) {
      if (size_t(count) == room.size()) {
        std::string msg =
            strf("%s holds more pairs than the %zu slots given to it; the list keeps the first %zu.",
                 plain_name, room.size(), room.size());
        platform::message_box_a(0, msg, platform::kOopsTitle, kErrorBox);
        break;
      }
      room[size_t(count)] = pair;
      ++count;
      if (capacity != 0 && count + arl_nd >= capacity) store_full(capacity);
    }
    p = lf + 1;
    while (p < end && is_list_gap(*p)) ++p;
  }
  return count;
}

// cmp_alpha2, with pairs equal under it in file order: their keys lie in
// one text in file order, so the key address breaks the tie.
bool file_order_less(const WordPair& x, const WordPair& y) {
  int r = cmp_alpha2(x, y);
  return r != 0 ? r < 0 : std::less<const char*>()(x.key, y.key);
}

// Lists that need a re-sort are as a rule a few sorted runs (say, capitals
// first): those are merged run by run; many short runs are sorted in place.
void resort_pairs(std::span<WordPair> pairs) {
  auto less = file_order_less;
  const size_t n = pairs.size();
  std::vector<size_t> bounds{0};
  for (size_t i = 1; i < n; ++i)
    if (less(pairs[i], pairs[i - 1])) {
      bounds.push_back(i);
      if (bounds.size() > n / 16 + 1) {
        std::sort(pairs.begin(), pairs.end(), less);
        return;
      }
    }
  bounds.push_back(n);
  while (bounds.size() > 2) {
    std::vector<size_t> merged{0};
    for (size_t k = 0; k + 1 < bounds.size(); k += 2) {
      if (k + 2 < bounds.size()) {
        std::inplace_merge(pairs.begin() + ptrdiff_t(bounds[k]),
                           pairs.begin() + ptrdiff_t(bounds[k + 1]),
                           pairs.begin() + ptrdiff_t(bounds[k + 2]), less);
        merged.push_back(bounds[k + 2]);
      } else {
        merged.push_back(bounds[k + 1]);
      }
    }
    bounds = std::move(merged);
  }
}

long g_order_notices = 0;

// The first disorder of the slice gets its notice and the whole slice is
// sorted. Equal keys where either value is missing are in order.
void check_order(std::span<WordPair> pairs, const char* plain_name) {
  if (pairs.size() < 2) return;
  for (size_t i = 0; i + 1 < pairs.size(); ++i) {
    const WordPair& a = pairs[i];
    const WordPair& b = pairs[i + 1];
    int c = cmp_key(a.key, b.key);
    if (c > 0) {
      std::fprintf(stderr, "%s NOT SORTED, sorting (%s > %s)\r\n", plain_name, a.key.get(), b.key.get());
    } else if (c == 0 && a.value && b.value && cmp_key(a.value, b.value) > 0) {
      std::string msg = strf("%s NOT SORTED\r\n|%s| |%s|\r\n|%s| |%s|", plain_name, a.key.get(),
                             a.value.get(), b.key.get(), b.value.get());
      platform::message_box_a(0, msg, platform::kOopsTitle, kErrorBox);
      std::fprintf(stderr, "%s NOT SORTED, sorting\r\n", plain_name);
    } else {
      continue;
    }
    ++g_order_notices;
    resort_pairs(pairs);
    return;
  }
}

}  // namespace

std::string packed_list_name(std::string_view plain_name) {
  std::string name = "_";
  if (plain_name.size() > 3 && plain_name.ends_with(".txt")) {
    name += plain_name.substr(0, plain_name.size() - 4);
    name += ".d";
  } else {
    name += plain_name;
  }
  return name;
}

ListText load_list_text(const std::filesystem::path& folder, const char* plain_name,
                        uint8_t packed, ListTextOwner owner) {
  if (!plain_name) return {};
  const bool sentences = owner == ListTextOwner::kSentenceSet;
  LoadedText text;
  Found found = Found::kMissing;
  try {
    found = packed ? load_packed(folder, plain_name, text) : load_plain(folder, plain_name, text);
    if (found == Found::kEmpty && sentences) {  // an empty packed set, not a missing one
      text.data = allocate_text(0);
      text.len = 0;
      terminate_text(text);
      found = Found::kLoaded;
    }
    if (found == Found::kLoaded) {
      ListText loaded{text.data.get(), text.len};
      pool().texts.push_back(PoolText{std::move(text.data), text.len + 4, owner});
      pool().bytes += text.len + 4;
      return loaded;
    }
  } catch (const std::bad_alloc&) {
    mallocexit();  // exhausted memory ends the program with its box
  }
  if (found != Found::kNotRegular)
    missing_file(folder, sentences && packed ? packed_list_name(plain_name) : plain_name, plain_name);
  return {};
}

WordPair split_list_line(char* begin, char* end, bool digits_in_key) {
  char* k = list_key_end(begin, end, digits_in_key);
  if (k == end) return WordPair{begin, nullptr};
  *k = '\0';
  char* v = k + 1;
  while (v < end && (*v == ' ' || *v == '\t')) ++v;
  return WordPair{begin, v};
}

long fl_to_list(std::span<WordPair> room, const std::filesystem::path& folder,
                const char* plain_name, uint8_t sort_check, uint8_t digits_in_key,
                uint8_t packed) {
  ListText text = load_list_text(folder, plain_name, packed);
  if (!text.data) return 0;
  long count = parse_pairs(text, room, plain_name, digits_in_key != 0,
                           option(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES));
  if (sort_check == 1) check_order(room.first(size_t(count)), plain_name);
  return count;
}

long parse_list_text(ListText text, std::span<WordPair> room, const char* plain_name, uint8_t sort_check,
                     uint8_t digits_in_key) {
  if (!text.data) return 0;
  long count = parse_pairs(text, room, plain_name, digits_in_key != 0, 0);
  if (sort_check == 1) check_order(room.first(size_t(count)), plain_name);
  return count;
}

size_t list_text_line_bound(ListText text) {
  if (!text.data) return 0;
  // Every line but the last ends in a line feed; the appended CR LF ends
  // the last one.
  const char* p = text.data;
  const char* const end = text.data + text.len + 2;
  size_t lines = 0;
  while (p < end) {
    const void* lf = std::memchr(p, '\n', size_t(end - p));
    if (!lf) break;
    ++lines;
    p = static_cast<const char*>(lf) + 1;
  }
  return lines;
}

long list_order_notices() { return g_order_notices; }

size_t list_text_count() { return pool().texts.size(); }
size_t list_text_bytes() { return pool().bytes; }
void release_list_texts(ListTextOwner owner) {
  TextPool& p = pool();
  std::erase_if(p.texts, [&](const PoolText& t) {
    if (t.owner != owner) return false;
    p.bytes -= t.bytes;
    return true;
  });
}
void reset_list_texts() {
  pool().texts.clear();
  pool().texts.shrink_to_fit();
  pool().bytes = 0;
}

}  // namespace wb
