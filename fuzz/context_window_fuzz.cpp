// The context stress look-up reuses the window of the call before: over any
// text, with words and separators replaced or overwritten in place between
// the calls, every token's decision (entry, output, risk mark) is the one a
// window built afresh gives. The list holds keys made of the text's own
// neighbouring words and separators, some of them asking for clause
// boundaries. The same walk with the window read as far as the longest
// key reaches decides alike.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/comparators.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "fuzz/fuzz_support.h"
#include "pipeline/tokens/token_tables.h"
#include "stress/context_stress.h"
#include "stress/context_stress_internal.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

// The key form of a short separator: blanks "_", a line break run 0xB6, a
// tab 0x9B (close enough: a key that never matches is fine).
std::string key_form(std::string_view sep) {
  std::string k;
  for (size_t i = 0; i < sep.size(); ++i) {
    const char c = sep[i];
    if (c == ' ') k += '_';
    else if (c == '\t') k += '\x9B';
    else if (c == '\r' || c == '\n') {
      while (i + 1 < sep.size() && (sep[i + 1] == '\r' || sep[i + 1] == '\n')) ++i;
      k += '\xB6';
    } else k += c;
  }
  return k;
}

uint32_t mix(uint32_t seed, size_t step) {
  uint64_t h = (uint64_t(seed) << 32 | uint32_t(step)) * 0x9E3779B97F4A7C15ULL;
  return uint32_t(h >> 32);
}

struct Decided {
  const WordPair* entry = nullptr;
  std::string out;
  char risk = 0;
  bool operator==(const Decided& o) const { return entry == o.entry && out == o.out && risk == o.risk; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    init_ascii_LETTERS_arrays();
    smakeR();
    return true;
  }();
  (void)ready;
  if (size < 4 || size > 2048) return 0;
  const uint32_t seed = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16;
  std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  std::replace(text.begin(), text.end(), '\0', ' ');

  // The list, from the text's tokens.
  fill_token_table_plain(main_token_table, text);
  const long n = long(sen_ndR - sen_floorR);
  if (n < 2) return 0;
  std::deque<std::string> texts;  // keys and values
  std::vector<WordPair> list;
  const auto lower_word = [](const char* w) { return cp1251::to_lower(w ? w : ""); };
  for (long i = 1; i + 1 < n && list.size() < 400; ++i) {
    const std::string before = lower_word(sen_floorR[i - 1].word), word = lower_word(sen_floorR[i].word),
                      after = lower_word(sen_floorR[i + 1].word);
    if (word.empty()) continue;
    const uint32_t h = mix(seed, size_t(i));
    std::string key;
    switch (h % 5) {
      case 0: key = "2" + before + "_" + word; break;
      case 1: key = "1" + word + "_" + after; break;
      case 2: key = "2" + before + key_form(sen_floorR[i].separator ? sen_floorR[i].separator : "").substr(0, 6) + word; break;
      case 3: key = "2" + before + "_" + word + "_" + after; break;
      default: continue;
    }
    std::string value = (h / 5 % 4 == 0 ? std::string(1, char('0' + h / 20 % 5)) : "") + (h / 100 % 3 == 0 ? "@" : "") + word;
    list.push_back({texts.emplace_back(std::move(key)).c_str(), texts.emplace_back(std::move(value)).c_str()});
  }
  std::sort(list.begin(), list.end(), LessAlpha2{});
  reset_list_store();
  reset_context_stress_state();
  ListInfo& row = b_glob[size_t(conc_list::b_str_concat)];
  row.first = list.data();
  row.count = long(list.size());

  // Edits between the calls, the same in both walks.
  const auto walk = [&](bool fresh, bool prefixes = true) {
    use_key_prefix_walks(prefixes);
    fill_token_table_plain(main_token_table, text);
    std::deque<std::string> owned;
    std::vector<std::string*> in_place;  // texts tokens point at, to overwrite later
    std::vector<Decided> decided(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
      const uint32_t h = mix(seed ^ 0x5A5A5A, size_t(i));
      const long k = std::clamp<long>(i + long(h % 19) - 9, 0, n - 1);
      TextToken& t = sen_floorR[k];
      switch (h / 19 % 8) {
        case 0: {
          std::string& w = owned.emplace_back(cp1251::to_upper(t.word ? t.word : ""));
          t.word = w.c_str();
          in_place.push_back(&w);
          break;
        }
        case 1: {
          static const char* const kSeps[] = {" ", ", ", ",,,, ", " - ", "\r\n\r\n", "\t", ". ", ""};
          t.separator = owned.emplace_back(kSeps[h / 152 % 8]).c_str();
          break;
        }
        case 2:
          if (!in_place.empty()) {
            std::string& w = *in_place[h / 152 % in_place.size()];
            if (!w.empty()) w[h / 7 % w.size()] = char('a' + h % 26);  // where it stands
          }
          break;
        default: break;
      }
      if (fresh) forget_context_window();
      Decided& d = decided[size_t(i)];
      d.entry = get_stress_from_conc(sen_floorR + i, d.out, &d.risk, 0);
    }
    use_key_prefix_walks(true);
    return decided;
  };
  const std::vector<Decided> reused = walk(false);
  const std::vector<Decided> fresh = walk(true);
  // The window read as far as the longest key reaches, whatever the keys begin with.
  const std::vector<Decided> whole = walk(true, false);
  for (size_t i = 0; i < size_t(n); ++i) {
    if (!(reused[i] == fresh[i]))
      fuzz::fail("a reused window decides as a fresh one",
                 "token " + std::to_string(i) + ": " + fuzz::shown(reused[i].out) + " against " + fuzz::shown(fresh[i].out));
    if (!(whole[i] == fresh[i]))
      fuzz::fail("a window that ends where no key begins decides as the whole one",
                 "token " + std::to_string(i) + ": " + fuzz::shown(fresh[i].out) + " against " + fuzz::shown(whole[i].out));
  }
  reset_list_store();
  reset_context_stress_state();
  return 0;
}
