// The Bulgarian verdict and suggestions on any token: the verdict's length
// is its text's, nothing is written past the room it is given, a verdict
// cut to a smaller room is the start of the whole one, the suggestion count
// is the number of items of the short list, and the word is only read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/spelling_fuzz_store.h"
#include "platform/message_box.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_verdict.h"
#include "spelling/suggestion_results.h"

using namespace wb;

namespace {

int items(std::string_view list) {
  if (list.empty()) return 0;
  int n = 1;
  for (size_t at = list.find(" | "); at != std::string_view::npos; at = list.find(" | ", at + 3))
    ++n;
  return n;
}

std::string verdict(const std::string& word, size_t cap, std::string_view input) {
  std::vector<char> text(cap + 16, '#');
  const int n = get_lensug(word.c_str(), text.data(), 0, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, cap);
  fuzz::check(n >= 0 && size_t(n) < cap, "the verdict fits its room", input);
  if (n == 0 && text[0] == '#') {  // a known word in spelling mode: buffer untouched
    for (char c : text) fuzz::check(c == '#', "an untouched buffer stays untouched", input);
    return "";
  }
  fuzz::check(text[size_t(n)] == '\0' && std::strlen(text.data()) == size_t(n),
              "the result is the text's length", input);
  for (size_t i = cap; i < text.size(); ++i)
    fuzz::check(text[i] == '#', "nothing past the room", input);
  return std::string(text.data(), size_t(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::load_spelling_store();
  if (size == 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  // The first byte picks the smaller room; the rest is the token (a token
  // holds no NUL and no blank).
  std::string word;
  for (char c : in.substr(1))
    if (c != '\0' && c != ' ') word += c;
  if (word.size() > 200) word.resize(200);
  const std::string before = word;

  const std::string whole = verdict(word, kGlSugSize, in);
  const size_t small = 1 + data[0] % 64;
  const std::string cut = verdict(word, small, in);
  fuzz::check(whole.compare(0, cut.size(), cut) == 0, "a cut verdict begins the whole one", in);
  fuzz::check(verdict(word, kGlSugSize, in) == whole, "the verdict is the same again", in);

  std::vector<char> w(word.begin(), word.end());
  w.push_back('\0');
  spellcheck_bg(bg_list::b_bulgarian, w.data(), 0);
  fuzz::check(std::string(w.data()) == before, "the word is only read", in);
  fuzz::check(std::strlen(spelling_sh) < kSuggestionTextSize &&
                  std::strlen(spelling_long) < kSuggestionTextSize,
              "result texts stay in their buffers", in);
  fuzz::check(gl_suggest_ct == items(spelling_sh), "the count is the short list's items", in);
  platform::default_message_box_host().clear();
  return 0;
}
