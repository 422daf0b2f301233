/*
 * Answers whether a short piece is in a fixed list, by binary search over a table of pointers that
 * is filled at run time. The pieces stand in a constant array in stored order; filling copies
 * their addresses into the global table and sorts those, so the table owns no text. The search
 * fills the table by itself on first use, while code that reads the global array directly finds
 * null pointers until the filling has run. Sorting and searching share one ordering that ignores
 * case.
 */
#include "stress/splitting_table.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "text/cp1251.h"

namespace wb {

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

// Counted from the array, so adding a piece needs no change here. The extern declaration in the
// header gives this const name external linkage.
const int gl_fixed_splitting_ct = int(std::size(kFixedSplitting));
// Starts out all null; a null first slot is the sign that the table has not been filled yet.
const char* gl_fixed_splitting[std::size(kFixedSplitting)];

// Refills every slot from the constant array before sorting, so a repeated call ends in the same
// order.
void init_fixed_splitting() {
  // The comparisons get a bare pointer and no length, so each piece has to end in a zero byte.
  for (int i = 0; i < gl_fixed_splitting_ct; ++i) gl_fixed_splitting[i] = kFixedSplitting[i].data();
  // Equal pieces, such as the two entries for инката, end up side by side in their stored order,
  // which a binary search accepts.
  std::stable_sort(gl_fixed_splitting, gl_fixed_splitting + gl_fixed_splitting_ct,
                   [](const char* a, const char* b) { return cp1251::icmp(a, b) < 0; });
}

int in_fixed_splitting(const char* piece) {
  if (!gl_fixed_splitting[0]) init_fixed_splitting();
  // The comparison must be the one used for the sort, because the search relies on that order.
  // Whole pieces are compared: ага is found, while агаг is not, although it begins with a listed
  // piece.
  return std::binary_search(gl_fixed_splitting, gl_fixed_splitting + gl_fixed_splitting_ct, piece,
                            [](const char* a, const char* b) { return cp1251::icmp(a, b) < 0; })
             ? 1
             : 0;
}

}  // namespace wb
