// The English suggestions on any word: the count is the number of items of
// the short list, every single-word suggestion is a word of the list, the
// results do not depend on an earlier call, and the word is only read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/comparators.h"
#include "foundation/list_store_types.h"
#include "foundation/rank_lookup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/spelling_fuzz_store.h"
#include "platform/message_box.h"
#include "spelling/english_suggest.h"
#include "spelling/suggestion_results.h"

using namespace wb;

namespace {

struct Results {
  std::string sh, lg;
  int ct;
  bool operator==(const Results&) const = default;
};

Results check(const std::string& word) {
  const EnglishListInfo& list = m_glob[rank_rows::wl_english];
  spellcheck(word.c_str(), 0, 0, list.first, list.count);
  return {spelling_sh, spelling_long, gl_suggest_ct};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::load_spelling_store();
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string word(in.substr(0, in.find('\0')));
  const std::string copy = word;
  const Results first = check(word);
  fuzz::check(word == copy, "the word is only read", in);
  fuzz::check(check("cat") == check("cat"), "a known word's results are stable", in);
  fuzz::check(check(word) == first, "results do not depend on the call before", in);

  int items = 0;
  std::string_view sh = first.sh;
  const EnglishListInfo& list = m_glob[rank_rows::wl_english];
  while (!sh.empty()) {
    const size_t bar = sh.find(" | ");
    const std::string item(sh.substr(0, bar));
    ++items;
    if (item.find_first_of(" -'") == std::string::npos && !item.empty()) {
      bool listed = false;
      for (long i = 0; i < list.count && !listed; ++i)
        listed = cp1251::icmp(list.first[i].key, item.c_str()) == 0;
      fuzz::check(listed, "a one-word suggestion is a word of the list", in);
    }
    sh = bar == std::string_view::npos ? std::string_view() : sh.substr(bar + 3);
  }
  fuzz::check(first.ct == items, "the count is the short list's items", in);
  platform::default_message_box_host().clear();
  return 0;
}
