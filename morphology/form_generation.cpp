/*
 * Builds candidate word forms for a Bulgarian word and collects them in a token table slot, whose
 * entry count is returned. One route takes the word apart by the endings of the inflection types
 * and joins its stem to the type's other endings; the other swaps endings within fixed lists held
 * here. init_gl_suf_tables fills the end pointers of these lists and checks the slot limit against
 * the largest list. Each generator then goes through the same steps: prepare the slot, put
 * candidates in, finish it and count. Two slots are in use, and a new run on a slot replaces what
 * the last run left there.
 */
#include "morphology/form_generation.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"

namespace wb {

// ------------------------------------------------------------ ending lists
// Stored order matters (the same text may occur twice in a list). The
// lengths are known at compile time; init_gl_suf_tables sets them again
// from the texts as the start-up does.

namespace {
// The row keeps the pointer, so the text must be a zero-terminated literal that lives as long as
// the program; init_gl_suf_tables runs strlen on it and swap_endings measures it again without
// reading len.
constexpr SuffixRow S(std::string_view s) { return SuffixRow{s.data(), int32_t(s.size())}; }
}  // namespace

// Indefinite singular endings. Each noun list stays within one kind of form, so a swap changes the
// derivation but keeps number and article: a word in "ност" gets a candidate in "ство", not in
// "ствата".
SuffixRow gl_suf_noun1[] = {
    S("ие"_cp), S("ност"_cp), S("ство"_cp), S("изъм"_cp), S("ливост"_cp), S("ица"_cp),
    S("ичка"_cp),
};
const int gl_suf_noun1_ct = int(std::size(gl_suf_noun1));

// Singular endings with the article. Rows do not line up with gl_suf_noun1 (9 rows against 7, as
// "изъм" has three counterparts here), so the lists cannot be paired by index.
SuffixRow gl_suf_noun2[] = {
    S("ието"_cp), S("ността"_cp), S("ството"_cp), S("изма"_cp), S("изъма"_cp), S("измът"_cp),
    S("ливостта"_cp), S("ицата"_cp), S("ичката"_cp),
};
const int gl_suf_noun2_ct = int(std::size(gl_suf_noun2));

// Plural endings without the article; the list after it holds the same five with "те" or "та"
// added.
SuffixRow gl_suf_noun3[] = {
    S("ия"_cp), S("ности"_cp), S("ства"_cp), S("зми"_cp), S("ливости"_cp),
};
const int gl_suf_noun3_ct = int(std::size(gl_suf_noun3));

SuffixRow gl_suf_noun4[] = {
    S("ията"_cp), S("ностите"_cp), S("ствата"_cp), S("змите"_cp), S("ливостите"_cp),
};
const int gl_suf_noun4_ct = int(std::size(gl_suf_noun4));

SuffixRow gl_suf_noun5[] = {
    S("ий"_cp), S("иус"_cp),
};
const int gl_suf_noun5_ct = int(std::size(gl_suf_noun5));

// Masculine adjective endings. Many rows are tails of longer ones, and swap_endings tries each of
// them: "артистки" matches "истки", "стки" and "ки", which gives the stems "арт", "арти" and
// "артист", each joined to the other rows.
SuffixRow gl_suf_adj1[] = {
    S("ионалистки"_cp), S("ионистичен"_cp), S("истически"_cp), S("ионистки"_cp), S("истичен"_cp),
    S("нически"_cp), S("ционен"_cp), S("торски"_cp), S("ически"_cp), S("торен"_cp), S("истки"_cp),
    S("иален"_cp), S("тивен"_cp), S("ионен"_cp), S("ийски"_cp), S("овски"_cp), S("чески"_cp),
    S("ивен"_cp), S("ичен"_cp), S("итен"_cp), S("ески"_cp), S("стки"_cp), S("ски"_cp),
    S("тен"_cp), S("иен"_cp), S("шки"_cp), S("чен"_cp), S("ен"_cp), S("ов"_cp), S("ки"_cp),
};
const int gl_suf_adj1_ct = int(std::size(gl_suf_adj1));

// Masculine with the short article; gl_suf_adj3 holds the same forms with the full article in
// "ят".
SuffixRow gl_suf_adj2[] = {
    S("ионалисткия"_cp), S("ионистичния"_cp), S("истическия"_cp), S("ионисткия"_cp),
    S("истичния"_cp), S("ническия"_cp), S("ционния"_cp), S("торския"_cp), S("ическия"_cp),
    S("торния"_cp), S("исткия"_cp), S("иалния"_cp), S("тивния"_cp), S("ионния"_cp),
    S("ийския"_cp), S("овския"_cp), S("ческия"_cp), S("ивния"_cp), S("ичния"_cp), S("итния"_cp),
    S("еския"_cp), S("сткия"_cp), S("тения"_cp), S("ския"_cp), S("тния"_cp), S("иения"_cp),
    S("шкия"_cp), S("чния"_cp), S("ения"_cp), S("ния"_cp), S("овия"_cp), S("кия"_cp),
};
const int gl_suf_adj2_ct = int(std::size(gl_suf_adj2));

SuffixRow gl_suf_adj3[] = {
    S("ионалисткият"_cp), S("ионистичният"_cp), S("истическият"_cp), S("ионисткият"_cp),
    S("истичният"_cp), S("ническият"_cp), S("ционният"_cp), S("торският"_cp), S("ическият"_cp),
    S("торният"_cp), S("исткият"_cp), S("иалният"_cp), S("тивният"_cp), S("ионният"_cp),
    S("ийският"_cp), S("овският"_cp), S("ческият"_cp), S("ивният"_cp), S("ичният"_cp),
    S("итният"_cp), S("еският"_cp), S("сткият"_cp), S("теният"_cp), S("ският"_cp), S("тният"_cp),
    S("иеният"_cp), S("шкият"_cp), S("чният"_cp), S("еният"_cp), S("ният"_cp), S("овият"_cp),
    S("кият"_cp),
};
const int gl_suf_adj3_ct = int(std::size(gl_suf_adj3));

// Feminine endings, followed by their article forms in gl_suf_adj5; the neuter pair is gl_suf_adj6
// and gl_suf_adj7.
SuffixRow gl_suf_adj4[] = {
    S("ионалистка"_cp), S("ионистична"_cp), S("истическа"_cp), S("ионистка"_cp), S("истична"_cp),
    S("ническа"_cp), S("ционна"_cp), S("торска"_cp), S("ическа"_cp), S("торна"_cp), S("истка"_cp),
    S("иална"_cp), S("тивна"_cp), S("ионна"_cp), S("ийска"_cp), S("овска"_cp), S("ческа"_cp),
    S("ивна"_cp), S("ична"_cp), S("итна"_cp), S("еска"_cp), S("стка"_cp), S("тена"_cp),
    S("ска"_cp), S("тна"_cp), S("иена"_cp), S("шка"_cp), S("чна"_cp), S("ена"_cp), S("на"_cp),
    S("ова"_cp), S("ка"_cp),
};
const int gl_suf_adj4_ct = int(std::size(gl_suf_adj4));

SuffixRow gl_suf_adj5[] = {
    S("ионалистката"_cp), S("ионистичната"_cp), S("истическата"_cp), S("ионистката"_cp),
    S("истичната"_cp), S("ническата"_cp), S("ционната"_cp), S("торската"_cp), S("ическата"_cp),
    S("торната"_cp), S("истката"_cp), S("иалната"_cp), S("тивната"_cp), S("ионната"_cp),
    S("ийската"_cp), S("овската"_cp), S("ческата"_cp), S("ивната"_cp), S("ичната"_cp),
    S("итната"_cp), S("еската"_cp), S("стката"_cp), S("тената"_cp), S("ската"_cp), S("тната"_cp),
    S("иената"_cp), S("шката"_cp), S("чната"_cp), S("ената"_cp), S("ната"_cp), S("овата"_cp),
    S("ката"_cp),
};
const int gl_suf_adj5_ct = int(std::size(gl_suf_adj5));

SuffixRow gl_suf_adj6[] = {
    S("ионалистко"_cp), S("ионистично"_cp), S("истическо"_cp), S("ионистко"_cp), S("истично"_cp),
    S("ническо"_cp), S("ционно"_cp), S("торско"_cp), S("ическо"_cp), S("торно"_cp), S("истко"_cp),
    S("иално"_cp), S("тивно"_cp), S("ионно"_cp), S("ийско"_cp), S("овско"_cp), S("ческо"_cp),
    S("ивно"_cp), S("ично"_cp), S("итно"_cp), S("еско"_cp), S("стко"_cp), S("тено"_cp),
    S("ско"_cp), S("тно"_cp), S("иено"_cp), S("шко"_cp), S("чно"_cp), S("ено"_cp), S("но"_cp),
    S("ово"_cp), S("ко"_cp),
};
const int gl_suf_adj6_ct = int(std::size(gl_suf_adj6));

SuffixRow gl_suf_adj7[] = {
    S("ионалисткото"_cp), S("ионистичното"_cp), S("истическото"_cp), S("ионисткото"_cp),
    S("истичното"_cp), S("ническото"_cp), S("ционното"_cp), S("торското"_cp), S("ическото"_cp),
    S("торното"_cp), S("исткото"_cp), S("иалното"_cp), S("тивното"_cp), S("ионното"_cp),
    S("ийското"_cp), S("овското"_cp), S("ческото"_cp), S("ивното"_cp), S("ичното"_cp),
    S("итното"_cp), S("еското"_cp), S("сткото"_cp), S("теното"_cp), S("ското"_cp), S("тното"_cp),
    S("иеното"_cp), S("шкото"_cp), S("чното"_cp), S("еното"_cp), S("ното"_cp), S("овото"_cp),
    S("кото"_cp),
};
const int gl_suf_adj7_ct = int(std::size(gl_suf_adj7));

// Plural endings without the article. Those in "ски" and "ки" are absent: they are spelt like the
// masculine, so such words already match gl_suf_adj1, which is tried earlier.
SuffixRow gl_suf_adj8[] = {
    S("ионистични"_cp), S("истични"_cp), S("ционни"_cp), S("торни"_cp), S("иални"_cp),
    S("тивни"_cp), S("ионни"_cp), S("ивни"_cp), S("ични"_cp), S("итни"_cp), S("тени"_cp),
    S("тни"_cp), S("иени"_cp), S("ени"_cp), S("ни"_cp), S("ови"_cp),
};
const int gl_suf_adj8_ct = int(std::size(gl_suf_adj8));

SuffixRow gl_suf_adj9[] = {
    S("ионалистките"_cp), S("ионистичните"_cp), S("истическите"_cp), S("ионистките"_cp),
    S("истичните"_cp), S("ническите"_cp), S("ционните"_cp), S("торските"_cp), S("ическите"_cp),
    S("торните"_cp), S("истките"_cp), S("иалните"_cp), S("тивните"_cp), S("ионните"_cp),
    S("ийските"_cp), S("овските"_cp), S("ческите"_cp), S("ивните"_cp), S("ичните"_cp),
    S("итните"_cp), S("еските"_cp), S("стките"_cp), S("тените"_cp), S("ските"_cp), S("тните"_cp),
    S("иените"_cp), S("шките"_cp), S("чните"_cp), S("ените"_cp), S("ните"_cp), S("овите"_cp),
    S("ките"_cp),
};
const int gl_suf_adj9_ct = int(std::size(gl_suf_adj9));

// Mixed noun and adjective endings for get_all_possible_forms_MULTITYPES. The empty first row
// matches any word of 2 bytes or more, so the whole word also serves as a stem. Some texts occur
// twice, such as "ци" at indexes 4 and 16; since swap_endings skips only the matching index, a
// word in "ци" is then put back as its own candidate.
SuffixRow gl_suf_all[] = {
    S(""_cp), S("к"_cp), S("ка"_cp), S("ът"_cp), S("ци"_cp), S("ците"_cp), S("ко"_cp), S("я"_cp),
    S("ят"_cp), S("ове"_cp), S("овете"_cp), S("е"_cp), S("ец"_cp), S("еца"_cp), S("ецът"_cp),
    S("ецо"_cp), S("ци"_cp), S("ците"_cp), S("овец"_cp), S("овеца"_cp), S("овецът"_cp),
    S("овецо"_cp), S("овци"_cp), S("овците"_cp), S("ианец"_cp), S("ианеца"_cp), S("ианецът"_cp),
    S("ианецо"_cp), S("ианци"_cp), S("ианците"_cp), S("ин"_cp), S("ина"_cp), S("инът"_cp),
    S("ино"_cp), S("ине"_cp), S("ист"_cp), S("иста"_cp), S("истът"_cp), S("исти"_cp),
    S("истите"_cp), S("исте"_cp), S("истка"_cp), S("истката"_cp), S("истке"_cp), S("истко"_cp),
    S("истки"_cp), S("истките"_cp), S("чанин"_cp), S("чанина"_cp), S("чанинът"_cp),
    S("чанино"_cp), S("чани"_cp), S("чаните"_cp), S("чанка"_cp), S("чанката"_cp), S("чанке"_cp),
    S("чанко"_cp), S("чанка"_cp), S("чанки"_cp), S("чанките"_cp), S("ия"_cp), S("ията"_cp),
    S("ии"_cp), S("иите"_cp), S("ката"_cp), S("ко"_cp), S("ке"_cp), S("ки"_cp), S("ките"_cp),
    S("чка"_cp), S("чката"_cp), S("чко"_cp), S("чке"_cp), S("чки"_cp), S("чките"_cp),
    S("ианка"_cp), S("ианката"_cp), S("ианко"_cp), S("ианке"_cp), S("ианки"_cp), S("ианките"_cp),
    S("а"_cp), S("ата"_cp), S("о"_cp), S("ото"_cp), S("и"_cp), S("ите"_cp), S("изъм"_cp),
    S("изма"_cp), S("измът"_cp), S("изми"_cp), S("измите"_cp), S("изъма"_cp), S("ианизъм"_cp),
    S("ианизма"_cp), S("ианизмът"_cp), S("ианизми"_cp), S("ианизмите"_cp), S("ианизъма"_cp),
    S("ение"_cp), S("ението"_cp), S("енията"_cp), S("ие"_cp), S("ието"_cp), S("аване"_cp),
    S("аването"_cp), S("авания"_cp), S("аванията"_cp), S("вица"_cp), S("вицата"_cp), S("вице"_cp),
    S("овица"_cp), S("овицата"_cp), S("овице"_cp), S("ов"_cp), S("овия"_cp), S("овият"_cp),
    S("ова"_cp), S("овата"_cp), S("ово"_cp), S("овото"_cp), S("ови"_cp), S("овите"_cp),
    S("ен"_cp), S("ения"_cp), S("еният"_cp), S("ена"_cp), S("ената"_cp), S("ено"_cp),
    S("еното"_cp), S("ени"_cp), S("ените"_cp), S("ен"_cp), S("ния"_cp), S("ният"_cp), S("на"_cp),
    S("ната"_cp), S("но"_cp), S("ното"_cp), S("ни"_cp), S("ните"_cp), S("ски"_cp), S("ския"_cp),
    S("ският"_cp), S("ска"_cp), S("ската"_cp), S("ско"_cp), S("ското"_cp), S("ските"_cp),
    S("овски"_cp), S("овския"_cp), S("овският"_cp), S("овска"_cp), S("овската"_cp), S("овско"_cp),
    S("овското"_cp), S("овските"_cp), S("кия"_cp), S("кият"_cp), S("кото"_cp), S("иански"_cp),
    S("ианския"_cp), S("ианският"_cp), S("ианска"_cp), S("ианската"_cp), S("ианско"_cp),
    S("ианското"_cp), S("ианските"_cp), S("ичен"_cp), S("ичния"_cp), S("ичният"_cp), S("ична"_cp),
    S("ичната"_cp), S("ично"_cp), S("ичното"_cp), S("ични"_cp), S("ичните"_cp), S("ционен"_cp),
    S("ционния"_cp), S("ционният"_cp), S("ционна"_cp), S("ционната"_cp), S("ционно"_cp),
    S("ционното"_cp), S("ционни"_cp), S("ционните"_cp), S("тивен"_cp), S("тивния"_cp),
    S("тивният"_cp), S("тивна"_cp), S("тивната"_cp), S("тивно"_cp), S("тивното"_cp),
    S("тивни"_cp), S("тивните"_cp), S("ност"_cp), S("ността"_cp), S("ности"_cp), S("ностите"_cp),
    S("ост"_cp), S("остта"_cp), S("ости"_cp), S("остите"_cp), S("ство"_cp), S("ството"_cp),
    S("ства"_cp), S("ствата"_cp),
};
const int gl_suf_all_ct = int(std::size(gl_suf_all));

// End pointers, one past the last row of each list; null until init_gl_suf_tables has run.
SuffixRow* gl_suf_top_noun1 = nullptr;
SuffixRow* gl_suf_top_noun2 = nullptr;
SuffixRow* gl_suf_top_noun3 = nullptr;
SuffixRow* gl_suf_top_noun4 = nullptr;
SuffixRow* gl_suf_top_noun5 = nullptr;
SuffixRow* gl_suf_top1 = nullptr;
SuffixRow* gl_suf_top2 = nullptr;
SuffixRow* gl_suf_top3 = nullptr;
SuffixRow* gl_suf_top4 = nullptr;
SuffixRow* gl_suf_top5 = nullptr;
SuffixRow* gl_suf_top6 = nullptr;
SuffixRow* gl_suf_top7 = nullptr;
SuffixRow* gl_suf_top8 = nullptr;
SuffixRow* gl_suf_top9 = nullptr;
SuffixRow* gl_suf_all_top = nullptr;

namespace {

// Ties a list to its row count and to the global end pointer that init_gl_suf_tables has to fill,
// so that one loop can serve lists of different sizes.
struct SuffixList {
  SuffixRow* rows;
  const int* count;
  SuffixRow** top;
};

// The order is a priority: alternatives stops at the first list that yields entries, so moving a
// list changes the results for words that match more than one.
const SuffixList kNounLists[] = {
    {gl_suf_noun1, &gl_suf_noun1_ct, &gl_suf_top_noun1},
    {gl_suf_noun2, &gl_suf_noun2_ct, &gl_suf_top_noun2},
    {gl_suf_noun3, &gl_suf_noun3_ct, &gl_suf_top_noun3},
    {gl_suf_noun4, &gl_suf_noun4_ct, &gl_suf_top_noun4},
    {gl_suf_noun5, &gl_suf_noun5_ct, &gl_suf_top_noun5},
};
const SuffixList kAdjLists[] = {
    {gl_suf_adj1, &gl_suf_adj1_ct, &gl_suf_top1}, {gl_suf_adj2, &gl_suf_adj2_ct, &gl_suf_top2},
    {gl_suf_adj3, &gl_suf_adj3_ct, &gl_suf_top3}, {gl_suf_adj4, &gl_suf_adj4_ct, &gl_suf_top4},
    {gl_suf_adj5, &gl_suf_adj5_ct, &gl_suf_top5}, {gl_suf_adj6, &gl_suf_adj6_ct, &gl_suf_top6},
    {gl_suf_adj7, &gl_suf_adj7_ct, &gl_suf_top7}, {gl_suf_adj8, &gl_suf_adj8_ct, &gl_suf_top8},
    {gl_suf_adj9, &gl_suf_adj9_ct, &gl_suf_top9},
};
// Kept out of the two arrays above so that alternatives does not try it; it is listed here for the
// start-up work.
const SuffixList kAllList = {gl_suf_all, &gl_suf_all_ct, &gl_suf_all_top};

// f is called many times, so it is used as a plain lvalue and not forwarded.
template <class F>
void for_each_list(F&& f) {
  for (const SuffixList& l : kNounLists) f(l);
  for (const SuffixList& l : kAdjLists) f(l);
  f(kAllList);
}

}  // namespace

int gl_suf_capacity_ok(int32_t max_unique_tokens4) {
  // A negative limit has no real square root, and converting the resulting NaN to an integer would
  // be undefined.
  if (max_unique_tokens4 < 0) return 0;
  // If every row matched, swap_endings would put count * (count - 1) candidates, so the square of
  // the count must fit. The root is cut down to a whole number: a limit of 10000 gives 100 and
  // admits 100 rows, while 9999 gives 99 and does not.
  const int64_t k = int64_t(std::sqrt(double(max_unique_tokens4)));
  return k >= gl_suf_all_ct ? 1 : 0;
}

void init_gl_suf_tables() {
  for_each_list([](const SuffixList& l) { *l.top = l.rows + *l.count; });
  const int32_t max4 = option_int(opt_row::MAX_UNIQUE_TOKENS4);
  if (!gl_suf_capacity_ok(max4)) {
    // The message shows the squared count against the limit, which is the same condition as the
    // root test in gl_suf_capacity_ok.
    format_glMsg(
        "gl_suf_all_ct ^ 2 is bigger than MAX_UNIQUE_TOKENS4 (%d > %d), fix MAX_UNIQUE_TOKENS4, "
        "now exiting...",
        gl_suf_all_ct * gl_suf_all_ct, int(max4));
    platform::raise_fatal_a(0, glMsg, platform::kOopsTitle, 1);
  }
  // Writes the same lengths that S computed, which is why the row arrays cannot be const.
  for_each_list([](const SuffixList& l) {
    for (int i = 0; i < *l.count; ++i) l.rows[i].len = int32_t(std::strlen(l.rows[i].text));
  });
}

// ------------------------------------------------------- generation helpers

namespace {

constexpr int kAverLenGenerated = 60;
constexpr size_t kMaxSameTypeWord = 39;  // bytes; longer words are not worked on
constexpr size_t kCandidateMax = 63;     // bytes of a swapped candidate

// Creates or empties the slot with the generators' average length.
void prepare_slot(int slot) {
  // The average length is set before gmake4 so that it is in place when the slot is set up.
  AVER4[slot] = kAverLenGenerated;
  gmake4(slot);
}

int finish_slot(int slot) {
  FinishGmakeAlphaCase4(slot);
  // The count is the distance between the slot's two pointers, read after the finishing call; a
  // slot with a null floor counts as empty.
  return g_floor4[slot] ? int(g_nd4[slot] - g_floor4[slot]) : 0;
}

// The word ends in the text, without regard to case.
bool ends_with_icase(std::string_view word, std::string_view tail) {
  // Without this test the subtraction below would wrap around and substr would throw.
  if (tail.size() > word.size()) return false;
  return cp1251::icmp(word.substr(word.size() - tail.size()), tail) == 0;
}

// Joins stem and ending and cuts the result to kCandidateMax bytes. The cut matters for long
// words, as the swapping generators set no word limit: a 60-byte stem with the 12-byte
// "ионалисткият" makes 72 bytes and loses the last 9.
void put_cut(int slot, std::string_view stem, std::string_view ending) {
  std::string c;
  c.reserve(stem.size() + ending.size());
  c.append(stem).append(ending);
  if (c.size() > kCandidateMax) c.resize(kCandidateMax);
  PutInG4(slot, c.c_str());
}

// For every row the word ends in (leaving a stem of 2 bytes or more), puts
// the stem with each other row of the list into the slot.
void swap_endings(int slot, std::string_view w, const SuffixRow* rows, int count) {
  for (int r = 0; r < count; ++r) {
    const std::string_view er(rows[r].text);
    // Adding 2 on the left avoids an unsigned subtraction that could wrap. For the ending "ка" the
    // word needs at least 4 bytes.
    if (er.size() + 2 > w.size() || !ends_with_icase(w, er)) continue;
    const std::string_view stem = w.substr(0, w.size() - er.size());
    // Rows are told apart by index, not by text, so a text that is listed twice can give the
    // original word again.
    for (int s = 0; s < count; ++s)
      if (s != r) put_cut(slot, stem, rows[s].text);
  }
}

// The type ids the same-type generation never tries (inclusive ranges).
constexpr int kSameTypeSkipped[][2] = {
    {4, 4},     {9, 9},     {12, 13},   {27, 27},   {39, 39},   {43, 43},   {51, 51},
    {53, 54},   {60, 60},   {62, 62},   {64, 66},   {70, 70},   {83, 84},   {87, 87},
    {93, 93},   {112, 116}, {118, 118}, {124, 124}, {128, 128}, {140, 142}, {146, 147},
    {151, 151}, {153, 154}, {157, 157}, {173, 173}, {178, 178}, {180, 180}, {182, 182},
    {188, 188},
    {191, 248}, {250, 252},  // pronouns, cardinal numerals, 140, 142-144
    {261, 271}, {292, 295}, {308, 315}, {344, 347}, {356, 357}, {362, 369}, {374, 381},
    {438, 441}, {446, 450}, {455, 470},  // verbs
    {490, 491},
};

// Expands the ranges into one flag per type at compile time. A range that reaches kTypeCount or
// beyond stops the build, as an index outside the array is not allowed in a constant expression.
constexpr auto kSkipTable = [] {
  std::array<bool, kTypeCount> t{};
  for (auto& r : kSameTypeSkipped)
    for (int i = r[0]; i <= r[1]; ++i) t[size_t(i)] = true;
  return t;
}();

// For these four types a stem found through a matched ending must end in one of the letters that
// stem_letter_ok_163 accepts.
bool is_163_class(int t) { return t >= 348 && t <= 351; }

bool stem_letter_ok_163(char16_t c) {
  return c == u'а' || c == u'А' || c == u'и' || c == u'И' || c == u'у' || c == u'У' ||
         c == u'ю' || c == u'Ю';
}

// A type id must lie inside both the fixed table size and the current type count before it may
// index bgtype_ar.
bool valid_type(int t) { return t >= 0 && t < kTypeCount && t < bgtypesct; }

// The ending of a slot that generation produces; none for a "-" slot and
// for flags 1 and 2.
std::optional<std::u16string_view> generated_ending(const InflectionEnding& e) {
  if (!e.ending) return std::nullopt;
  const std::u16string_view end(e.ending);
  // Only the low byte decides. An empty ending with another flag is a real form and comes back as
  // an empty view, which callers must keep apart from nullopt.
  const int flag = e.flag & 0xFF;
  if (end == u"-" || flag == 1 || flag == 2) return std::nullopt;
  return end;
}

// Form index of the longest matching ending of type t for a UTF-16 word.
int wordform_index(std::u16string_view w, int t) {
  const InflectionType& ty = bgtype_ar[size_t(t)];
  if (!ty.endings) return -1;
  const int first = get_first_valid_idsuff(uint16_t(t));
  const size_t n = w.size();
  int answer = -1;
  long longest = -1;
  for (int i = first; i < ty.suff_ct; ++i) {
    const std::optional<std::u16string_view> ending = generated_ending(ty.endings[i]);
    if (!ending) continue;
    const std::u16string_view end = *ending;
    const size_t len = end.size();
    // An empty first ending would fit any word and prove nothing, so it is passed over. An empty
    // ending at a later index does count, but loses to any longer match.
    if (i == first && len == 0) continue;
    if (n < len) continue;
    const std::u16string_view tail = w.substr(n - len);
    bool same;
    // In a type with an alternating letter, '?' in an ending stands for any one letter. The same
    // position in the word's tail is masked before comparing: for the ending "?л" the tail "ял" of
    // "бял" becomes "?л" and matches.
    const size_t q = ty.alt ? end.find(u'?') : std::u16string_view::npos;
    if (q != std::u16string_view::npos) {
      std::u16string masked(tail);
      masked[q] = u'?';
      same = masked == end;
    } else {
      // This comparison respects case, so a word in capitals does not match lower-case endings
      // here.
      same = tail == end;
    }
    // The strict comparison keeps the lowest index when two matching endings are equally long.
    if (same && long(len) > longest) {
      longest = long(len);
      answer = i;
    }
  }
  return answer;
}

}  // namespace

// Gives the index of the matching form within the type, or -1 for a null word, a type id out of
// range or no match; 0 is a valid form, so test for a negative result.
int is_wordform_of_type(const char* word, int type_id) {
  if (!word || !valid_type(type_id)) return -1;
  ensure_bgtype_ar();
  return wordform_index(cp1251::to_utf16(word), type_id);
}

// ------------------------------------------------------------- generators

int get_all_possible_forms_SAMETYPE(const char* word, uint8_t skip_verbs) {
  // Returns before the slot is touched, so earlier entries stay in it; go by the returned count.
  if (!word || !*word) return 0;
  prepare_slot(kSlotSameType);
  const std::string_view wa(word);
  // The slot has been emptied by now, so a word that is too long leaves no old entries behind.
  if (wa.size() > kMaxSameTypeWord) return finish_slot(kSlotSameType);
  ensure_bgtype_ar();
  // 1251 has one byte per letter and each becomes one UTF-16 unit, so positions and lengths agree
  // between wa and w.
  const std::u16string w = cp1251::to_utf16(wa);
  const size_t n = w.size();

  std::u16string candidate;
  for (int t = 0; t < bgtypesct && t < kTypeCount; ++t) {
    if (kSkipTable[size_t(t)]) continue;
    if (skip_verbs && ascii_verb[t]) continue;
    const InflectionType& ty = bgtype_ar[size_t(t)];
    if (!ty.endings) continue;

    // A view into w, which must stay unchanged through the loop; candidates are built in a
    // separate string.
    std::u16string_view stem;
    char16_t alt_letter = 0;
    // If the word is already a form of type t, its longest ending is removed. For a type with the
    // endings "а", "ата" and "и", "жената" loses "ата", and the stem "жен" gives "жена", "жената"
    // and "жени".
    const int i = wordform_index(w, t);
    if (i >= 0) {
      const std::u16string_view end(ty.endings[i].ending);
      const size_t len = end.size();
      if (ty.alt) {
        if (ascii_verb[t]) continue;
        const size_t q = end.find(u'?');
        if (q == std::u16string_view::npos) continue;
        // Takes the letter that stood at the '?'. For "бял" and "?л", n is 3, len is 2 and q is 0,
        // so this is w[1], "я"; the stem "б" with an ending "?ла" then gives "бяла".
        alt_letter = w[n - len + q];
      }
      stem = std::u16string_view(w).substr(0, n - len);
      if (!stem.empty() && is_163_class(t) && !stem_letter_ok_163(stem.back())) continue;
    } else {
      // No ending matched, so the word is tried as the type's first valid form. The test on
      // ending_a ignores case and lets an empty ending pass, so it can admit words that
      // wordform_index turned down.
      const int first = get_first_valid_idsuff(uint16_t(t));
      if (first < ty.suff_ct) {
        const char* cit = ty.endings[first].ending_a;
        if (cit && *cit && !ends_with_icase(wa, cit)) continue;
      }
      // At least 3 letters must remain after the cut: 5 letters with a cut of 2 pass, with a cut
      // of 3 they do not. The signed type keeps a cut longer than the word from wrapping.
      if (long(n) - ty.cut < 3) continue;
      if (ty.alt) {
        if (size_t(ty.alt) > n) continue;
        // Here alt counts from the end of the word, with 1 as the last letter. For "голям" and alt
        // 2 this is w[3], "я".
        alt_letter = w[n - size_t(ty.alt)];
      }
      stem = std::u16string_view(w).substr(0, n - size_t(ty.cut));
    }

    for (int j = 0; j < ty.suff_ct; ++j) {
      const std::optional<std::u16string_view> end = generated_ending(ty.endings[j]);
      if (!end) continue;
      candidate.assign(stem).append(*end);
      if (ty.alt) {
        // The search starts after the stem, so a '?' in the word itself is left alone.
        const size_t q = candidate.find(u'?', stem.size());
        if (q != std::u16string::npos) candidate[q] = alt_letter;
      }
      PutInG4(kSlotSameType, cp1251::from_utf16(candidate).c_str());
    }
  }
  return finish_slot(kSlotSameType);
}

// Uses a slot of its own, so the results of get_all_possible_forms_SAMETYPE survive this call.
// "книга" matches the empty row and "а", so endings are added both to "книга" and to "книг". A
// one-byte word gives no candidates.
int get_all_possible_forms_MULTITYPES(const char* word) {
  if (!word || !*word) return 0;
  prepare_slot(kSlotMultiTypes);
  swap_endings(kSlotMultiTypes, word, gl_suf_all, gl_suf_all_ct);
  return finish_slot(kSlotMultiTypes);
}

namespace {

// Swaps within each list in order; stops after the first list that leaves
// the slot with entries.
template <size_t N>
int alternatives(const char* word, const SuffixList (&lists)[N]) {
  if (!word || !*word) return 0;
  // This is the slot of get_all_possible_forms_SAMETYPE, so its entries are lost here; use them
  // before asking for alternatives.
  prepare_slot(kSlotSameType);
  int entries = 0;
  for (const SuffixList& l : lists) {
    swap_endings(kSlotSameType, word, l.rows, *l.count);
    // The slot is finished after each list to get a count, and the break keeps further candidates
    // out of one that has entries. "история" matches nothing in the first two noun lists; in the
    // third "ия" leaves "истор", which is put with the four other endings.
    entries = finish_slot(kSlotSameType);
    if (entries > 0) break;
  }
  return entries;
}

}  // namespace

int get_noun_alternatives(const char* word) { return alternatives(word, kNounLists); }
int get_adj_alternatives(const char* word) { return alternatives(word, kAdjLists); }

}  // namespace wb
