// The steps of SentenceTranslator::translate, in the order it takes them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/translation/machine_translation.h"

namespace wb::translation_steps {

// The sentence found whole in a sentence memory or in the one-word, start,
// end, general and name sets; false when it is not.
bool whole_sentence(const SentenceTranslator& t, std::span<const SentenceWord> words, std::string_view end,
                    TranslatedSentence& out);

// Windows of consecutive words, longest first, looked up in the clause
// memories and the sets. `records` has one record a word: the translation of
// a window stands at its first word (starts), `used` marks every word a
// window took.
struct Windows {
  std::vector<TranslationToken> records;
  std::vector<uint8_t> used, starts;
};
Windows translate_windows(const SentenceTranslator& t, std::span<const SentenceWord> words,
                          std::string_view end, TranslatedSentence& out);

// The words no window took keep their English; the records of the
// translated pieces, in order.
std::vector<TranslationToken> pieces(std::span<const SentenceWord> words, Windows windows);

// A sentence opened by an English verb's base, no question, with an
// object, a place or time word or nothing after it ("!" then): the
// imperative singular (open the door: отвори вратата).
void imperatives(const SentenceTranslator& t, std::vector<TranslationToken>& rec, std::string_view end);
// A verb key's translation for a completed act: the first perfective
// ("da") translation when it is the partner of the first imperfective one
// (отворя: отварям, загубя: губя; not запиша: пиша, whose partner
// записвам is another sense), else the first translation.
std::string verb_translation(const std::string& english_key);
// The first of an English verb's translations that reads as an
// imperfective verb (take: вземам, where взема comes first), or empty.
std::string imperfective_translation(const std::string& english_key);
// An irregular plural whose first sense is that of "person" (men: човек,
// whose plural хора English says "people") takes its next sense (мъж).
void plural_senses(std::vector<TranslationToken>& rec);
// A simple past after its subject with a determined object (she opened
// the window), no habit word in the sentence: the perfective partner, and
// a verb where the window took another reading (closed: затворен).
void completed_pasts(const SentenceTranslator& t, std::vector<TranslationToken>& rec);
// Time phrases: "in the morning" is сутринта, "at night" през нощта, "on
// Monday" в понеделник, "in summer" през лятото.
void time_phrases(std::vector<TranslationToken>& rec);
// "to" before a noun, a determiner or a number is a preposition, not the
// particle да: до after a verb of motion or before a number (drives to the
// city: до града; from 9 to 5), на otherwise (a letter to my friend);
// близо до for "close to", до for "next to", nothing after "listen".
void to_before_nouns(std::vector<TranslationToken>& rec);
// "of" after a measure is nothing (a glass of milk: чаша мляко), "by"
// before a vehicle с (by bus: с автобус), "more" before a noun повече,
// "more" and "most" before an adjective по- and най- (по-красива).
void prepositions_of_measure_and_way(std::vector<TranslationToken>& rec);
// A subject pronoun that needs a thing is its short dative after трябва (I
// need a glass: трябва ми чаша).
void need_before_nouns(std::vector<TranslationToken>& rec);
// An owner's 's before a noun is said as "the <noun> of <owner>" (my
// brother's car: колата на моя брат), its words then read as any.
void possessives(std::vector<TranslationToken>& rec);
// "do", "does" or "did" with "not" (or contracted: don't) before a verb:
// не and the verb in the tense "do" had, imperfective in the present, a
// single act in the past (does not see: не вижда; did not see: не видя);
// имам's is нямам.
void negations_with_do(std::vector<TranslationToken>& rec);
// "be" and an -ing form after its subject: the verb's imperfective in the
// present, or in the imperfect for a past going on (I am reading: чета;
// she was sleeping: спеше).
void continuous_tenses(std::vector<TranslationToken>& rec);
// "there" and "be" is има, имаше in the past, ще има for "will be", няма
// before "no" or "not"; "is there" asks има ли; "any" after them goes
// unsaid (There is no time: Няма време; Is there any milk? Има ли мляко?).
void there_is(std::vector<TranslationToken>& rec, std::string_view end);
// "let's" and a verb: хайде да and the verb for "we"; "can't" is не мога;
// a question opened by "can" or "could" and a subject pronoun: мога ли да
// and the verb, the pronoun unsaid (Can I help you? Мога ли да ти помогна?).
void modal_verbs(std::vector<TranslationToken>& rec, std::string_view end);
// A question opened by "do", "does" or "did", or by a question word and
// "do": the verb after the subject, chosen and put in the tense "do" had
// as for a negation, with ли after it where no question word asks (Did
// they play? Те играха ли?; Where do you live? Къде живееш?).
void questions_with_do(std::vector<TranslationToken>& rec, std::string_view end);
// An object pronoun after a verb is its short form before the verb (Тя го
// вижда; Тя ми е казала, before the "be" of a perfect), after an order
// that opens the sentence (Изпрати ги): the dative for a verb whose person
// it is (помагам; казвам when a thing follows: ми казва истината), else
// the accusative.
void object_pronouns(std::vector<TranslationToken>& rec);
// An object pronoun after a preposition is its full form (от мен, с нас).
void pronouns_after_prepositions(std::vector<TranslationToken>& rec);
// Weather has no subject ("It is raining." Вали.), and "when" that asks
// nothing is когато, with a comma before it inside the sentence.
void weather_and_when(std::vector<TranslationToken>& rec, std::string_view end);
// A reflexive verb's се or си stands before it where a word of its clause
// comes before (Тя се смее; Защо се смееш?), after it where it opens the
// clause (Смей се!), after a question's ли (Смееш ли се?).
void reflexive_particles(std::vector<TranslationToken>& rec);
// The noun object of a verb that takes its person or thing with на
// (помагам, отговарям, благодаря): на before it (отговаря на въпроса).
void objects_in_the_dative(std::vector<TranslationToken>& rec);

// The agreement, each pass over the pieces.
void attributes_before_nouns(const SentenceTranslator& t, std::vector<TranslationToken>& rec);
bool nouns_and_their_forms(std::vector<TranslationToken>& rec);  // false: a translation lacks its noun
void subjects_names_and_her(std::vector<TranslationToken>& rec);
void relative_pronouns(std::vector<TranslationToken>& rec);
void words_before_nouns_agree(std::vector<TranslationToken>& rec);
void articled_nouns_after_the(std::vector<TranslationToken>& rec);
void words_after_nouns_agree(std::vector<TranslationToken>& rec);
// A noun whose English is the plural of a noun key takes its plural form
// (houses: къщи), before the words around it agree with it.
void plural_nouns(const SentenceTranslator& t, std::vector<TranslationToken>& rec);
// Whether the English word is the plural of a noun key (houses, children).
bool english_plural(const SentenceTranslator& t, const std::string& english);
// Whether the English word is a form of "be".
bool be_word(std::string_view english);
// can, could, may, might, must, should.
bool modal_verb(std::string_view english);
// me, you, him, her, it, us, them.
bool object_pronoun_word(std::string_view english);
// A word that makes the noun after it one thing: an article, a possessive,
// this, that, these, those (compared without regard to case).
bool determiner(std::string_view english);
// Whether a word of the sentence tells a habit (every day, often, always).
bool tells_habit(const std::vector<TranslationToken>& rec);
// "go" to a place is отивам, its single act (went, will go, has gone)
// отида, and "home" after it вкъщи (We will go home: ще отидем вкъщи).
void going_places(std::vector<TranslationToken>& rec);
// A verb and a form of "be" take the person and number of the subject
// before them, or, for "be" with none before it, after them (where are the
// children?); the tense is the word's own (беше) or the English one's (we
// played: играхме); "have" with a past participle is the perfect (she has
// written: тя е писала); "will be" is "ще бъда".
void verbs_agree_with_subjects(const SentenceTranslator& t, std::vector<TranslationToken>& rec);
// A question opened by a form of "be" asks with "ли" after its predicate
// (is the water cold: водата студена ли е).
void be_questions(std::vector<TranslationToken>& rec, std::string_view end);
// A masculine singular noun phrase that is no object of a verb or a
// preposition takes the full article on its first word (градът, старият).
void full_articles(std::vector<TranslationToken>& rec);
// "this" with no noun after it is "това", and so is "it" before a form of
// "be" (what is this: какво е това).
void pronouns_standing_alone(std::vector<TranslationToken>& rec);
// A translation that ends in the sentence's own end mark loses it: the
// mark follows it once.
void one_end_mark(std::string& text, std::string_view end);

// The pieces joined: articles print as nothing, the first letter takes the
// case of the sentence's first letter, and so does the first word after a
// bracket that opens the sentence ("(Sigh) I": "(Въздишка) Аз"). The
// separator before the first word, less its leading blanks and line ends,
// opens the text.
std::string joined_text(std::vector<TranslationToken>& rec, std::span<const SentenceWord> words);
// The separator before a sentence's first word as it opens the sentence's
// text: its leading blanks and line ends go.
std::string opening_text(std::string_view separator);

}  // namespace wb::translation_steps
