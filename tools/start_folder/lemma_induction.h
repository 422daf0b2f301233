// Induction of a lemma list (lemma + inflection type) from a plain list of
// Bulgarian word forms, with the compiled-in inflection types.
//
// The rule:
//  1. Candidates. Every word of the list written in lower case is tried as the citation form of every type that generates two
//     or more distinct forms: the type must give the word back from its
//     citation slot. The candidate's forms are the distinct forms (folded to
//     lower case) of every slot the loader generates (not "-", flag not 2).
//     A noun type without a singular (клещи) takes no word that ends in a
//     consonant: a plural ends in a vowel, and such a word beside its form
//     in "те" is a verb's (дръж, дръжте; млях, мляхте).
//  2. Fit. A candidate is kept when at least `min_found` of its forms, and
//     at least `min_share` of them, are in the list; a noun's vocative that
//     the list lacks is not counted (lists often leave vocatives out: кон,
//     коньо), though of two candidates otherwise equal the one without it
//     comes first.
//  3. Order. Nouns `attested` as lemmas (words the English-Bulgarian
//     dictionary gives as a translation) come first: a noun all of whose
//     forms other lemmas have too (село and the participles of a verb)
//     cannot be told apart by the list alone. Then candidates are taken by
//     found forms (more first), then by forms generated (fewer first: of
//     two classes that both fit, the one that predicts no missing form),
//     then by how often its found forms occur in running text (`counts`:
//     небеса before небета, both listed), then by the type menus (classes that give a word the same forms
//     cannot be told apart by a list; the common class, one the menus
//     offer, wins), then by type id, then by the lemma's bytes. The order
//     is total, so the result never depends on the input order.
//  4. Choice. In that order, the first candidate of a word for a kind of
//     type (noun, adjective, verb, other) settles the word's type of that
//     kind. Of the word's candidates of that kind the one with the most
//     new forms (found forms that no lemma chosen before has) wins, then
//     the one with more found (a plural that a verb has too still counts:
//     вода, води), then fewer forms generated, then the more frequent in
//     running text; of classes that give the
//     word the same found forms, the one the menus offer; else the lower
//     type id. It becomes a lemma when at least `min_new` of its found
//     forms, and at least `min_new_share` of them, are new; a chosen
//     lemma's forms include those of slots the loader never generates
//     (flag 2) that the list holds, such as a participle's articled forms.
//     Verbs: of two verb candidates of a word with as many forms missing
//     from the list (or, by rule 6, from the group), the one whose found
//     forms the rank sources (`figures`) show more comes first (реша,
//     решиш, реших, not реша, решеш, ресах); and a verb whose present
//     tense is all in the list, with more than `min_new` of its forms new,
//     is a lemma though its past forms are another verb's (държа, whose
//     държах and държал държам has too). So a past form (реших) is its
//     verb's and no lemma of its own; nor is one of the table a verb
//     lemma did not take (ресах, ресал of реша "comb") whose forms are
//     all that table's, unless a group, the hand lists or `attested` give
//     it.
//     So overlapping
//     classes of one word leave one type; a word that is only a form of a
//     better lemma (нова of нов, четен and писани of their verbs) is no
//     lemma; a homograph of another kind that brings forms of its own (the
//     verbal noun писане beside the participles of пиша) is a lemma too.
//     Aspect: a verb of the first or second conjugation made of a prefix
//     and another word of the list (до + чета) takes the perfective type
//     of its class when that one fits too, since a list that holds the
//     present participles of perfective verbs (дочетящ) cannot tell. So
//     does one whose imperfective partner a dictionary gives (`attested`):
//     "-вам" on a stem in a vowel (чуя, чувам), or the stem's last
//     consonant hushed before "-ам" (платя, плащам; видя, виждам), and
//     so does one of the `perfective` verbs (купя). Transitivity: an
//     `intransitive` verb takes its class's variant without the passive
//     participle (идвам "186az_"), which the list cannot tell either.
//  5. Given lemmas. Closed-class words (prepositions, conjunctions,
//     particles, pronouns, numerals, съм, common adverbs) are lemmas with
//     the types they are given, whether the list holds them or not, and
//     no lemma of another class (да is no noun); their other forms are no
//     lemma of a noun, adjective or other class (е, го), but may be one of
//     a verb (тая beside the тая of тоя). Their forms that the list holds
//     are had from the start: they count as found for a candidate, but
//     never as new, nor in the share of new ones. The closed classes
//     (pronoun, numeral, adverb, conjunction, interjection, particle and
//     preposition types) take the given lemmas only.
//  6. Groups. A word that the affix dictionary gives with classes has its
//     forms grouped: of its candidates, the one whose forms the group
//     holds most of, less the forms it generates that the group lacks
//     (a masculine noun's own count form that the list holds is no loss:
//     groups often leave it out, метра of метър),
//     is its lemma whatever the other lemmas have (no share of new forms
//     is asked); equal scores go to the forms more frequent in running
//     text, then to the type that wins most groups, then
//     to the menus and the type id. It is taken before every candidate
//     but attested nouns, and it needs two forms of the group. A grouped
//     word's other kinds become lemmas by rule 4; a noun of them is taken
//     as attested only when the group holds three quarters of its forms.
//     With an affix dictionary, attested nouns must be among its words.
//  7. Invariable words. A word the affix dictionary gives bare, in lower
//     case, that is no form of any lemma and not a given word, is an
//     adverb ("188": рано, отгоре) unless it looks like a lone form of an
//     inflected word: the list holds it without its last vowel (режещо);
//     it ends in х, ш, т, ж, л, а or я as verb forms and feminine nouns
//     do (млях, мля); it ends in -и beside a word in -а or -я (наполеонки,
//     удържи), in -те or -ме beside its stem (измелете), in -ше beside
//     its form in -х (мелеше), in -м beside its form in -ш (поденем), in
//     -ове or -еве beside its singular (клонове). The weak
//     lemmas such a word was the citation of go (отгоре, a plural-only
//     noun beside the verb form отгорете). With `attested`, the neuter of
//     an adjective that is a one-word translation and no lemma with three
//     forms is an adverb too (късно of късен).
//  8. Proper names. Capitalised words of the affix dictionary get the
//     proper-name types: in capitals only "abbr"; a masculine surname
//     ("203", in -ов, -ев or -ин with its feminine in the dictionary) and a
//     feminine one ("204"); a given name ("206") when a surname is made
//     from it (Иван, Иванов), its feminine ("207", Августина of
//     Августин); any other "name_place" (a name or a place).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/start_folder/induction_types.h"

namespace wb::start_folder {

// `words` are Windows-1251 forms, one per entry, in any order, duplicates
// allowed. Sets up the inflection types when they are not set up yet.
InductionResult induce_lemmas(const std::vector<std::string>& words,
                              const InductionOptions& options = {});

// "<lemma> <type code>\n" lines of the result, in its order.
std::string lemma_lines(const std::vector<InducedLemma>& lemmas);

// A verb stem (1251) with its last consonant made hushing, as the
// imperfective partner has it before "-ам" (плат-: плащ-, глед-: глежд-,
// чист-: чищ-); empty when it ends in none of those or is no longer than
// they are and one letter.
std::string hushed_stem(std::string_view stem);

// The prefixes that make a perfective verb of another (до + чета, дочета).
std::span<const std::string_view> verb_prefixes();

}  // namespace wb::start_folder
