#include "spelling/bg_suggest.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/list_store_load.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "foundation/gmake.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "spelling/bg_suggest_internal.h"
#include "spelling/suggestion_results.h"

namespace wb {

const WordPair gl_enrank_one{"", "5000"};

namespace {

// Stored order; two pieces stand twice.
constexpr std::string_view kFixedSplitting[] = {
    "а"_cp, "аг"_cp, "ага"_cp, "ада"_cp, "агия"_cp, "ален"_cp, "атия"_cp, "аден"_cp, "ай"_cp,
    "ака"_cp, "ал"_cp, "ала"_cp, "але"_cp, "али"_cp, "ало"_cp, "ама"_cp, "ами"_cp, "аман"_cp,
    "ан"_cp, "ана"_cp, "ане"_cp, "ани"_cp, "анти"_cp, "аня"_cp, "ар"_cp, "ара"_cp, "ари"_cp,
    "ас"_cp, "аса"_cp, "асен"_cp, "ат"_cp, "ата"_cp, "атия"_cp, "ба"_cp, "бай"_cp, "би"_cp,
    "бен"_cp, "бов"_cp, "бон"_cp, "вец"_cp, "веца"_cp, "вецът"_cp, "вам"_cp, "вата"_cp, "ви"_cp,
    "вил"_cp, "вия"_cp, "вият"_cp, "гата"_cp, "гай"_cp, "ги"_cp, "го"_cp, "гоз"_cp, "е"_cp,
    "ева"_cp, "евата"_cp, "еви"_cp, "евите"_cp, "ево"_cp, "еди"_cp, "еж"_cp, "ези"_cp, "ей"_cp,
    "ек"_cp, "ела"_cp, "ели"_cp, "ело"_cp, "ем"_cp, "емен"_cp, "енен"_cp, "ера"_cp, "ето"_cp,
    "ех"_cp, "еха"_cp, "да"_cp, "де"_cp, "дер"_cp, "дет"_cp, "дий"_cp, "дим"_cp, "дион"_cp,
    "дка"_cp, "до"_cp, "дра"_cp, "ду"_cp, "дън"_cp, "дови"_cp, "довия"_cp, "довият"_cp, "за"_cp,
    "зая"_cp, "зер"_cp, "зи"_cp, "зън"_cp, "ив"_cp, "ида"_cp, "или"_cp, "илия"_cp, "им"_cp,
    "ива"_cp, "има"_cp, "ин"_cp, "ина"_cp, "инка"_cp, "инката"_cp, "инката"_cp, "инките"_cp,
    "ир"_cp, "иран"_cp, "ист"_cp, "ит"_cp, "иха"_cp, "ичкия"_cp, "кат"_cp, "ката"_cp, "кий"_cp,
    "кан"_cp, "кис"_cp, "кова"_cp, "кови"_cp, "ком"_cp, "кс"_cp, "кър"_cp, "кът"_cp, "лаг"_cp,
    "лас"_cp, "лей"_cp, "лен"_cp, "лин"_cp, "ли"_cp, "лив"_cp, "лом"_cp, "лу"_cp, "луг"_cp,
    "лък"_cp, "ля"_cp, "лян"_cp, "ма"_cp, "мат"_cp, "мата"_cp, "мен"_cp, "мец"_cp, "мил"_cp,
    "мор"_cp, "мора"_cp, "мпа"_cp, "мре"_cp, "му"_cp, "мър"_cp, "нар"_cp, "нето"_cp, "не"_cp,
    "ней"_cp, "ни"_cp, "ник"_cp, "ника"_cp, "никът"_cp, "нина"_cp, "ница"_cp, "но"_cp, "нса"_cp,
    "о"_cp, "овци"_cp, "овците"_cp, "ок"_cp, "оки"_cp, "оките"_cp, "ол"_cp, "ола"_cp, "ом"_cp,
    "ома"_cp, "омът"_cp, "оман"_cp, "ония"_cp, "оп"_cp, "ора"_cp, "оре"_cp, "ори"_cp, "ос"_cp,
    "от"_cp, "оу"_cp, "охо"_cp, "па"_cp, "пам"_cp, "пи"_cp, "по"_cp, "пра"_cp, "пя"_cp,
    "радя"_cp, "раз"_cp, "ред"_cp, "рен"_cp, "ри"_cp, "рид"_cp, "рий"_cp, "рик"_cp, "риш"_cp,
    "рия"_cp, "ров"_cp, "рос"_cp, "ру"_cp, "рът"_cp, "ря"_cp, "с"_cp, "са"_cp, "сан"_cp,
    "сби"_cp, "сим"_cp, "ск"_cp, "ска"_cp, "ската"_cp, "ски"_cp, "ските"_cp, "сми"_cp, "спи"_cp,
    "стан"_cp, "сър"_cp, "та"_cp, "таб"_cp, "табът"_cp, "там"_cp, "тв"_cp, "те"_cp, "тек"_cp,
    "тека"_cp, "тел"_cp, "тели"_cp, "тем"_cp, "тен"_cp, "ти"_cp, "тик"_cp, "тина"_cp, "тир"_cp,
    "тис"_cp, "тия"_cp, "то"_cp, "тор"_cp, "тория"_cp, "торият"_cp, "тото"_cp, "тя"_cp, "у"_cp,
    "унд"_cp, "ура"_cp, "ус"_cp, "уф"_cp, "ха"_cp, "хе"_cp, "хей"_cp, "хи"_cp, "ху"_cp, "цк"_cp,
    "цу"_cp, "чал"_cp, "чам"_cp, "че"_cp, "чек"_cp, "чен"_cp, "чета"_cp, "четата"_cp, "чия"_cp,
    "чък"_cp, "шер"_cp, "ши"_cp, "шин"_cp, "шон"_cp, "ща"_cp, "щам"_cp, "щя"_cp, "я"_cp,
    "як"_cp, "яка"_cp, "ял"_cp, "яла"_cp, "ялата"_cp, "яло"_cp, "ялото"_cp, "яли"_cp, "ялия"_cp,
    "ялият"_cp, "ялите"_cp, "ям"_cp, "ян"_cp, "яне"_cp, "ята"_cp,
};

}  // namespace

const int gl_fixed_splitting_ct = int(std::size(kFixedSplitting));
const char* gl_fixed_splitting[std::size(kFixedSplitting)];

void init_fixed_splitting() {
  for (int i = 0; i < gl_fixed_splitting_ct; ++i) gl_fixed_splitting[i] = kFixedSplitting[i].data();
  std::stable_sort(gl_fixed_splitting, gl_fixed_splitting + gl_fixed_splitting_ct,
                   [](const char* a, const char* b) { return cp1251::icmp(a, b) < 0; });
}

int in_fixed_splitting(const char* piece) {
  if (!gl_fixed_splitting[0]) init_fixed_splitting();
  return std::binary_search(gl_fixed_splitting, gl_fixed_splitting + gl_fixed_splitting_ct, piece,
                            [](const char* a, const char* b) { return cp1251::icmp(a, b) < 0; })
             ? 1
             : 0;
}

namespace bgs {

Context::Context(int list_index, const char* word, size_t len) : list(list_index) {
  n = int(std::min<size_t>(len, kBgSuggestMaxWord));
  std::memcpy(w, word, size_t(n));
  w[n] = 0;
  for (int i = 0; i <= n; ++i) lw[i] = lc(w[i]);
  first_upper = n > 0 && ascii_cyrillic_upper.has(w[0]);
  capitalised = first_upper;
  for (int i = 1; capitalised && i < n; ++i)
    if (ascii_cyrillic_upper.has(w[i])) capitalised = false;
}

Known Context::known_list(const char* text) const {
  if (const WordPair* e = find_in_b(list, text)) return {true, e};
  if (list == bg_list::b_bulgarian && gl_fg_bulg_cut && find_word_form(text))
    return {true, &gl_enrank_one};
  return {};
}

Known Context::known(const char* text) const {
  if (!*text) return {};  // an edit that leaves nothing is no word
  if (list == bg_list::text) {
    if (find_in_g(g_floor, g_nd, text)) return {true, &gl_enrank_one};
    return {};
  }
  return known_list(text);
}

int Context::value_of(const WordPair* entry) const {
  if (!entry || !entry->value) return list == bg_list::b_bulgarian ? 500000 : 1;
  // As atoi reads it, held inside the int range.
  const char* p = entry->value;
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > 2147483647LL) {
      v = 2147483648LL;
      break;
    }
  }
  v = neg ? -v : std::min(v, 2147483647LL);
  return int(v);
}

bool Context::add(std::string_view text, int score) {
  if (full_) return false;
  if (ct_ >= kBgCandidateMax || pool_len_ + text.size() + 1 > pool_.size()) {
    full_ = true;
    return false;
  }
  std::memcpy(pool_.data() + pool_len_, text.data(), text.size());
  pool_[pool_len_ + text.size()] = 0;
  cands_[size_t(ct_)] = {uint32_t(pool_len_), score, uint32_t(ct_)};
  pool_len_ += text.size() + 1;
  ++ct_;
  return true;
}

bool Context::addf(int score, const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  int len = vformat_into(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return add(std::string_view(buf, size_t(std::max(len, 0))), score);
}

// ------------------------------------------------------------------ output

namespace {


uint64_t folded_hash(std::string_view s) {
  uint64_t h = 1469598103934665603ULL;
  for (char ch : s) h = (h ^ uint8_t(cp1251::to_lower(ch))) * 1099511628211ULL;
  return h;
}

struct Written {
  std::string_view part;
  uint64_t hash;
};

}  // namespace

void write_results(Context& c) {
  Candidate* first = c.begin();
  Candidate* last = c.end();
  if (c.list == bg_list::b_bulgarian)
    std::sort(first, last, [](const Candidate& a, const Candidate& b) {
      return a.score != b.score ? a.score < b.score : a.order < b.order;
    });
  else
    std::sort(first, last, [](const Candidate& a, const Candidate& b) {
      return a.score != b.score ? a.score > b.score : a.order < b.order;
    });

  std::array<Written, kBgCandidateMax> seen;
  size_t seen_ct = 0;
  char entry[1200];
  int place = 0;
  for (Candidate* k = first; k != last; ++k) {
    ++place;
    const char* text = c.text_of(*k);
    if (text[0] == '(') {
      char box[1200];
      format_into(box, sizeof box, "|%s| |%s|", c.w, text);
      platform::oops_box(0, box);
      put_suggestion(std::string_view("(FALSE POS)"), std::nullopt);
      continue;
    }
    const char* blank = std::strchr(text, ' ');
    if (!blank) {
      platform::oops_box(0, "DDD 2");
      continue;
    }
    size_t part_len;
    if (blank[1] == '(') {
      part_len = size_t(blank - text);
    } else {
      const char* paren = std::strchr(blank + 1, '(');
      if (!paren) {
        platform::oops_box(0, "DDD 3");
        continue;
      }
      part_len = size_t(paren - 1 - text);
    }
    std::string_view part(text, part_len);
    const bool two_words = part.find(' ') != std::string_view::npos;
    const uint64_t h = folded_hash(part);
    bool dup = false;
    for (size_t i = 0; i < seen_ct && !dup; ++i)
      dup = seen[i].hash == h &&
            (two_words ? seen[i].part == part : cp1251::icmp(seen[i].part, part) == 0);
    if (seen_ct < seen.size()) seen[seen_ct++] = {part, h};
    if (dup) continue;
    if (gl_ALLWAYS_SUGGEST && cp1251::icmp(part, std::string_view(c.w, size_t(c.n))) == 0)
      continue;
    int len = format_into(entry, sizeof entry, "%i. %s (rank %i)", place, text, k->score);
    if (!put_suggestion(part, std::string_view(entry, size_t(len)))) break;
  }
}

}  // namespace bgs

void spellcheck_bg(int list, char* word, uint8_t /*flag*/) {
  clear_suggestion_results();
  if (!word) return;
  const size_t len = std::strlen(word);
  if (len > size_t(kBgSuggestMaxWord)) return;
  if (!gl_fixed_splitting[0]) init_fixed_splitting();

  bgs::Context c(list, word, len);
  if (list != bg_list::text && c.n <= 1) {
    bgs::step_one_letter(c);
  } else {
    if (list != bg_list::text && c.n > 5) bgs::step_prefixes(c);
    bgs::step_digraphs(c);
    bgs::step_edits(c);
    if (list != bg_list::text) {
      bgs::step_splits(c);
      bgs::step_deep(c);
    }
  }
  bgs::write_results(c);
}

}  // namespace wb
