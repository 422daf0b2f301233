// The stress of the start folder users run (build/data_real) on sentences
// its stress got wrong: homographs its neighbours decide or real text uses
// most, the shifts of verb and articled forms, the lemma stresses the
// dictionary prints wrong and the reviewed table settles. Each sentence as
// the phrase exporter stresses it; the word checked by the number of its
// stressed vowel. Skipped, with the reason, without that folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/tool_world.h"
#include "foundation/char_classes.h"
#include "stress/phrase_stress.h"
#include "tests/kit/real_folder.h"
#include "text/cp1251.h"
#include "tools/start_folder/stress_lists.h"
#include "tools/stress_check/judged_texts.h"

namespace wb::start_folder {
namespace {

struct Judged {
  const char* sentence;  // the judged word marked with ` before its vowel (UTF-8)
};

// The judged words of the sentences and what the folder makes of each.
void expect_as_judged(const std::vector<Judged>& cases) {
  const std::filesystem::path folder = testkit::real_start_folder();
  if (folder.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  load_tool_world(folder);
  std::string text;
  for (const Judged& c : cases) text += std::string(c.sentence) + "\n";
  std::istringstream in(text);
  const std::vector<stress_check::JudgedLine> lines = stress_check::read_judged(in);
  const stress_check::JudgedScore score = stress_check::score_judged(lines, [](const std::string& line) {
    std::vector<std::string> out;
    for (const std::string& phrase : prose_phrases(line)) {
      std::string said;
      put_stress_on_phrase(phrase.c_str(), nullptr, said, -1, 1, nullptr);
      for (std::string& w : stress_check::cyrillic_words(said)) out.push_back(std::move(w));
    }
    return out;
  });
  for (const std::string& miss : score.misses) ADD_FAILURE() << miss;
  EXPECT_EQ(score.right, long(cases.size()));
}

// The reading the neighbours call for, or with none the one real text
// uses most.
TEST(RealFolderStress, HomographsTakeTheReadingTheirSentenceAsksFor) {
  expect_as_judged({
      {"Пр`еди това не знаех нищо."}, {"Нямам пар`и за нова кола."}, {"Х`ората чакаха автобуса."},
      {"К`азах ти много пъти."},      {"Вие сте прав`и."},            {"Той пр`ави кафе."},
      {"Тя носеше б`ели обувки."},    {"Баба бел`и картофи."},        {"Танкът попадна на м`ина."},
      {"Времето мин`а неусетно."},    {"На паркинга има 15 кол`и."}, {"Ф`ормата на масата е кръгла."},
      {"Плащам н`аема всеки месец."}, {"Фирмата на`ема хора."},      {"Те са д`али всичко."},
      {"Не знам дал`и ще дойде."},    {"Той дойд`е вчера."},          {"Искам да д`ойде."},
      {"Вие вод`ите групата."},       {"Купих си нова кол`а."},
      {"Чакаме всички отгов`ори."},   {"Има тежки р`ани."},        {"Това промен`и живота ми."},
      {"Вече ти к`азах истината."},
  });
}

// The aorist, the past participles and the articled noun, where their
// stress moves away from the lemma's.
TEST(RealFolderStress, VerbAndArticledFormsShiftTheirStress) {
  expect_as_judged({
      {"Вчера говор`их с него."},  {"Не мож`ахме да дойдем."}, {"Донес`ох ти книгата."},
      {"Прочет`ох писмото."},      {"Цяла вечер ч`етох."},     {"Вид`ях го."},
      {"Те са вид`ели филма."},    {"Той е вид`ял всичко."},   {"Д`ойдохме късно."},
      {"Книгата е прочет`ена."},   {"Ден`ят беше дълъг."},     {"Няма свободни мест`а."},
      {"В`одите на реката."},      {"П`ътят е дълъг."},        {"Син`ът ми учи."},
      {"Т`олкова много хора."},    {"Трябва да създад`ем нещо."},
      {"Замин`ахме рано."},        {"Ще м`ине време."},
      {"Яд`яхме заедно."},         {"Има много пром`ени."},
  });
}

// Lemma stresses the dictionary prints wrong, and words that were wrong
// on fresh text, settled by the reviewed table.
TEST(RealFolderStress, TheReviewedTableSettlesTheDictionarysErrors) {
  expect_as_judged({
      {"Обичам да чет`а."},        {"Той чет`е вестник."},        {"Живея на сел`о."},
      {"Сел`ото е малко."},        {"Той винаги л`ъже."},         {"Всичко е нар`ед."},
      {"Н`ека да опитаме."},       {"Беше прекал`ено рано."},     {"Ще се бор`я докрай."},
      {"Имаме след`обеден час."}, {"Проверете интерф`ейсите."}, {"Тя ст`ава рано."},
      {"Чакам отгов`ор."},         {"Тя смен`и работата си."},
  });
}

// The most used words whose right stress a round of changes lost, and the
// class each stands for: the forms of съм and бъда, the present of гово́ря
// against its aorist, the participles of a verb on its root, the
// perfectives of -меня on their ending, the steam beside the money.
TEST(RealFolderStress, TheMostUsedWordsKeepTheirStress) {
  expect_as_judged({
      {"Затов`а не дойдох."},          {"Засег`а няма нищо ново."},   {"Те са бил`и заедно."},
      {"Тя е бил`а там."},             {"Времето е бил`о хубаво."},   {"Искам да се в`идя с него."},
      {"Държ`ах го за ръката."},       {"Въздърж`ах се от коментар."}, {"Той е дон`есъл цветя."},
      {"Тя е прил`ичала на майка си."}, {"Как имплемент`ирате това?"}, {"От чайника излиза п`ара."},
      {"Н`ужда от помощ."},            {"Има н`ужда от помощ."},     {"Той гов`ори три езика."},
      {"Ти гов`ориш бързо."},          {"Искам да смен`я колата."},   {"Те ще смен`ят гумите."},
      {"Гумите са смен`яни."},         {"Ще го замен`я с нов."},      {"Ще промен`я плана."},
      {"Нямам пар`и."},                {"Бъд`и спокоен."},            {"Искам да б`ъде тук."},
  });
}

// Words fresh text found wrong, each settled by its context, its class's
// row or the reviewed table: the article of мраз, the subject before its
// verb, the aorist that real text uses most, the flight after a time
// preposition, the wool as a material, the slanting line, сам on its
// ending and само́ "alone" after a link verb, names as espeak-ng says them.
TEST(RealFolderStress, ContextAndReviewSettleTheFreshTextsMisses) {
  expect_as_judged({
      {"Мраз`ът скова реката."},        {"Коз`ите пасат на поляната."}, {"Той ни разк`аза историята."},
      {"В р`азказа няма нищо."},        {"Учителката похвал`и децата."}, {"Преди п`олета чакахме дълго."},
      {"Пуловерът е от в`ълна."},       {"Голяма вълн`а заля лодката."}, {"Има к`оса черта."},
      {"Тя има дълга кос`а."},          {"`Айнщайн е физик."},           {"Н`орфолк е в Англия."},
      {"Детето остана сам`о вкъщи."},   {"Тя е сам`а."},                {"Имам с`амо един въпрос."},
  });
}

}  // namespace
}  // namespace wb::start_folder
