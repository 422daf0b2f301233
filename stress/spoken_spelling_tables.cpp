/*
 * Turns compiled-in word lists into look-up tables that ignore case. A list starts as one UTF-8
 * text, is cut at its semicolons, converted to Windows-1251 and then sorted by folded case, so
 * that a later look-up is a binary search. A plain word table also keeps the words in their
 * written order and can produce a reduced copy of itself, while a pair table maps a word to a
 * replacement spelling. The accessor functions at the end build their table on the first call and
 * hand out the same object from then on, so callers may keep references and pointers into it.
 */
#include "stress/spoken_spelling_tables.h"

#include <algorithm>

#include "text/cp1251.h"

namespace wb::spoken {

// The results are views into the caller's text, which must outlive them; both table constructors
// convert the pieces at once and keep none of the views. Empty pieces are dropped, so doubled or
// trailing semicolons do no harm. Only the blank character is trimmed, not tabs or line breaks.
std::vector<std::string_view> split_word_list(std::string_view text) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  // The test is <= because a text ending in ";" leaves pos equal to the size, where substr still
  // gives a valid empty piece. For "a; b" the pieces start at 0 and 2; the last one ends at 4, pos
  // becomes 5 and the loop stops.
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view w = text.substr(pos, end - pos);
    while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
    while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
    if (!w.empty()) out.push_back(w);
    pos = end + 1;
  }
  return out;
}

namespace {

// Sorting and searching must share this order. If one of them compared raw bytes instead, the
// binary searches could miss words that are present.
bool less_folded(std::string_view a, std::string_view b) { return cp1251::icmp(a, b) < 0; }

}  // namespace

// The words are all stored before sort_words runs, since a growing words_ may move its strings and
// leave earlier views dangling.
WordTable::WordTable(std::string_view utf8_words) {
  for (std::string_view w : split_word_list(utf8_words)) words_.push_back(cp1251::from_utf8(w));
  sort_words();
}

// sorted_ holds views into the strings of words_, not copies. Any change to words_ therefore needs
// another call before the next look-up. Moving a table keeps the views good, because the vector
// hands over its storage and the strings stay where they are.
void WordTable::sort_words() {
  sorted_.assign(words_.begin(), words_.end());
  std::sort(sorted_.begin(), sorted_.end(), less_folded);
}

// The new table owns copies of the words it keeps, so it depends on neither source afterwards.
// Words are matched without regard to case, and passing the table itself as left_out gives an
// empty table.
WordTable WordTable::without(const WordTable& left_out) const {
  WordTable t;
  for (const std::string& w : words_)
    if (!left_out.contains(w)) t.words_.push_back(w);
  // The loop filled words_ directly, so the sorted views have to be built here; without them
  // contains would find nothing and size would be 0.
  t.sort_words();
  return t;
}

bool WordTable::contains(std::string_view word) const {
  // lower_bound gives the first word not less than the one asked for, which may be a different
  // word. In a table of "а" and "в", asking for "б" lands on "в", and only the icmp test below
  // turns that into false.
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), word, less_folded);
  return it != sorted_.end() && cp1251::icmp(*it, word) == 0;
}

SpellingTable::SpellingTable(std::string_view utf8_pairs) {
  for (std::string_view p : split_word_list(utf8_pairs)) {
    // The first blank separates the word from its spoken form. The piece is already trimmed, so
    // both sides have text, and further blanks would stay in the spoken form.
    size_t blank = p.find(' ');
    // A piece without a blank has no spoken form and is skipped silently, so size can be smaller
    // than the number of pieces in the text.
    if (blank == std::string_view::npos) continue;
    pairs_.emplace_back(cp1251::from_utf8(p.substr(0, blank)),
                        cp1251::from_utf8(p.substr(blank + 1)));
  }
  // Sorted by word alone. The sort is not stable, so two pairs whose words differ only in case
  // have no fixed order, and either could be the one found.
  std::sort(pairs_.begin(), pairs_.end(),
            [](const auto& a, const auto& b) { return less_folded(a.first, b.first); });
}

// The pointer refers to the string inside the table and stays valid as long as the table does. The
// spoken form comes back exactly as written in the list, capitals included.
const std::string* SpellingTable::find(std::string_view word) const {
  // The comparison takes a stored pair on the left and the bare word on the right, the argument
  // order lower_bound uses, so no temporary pair is needed.
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), word,
                             [](const auto& p, std::string_view w) { return less_folded(p.first, w); });
  if (it == pairs_.end() || cp1251::icmp(it->first, word) != 0) return nullptr;
  return &it->second;
}

namespace {

// 9 words
constexpr std::string_view kRewriteYaWords =
    "разстро`я; застро`я; настро`я; превар`я; завар`я; обезформ`я; свет`я; вар`я;"
    " дар`я";

// 8 words
constexpr std::string_view kRewriteAWords =
    "разреш`а; реш`а; плет`а; начет`а; разчет`а; погреб`а; задуш`а; задълбоч`а";

// 43 words
constexpr std::string_view kParticleYaWords =
    "вр`я; увр`я; завр`я; върв`я; извърв`я; гор`я; догор`я; доизгор`я; загор`я;"
    " изгор`я; обгор`я; позагор`я; пол`уизгор`я; попрегор`я; прегор`я; звън`я;"
    " позвън`я; дим`я; задим`я; издим`я; подим`я; завал`я; навал`я; зашум`я; разгор`я;"
    " насин`я; посин`я; твърд`я; завис`я; овехт`я; извехт`я; мъжд`я; осирот`я;"
    " превал`я; развърв`я; навърв`я; изхитр`я; намал`я; побд`я; прозвън`я; раззвън`я;"
    " назвън`я; отзвън`я";

// 14 words
constexpr std::string_view kParticleAWords =
    "опр`а; изтърв`а; отърв`а; възвелич`а; забуч`а; изхвърч`а; задърж`а; въздърж`а;"
    " издърж`а; сдърж`а; удърж`а; жуж`а; преков`а; сер`а";

// 38 words
constexpr std::string_view kNothingWords =
    "прищ`я; презр`я; зр`я; съзр`я; пол`я; ол`я; сл`я; усп`я; зачерн`я; почерн`я;"
    " закопч`а; разкопч`а; зар`я; проси`я; пооткопч`а; поразкопч`а; страд`а; докоп`а;"
    " мот`а; върш`а; довърш`а; извърш`а; турч`а; пребил`а; повит`а; понас`я;"
    " попрежив`я; прежив`я; посърб`я; откопч`а; забел`я; ошашав`я; напълн`я; лук`а;"
    " мус`а; рудин`а; мац`а; ба`ят";

// 3 words
constexpr std::string_view kParticleAtWords =
    "прокълн`ат; спомен`ат; пас`ат";

// 2 words
constexpr std::string_view kUndecidedWords =
    "вр`ат; дел`а";

// 34 words
constexpr std::string_view kType151Words =
    "греб`а; догреб`а; доизгреб`а; загреб`а; изгреб`а; нагреб`а; огреб`а; отгреб`а;"
    " позагреб`а; поизгреб`а; понагреб`а; поогреб`а; препогреб`а; разгреб`а;"
    " допогреб`а; самопогреб`а; гриз`а; догриз`а; задгриз`а; изгриз`а; нагриз`а;"
    " огриз`а; поогриз`а; загриз`а; доогриз`а; погриз`а; прегриз`а; прогриз`а;"
    " отгриз`а; поизгриз`а; понагриз`а; доизгриз`а; вез`а; извез`а";

// 11 words
constexpr std::string_view kNomerWords =
    "номер`а; `еврономер`а; еврономер`а; пс`евдономер`а; псевдономер`а; пс`ихономер`а;"
    " психономер`а; с`ексномер`а; сексномер`а; с`уперномер`а; суперномер`а";

// 16 words
constexpr std::string_view kTwoNounAWords =
    "враг`а; гнойт`а; клас`а; кръвт`а; син`а; съд`а; шум`а; звук`а; пс`евдозвук`а;"
    " с`уперзвук`а; лъч`а; свр`ъхлъч`а; гърм`а; бег`а; мех`а; с`уперклас`а";

// 13 words
constexpr std::string_view kVrataBefore =
    "входната; входна; външната; външна; предната; заключена; заключената; желязна;"
    " желязната; решетеста; решетестата; кухненската; странична";

// 7 words
constexpr std::string_view kTwoNounUndecided =
    "крак`а; род`а; тел`а; лес`а; лик`а; кум`а; плат`а";

// 15 words
constexpr std::string_view kMixedYatWords =
    "стро`ят; ро`ят; сло`ят; бро`ят; бо`ят; тежкар`ят; засто`ят; престо`ят; упоко`ят;"
    " припо`ят; напо`ят; запо`ят; надо`ят; побо`ят; цар`ят";

// 26 words
constexpr std::string_view kMixedUndecided =
    "бо`я; мир`а; рек`а; свет`а; престо`я; спомен`а; пер`а; призов`а; основ`а; рев`а;"
    " рид`а; зов`а; зарев`а; залеж`а; помен`а; наков`а; доков`а; подков`а; обков`а;"
    " мит`а; засто`я; побо`я; цар`я; вал`я; вон`я; душ`а";

// 60 words
constexpr std::string_view kMixedReduced =
    "бит`а; дух`а; извлек`а; навлек`а; труп`а; кандидат-труп`а; политтруп`а;"
    " полутруп`а; лък`а; дим`а; кълн`а; прах`а; чет`а; вик`а; пол`увик`а; миг`а;"
    " пол`умиг`а; зид`а; дъх`а; плач`а; вир`а; дълг`а; цвет`а; потрес`а; запек`а;"
    " пек`а; опек`а; запас`а; пресек`а; просек`а; приклад`а; припек`а; влек`а; суш`а;"
    " унес`а; отчет`а; надчет`а; отсек`а; пас`а; опер`а; клад`а; лъх`а; снеж`а; бод`а;"
    " стек`а; запо`я; припо`я; ро`я; напо`я; бро`я; стро`я; стру`я; повел`я; упоко`я;"
    " наго`я; го`я; та`я; надо`я; сло`я; ста`я";

// 174 words
constexpr std::string_view kForUnreduction =
    "кракъ; вратъ; родъ; митъ; рекъ; платъ; държъ; подържъ; издържъ; сдържъ; задържъ;"
    " въздържъ; удържъ; дължъ; прокълнъ; мълчъ; премълчъ; замълчъ; фучъ; лежъ; полежъ;"
    " тежъ; натежъ; споменъ; ликъ; отървъ; лесъ; принадлежъ; перъ; миръ; истървъ;"
    " изтървъ; кълвъ; ридъ; търчъ; затърчъ; бръмчъ; ебъ; основъ; хвърчъ; мучъ;"
    " прозвучъ; звучъ; ревъ; изревъ; цвърчъ; сковъ; оковъ; ковъ; заковъ; мижъ;"
    " примижъ; замижъ; зовъ; позовъ; назовъ; озовъ; хроновълкъ; прековъ; подлежъ;"
    " ръмжъ; стърчъ; настърчъ; постърчъ; гълчъ; загълчъ; нагълчъ; погълчъ; сновъ;"
    " клечъ; гъмжъ; допръ; кумъ; серъ; кръжъ; запръ; прокълнът; врът; бойъ; въртйъ;"
    " превъртйъ; провъртйъ; навъртйъ; завъртйъ; отвъртйъ; ламтйъ; пращйъ; вървйъ;"
    " повървйъ; седйъ; поседйъ; стойъ; устойъ; противостойъ; крещйъ; закрещйъ;"
    " изкрещйъ; редйъ; твърдйъ; горйъ; изгорйъ; търпйъ; изтърпйъ; потърпйъ; претърпйъ;"
    " извървйъ; летйъ; полетйъ; отлетйъ; налетйъ; влетйъ; излетйъ; прелетйъ; долетйъ;"
    " пърдйъ; звънйъ; позвънйъ; изгърмйъ; гърмйъ; простйъ; бдйъ; висйъ; повисйъ;"
    " пухтйъ; пъхтйъ; пуфтйъ; свистйъ; засвистйъ; трептйъ; туптйъ; хриптйъ; шумйъ;"
    " пошумйъ; престойъ; бройъ; намалйъ; скъпйъ; пълзйъ; пропълзйъ; припълзйъ;"
    " запълзйъ; изпълзйъ; постойъ; застойъ; състойъ; димйъ; пищйъ; изпищйъ; запищйъ;"
    " слухтйъ; сумтйъ; пламтйъ; скимтйъ; смърдйъ; кипйъ; цъфтйъ; разцъфтйъ; шептйъ;"
    " изшептйъ; мирйъ; настойъ; блестйъ; жумйъ; обогатйъ; опростйъ; облйъ; истърпйъ;"
    " раззвънйъ; прозвънйъ; назвънйъ; отзвънйъ; побдйъ; намълчъ; димйът";

// 6 words
constexpr std::string_view kParticles =
    "да; ще; д'а; щ'е; ш'ъ; шъ";

// 12 words
constexpr std::string_view kPrepositions =
    "през; из; чрез; под; изпод; над; пред; досред; изсред; насред; посред; сред";

// Each entry is a word, one blank and its spoken form, both with their grave marks. In "посмен`я
// посменЙ`Ъ" the final я becomes ЙЪ with the mark between the two letters, directly before the
// vowel.
constexpr std::string_view kFixedSpellings =
    "глас`а глЪс`Ъ; `инфраклас`а `инфраклас`Ъ; бол`ят болЙ`Ът;"
    " кр`иотруп`а кр`иотруп`Ъ; сърб`ят сърбЙ`Ът; обгриз`а обгриз`Ъ; смъд`ят смъдЙ`Ът;"
    " обдърж`ат обдърж`Ът; забол`ят заболЙ`Ът; одърж`ат одърж`Ът; побол`ят поболЙ`Ът;"
    " посмен`я посменЙ`Ъ; пребол`ят преболЙ`Ът; посмен`ят посменЙ`Ът;"
    " затормоз`я затормозЙ`Ъ; пощ`ат пощ`Ът; засърб`ят засърбЙ`Ът;"
    " просвредл`я просвредлЙ`Ъ; прилют`ят прилютЙ`Ът; просвредл`ят просвредлЙ`Ът;"
    " самоотдел`я самоотделЙ`Ъ; хр`оновълк`а хр`оновълк`Ъ; самоотдел`ят самоотделЙ`Ът;"
    " членораздел`я членоразделЙ`Ъ; сгреб`а сгреб`Ъ; членораздел`ят членоразделЙ`Ът;"
    " доопредел`я доопределЙ`Ъ; отвал`ят отвалЙ`Ът; доопредел`ят доопределЙ`Ът;"
    " изпогриз`а изпогриз`Ъ";

}  // namespace

// The function-local static is built on the first call, which C++ makes safe when several threads
// arrive together, and no table depends on the initialisation order of other source files. The
// text is converted during construction, so the table does not refer to it later.
#define WB_TABLE(Type, name, text) \
  const Type& name() {             \
    static const Type table(text); \
    return table;                  \
  }

// The names must agree with the functions declared in the header. A new list needs its text above,
// a line here and a declaration there.
WB_TABLE(SpellingTable, fixed_spellings, kFixedSpellings)
WB_TABLE(WordTable, rewrite_ya_words, kRewriteYaWords)
WB_TABLE(WordTable, rewrite_a_words, kRewriteAWords)
WB_TABLE(WordTable, particle_ya_words, kParticleYaWords)
WB_TABLE(WordTable, particle_a_words, kParticleAWords)
WB_TABLE(WordTable, nothing_words, kNothingWords)
WB_TABLE(WordTable, particle_at_words, kParticleAtWords)
WB_TABLE(WordTable, undecided_words, kUndecidedWords)
WB_TABLE(WordTable, type151_words, kType151Words)
WB_TABLE(WordTable, nomer_words, kNomerWords)
WB_TABLE(WordTable, two_noun_a_words, kTwoNounAWords)
WB_TABLE(WordTable, vrata_before_words, kVrataBefore)
WB_TABLE(WordTable, two_noun_undecided, kTwoNounUndecided)
WB_TABLE(WordTable, mixed_yat_words, kMixedYatWords)
WB_TABLE(WordTable, mixed_reduced_words, kMixedReduced)
WB_TABLE(WordTable, mixed_undecided_words, kMixedUndecided)
WB_TABLE(WordTable, for_unreduction_words, kForUnreduction)
WB_TABLE(WordTable, particle_words, kParticles)
WB_TABLE(WordTable, preposition_words, kPrepositions)

#undef WB_TABLE

}  // namespace wb::spoken
