// The word step of a reading run for Bulgarian words: abbreviations read
// as phrases, recorded word groups, Roman numerals, initials, function
// words and clitics, preferred stress, the word's own recording and its
// variants, splits, and the syllables of a word nothing else finds.
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "speech/compound_split.h"
#include "speech/letters.h"
#include "speech/reading_walk.h"
#include "speech/speech_lists.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_sets.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace {

namespace row {
// Takes one token of a reading run through a chain of readers, from the most specific down to
// syllables; the first that returns true ends the step. A reader that swallows following words
// moves w.t on to the last word it used, and may set finished and skip_next_pause on the walk.
// Lookups go through the list rows named here, sound goes out through the read_8 family and the
// number and syllable readers, and w.missing is the log for words without a recording. The order
// of the chain carries meaning: later readers rely on the earlier ones having declined.
inline constexpr int replace = list_tables::b_list_row("b_audio_replace");
inline constexpr int roman = list_tables::b_list_row("b_audio_replace_roman");
inline constexpr int prefer = list_tables::b_list_row("b_S3_prefer");
inline constexpr int bulk = list_tables::b_list_row("b_S3_bulk");
inline constexpr int manual = list_tables::b_list_row("b_S3_manual");
inline constexpr int skip = list_tables::b_list_row("b_S3_skip");
inline constexpr int bulgarian = list_tables::b_list_row("b_bulgarian");
inline constexpr int ao3 = list_tables::b_list_row("b_english_ao3");
inline constexpr int ao7 = list_tables::b_list_row("b_english_ao7");
}  // namespace row


// The key is copied because find_in_b takes a terminated string, which a string_view does not
// promise.
bool listed(int b_row, std::string_view key) { return find_in_b(b_row, std::string(key).c_str()) != nullptr; }
// An entry with an empty value counts as no value, so callers get either null or text they can
// read. The text stays owned by the list entry.
const char* value_of(int b_row, std::string_view key) {
  const WordPair* e = find_in_b(b_row, std::string(key).c_str());
  return e && e->value && *e->value ? e->value : nullptr;
}
void say(std::string_view key, std::FILE* log) { read_8(std::string(key), 0, log); }
// For keys settled by a table in this code or already confirmed by find_part_list, so read_8 and
// its search are passed by.
void say_direct(std::string_view key, std::FILE* log) { read_8_no_search(std::string(key), 0, log); }
using cp1251::one_of;
// A word stressed on its first letter begins with the stress mark, so one leading mark is skipped
// before the letter is tested. An empty word, or the mark alone, gives false.
bool cyrillic_start(std::string_view w) {
  if (starts(w, '`')) w.remove_prefix(1);
  return !w.empty() && ascii_cyrillic.has(w[0]);
}
bool upper_cyrillic_start(std::string_view w) {
  if (starts(w, '`')) w.remove_prefix(1);
  return !w.empty() && ascii_cyrillic_upper.has(w[0]);
}
bool has_nl(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }
// Words on either list are kept from their plain recording in bulgarian_step, unless the skip list
// exempts them.
bool movable(std::string_view w) { return listed(row::bulk, w) || listed(row::manual, w); }

// A sentence pause unless the word after the abbreviation starts in lower
// case; the next token's pause is decided.
void abbreviation_end(ReadingWalk& w, int k) {
  // next counts from the current token, so callers must come here before they move w.t. No
  // following word at all also gets the pause.
  const TextToken* n = w.next(k);
  if (!(n && lower_start(word_of(n)))) read_8_silence_057();
  w.skip_next_pause = true;
}

// A number before an abbreviation: all digits, or digits up to a hyphen
// within the first five bytes.
bool number_before(std::string_view p, bool strict) {
  if (all_digits(p)) return true;
  if (strict) return false;
  // "1990-та" has its hyphen at index 4 and digits before it, so it counts; with five digits the
  // hyphen stands at 5 and the word is refused.
  const size_t h = p.find('-');
  return h != std::string_view::npos && h < 5 && all_digits(p.substr(0, h));
}

// The letter name of an initial: "%1s" for a vowel, else "%1sъ".
std::string letter_name(std::string_view word, bool first_vowel_counts) {
  std::string_view w = word;
  if (!w.empty() && w.back() == '.') w.remove_suffix(1);
  const char letter = w.empty() ? 0 : w.back();
  // The last letter decides, and on request the first one too. "Ив." loses its stop and ends in a
  // consonant: with first_vowel_counts it stays "Ив", without it becomes "Ивъ".
  const bool vowel = ascii_cyrillic_vowel.has(letter) || (first_vowel_counts && !w.empty() && ascii_cyrillic_vowel.has(w[0]));
  return vowel ? std::string(w) : std::string(w) + "ъ"_cp.data();
}

// Tells function_words whether "не" takes the strong stress before this next word. The tests go
// from word type to comparison prefix to a fixed list, and one hit is enough.
bool stressed_ne(const TextToken* n1) {
  if (!n1) return false;
  const std::string_view n = word_of(n1);
  // The list and type lookups are made without stress marks, while the fixed list at the end
  // compares the word with its marks, so both forms are kept.
  std::string plain(n);
  std::erase(plain, '`');
  std::erase(plain, '\'');
  if (TypeDoesNotHaveAscii(plain.c_str(), ascii_verb) == 1 && listed(row::bulgarian, plain)) return true;
  const std::string ns(n);
  // po_nai hands back its own argument when there is no prefix to step over, so the test compares
  // pointers. Both sides must come from the same string object; a second copy would make the test
  // true for every word.
  if (po_nai(ns.c_str()) != ns.c_str()) return true;
  if (same_word(plain, "големи"_cp)) return true;
  return one_of(n, {"гл`авен"_cp, "гол`еми"_cp, "л`ети"_cp, "л`етите"_cp, "преди"_cp, "пар`и"_cp, "тв`ърди"_cp,
                    "тв`ърдите"_cp});
}

// Reads W or a part of it: Cyrillic letters only through read_8, else by
// character classes.
void read_piece(const std::string& piece, std::FILE* log) {
  if (IsCyrrilicOnlyStrict(piece.c_str()))
    read_8(piece, 0, log);
  else
    read_8_complex(piece, 0, log);
}

// Handles the notes "б. пр.", "б. р.", "б. а." and "и пр.", each two tokens long. Nothing is
// played before the pair is recognised, so a false return leaves the token to the next reader
// untouched.
bool note_abbreviations(ReadingWalk& w, const std::string& W) {
  const TextToken *n1 = w.next(1), *n2 = w.next(2);
  if (!n1 || !n2) return false;
  std::FILE* log = w.missing;
  const std::string_view N1 = word_of(n1), s1 = sep_of(n1), s2 = sep_of(n2);
  if (one_of(W, {"б"_cp, "бел"_cp}) && starts(s1, '.')) {
    if (one_of(N1, {"пр"_cp, "прев"_cp})) {
      say("бележка"_cp, log), say("на"_cp, log), say("преводача"_cp, log);
    } else if (one_of(N1, {"р"_cp, "ред"_cp})) {
      say("бележка"_cp, log), say("на_редактора"_cp, log);
    } else if (one_of(N1, {"а"_cp, "авт"_cp}) && starts(s2, '.')) {
      say("бележка"_cp, log), say("на_автора"_cp, log);
    } else {
      return false;
    }
  } else if (same_word(W, "и"_cp) && starts(s1, ' ') && N1 == "пр"_cp && starts(s2, '.')) {
    say("и_прочие"_cp, log);
  } else {
    return false;
  }
  // Only the second token is swallowed here; the caller's own advance steps past it.
  ++w.t;
  w.finished = true;
  return true;
}

// Tries to read the current word together with up to four following ones as a single recorded
// phrase. It first finds how far a group may reach, then looks for the longest group that exists.
bool word_group(ReadingWalk& w, const std::string& W) {
  int k = 0;
  for (int i = 1; i <= 4; ++i) {
    const TextToken* u = w.next(i);
    if (!u) break;
    const std::string_view uw = word_of(u), us = sep_of(u);
    // A group may only run over words joined by exactly one blank or an underscore. Punctuation, a
    // line break or a word that is not Cyrillic ends it, as does a conjunction that needs a pause
    // before it.
    if (uw.size() > 127 || !(us == " " || us == "_") || !cyrillic_start(uw)) break;
    if (conjunction_with_pause(w, u)) break;
    k = i;
  }
  for (int i = 0; i < k; ++i) {
    const std::string a(word_of(i == 0 ? w.t : w.t + i)), b(word_of(w.t + i + 1));
    // A pair on the skip list must not be joined, so the group is cut in front of its second word.
    // If the pair is words 1 and 2 after the current one, k becomes 1; if it is the current word
    // and the next, k becomes 0 and no group is tried.
    if (in_fixed_conc_skip(a + "_" + b)) {
      k = i;
      break;
    }
  }
  // Longest first, so that a three-word phrase is not broken up by a recorded two-word beginning.
  // With two words allowed, "5a_b_c" is tried before "5a_b".
  for (int j = k; j >= 1; --j) {
    std::string key = "5" + W;
    for (int i = 1; i <= j; ++i) key += "_" + std::string(word_of(w.t + i));
    // A replacement text takes precedence over a recording under the same key.
    if (const char* v = value_of(row::replace, key)) {
      read_words(v, w.missing);
      w.t += j;
      return true;
    }
    // A result of -1 means nothing was played, so the next shorter group can still be tried.
    if (read_8(key, 0, w.missing) != -1) {
      w.t += j;
      if (w.concatenations) std::fprintf(w.concatenations, "%s\r\n", key.c_str());
      return true;
    }
  }
  return false;
}

bool roman_numeral(ReadingWalk& w, const std::string& W) {
  const char* v = value_of(row::roman, W);
  if (!v) return false;
  const TextToken *n1 = w.next(1), *n2 = w.next(2);
  // The century may be written out or shortened to "в" with its stop in the following separator. A
  // bare "в" is the preposition, so without the stop the numeral is read as a plain number.
  const bool century = n1 && (same_word(word_of(n1), "век"_cp) ||
                              (word_of(n1) == "в"_cp && n2 && starts(sep_of(n2), '.')));
  if (century) {
    // The ending makes the number an ordinal: a listed value of 20 is passed on as "20-и", then
    // "век" follows.
    read_number(std::string(v) + "-и"_cp.data(), w.missing);
    say("век"_cp, w.missing);
    ++w.t;
    // n1 still points at the century word although w.t has moved on to it.
    if (lower_start(word_of(n1))) w.skip_next_pause = true;
  } else {
    read_number(v, w.missing);
  }
  w.finished = true;
  return true;
}

// Reads "г.", "ч." and "др.", where the word before decides between an abbreviation and an
// initial. After "1990", "г." is the year; without a number before it, it is the letter name
// followed by a silence.
bool after_number(ReadingWalk& w, const std::string& W) {
  // The first token has nothing before it, so the previous word is taken as empty instead of
  // reading in front of the list.
  const std::string_view P = w.t == w.first ? std::string_view() : word_of(w.t - 1);
  std::FILE* log = w.missing;
  if (W == "г"_cp || W == "г."_cp) {
    if (number_before(P, false)) {
      say("година"_cp, log);
      abbreviation_end(w, 1);
    } else {
      say_direct("1гъ"_cp, log);
      read_8_silence(3);
    }
  } else if (W == "ч"_cp || W == "ч."_cp) {
    // Hours need a plain number; a form such as "5-и", which would do for a year, is refused here.
    if (number_before(P, true)) {
      say("час`а"_cp, log);
      abbreviation_end(w, 1);
    } else {
      say_direct("1чъ"_cp, log);
      read_8_silence(3);
    }
  } else if (same_word(W, "др."_cp)) {
    // The capital form is read as a title's letters, the small one as "други". Both then settle
    // the pause in the same way.
    if (W == "Др."_cp) {
      say("1дръ"_cp, log);
      read_8_silence(3);
    } else {
      say("други"_cp, log);
    }
    abbreviation_end(w, 1);
  } else {
    return false;
  }
  w.finished = true;
  return true;
}

bool phrase_abbreviations(ReadingWalk& w, const std::string& W) {
  const TextToken *n1 = w.next(1), *n2 = w.next(2);
  if (!n1) return false;
  std::FILE* log = w.missing;
  const std::string_view N1 = word_of(n1), N2 = word_of(n2), s1 = sep_of(n1), s2 = sep_of(n2);
  const bool s2dot = n2 && starts(s2, '.');
  // Closes an abbreviation of two tokens: the pause is decided by the word at distance 2, before
  // w.t moves onto the second token. end_b does the same for three tokens, looking at distance 3.
  auto end_a = [&] {
    abbreviation_end(w, 2);
    ++w.t;
    w.finished = true;
    return true;
  };
  auto end_b = [&] {
    abbreviation_end(w, 3);
    w.t += 2;
    w.finished = true;
    return true;
  };
  // The stop belongs to the word itself here, so this test stands outside the block that expects
  // it in the next separator.
  if (same_word(W, "кв."_cp)) {
    if (N1 == "м"_cp && s2dot) {
      say("5квадратни_метра"_cp, log);
      return end_a();
    }
    if (same_word(N1, "метра"_cp)) {
      say("5квадратни_метра"_cp, log);
      ++w.t;
      w.finished = true;
      return true;
    }
  }
  if (starts(s1, '.')) {
    struct Row {
      std::string_view w, n1;
      // True when the second part is stored without its stop, which must then open the following
      // separator. "т.н." needs that check, while "г." already carries its stop in the word.
      bool dot2;
      std::string_view read;
    };
    static const Row kRows[] = {
        {"т"_cp, "н"_cp, true, "5така_нататък"_cp},    {"т"_cp, "г."_cp, false, "5тази_година"_cp},
        {"т"_cp, "м"_cp, true, "5този_месец"_cp},       {"м"_cp, "г."_cp, false, "5миналата_година"_cp},
        {"т"_cp, "ч."_cp, false, "5това_число"_cp},     {"мн"_cp, "ч."_cp, false, "5множествено_число"_cp},
        {"ед"_cp, "ч."_cp, false, "5единствено_число"_cp}, {"н"_cp, "е"_cp, true, "5новата_ера"_cp},
        {"о"_cp, "к"_cp, true, "окей"_cp},
    };
    if (same_word(W, "пр"_cp)) {
      if (same_word(N1, "хр."_cp) || (same_word(N1, "хр"_cp) && s2dot)) {
        say("преди"_cp, log), say("христа"_cp, log);
        return end_a();
      }
      // The era form spans three tokens, so it ends with end_b, which moves w.t by two.
      if (n2 && same_word(N1, "н"_cp) && same_word(N2, "е"_cp)) {
        say("преди"_cp, log), say("5новата_ера"_cp, log);
        return end_b();
      }
    }
    for (const Row& r : kRows) {
      if (same_word(W, r.w) && same_word(N1, r.n1) && (!r.dot2 || s2dot)) {
        say(r.read, log);
        return end_a();
      }
    }
    // Unlike the rows above, this one does not use end_a: no silence is played even before a
    // capital, and the next pause is skipped.
    if (same_word(W, "п"_cp) && same_word(N1, "п"_cp) && s2dot) {
      say("послепис"_cp, log);
      ++w.t;
      w.skip_next_pause = true;
      w.finished = true;
      return true;
    }
  }
  if (same_word(W, "сл."_cp)) {
    if (same_word(N1, "хр."_cp) || (same_word(N1, "хр"_cp) && s2dot)) {
      say("след"_cp, log), say("христа"_cp, log);
      return end_a();
    }
    if (n2 && same_word(N1, "н"_cp) && same_word(N2, "е"_cp)) {
      say("след"_cp, log), say("5новата_ера"_cp, log);
      return end_b();
    }
  }
  // These abbreviations introduce or belong to the words after them, so they also go without the
  // sentence pause of abbreviation_end. Keys are collected first because some need two recordings.
  if (starts(s1, '.') && s2dot) {
    std::vector<std::string_view> read;
    if (same_word(W, "т"_cp) && same_word(N1, "нар"_cp))
      read = {"5тъй_наречените"_cp};
    else if (same_word(W, "т"_cp) && same_word(N1, "е"_cp))
      read = {"тоест"_cp};
    else if (same_word(W, "и"_cp) && same_word(N1, "д"_cp))
      read = {"5изпълняващ_длъжността"_cp};
    else if (same_word(W, "ж"_cp) && same_word(N1, "к"_cp))
      read = {"1же"_cp, "1ка"_cp};
    else if (same_word(W, "о"_cp) && same_word(N1, "з"_cp))
      read = {"1о"_cp, "1зе"_cp};
    if (read.size()) {
      for (std::string_view k : read) say(k, log);
      ++w.t;
      w.skip_next_pause = true;
      w.finished = true;
      return true;
    }
  }
  return false;
}

// For a word in the Bulgarian list the recorded types decide, so a capitalised common word is not
// taken for a name. Only an unlisted word is judged by its capital.
bool is_name(std::string_view n) {
  const std::string s(n);
  if (listed(row::bulgarian, s)) {
    if (TypeHasAscii(s.c_str(), ascii_proper) >= 0) return true;
    for (int type : {161, 167, 168, 495, 497, 501})
      if (TypeHas(s.c_str(), type) == 1) return true;
    return false;
  }
  return upper_cyrillic_start(n);
}

// Reads either two initials in a row or one initial before a name. The two-initial test comes
// first, because an unlisted capital letter would also pass is_name and be read as a surname.
bool initials(ReadingWalk& w, const std::string& W) {
  const TextToken *n1 = w.next(1), *n2 = w.next(2);
  if (!n1) return false;
  std::FILE* log = w.missing;
  const std::string_view N1 = word_of(n1), s1 = sep_of(n1);
  // The limits are in bytes: at most two characters, or three when the last is the stop. "Ив." has
  // 3 bytes, below 4, and passes; "Ива" has 3, not below 3, and fails.
  const size_t l1 = !W.empty() && W.back() == '.' ? 4 : 3;
  const size_t l2 = !N1.empty() && N1.back() == '.' ? 4 : 3;
  // The stop may be stored in the word or at the start of the separator, and either place will do.
  const bool w_dot = (!W.empty() && W.back() == '.') || starts(s1, '.');
  if (W.size() < l1 && N1.size() < l2 && upper_cyrillic_start(W) && N1.find('-') == std::string_view::npos &&
      !has_nl(s1) && w_dot && ((!N1.empty() && N1.back() == '.') || (n2 && starts(sep_of(n2), '.')))) {
    read_8_silence(2);
    say(letter_name(W, true), log);
    read_8_silence(3);
    say(letter_name(N1, true), log);
    read_8_silence(4);
    ++w.t;
    w.skip_next_pause = true;
    w.finished = true;
    return true;
  }
  // One initial alone needs its stop, a name on the same line, and a name free of hyphens and
  // stress marks. The pause after the name is left to the walk.
  if (W.size() < l1 && w_dot && upper_cyrillic_start(W) && N1.find_first_of("-`'") == std::string_view::npos &&
      !has_nl(s1) && is_name(N1)) {
    read_8_silence(2);
    say(letter_name(W, false), log);
    read_8_silence(2);
    say(N1, log);
    read_8_silence(2);
    ++w.t;
    w.finished = true;
    return true;
  }
  return false;
}

// Records "в" or "с" with the word after it for later use and plays nothing, so the preposition
// still goes through the readers that follow.
void preposition_pairs(ReadingWalk& w, const std::string& W) {
  const TextToken* n1 = w.next(1);
  if (!n1 || !(W == "в"_cp || W == "с"_cp) || sep_of(n1) != " " || !w.big) return;
  const std::string N1(word_of(n1));
  const std::string pair = W + "_" + N1;
  // Pairs already on either of these lists are not collected again.
  if (listed(row::ao3, pair) || listed(row::ao7, pair)) return;
  // A word is fixed when it is on neither movable list, or when the skip list exempts it;
  // "последен" is denied that exemption. A fixed word without a stress mark goes under 97,
  // anything else under 96.
  const bool fixed = !movable(N1) || (listed(row::skip, N1) && N1 != "последен"_cp);
  PutInG4(fixed && N1.find('`') == std::string::npos ? 97 : 96, pair.c_str());
}

// Gives short function words their unstressed or specially stressed recordings. Words are compared
// exactly, so a capitalised form falls through to the ordinary lookup.
bool function_words(ReadingWalk& w, const std::string& W) {
  const TextToken* n1 = w.next(1);
  const std::string_view s1 = sep_of(n1);
  const bool blank = n1 && starts(s1, ' ');
  // A dash between blanks makes a break after "да" or "не", and the weak form would sound wrong in
  // front of it. Both ordinary and no-break blanks are checked.
  const bool no_dash = s1.find(" \x97 ") == std::string_view::npos && s1.find("\xA0\x97\xA0") == std::string_view::npos;
  std::string_view key;
  if (W == "да"_cp && blank && no_dash)
    key = "д'а"_cp;
  else if (W == "не"_cp && blank && no_dash)
    key = stressed_ne(n1) ? "н`е"_cp : "н'е"_cp;
  else if (W == "а"_cp && blank)
    key = "'а"_cp;
  else if (W == "на"_cp && blank)
    key = "н'а"_cp;
  else if (W == "или"_cp)
    key = "или"_cp;
  else if (W == "ала"_cp)
    key = "ала"_cp;
  else if (W == "п'од"_cp)
    key = "п'от"_cp;
  if (!key.empty()) {
    say_direct(key, w.missing);
    return true;
  }
  // After "не" the clitics have their own recordings. This must run before auxiliaries, which
  // would otherwise read "е" and "ще" in their general form.
  const std::string_view P = w.t == w.first ? std::string_view() : word_of(w.t - 1);
  if (P == "не"_cp || P == "н'е"_cp) {
    static constexpr std::pair<std::string_view, std::string_view> kClitics[] = {
        {"се"_cp, "1се"_cp}, {"си"_cp, "1си"_cp}, {"ми"_cp, "1ми"_cp},   {"ме"_cp, "1ме"_cp},   {"му"_cp, "1му"_cp},
        {"го"_cp, "1го"_cp}, {"ви"_cp, "1ви"_cp}, {"ни"_cp, "1ни"_cp},   {"ги"_cp, "1ги"_cp},   {"им"_cp, "1им"_cp},
        {"те"_cp, "1те"_cp}, {"ти"_cp, "1ти"_cp}, {"я"_cp, "1я"_cp},     {"й"_cp, "1и"_cp},     {"съм"_cp, "1съм"_cp},
        {"е"_cp, "3е"_cp},   {"сме"_cp, "1сме"_cp}, {"сте"_cp, "1сте"_cp}, {"са"_cp, "1съ"_cp}, {"ще"_cp, "ще"_cp}};
    for (const auto& [word, k] : kClitics)
      if (W == word) {
        say_direct(k, w.missing);
        return true;
      }
  }
  return false;
}

bool auxiliaries(ReadingWalk& w, const std::string& W) {
  const TextToken* n1 = w.next(1);
  if (!n1 || !starts(sep_of(n1), ' ')) return false;
  if (W == "е"_cp) {
    say_direct("'е"_cp, w.missing);
    return true;
  }
  if (W == "ще"_cp) {
    // Before "ли" or "да" the verb carries the strong stress mark, elsewhere the weak one.
    say_direct(one_of(word_of(n1), {"ли"_cp, "да"_cp}) ? "щ`е"_cp : "щ'е"_cp, w.missing);
    return true;
  }
  return false;
}

// Reads the word through its entry in the preference list, whose value is the spelling with the
// stress to use.
bool preferred_stress(ReadingWalk& w, const std::string& W) {
  const WordPair* e = find_in_b(row::prefer, W.c_str());
  if (!e) return false;
  // An entry without a value still ends the step: it is reported and noted as missing, and nothing
  // is played.
  if (!e->value || !*e->value) {
    reading_oops("Pref comment missing!", "Pref comment missing!");
    note_missing_word(w.missing, W);
    return true;
  }
  const std::string v = e->value.get();
  // Some listed values are meant to have no stress mark, and those are not reported. The report
  // does not stop the reading.
  const bool dropped = std::any_of(gl_fixed_drop_stress.begin(), gl_fixed_drop_stress.end(),
                                   [&](const char* d) { return v == d; });
  if (v.find('`') == std::string::npos && !dropped) reading_oops("Missing stress in preference: %s", "Missing stress in preference: " + W);
  read_8(v, 0, w.missing);
  return true;
}

// The spoken-spelling endings retried simpler. The box that names the
// word is the maintainer's: a spoken ending is what the stress pass
// writes, no fault of the pack.
bool simpler_ending(const std::string& W) {
  if (W.size() > 31) return false;
  // One rewriting rule: the ending to find, its replacement, the byte length the word must exceed,
  // and the message shown in maintainer mode, or null for none.
  struct Ending {
    std::string_view from, to;
    size_t longer_than;
    const char* box;
  };
  static const Ending kEndings[] = {
      {"`Я"_cp, "я"_cp, 3, nullptr},     {"`А"_cp, "а"_cp, 3, nullptr},     {"`ЯТ"_cp, "ят"_cp, 4, nullptr},
      {"`ЪТ"_cp, "АТ"_cp, 4, nullptr},   {"Й`Ъ"_cp, "я"_cp, 4, "|%s|"},    {"'Ъ"_cp, "а"_cp, 4, "2|%s|"},
      {"Й`ЪТ"_cp, "ят"_cp, 5, "3|%s|"}, {"'ЪТ"_cp, "АТ"_cp, 4, "4|%s|"},
  };
  for (const Ending& e : kEndings) {
    if (W.size() <= e.longer_than || !cp1251::iends_with(W, e.from)) continue;
    if (e.box && is_maintainer_mode()) {
      std::string text = e.box;
      // A box text has to contain "%s", since replacing at a position that was not found throws.
      text.replace(text.find("%s"), 2, W);
      reading_oops(std::string("spoken ending ") + e.box, text);
    }
    // For "стоЙ`Ъ", six bytes long, the three-byte ending is cut to leave "сто", and "я" makes
    // "стоя".
    const std::string copy = W.substr(0, W.size() - e.from.size()) + std::string(e.to);
    // The first matching ending is final: if its rewritten word has no recording, the remaining
    // rows are not tried.
    if (!find_part_list(copy)) return false;
    say_direct(copy, nullptr);
    return true;
  }
  return false;
}

// Breaks a word into a comparison prefix and its rest, the two sides of a hyphen, or two parts of
// a compound, in that order.
bool splits(ReadingWalk& w, const std::string& W) {
  std::FILE* log = w.missing;
  const char* rest = po_nai(W.c_str());
  if (rest != W.c_str()) {
    // The second letter tells the two prefixes apart: "по" has an "о" there, "най" does not.
    say(W[1] == "о"_cp[0] || W[1] == "О"_cp[0] ? "1по"_cp : "1най"_cp, log);
    read_piece(rest, log);
    return true;
  }
  if (const size_t h = W.find('-'); h != std::string::npos) {
    if (W.substr(h + 1) == "образно"_cp) return false;
    // Only the first hyphen splits the word; a second one stays inside the right-hand piece, which
    // read_piece then handles.
    read_piece(W.substr(0, h), log);
    read_piece(W.substr(h + 1), log);
    return true;
  }
  std::string a, b;
  // The compound search is tried only for unlisted words of at least nine bytes, so that known or
  // short words are not cut apart.
  if (W.size() > 8 && !listed(row::bulgarian, W) && get_two_parts(W, a, b) == 1) {
    say(a, log);
    say(b, log);
    return true;
  }
  return false;
}

// The word as it is written: its spoken-spelling ending turned back and
// its marks left out (стоЙ`Ъ: стоя), as the pack and the lists key it.
std::string written_form(const std::string& W) {
  // The spoken spelling puts capitals inside the word. The first letter is left out of the test,
  // since a capital there is ordinary.
  const bool spoken = std::any_of(W.begin() + (W.empty() ? 0 : 1), W.end(),
                                  [](char c) { return ascii_cyrillic_upper.has(c); });
  if (!spoken) return W;
  std::string w = W;
  unreduction(w.data());
  // unreduction works in the string's own buffer and the string does not learn of a shorter
  // result, so the size is set from the terminator.
  w.resize(std::strlen(w.c_str()));
  std::erase(w, '`');
  std::erase(w, '\'');
  return w;
}

// A word in spoken spelling read by the recording of its written form.
bool as_written(const std::string& W) {
  const std::string w = written_form(W);
  // An unchanged word has already been looked up by the caller, so only a different written form
  // is worth trying.
  if (w == W || w.empty() || !find_part_list(w)) return false;
  say_direct(w, nullptr);
  return true;
}

}  // namespace

void bulgarian_step(ReadingWalk& w) {
  const std::string W(word_of(w.t));
  // These readers may take more than the current word, so they run before anything that reads W
  // alone.
  if (note_abbreviations(w, W) || word_group(w, W) || roman_numeral(w, W) || after_number(w, W) ||
      phrase_abbreviations(w, W) || initials(w, W))
    return;
  preposition_pairs(w, W);
  if (function_words(w, W) || auxiliaries(w, W) || preferred_stress(w, W)) return;
  // The single-word replacement applies only to words with a stop in them; other words with an
  // entry go on to their recordings.
  if (const char* v = value_of(row::replace, W); v && W.find('.') != std::string::npos) {
    read_words(v, w.missing);
    return;
  }
  const bool variable = movable(W);
  // A word with movable stress is not trusted to its plain recording unless the skip list allows
  // it.
  if ((!variable || listed(row::skip, W)) && find_part_list(W)) {
    say_direct(W, w.missing);
    return;
  }
  bool try_folder = true;
  if (variable) {
    // Movable words have a variant recorded under a leading "4". The key is cut to 64 bytes, the
    // digit included.
    const std::string key = ("4" + W).substr(0, 64);
    if (find_part_list(key)) {
      say_direct(key, w.missing);
      return;
    }
    try_folder = false;  // straight to the splits
  }
  if (try_folder) {
    if (gl_fg_wav7 && read_8_from_folder(W) == 1) return;
    if (simpler_ending(W) || as_written(W)) return;
  }
  if (splits(w, W)) return;
  // Listed as it is written: the spoken spelling is no word to record.
  const std::string written = written_form(W);
  // Words on the manual list are not logged. Those on the bulk list get their own message, and the
  // rest go through note_missing_word.
  if (w.missing && !listed(row::manual, written)) {
    if (listed(row::bulk, written))
      std::fprintf(w.missing, "%s%s\r\n",
                   "- - - дума с подвижно у-е, липсваща в prefer (чете се на срички): "_cp.data(), written.c_str());
    else
      note_missing_word(w.missing, written);
  }
  // Syllables exist only for purely Cyrillic words; a mixed word is read by character classes.
  if (IsCyrrilicOnlyStrict(W.c_str()))
    read_sylables8(W, w.missing);
  else
    read_8_complex(W, 0, w.missing);
}

}  // namespace wb
