/*
 * Keeps word tables as compile-time arrays and turns them, once, into sorted copies that the
 * look-ups search. The first call of any public function with a word to find, or of a span getter,
 * builds the single Tables object, whose constructor joins arrays where a list needs several and
 * sorts every list. Membership tests and key searches then run a binary search over those copies,
 * which are not changed again. Sorting and searching must rank texts by the same comparison,
 * icmp_view, or present entries would be missed. A word to look up has to be in code page 1251, as
 * the tables are.
 */
#include "corpus/fixed_words.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/cp1251.h"

namespace wb {

namespace {

using S = std::string_view;

// The order of entries in these arrays is free, because look-ups only see the sorted copies. This
// list, kFixed02 and kFixed04 share no word, so testing them in any order gives the same answer;
// keep them disjoint when adding words.
constexpr S kFixed01[] = {"ги"_cp,  "един"_cp, "и"_cp,    "или"_cp,  "им"_cp,
                          "като"_cp, "които"_cp, "не"_cp, "ни"_cp,   "никой"_cp,
                          "но"_cp,  "са"_cp,   "само"_cp, "така"_cp, "че"_cp};

// Look-ups compare whole texts and know nothing of inflection, so each form needs its own entry:
// "голяма" is found here, "голям" is not.
constexpr S kFixed02[] = {
    "няколко"_cp, "говори"_cp, "разбира"_cp, "когато"_cp,   "вече"_cp,   "време"_cp,
    "нещо"_cp,    "как"_cp,    "всички"_cp,  "всичко"_cp,   "преди"_cp,  "без"_cp,
    "защото"_cp,  "щото"_cp,   "нищо"_cp,    "повече"_cp,   "човек"_cp,  "добре"_cp,
    "път"_cp,     "там"_cp,    "години"_cp,  "също"_cp,     "пак"_cp,    "между"_cp,
    "никога"_cp,  "ръка"_cp,   "наистина"_cp, "две"_cp,     "място"_cp,  "други"_cp,
    "освен"_cp,   "друг"_cp,   "страна"_cp,  "край"_cp,     "три"_cp,    "става"_cp,
    "два"_cp,     "колкото"_cp, "всяка"_cp,  "друго"_cp,    "края"_cp,   "цялата"_cp,
    "прави"_cp,   "двете"_cp,  "стане"_cp,   "дума"_cp,     "друга"_cp,  "отколкото"_cp,
    "голяма"_cp,  "каже"_cp,   "същото"_cp};

// Each of these nouns is also a value in kPreferredLemma, which maps a shortened lemma such as
// "ван" back to "вана". A noun added here may need its pair there too.
constexpr S kFixed03[] = {"вана"_cp,     "врата"_cp,     "душа"_cp,    "карта"_cp,
                          "кола"_cp,     "козметика"_cp, "мода"_cp,    "пола"_cp,
                          "политика"_cp, "практика"_cp,  "хора"_cp,    "хроника"_cp,
                          "яка"_cp,      "логика"_cp,    "война"_cp,   "Калифорния"_cp,
                          "Франция"_cp,  "Германия"_cp,  "Индия"_cp};

constexpr S kFixed04[] = {"аз"_cp, "мен"_cp, "ми"_cp, "мене"_cp,
                          "ти"_cp, "тебе"_cp, "теб"_cp, "те"_cp};

// The entries use the straight apostrophe, and the whole contraction has to match, not just the
// part before it.
constexpr S kFixed05[] = {"that's", "it's",   "there's", "he's", "she's",
                          "where's", "here's", "let's",   "who's"};

// These are dictionary forms: "имам" is a member but "има" is not, so a caller has to look up the
// lemma and not the form met in the text.
constexpr S kFixed06a[] = {
    "теза"_cp,    "ням"_cp,     "вия"_cp,     "преда"_cp,   "ще"_cp,      "ща"_cp,
    "аз"_cp,      "ти"_cp,      "той"_cp,     "тя"_cp,      "то"_cp,      "ние"_cp,
    "вие"_cp,     "те"_cp,      "мен"_cp,     "теб"_cp,     "него"_cp,    "нея"_cp,
    "тях"_cp,     "нас"_cp,     "един"_cp,    "а"_cp,       "но"_cp,      "как"_cp,
    "негов"_cp,   "неин"_cp,    "твой"_cp,    "техен"_cp,   "ваш"_cp,     "наш"_cp,
    "ми"_cp,      "сам"_cp,     "имам"_cp,    "мога"_cp,    "трябвам"_cp, "същ"_cp,
    "време"_cp,   "този"_cp,    "онзи"_cp,    "така"_cp,    "нямам"_cp,   "през"_cp,
    "много"_cp,   "нещо"_cp,    "всичкия"_cp, "още"_cp,     "вече"_cp,    "друг"_cp,
    "когато"_cp,  "какъв"_cp,   "толкова"_cp, "два"_cp,     "добре"_cp,   "някой"_cp,
    "голям"_cp,   "някакъв"_cp, "след"_cp,    "без"_cp,     "пред"_cp,    "ако"_cp,
    "малко"_cp,   "цял"_cp,     "такъв"_cp,   "под"_cp,     "над"_cp,     "после"_cp,
    "тук"_cp,     "както"_cp,   "все"_cp,     "колкото"_cp, "сякаш"_cp,   "нищо"_cp,
    "или"_cp,     "повече"_cp,  "докато"_cp,  "дори"_cp,    "нали"_cp,    "отново"_cp,
    "всеки"_cp,   "малък"_cp,   "никой"_cp,   "пък"_cp,     "себе"_cp,    "кажа"_cp,
    "искам"_cp,   "започна"_cp, "видя"_cp,    "взема"_cp,   "ръка"_cp,    "край"_cp,
    "поне"_cp,    "разбирам"_cp, "глава"_cp,  "доста"_cp,   "вляза"_cp,   "сега"_cp,
    "година"_cp,  "око"_cp,     "зная"_cp,    "изляза"_cp,  "път"_cp,     "дума"_cp,
    "виждам"_cp,  "човек"_cp};

// All three words also stand in kFixed06a; this is the subset that can be tested on its own.
constexpr S kFixed06b[] = {"ням"_cp, "но"_cp, "нямам"_cp};

// The last rows hold halves of contractions cut at the apostrophe: "don't" gives "don" and "t",
// both listed, while the uncut "don't" would not be found.
constexpr S kFixed07[] = {
    "the",     "to",       "and",       "a",           "of",        "i",         "that",
    "in",      "you",      "it",        "is",          "was",       "for",       "he",
    "on",      "with",     "have",      "be",          "this",      "as",        "but",
    "we",      "at",       "not",       "my",          "his",       "they",      "had",
    "are",     "her",      "so",        "she",         "what",      "me",        "if",
    "or",      "from",     "do",        "there",       "about",     "out",       "would",
    "up",      "like",     "just",      "by",          "were",      "an",        "can",
    "him",     "will",     "them",      "some",        "get",       "been",      "then",
    "more",    "no",       "said",      "their",       "how",       "could",     "has",
    "which",   "into",     "back",      "going",       "our",       "go",        "did",
    "any",     "over",     "us",        "than",        "here",      "down",      "got",
    "make",    "these",    "those",     "am",          "should",    "off",       "take",
    "through", "come",     "its",       "put",         "came",      "away",      "does",
    "took",    "having",   "set",       "gone",        "taking",    "taken",     "comes",
    "your",    "went",     "coming",    "makes",       "goes",      "getting",   "takes",
    "upon",    "gets",     "thou",      "thee",        "thy",       "thine",     "youse",
    "myself",  "yourself", "himself",   "herself",     "itself",    "ourself",   "ourselves",
    "yourselves", "themselves", "themself", "theirselves", "theirself", "thyself", "hisself",
    "d",       "ll",       "s",         "t",           "m",         "don",       "didn",
    "wouldn",  "isn",      "couldn",    "wasn",        "doesn",     "shouldn",   "hadn",
    "aren",    "hasn",     "weren",     "ain",         "needn",     "mustn",     "oughtn",
    "mightn",  "daren",    "mayn"};

// Ten of these twelve are in kFixed06a as well; "мене" and "вас" are only here.
constexpr S kFixed08[] = {"той"_cp, "тя"_cp,  "те"_cp,  "мен"_cp, "мене"_cp, "него"_cp,
                          "нея"_cp, "нас"_cp, "вас"_cp, "тях"_cp, "ща"_cp,   "един"_cp};

// The three stress-marked spellings of "бил" that both tables end with.
constexpr S kStressedBil[] = {"бил`а"_cp, "бил`о"_cp, "бил`и"_cp};

// Hyphenated and stretched spellings such as "с-съм" or "си-и-и" are separate entries, since the
// hyphen takes part in the comparison. The array has 39 texts and feeds two lists, kFixedSum and
// kSumBudaFixed06, so an edit changes both.
constexpr S kFixedSumPlain[] = {
    "съм"_cp,   "сьм"_cp,    "шъм"_cp,     "зъм"_cp,      "с-съм"_cp,   "си"_cp,
    "с-си"_cp,  "си-и"_cp,   "си-и-и"_cp,  "си-и-и-и"_cp, "е"_cp,       "сме"_cp,
    "сме-е"_cp, "сме-е-е"_cp, "шме"_cp,    "сте"_cp,      "зте"_cp,     "стеее"_cp,
    "стееее"_cp, "са"_cp,    "бях"_cp,     "бе"_cp,       "беше"_cp,    "бяхме"_cp,
    "бяхте"_cp, "бяха"_cp,   "бъди"_cp,    "бъдете"_cp,   "бил"_cp,     "билия"_cp,
    "билият"_cp, "била"_cp,  "билата"_cp,  "било"_cp,     "билото"_cp,  "били"_cp,
    "билите"_cp, "бъдейки"_cp, "бидейки"_cp};

// Many forms, such as "бил" and "бяха", are in kFixedSumPlain too, so membership alone does not
// tell the two verbs apart. "бъдете" stands here twice and both copies count among the 52; a
// repeat does no harm to a binary search.
constexpr S kFixedBudaPlain[] = {
    "бъда"_cp,    "бъдеш"_cp,    "бъде"_cp,     "бъдем"_cp,     "бъдете"_cp,   "бъдат"_cp,
    "бих"_cp,     "би"_cp,       "бихме"_cp,    "бихте"_cp,     "биха"_cp,     "бъдех"_cp,
    "бъдеше"_cp,  "бъдехме"_cp,  "бъдехте"_cp,  "бъдеха"_cp,    "бъди"_cp,     "бъдете"_cp,
    "бил"_cp,     "билия"_cp,    "билият"_cp,   "била"_cp,      "билата"_cp,   "било"_cp,
    "билото"_cp,  "били"_cp,     "билите"_cp,   "бъдел"_cp,     "бъдела"_cp,   "бъдело"_cp,
    "бъдели"_cp,  "бидещ"_cp,    "бидещия"_cp,  "бидещият"_cp,  "бидеща"_cp,   "бидещата"_cp,
    "бидещо"_cp,  "бидещото"_cp, "бидещи"_cp,   "бидещите"_cp,  "бъдейки"_cp,  "бидох"_cp,
    "биде"_cp,    "бидохме"_cp,  "бидохте"_cp,  "бидоха"_cp,    "бях"_cp,      "беше"_cp,
    "бяхме"_cp,   "бяхте"_cp,    "бяха"_cp,     "бидейки"_cp};

// What gl_sum_buda_fixed06 adds to the forms of "съм" and "бъда".
constexpr S kSumBudaRest[] = {
    "в"_cp,      "с"_cp,       "във"_cp,    "фаф"_cp,     "во"_cp,      "със"_cp,
    "шъш"_cp,    "без"_cp,     "б-без"_cp,  "б-б-без"_cp, "и"_cp,       "се"_cp,
    "на"_cp,     "върху"_cp,   "не"_cp,     "н-не"_cp,    "н-н-н-е"_cp, "н-н-е"_cp,
    "н-н-не"_cp, "нн-не"_cp,   "до"_cp,     "да"_cp,      "д-да"_cp,    "д-д-да"_cp,
    "дд-да"_cp,  "че"_cp,      "по"_cp,     "п-по"_cp,    "жа"_cp,      "за"_cp,
    "за-а"_cp,   "з-за"_cp,    "от"_cp,     "ли"_cp,      "при"_cp,     "към"_cp,
    "под"_cp,    "това"_cp,    "който"_cp,  "които"_cp,   "която"_cp,   "което"_cp,
    "като"_cp,   "ме"_cp,      "ми"_cp,     "свой"_cp,    "своя"_cp,    "своят"_cp,
    "своята"_cp, "свое"_cp,    "своето"_cp, "свои"_cp,    "своите"_cp,  "имам"_cp,
    "имаш"_cp,   "има"_cp,     "имаме"_cp,  "имате"_cp,   "имат"_cp,    "имах"_cp,
    "имахме"_cp, "имахте"_cp,  "имаха"_cp,  "имаше"_cp,   "имахме"_cp,  "имахте"_cp,
    "имай"_cp,   "имайте"_cp,  "имал"_cp,   "имала"_cp,   "имало"_cp,   "имали"_cp,
    "имащ"_cp,   "имащия"_cp,  "имащият"_cp, "имаща"_cp,  "имащата"_cp, "имащо"_cp,
    "имащото"_cp, "имащи"_cp,  "имащите"_cp, "имайки"_cp};

// Some pairs map a word to itself, such as "доста" to "доста". They still matter, because
// find_fixed then returns a pair instead of null. Every value here also occurs as a value in
// kPreferredLemma, so the form "тела" and the lemma "тел" both lead to "тяло".
constexpr FixedPair kForcedBg[] = {
    {"такова"_cp, "такъв"_cp},     {"доста"_cp, "доста"_cp},     {"направи"_cp, "направя"_cp},
    {"питай"_cp, "питам"_cp},      {"питайте"_cp, "питам"_cp},   {"тела"_cp, "тяло"_cp},
    {"коса"_cp, "коса"_cp},        {"довърша"_cp, "довърша"_cp}, {"определи"_cp, "определя"_cp},
    {"хиляди"_cp, "хиляда"_cp},    {"иска"_cp, "искам"_cp},      {"формата"_cp, "форма"_cp}};

// No value is itself a key, so one look-up settles the lemma and a second would find nothing.
// Several keys may share a value: "хор" and "хоро" both give "хора". The key matches in any case,
// but the value comes back as written, so "индий" yields "Индия" with its capital.
constexpr FixedPair kPreferredLemma[] = {
    {"ван"_cp, "вана"_cp},           {"врат"_cp, "врата"_cp},         {"душ"_cp, "душа"_cp},
    {"карт"_cp, "карта"_cp},         {"кол"_cp, "кола"_cp},           {"козметик"_cp, "козметика"_cp},
    {"мод"_cp, "мода"_cp},           {"пол"_cp, "пола"_cp},           {"политик"_cp, "политика"_cp},
    {"практик"_cp, "практика"_cp},   {"хор"_cp, "хора"_cp},           {"хоро"_cp, "хора"_cp},
    {"хроник"_cp, "хроника"_cp},     {"як"_cp, "яка"_cp},             {"логик"_cp, "логика"_cp},
    {"войн"_cp, "война"_cp},         {"Калифорний"_cp, "Калифорния"_cp}, {"Франций"_cp, "Франция"_cp},
    {"Германий"_cp, "Германия"_cp},  {"Индий"_cp, "Индия"_cp},        {"таковам"_cp, "такъв"_cp},
    {"попия"_cp, "попитам"_cp},      {"дост"_cp, "доста"_cp},         {"направа"_cp, "направя"_cp},
    {"питая"_cp, "питам"_cp},        {"тел"_cp, "тяло"_cp},           {"кос"_cp, "коса"_cp},
    {"довършея"_cp, "довърша"_cp},   {"опреда"_cp, "определя"_cp},    {"хилядя"_cp, "хиляда"_cp},
    {"иск"_cp, "искам"_cp},          {"формат"_cp, "форма"_cp}};

// The one ordering used by both the sorts and the searches; changing it in only one of those
// places would break the binary search.
int icmp_view(S a, S b) { return cp1251::icmp(a, b); }

// Only views are copied into the vectors. The texts they point to are literals, which live as long
// as the program.
struct Tables {
  // Indexed by the value of FixedList. A new enumerator needs a higher kFixedListCount and its own
  // set call below; without the call its list stays empty and every look-up in it fails.
  std::array<std::vector<S>, kFixedListCount> lists;
  std::array<std::vector<FixedPair>, 2> pairs;

  Tables() {
    // The braces in the calls below hold two iterators and pick the range constructor, because a
    // pointer to a view does not convert to a view. With arrays of const char* the same braces
    // would instead make a list of two texts.
    auto set = [&](FixedList l, std::vector<S> v) { lists[size_t(l)] = std::move(v); };
    set(FixedList::kFixed01, {std::begin(kFixed01), std::end(kFixed01)});
    set(FixedList::kFixed02, {std::begin(kFixed02), std::end(kFixed02)});
    set(FixedList::kFixed03, {std::begin(kFixed03), std::end(kFixed03)});
    set(FixedList::kFixed04, {std::begin(kFixed04), std::end(kFixed04)});
    set(FixedList::kFixed05, {std::begin(kFixed05), std::end(kFixed05)});
    set(FixedList::kFixed06a, {std::begin(kFixed06a), std::end(kFixed06a)});
    set(FixedList::kFixed06b, {std::begin(kFixed06b), std::end(kFixed06b)});
    set(FixedList::kFixed07, {std::begin(kFixed07), std::end(kFixed07)});
    set(FixedList::kFixed08, {std::begin(kFixed08), std::end(kFixed08)});
    // 39 plain forms and the 3 stressed ones make the 42 of the list.
    std::vector<S> sum(std::begin(kFixedSumPlain), std::end(kFixedSumPlain));
    sum.insert(sum.end(), std::begin(kStressedBil), std::end(kStressedBil));
    // 52 plain forms and the same 3 stressed ones make 55.
    std::vector<S> buda(std::begin(kFixedBudaPlain), std::end(kFixedBudaPlain));
    buda.insert(buda.end(), std::begin(kStressedBil), std::end(kStressedBil));
    // Forms of both verbs without the stressed spellings ("стееее" left out
    // too), then the rest; repeated texts are kept.
    std::vector<S> never;
    // Leaves 38 of the 39 forms.
    for (S s : kFixedSumPlain)
      if (s != "стееее"_cp) never.push_back(s);
    never.insert(never.end(), std::begin(kFixedBudaPlain), std::end(kFixedBudaPlain));
    // 38 + 52 + 82 gives the 172 entries of the list, repeats included. As the stressed spellings
    // are left out, "бил`а" is found in kFixedSum and kFixedBuda but not in this list.
    never.insert(never.end(), std::begin(kSumBudaRest), std::end(kSumBudaRest));
    set(FixedList::kFixedSum, std::move(sum));
    set(FixedList::kFixedBuda, std::move(buda));
    set(FixedList::kSumBudaFixed06, std::move(never));
    for (auto& v : lists)
      std::stable_sort(v.begin(), v.end(), [](S a, S b) {
        int c = icmp_view(a, b);
        // Texts that differ only in case are ordered by their bytes, which fixes their order. The
        // searches ignore this finer step, and may, since it only arranges entries they regard as
        // equal.
        return c != 0 ? c < 0 : a < b;
      });
    pairs[0].assign(std::begin(kForcedBg), std::end(kForcedBg));
    pairs[1].assign(std::begin(kPreferredLemma), std::end(kPreferredLemma));
    for (auto& v : pairs)
      std::stable_sort(v.begin(), v.end(), [](const FixedPair& a, const FixedPair& b) {
        int c = icmp_view(a.key, b.key);
        // Were a key entered twice, the pair with the lower value would come first and be the one
        // find_fixed returns. At present the keys in each table are distinct.
        if (c == 0) c = icmp_view(a.value, b.value);
        return c < 0;
      });
  }
};

const Tables& tables() {
  // A local static is built on the first call, and only once even when threads call together. It
  // is const and lasts until the program ends, so spans and pointers into it stay valid after the
  // call.
  static const Tables t;
  return t;
}

}  // namespace

// No bounds check is made, so the argument must be a real enumerator.
std::span<const std::string_view> fixed_list(FixedList list) {
  return tables().lists[size_t(list)];
}

std::span<const FixedPair> fixed_pairs(FixedPairs list) { return tables().pairs[size_t(list)]; }

bool in_fixed(FixedList list, const char* word) {
  if (!word) return false;
  auto v = fixed_list(list);
  const S w(word);
  // Finds the first entry not below the word, which may be a different, greater word or the end.
  // Hence the end test and the equality test that follow, in that order.
  auto it = std::lower_bound(v.begin(), v.end(), w,
                             [](S a, S b) { return icmp_view(a, b) < 0; });
  return it != v.end() && icmp_view(*it, w) == 0;
}

// The result points into the shared table: the caller does not own it and must test it for null
// before reading the value.
const FixedPair* find_fixed(FixedPairs list, const char* word) {
  if (!word) return nullptr;
  auto v = fixed_pairs(list);
  const S w(word);
  auto it = std::lower_bound(v.begin(), v.end(), w,
                             [](const FixedPair& a, S b) { return icmp_view(a.key, b) < 0; });
  return it != v.end() && icmp_view(it->key, w) == 0 ? &*it : nullptr;
}

}  // namespace wb
