// The sentence-pair reader against a plain model of its line rules: the
// same pairs in the same (sorted) order, or the same fatal box for the
// first malformed line. The packed twin reads the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/list_compare.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "foundation/packed.h"
#include "foundation/sentence_pairs.h"
#include "fuzz/fuzz_support.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

// Marks are kept as raw bytes, apart from their texts; bg_mark is 0 when the Bulgarian text has no
// closing mark.
struct Pair {
  std::string en, bg;
  uint8_t en_mark, bg_mark;
  bool operator==(const Pair&) const = default;
};

struct Outcome {
  std::vector<Pair> pairs;
  std::optional<std::string> fatal;  // the box text (1251)
  long fatal_line = 0;               // the model's: the line the box names
  // fatal_line is left out because read() never sets it; the line number is compared as part of
  // the box text that named() completes.
  bool operator==(const Outcome& o) const { return pairs == o.pairs && fatal == o.fatal; }
  std::string shown() const {
    // The tail is shown because the file and line stand at the end of the box text.
    if (fatal) return "box: ..." + fatal->substr(fatal->size() > 60 ? fatal->size() - 60 : 0);
    std::string s = std::to_string(pairs.size()) + " pairs:";
    for (const Pair& p : pairs)
      s += " [" + p.en + "|" + char(p.en_mark) + "|" + p.bg + "|" + std::to_string(p.bg_mark) + "]";
    return s;
  }
};

// Cuts at the first NUL, since the reader's texts are compared as C strings; without a NUL the
// whole text stays.
std::string c_string(std::string_view s) { return std::string(s.substr(0, s.find('\0'))); }

std::string message(const char* format, std::string_view arg) {
  std::string a(arg.substr(0, 30000));
  std::vector<char> out(std::string_view(format).size() + a.size() + 1);
  std::snprintf(out.data(), out.size(), format, a.c_str());
  return out.data();
}

// Walks the file line by line with p at the first byte that is not a gap, and returns at the first
// malformed line. Pairs come out in file order; sorting is left to the caller.
Outcome model(std::string_view file) {
  // The added line end closes a last line that has none, so the loop handles it like the others.
  const std::string text = std::string(file) + "\r\n";
  auto gap = [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; };
  Outcome o;
  size_t p = 0;
  long line_number = 1;
  auto skip_gap = [&] {
    // Line feeds are counted here as well, so blank lines do not put the line number in a box out
    // of step.
    for (; p < text.size() && gap(text[p]); ++p) line_number += text[p] == '\n';
  };
  skip_gap();
  while (p < text.size()) {
    const size_t lf = text.find('\n', p);
    if (lf == std::string::npos) break;
    if (text[p] != '/') {
      size_t le = lf;
      // One carriage return goes first, then blanks and tabs; the other order would leave the
      // blanks that stand before the return.
      if (le > p && text[le - 1] == '\r') --le;
      while (le > p && (text[le - 1] == ' ' || text[le - 1] == '\t')) --le;
      const std::string_view line(text.data() + p, le - p);
      size_t q = 0;
      while (q < line.size() && is_list_key_char(uint8_t(line[q]), true)) ++q;
      const char* fatal = nullptr;
      std::string_view arg;
      // The order of the tests decides which message wins: a line of a single key character is
      // reported as missing its Bulgarian, not as starting with a mark. Byte 0x85, the ellipsis in
      // 1251, also counts as an English mark.
      if (q == line.size()) fatal = sentence_messages::kMissingBulgarian, arg = line;
      else if (q == 0) fatal = sentence_messages::kBadStart;
      else if (q == 1) fatal = sentence_messages::kStartsWithMark;
      else if (!ascii_punct[uint8_t(line[q - 1])] && uint8_t(line[q - 1]) != 0x85)
        fatal = sentence_messages::kNoEnglishMark, arg = line;
      size_t bg = q;
      while (!fatal && bg < line.size() && (line[bg] == ' ' || line[bg] == '\t')) ++bg;
      // The Bulgarian side needs at least two bytes. The message names s.txt for the packed twin
      // too; only the ending added by named() differs.
      if (!fatal && bg + 1 >= line.size())
        fatal = sentence_messages::kBulgarianTooShort, arg = "s.txt";
      if (fatal) return {{}, message(fatal, arg), line_number};  // the run ends: nothing is kept
      // The key characters include the mark as their last byte. If they end at the tab in "Yes.",
      // tab, "Да!", q is 4: the English is "Yes" with mark '.', the Bulgarian "Да" with mark '!'.
      Pair pair{c_string(line.substr(0, q - 1)), "", uint8_t(line[q - 1]), 0};
      std::string_view b = line.substr(bg);
      // This mark is optional, and 0x85 gets no extra test here. At least two bytes are present,
      // so taking one off cannot empty the view.
      if (ascii_punct[uint8_t(b.back())]) pair.bg_mark = uint8_t(b.back()), b.remove_suffix(1);
      pair.bg = c_string(b);
      o.pairs.push_back(pair);
    }
    p = lf + 1;
    ++line_number;
    skip_gap();
  }
  return o;
}

// The model's outcome with the file and line its box names.
Outcome named(Outcome o, const char* file) {
  if (o.fatal) *o.fatal += "\r\nin " + (fuzz::scratch() / file).string() + ", line " + std::to_string(o.fatal_line);
  return o;
}

// Runs the real reader, on the plain file for 0 and the packed twin for 1, and brings its result
// into the model's form.
Outcome read(uint8_t packed) {
  Outcome o;
  std::vector<SentencePair> room(4096);
  // Emptied first, so that the check below sees only boxes from this call.
  platform::default_message_box_host().clear();
  try {
    const long n = fl_to_list3(room, fuzz::scratch(), "s.txt", 1, 1, packed);
    for (long i = 0; i < n; ++i) {
      const SentencePair& s = room[size_t(i)];
      // The texts are copied into strings here because release_sentence_texts() follows before the
      // outcome is compared.
      o.pairs.push_back({s.en.get(), s.bg.get(), s.en_mark, s.bg_mark});
    }
  } catch (const platform::FatalError& f) {
    // The model builds its box text in 1251, so the UTF-16 text is converted before comparing.
    o.fatal = cp1251::from_utf16(f.text());
  }
  fuzz::check(platform::default_message_box_host().calls.empty(), "the reader shows no box",
              o.shown());
  release_sentence_texts();
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  init_ascii_LETTERS_arrays();
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  Outcome expected = model(in);
  if (!expected.fatal) {
    // The reader sorts the pairs when it finds them out of order.
    std::vector<SentencePair> view;
    // The view only points into expected.pairs, so the sorted pairs are copied out in full before
    // that vector is replaced.
    for (const Pair& p : expected.pairs)
      view.push_back({p.en.c_str(), p.bg.c_str(), p.en_mark, p.bg_mark});
    // A stable sort keeps pairs that compare equal in file order.
    std::stable_sort(view.begin(), view.end(),
                     [](const SentencePair& a, const SentencePair& b) { return cmp_alpha3(a, b) < 0; });
    std::vector<Pair> sorted;
    for (const SentencePair& s : view) sorted.push_back({s.en.get(), s.bg.get(), s.en_mark, s.bg_mark});
    expected.pairs = sorted;
  }

  fuzz::clear_scratch();
  fuzz::put("s.txt", in);
  const Outcome plain = read(0);
  const Outcome expected_plain = named(expected, "s.txt");
  fuzz::check(plain == expected_plain, "plain sentence file as the model reads it",
              "model " + expected_plain.shown() + " / reader " + plain.shown());

  std::string packed(packed_capacity(size), '\0');
  // The buffer starts at the full packing capacity and is cut to the length the packer returns.
  packed.resize(malloc_co2(in.data(), uint32_t(size), 0, packed.data(), packed.size()));
  // The packed file is the packed bytes, a blank and the unpacked size in decimal.
  fuzz::put("_s.d", packed + " " + std::to_string(size));
  const Outcome twin = read(1);
  const Outcome expected_packed = named(expected, "_s.d");
  fuzz::check(twin == expected_packed, "packed sentence file as the model reads it",
              "model " + expected_packed.shown() + " / reader " + twin.shown());
  return 0;
}
