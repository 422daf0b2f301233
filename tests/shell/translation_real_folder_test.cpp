// The sentence translator on a copy of the real start folder
// (build/data_real): its translation sets come from the English-Bulgarian
// dictionary, so the words a sentence takes are what users get. A verb and
// the copula agree with their subject in person, number and tense, nouns
// with the English number, no stored proverb or exclamation is put into
// another sentence, and a sentence the sets hold whole with its mark keeps
// one mark. Time phrases take their Bulgarian shape, a sentence opened by
// a verb is an order, and a completed past takes the perfective partner
// the dictionary pairs with its verb.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pipeline/translation/machine_translation.h"
#include "shell/startup/startup.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

// "Word, word word." as the translator takes it: the words with the blanks
// and commas before them, and the end mark apart.
std::string translated(const SentenceTranslator& t, const std::string& sentence) {
  std::string text = sentence, end;
  while (!text.empty() && (text.back() == '.' || text.back() == '?' || text.back() == '!')) {
    end.insert(end.begin(), text.back());
    text.pop_back();
  }
  std::vector<std::string> words, separators{""};
  for (size_t at = 0; at < text.size();) {
    const size_t blank = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, blank - at);
    const bool comma = !word.empty() && word.back() == ',';
    if (comma) word.pop_back();
    words.push_back(std::move(word));
    separators.push_back(comma ? ", " : " ");
    at = blank + 1;
  }
  std::vector<SentenceWord> sw;
  for (size_t i = 0; i < words.size(); ++i) sw.push_back({separators[i], words[i]});
  const TranslatedSentence out = t.translate(sw, end);
  return cp1251::to_utf8(out.text) + end;
}

TEST(TranslationOnTheStartFolder, VerbsAgreeWithTheirSubjects) {
  const fs::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  testkit::TempDir dir;
  testkit::copy_start_folder(real, dir.path() / "start");
  StartupOptions o;
  o.start_folder = dir.path() / "start";
  o.log = nullptr;
  wordbench_startup(o);
  const SentenceTranslator t;
  const struct {
    const char* english;
    const char* bulgarian;
  } cases[] = {
      {"The house is big.", "Къщата е голяма."},
      {"The houses are big.", "Къщите са големи."},
      {"She reads a good book.", "Тя чете добра книга."},
      {"We live in a small house.", "Ние живеем в малка къща."},
      {"I read a book.", "Аз чета книга."},
      {"We are teachers.", "Ние сме учители."},
      {"You are a teacher.", "Ти си учител."},
      {"You know the answer.", "Ти знаеш отговора."},
      {"The dogs eat meat.", "Кучетата ядат месо."},
      {"They work every day.", "Те работят всеки ден."},
      {"Do you speak English?", "Говорите ли английски?"},
      // Every tense, the number of plural subjects, the article of a
      // masculine subject.
      {"We were at home.", "Ние бяхме вкъщи."},
      {"I was tired.", "Аз бях уморен."},
      {"We played football.", "Ние играхме футбол."},
      {"They will play football.", "Те ще играят футбол."},
      {"He has read the letter.", "Той е чел писмото."},
      {"The boys play football every day.", "Момчетата играят футбол всеки ден."},
      {"The children are hungry.", "Децата са гладни."},
      {"The window is open.", "Прозорецът е отворен."},
      {"Where are the children?", "Къде са децата?"},
      // No stored proverb or exclamation inside another sentence.
      {"The cats sleep on the bed.", "Котките спят на леглото."},
      {"What is this?", "Какво е това?"},
      {"How are you today?", "Как си днес?"},
      {"at last", "накрая"},
      // Time phrases, the plural of man, orders, and the perfective partner
      // of a completed past where the dictionary pairs one.
      {"in the morning", "сутринта"},
      {"The dog sleeps at night.", "Кучето спи през нощта."},
      {"We play in summer.", "Ние играем през лятото."},  // лято is a noun, not only лея's participle
      {"The shop closes on Sunday.", "Магазинът затваря в неделя."},
      {"The men are tired.", "Мъжете са уморени."},
      {"The people are tired.", "Хората са уморени."},
      {"Close the window.", "Затвори прозореца."},
      {"Wait here!", "Чакай тук!"},
      {"Come here!", "Ела тук!"},
      {"Help me!", "Помогни ми!"},
      {"Tell us.", "Кажи ни."},
      {"He opened the door.", "Той отвори вратата."},
      {"I saw a dog.", "Аз видях куче."},
      {"She wrote a letter.", "Тя писа писмо."},
      {"They worked every day.", "Те работеха всеки ден."},  // a habit: the imperfect
      {"We bought a car.", "Ние купихме кола."},
      {"They have lost the key.", "Те са загубили ключа."},
      {"I have seen the film.", "Аз съм видял филма."},
      // A verb the dictionary gives as a key's rare reading, and the
      // adjective after a question's "be".
      {"I finished the work.", "Аз завърших работата."},
      {"We have finished the work.", "Ние сме завършили работата."},
      {"Why are you tired?", "Защо си ти уморен?"},
      {"The bear is big.", "Мечката е голяма."},
      // An adjective after "be", a word of degree or the subject of a
      // question between, though the key's first reading is a noun.
      {"The room is very dark.", "Стаята е много тъмна."},
      {"Is the room dark?", "Стаята тъмна ли е?"},
      // The verb after "to" takes the subject of the verb before it; "to"
      // before a noun is a preposition; трябва has no person.
      {"We want to play.", "Ние искаме да играем."},
      {"We need to talk.", "Ние трябва да говорим."},
      {"My sister drives to the city.", "Моята сестра кара до града."},
      {"I write a letter to my friend.", "Аз пиша писмо на моя приятел."},
      // Measures, vehicles, needs and degrees.
      {"I need a glass of milk.", "Трябва ми чаша мляко."},
      {"We go to school by bus.", "Ние отиваме до училище с автобус."},
      // "go" to a place: отивам, its single act отида; "home" вкъщи.
      {"We will go home.", "Ние ще отидем вкъщи."},
      {"She went to the market.", "Тя отиде до пазара."},
      {"We want more bread.", "Ние искаме повече хляб."},
      {"The house is more beautiful.", "Къщата е по-прекрасна."},
      {"The older man reads.", "По-старият човек чете."},
      {"This is the largest city.", "Това е най-големият град."},
      {"He answers the question.", "Той отговаря на въпроса."},
      {"She helps me every day.", "Тя ми помага всеки ден."},
      // Object pronouns: short, before the verb or the "be" of a perfect,
      // after an order.
      {"She tells me the truth.", "Тя ми казва истината."},
      {"He sends them.", "Той ги изпраща."},
      {"We see them every day.", "Ние ги виждаме всеки ден."},
      {"He has helped us.", "Той ни е помогнал."},
      {"We will see you tomorrow.", "Ние ще те видим утре."},
      {"Send them!", "Изпрати ги!"},
      // Negations and questions made with "do".
      {"We did not play.", "Ние не играхме."},
      {"He did not see the car.", "Той не видя колата."},
      {"He doesn't like the city.", "Той не харесва града."},
      {"I don't have a car.", "Аз нямам кола."},
      {"What do you want?", "Какво искаш?"},
      {"How do you know?", "Как знаеш?"},
      // Continuous tenses, modal verbs, "there is", pronouns after a
      // preposition.
      {"I am reading a book.", "Аз чета книга."},
      {"She was sleeping.", "Тя спеше."},
      {"She can speak English.", "Тя може да говори английски."},
      {"There are many people here.", "Има много хора тук."},
      {"There is no time.", "Няма време."},
      {"Is there any milk?", "Има ли мляко?"},
      {"He is taller than me.", "Той е по-висок от мен."},
      {"This is for you.", "Това е за теб."},
      {"I am going to buy a car.", "Аз ще купя кола."},
      {"Are you coming with us?", "Ти идваш ли с нас?"},
      {"We don't have any money.", "Ние нямаме пари."},
      {"Do you want some tea?", "Ти искаш ли чай?"},
      {"I didn't see her yesterday.", "Аз не я видях вчера."},
      // A reflexive verb's се before it where a word comes first.
      {"She laughs.", "Тя се смее."},
      {"Why are you laughing?", "Защо се смееш?"},
      {"The students learn quickly.", "Студентите се учат бързо."},
      // Modal verbs, weather, "when", a past "read" spells like its base.
      {"Let's go.", "Хайде да вървим."},
      {"I can't find my keys.", "Аз не мога да намеря моите ключове."},
      {"Can I help you?", "Мога ли да ти помогна?"},
      {"It is raining.", "Вали."},
      {"When he came, I was reading.", "Когато той дойде, аз четях."},
      {"I was reading when he came.", "Аз четях, когато той дойде."},
      {"I did not read the letter.", "Аз не четох писмото."},
      {"She can't sleep.", "Тя не може да спи."},  // a verb after a modal verb, not the noun
      {"Can you hear me?", "Можеш ли да ме чуеш?"},
      {"Did you eat the bread?", "Ти яде ли хляба?"},  // a settled past keeps its ли
      // An owner's 's; the head noun, not the owner, takes the verb.
      {"My brother's car is red.", "Колата на моя брат е червена."},
      {"The children's room is small.", "Стаята на децата е малка."},
      {"Do you like the city?", "Ти харесваш ли града?"},
      {"Did you see him?", "Ти видя ли го?"},
      {"The shop closes early on Sunday.", "Магазинът затваря рано в неделя."},
      {"The early bird sings.", "Ранната птица пее."},
      {"The bird flies over the lake.", "Птицата лети над езерото."},
      {"The house is close to the city.", "Къщата е близо до града."},
      {"I listen to the radio.", "Аз слушам радиото."},
      {"You will see.", "Ти ще видиш."},  // a single act to come: the perfective
      // A past habit is told in the imperfect, of the imperfective.
      {"She opened the window every morning.", "Тя отваряше прозореца всяка сутрин."},
      {"They closed the shop every evening.", "Те затваряха магазина всяка вечер."},
      // An interjection before a sentence.
      {"Oh, the water is cold!", "О, водата е студена!"},
  };
  for (const auto& c : cases) EXPECT_EQ(translated(t, c.english), c.bulgarian) << c.english;

}

}  // namespace
}  // namespace wb
