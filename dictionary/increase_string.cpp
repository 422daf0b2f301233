/*
 * Sums how often the forms of a Bulgarian word occur in the loaded text and writes one summary
 * line. The word is reduced to a lemma and type, the forms are built slot by slot and looked up in
 * the counting set, and the total divided by the number of tokens selects a frequency class.
 */
#include "dictionary/increase_string.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/gmake.h"
#include "foundation/token_bounds.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr int kTextSet = 1;  // counting set of the Bulgarian text's words
constexpr size_t kMax = kIncreaseStringSize - 1;
constexpr std::string_view kMore = " ...";

// Rows run from the highest share down, since the first match wins; a share of 0.001 misses 1/300
// but passes 0.0008, giving ratio 1250. The last row's -1.0 accepts any remaining share, zero
// included.
constexpr FrequencyClass kClasses[] = {
    {1.0 / 300, 300, {1.0, 0.6, 0.1}},    {0.0008, 1250, {1.1, 0.8, 0.3}},
    {1.0 / 3000, 3000, {1.2, 0.9, 0.6}},  {0.00016, 6250, {1.5, 1.0, 1.0}},
    {0.00008, 12500, {1.7, 1.4, 1.4}},    {0.00004, 25000, {1.8, 1.6, 1.6}},
    {0.00002, 50000, {1.9, 1.8, 1.8}},    {-1.0, 100000, {2.0, 1.9, 1.9}},
};

const TokenCounter* counted(const char* text) {
  return find_case_in_g(g_floor4[kTextSet], g_nd4[kTextSet], text);
}

int write(std::string text, char* out) {
  if (text.size() > kMax) text.resize(kMax);
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return int(text.size());
}

}  // namespace

const FrequencyClass& frequency_class(double share) {
  for (const FrequencyClass& c : kClasses)
    if (share > c.above) return c;
  return kClasses[std::size(kClasses) - 1];
}

double increase_factor(const FrequencyClass& c, long n) {
  return c.factor[n <= 1 ? 0 : n <= 3 ? 1 : 2];
}

int get_increase_string(const char* word, char* out) {
  out[0] = '\0';
  if (word == nullptr || *word == '\0') return 0;
  const long tokens = sen_floor2 ? long(sen_nd2 - sen_floor2) : 0;
  if (tokens <= 0) return write("(empty array)", out);

  long n = 0;
  int forms = 0;
  std::string list;
  bool list_full = false;
  // Totals grow before the check for a full list, so forms that no longer fit in the text still
  // count.
  const auto add = [&](const std::string& form, uint32_t count) {
    n += long(count);
    ++forms;
    if (list_full) return;
    const std::string item = form + " " + std::to_string(count) + " ";
    if (list.size() + item.size() > kMax) {
      list += kMore;
      list_full = true;
    } else {
      list += item;
    }
  };
  char lemma[128];
  const int type = GetBgLemma(word, -1, lemma);
  // Without a lemma there are no forms to build, so the count of the string itself is used.
  if (type < 0) {
    const TokenCounter* c = counted(word);
    if (c == nullptr) return write("(string, no count in array)", out);
    n = long(c->count);
    forms = 1;
    list = std::string(word) + " " + std::to_string(c->count) + " (no bg word)";
  } else {
    const int slots = bgtype_ar[size_t(type)].suff_ct;
    for (int i = 0; i < slots; ++i) {
      if (ending_is_none(type, i) || ending_flag(type, i) == 1 || ending_flag(type, i) == 2) continue;
      std::string form;
      if (!build_form(lemma, type, i, form)) continue;
      if (const TokenCounter* c = counted(form.c_str())) add(form, c->count);
    }
  }
  // Has to come before the summary, which divides by n.
  if (n == 0) return write("форми на \""_cp.data() + std::string(word) + "\" липсват в масива"_cp.data(), out);
  // With 60,000 tokens and 30 hits the share is 0.0005, which gives ratio 3000, factor 0.6 and a
  // real ratio of 2000.
  const FrequencyClass& c = frequency_class(double(n) / double(tokens));
  char head[160];
  std::snprintf(head, sizeof head, "forms:%d ct:%ld inc:%.1f ratio:%d real_ratio:%ld bg:%ld  ", forms,
                n, increase_factor(c, n), c.ratio, tokens / n, tokens);
  std::string line = head + list;
  // The list was limited without the head, so the joined line can be too long again. Cutting at
  // 1019 and adding the four-byte mark gives exactly 1023.
  if (line.size() > kMax) line.replace(kMax - kMore.size(), std::string::npos, kMore);
  return write(line, out);
}

}  // namespace wb
