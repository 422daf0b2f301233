// The word steps of a reading run for words that start with a digit or a
// Latin letter, the annotation markers of e-books, and the readers of
// Latin words and of mixed tokens.
#include <algorithm>
#include <cstring>

#include "dictionary/text/entry_format.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/text_sentence.h"
#include "foundation/translation_lookup.h"
#include "speech/letters.h"
#include "speech/reading_walk.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"
#include "stress/hyphenated_stress.h"
#include "stress/translit.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace row {
// Each row number is worked out from the list's name when compiling, so the look-ups below pass a
// plain index to find_in_b.
inline constexpr int replace_num = list_tables::b_list_row("b_audio_replace_num");
inline constexpr int replace_eng = list_tables::b_list_row("b_audio_replace_eng");
inline constexpr int replace_latin = list_tables::b_list_row("b_audio_replace_latin");
inline constexpr int replace_roman = list_tables::b_list_row("b_audio_replace_roman");
}  // namespace row


void say(std::string_view key, std::FILE* log) { read_8(std::string(key), 0, log); }
void number(std::string_view text, std::FILE* log) { read_number(std::string(text), log); }

// A value of a replacement list, or null when the key is absent or has none.
const char* value_of(int b_row, std::string_view key) {
  const WordPair* e = find_in_b(b_row, std::string(key).c_str());
  return e && e->value && *e->value ? e->value : nullptr;
}

// N is "век", or exactly "в" with the separator after it starting with ".".
bool century_word(const ReadingWalk& w, int k) {
  const TextToken* n = w.next(k);
  if (!n) return false;
  if (same_word(word_of(n), "век"_cp)) return true;
  // A token's separator is the text before it, so a full stop after "в" must be looked for in the
  // separator of the following token. At the end of the tokens there is no such token, and a bare
  // "в" is then not taken for a century.
  const TextToken* after = w.next(k + 1);
  return word_of(n) == "в"_cp && after && starts(sep_of(after), '.');
}

// N is "година", exactly "г." (or "стр." when asked), or exactly "г"
// followed by ".".
bool year_word(const ReadingWalk& w, int k, bool page) {
  const TextToken* n = w.next(k);
  if (!n) return false;
  const std::string_view W = word_of(n);
  if (same_word(W, "година"_cp) || W == "г."_cp || (page && W == "стр."_cp)) return true;
  const TextToken* after = w.next(k + 1);
  return W == "г"_cp && after && starts(sep_of(after), '.');
}

// Looks only at the word right after the number, and accepts "часа" with or without its stress
// mark, the token "ч.", or "ч" whose full stop went into the next separator.
bool hour_word(const ReadingWalk& w) {
  const TextToken* n = w.next(1);
  if (!n) return false;
  const std::string_view W = word_of(n);
  if (same_word(W, "часа"_cp) || same_word(W, "час`а"_cp) || W == "ч."_cp) return true;
  const TextToken* after = w.next(2);
  return W == "ч"_cp && after && starts(sep_of(after), '.');
}

}  // namespace

// ------------------------------------------------------------ annotations

bool annotation_marker(ReadingWalk& w) {
  if (word_of(w.t) != "A") return false;
  const TextToken* n = w.next(1);
  const std::string_view s1 = sep_of(n);
  // The marker needs > or $ straight after the "A" and a line break straight after that. An "A"
  // followed by > within a line returns false with the walk unchanged, so it can still be read as
  // a word.
  if (s1.size() < 2 || (s1[1] != '\r' && s1[1] != '\n')) return false;
  if (s1[0] == '>') {
    say("5начало_на"_cp, w.missing);
    say("анотацията"_cp, w.missing);
    return true;
  }
  if (s1[0] == '$') {
    say("5кр`ай_на"_cp, w.missing);
    say("анотацията"_cp, w.missing);
    // The start of the part moves to the closing marker only while it still stands at the first
    // token of the table; a start set elsewhere is kept.
    if (w.part_start == w.table_first) w.part_start = w.t;
    return true;
  }
  return false;
}

// ------------------------------------------------------------ digits

void digit_step(ReadingWalk& w) {
  // Three stages follow: groups of digits parted by blanks are joined, a token that is not all
  // digits is split at a hyphen or a mark and returns, and what is left is a whole number that may
  // take an ordinal ending from the words after it.
  std::FILE* log = w.missing;
  const std::string W(word_of(w.t));
  // Digit groups: 1 000 000 written with single blanks is one number.
  std::string group;
  if (W.size() <= 3 && all_digits(W) && W[0] != '0') {
    group = W;
    const TextToken* last = w.t;
    for (const TextToken* u = w.t + 1; u < w.table_end; ++u) {
      const std::string_view s = sep_of(u), word = word_of(u);
      // A further group has exactly three digits after exactly one blank or no-break space. So "1
      // 000 000" becomes "1000000", while "12 50" stays two numbers.
      if (!(s == " " || s == "\xA0") || word.size() != 3 || !all_digits(word)) break;
      if (group.size() + 3 > 124) break;
      group += word;
      last = u;
    }
    // With nothing joined, the empty group tells the code below to use W. Otherwise w.t moves to
    // the last group joined, so that those groups are not read again and w.next looks at the words
    // after the whole number.
    if (last == w.t) group.clear();
    else w.t = const_cast<TextToken*>(last);
  }
  if (group.empty() && !all_digits(W)) {
    if (const size_t hyphen = W.find('-'); hyphen != std::string::npos) {
      // The replacement for the whole token comes before any split at the hyphen, so a listed
      // token is never read in pieces.
      if (const char* v = value_of(row::replace_num, W)) {
        read_words(v, log);
        return;
      }
      // The hyphen stays at the front of `after`, which is how the suffix test gets it: "21-ви"
      // gives "21" and "-ви". The loop below cuts the second piece one byte later, without the
      // hyphen.
      const std::string before = W.substr(0, hyphen), after = W.substr(hyphen);
      if (is_chislo_redno_suffix(after.c_str()) == 1) {
        if (all_digits(before))
          number(W, log);
        else
          read_8_complex(W, 0, log);
        return;
      }
      // Only the first hyphen splits: "2-3-4" gives "2", read as a number, and "3-4", which is not
      // all digits and goes to read_8_complex.
      for (const std::string& piece : {before, W.substr(hyphen + 1)}) {
        if (all_digits(piece))
          number(piece, log);
        else
          read_8_complex(piece, 0, log);
      }
      return;
    }
    // A point is preferred to a comma and a comma to a colon, wherever they stand: "1,5.2" splits
    // at the point into "1,5" and "2".
    size_t mark = W.find('.');
    if (mark == std::string::npos) mark = W.find(',');
    if (mark == std::string::npos) mark = W.find(':');
    if (mark == std::string::npos) {
      read_8_complex(W, 0, log);
      return;
    }
    const char m = W[mark];
    const std::string L = W.substr(0, mark), R = W.substr(mark + 1);
    const std::string_view name = m == ':' ? "двоеточие"_cp : m == '.' ? "точка"_cp : "запетая"_cp;
    if (all_digits(L) && all_digits(R)) {
      number(L, log);
      // Any of the three marks can part hours from minutes: "10.30" and "10:30" pass, "3.5" fails
      // for its single digit and "25.10" for its hour. The sizes are tested first, so stoi gets no
      // more than two digits and can't overflow.
      const bool time = L.size() <= 2 && std::stoi(L) <= 24 && R.size() == 2 && std::stoi(R) <= 59;
      // "10:30 часа" is said as 10 "часа и" 30 "минути". The hour word is thereby already spoken,
      // so w.t steps over it before returning.
      if (time && hour_word(w)) {
        say("час`а"_cp, log);
        read_8_no_search("и"_cp.data(), 0, log);
        number(R, log);
        say("минути"_cp, log);
        if (word_of(w.next(1)) == "ч."_cp) {
          // The full stop of "ч." may also end the sentence. The silence is given here unless a
          // word starting with a small letter follows, and skip_next_pause is set in both cases.
          const TextToken* n2 = w.next(2);
          if (!(n2 && lower_start(word_of(n2)))) read_8_silence_057();
          w.skip_next_pause = true;
        }
        ++w.t;
        w.finished = true;
        return;
      }
      // Without an hour word a time gets just "и" between its numbers. Since the time test comes
      // first, "3.14" is also joined by "и", while "3.75" is said with "цяло и" and "100:200" with
      // the name of the colon.
      if (time) {
        read_8_no_search("и"_cp.data(), 0, log);
      } else if (m == ':') {
        say("двоеточие"_cp, log);
      } else {
        read_8_no_search("цяло"_cp.data(), 0, log);
        read_8_no_search("и"_cp.data(), 0, log);
      }
      number(R, log);
    } else if (all_digits(L)) {
      number(L, log);
      say(name, log);
      read_8_complex(R, 0, log);
    } else if (all_digits(R)) {
      read_8_complex(L, 0, log);
      say(name, log);
      number(R, log);
    }
    return;
  }
  const std::string S = group.empty() ? W : group;
  // Digits with a leading zero, such as "007" or a lone "0", and runs of more than 18 digits are
  // spelled instead of being read as a number.
  if (S.size() > 18 || S[0] == '0') {
    read_letter_by_letter(S, log);
    return;
  }
  // The ordinal rules look at the words after the last group read.
  const std::string lead = group.empty() ? W : S;
  // The year test comes before the century test and so wins when both match. "1984 година" passes
  // "1984-а" to the number reader and leaves the year word for the walk; "стр." counts only
  // directly after the number.
  if (year_word(w, 1, true) || year_word(w, 2, false) || year_word(w, 3, false)) {
    number(lead + "-а"_cp.data(), log);
    return;
  }
  // A century word right after the number is said here in full and stepped over, so "19 в."
  // becomes "19-и" and "век".
  if (century_word(w, 1)) {
    number(lead + "-и"_cp.data(), log);
    say("век"_cp, log);
    ++w.t;
    return;
  }
  // A century word further on gives only the ending and is left in place: in "19 и 20 век" the 19
  // finds "век" three words ahead and is read as "19-и".
  if (century_word(w, 2) || century_word(w, 3)) {
    number(lead + "-и"_cp.data(), log);
    return;
  }
  number(S, log);
}

// ------------------------------------------------------------ Latin

LatinForm latin_reading_form(const std::string& word_in) {
  // Three sources are tried in order: a transcription, the entry from first_bg_word_from_c, and a
  // transliteration of the letters. The first that answers decides the form.
  std::string word = word_in;
  bool possessive = false;
  // The ending is cut only from words longer than three bytes, with either a straight apostrophe
  // or the 1251 closing quote (0x92), so that the look-ups get the bare word: "John's" is looked
  // up as "John".
  if (word.size() > 3) {
    const std::string tail = cp1251::to_lower(word.substr(word.size() - 2));
    if (tail == "'s" || tail == "\x92s") {
      word.resize(word.size() - 2);
      possessive = true;
    }
  }
  auto with_possessive = [&](std::string form) {
    if (!possessive) return form;
    const char last = form.empty() ? 0 : form.back();
    // After a final "с" or "з" the possessive is "из", after other endings a plain "с".
    const bool sz = last == "с"_cp[0] || last == "С"_cp[0] || last == "з"_cp[0] || last == "З"_cp[0];
    return form + (sz ? "из"_cp.data() : "с"_cp.data());
  };
  LatinForm out;
  out.key = word;
  char transcription[64] = {};
  if (GetTranscriptionFirstOnly(word.c_str(), transcription, sizeof transcription) == 1) {
    std::string form;
    transcription_to_bg_translit(transcription, form);
    out.from_transcription = true;
    // Taken from the bare form, because with a possessive ending added the text would no longer be
    // empty.
    out.translit_missing = form.empty();
    out.text = with_possessive(form);
    return out;
  }
  if (const WordPair* e = first_bg_word_from_c(word.c_str()); e && e->value) {
    out.text = with_possessive(std::string(e->value).substr(0, 64));
    return out;
  }
  // A failed transliteration leaves the text empty, which read_latin turns into -1.
  if (latin_to_bg_translit(word.c_str(), out.text) != 1) out.text.clear();
  return out;
}

// Returns -1 only when there was no transcription and no text, so that the caller can choose
// another way. A transcription that gave no text is reported but still counts as read.
int read_latin(const std::string& word, std::FILE* log) {
  const LatinForm form = latin_reading_form(word);
  if (form.translit_missing)
    reading_oops("Missing translit! %s", ("Missing translit! " + form.key).substr(0, 128));
  if (!form.from_transcription && form.text.empty()) return -1;
  read_8(form.text, 0, log);
  return 1;
}

// Cuts the token into the longest runs of one kind and gives each to its own reader: "MP3" is read
// as the Latin "MP" and the number 3. Bytes of no known kind are spelled. The unnamed parameter
// has no effect.
int read_8_complex(const std::string& token, int, std::FILE* log) {
  size_t at = 0;
  const size_t n = token.size();
  auto kind = [](char c) {
    if (ascii_cyrillic.has(c)) return 1;
    if (ascii_latin.has(c)) return 2;
    if (ascii_digit.has(c)) return 3;
    return 0;
  };
  while (at < n) {
    const int k = kind(token[at]);
    size_t e = at + 1;
    while (e < n && kind(token[e]) == k) ++e;
    const std::string run = token.substr(at, e - at);
    switch (k) {
      case 1: read_8(run, 0, log); break;
      case 2:
        // A Latin run without a form is only reported, and the loop goes on with the next run.
        if (read_latin(run, log) == -1) reading_oops("DDD 8", "DDD 8");
        break;
      case 3: read_number(run, log); break;
      default: read_letter_by_letter(run, log); break;
    }
    at = e;
  }
  return 1;
}

// The cases run from the most special to the general, and each returns once it has read something:
// the word "I", the replacement lists, the Roman numerals, then the pieces between hyphens.
void latin_step(ReadingWalk& w) {
  std::FILE* log = w.missing;
  const std::string W(word_of(w.t));
  const std::string_view S = sep_of(w.t);
  const TextToken* n1 = w.next(1);
  const std::string_view s1 = sep_of(n1);
  const std::string sep(S);
  if (same_word(W, "I.") && IsEndOfSentence(sep.c_str())) {
    say("едно"_cp, log);
    read_8_silence_057();
    return;
  }
  if (same_word(W, "I")) {
    const std::string s1s(s1);
    // An "I" that follows a sentence end and is itself followed by a sentence end, a line break or
    // a full stop is read as the number one. Before "кръг" or a century word it is an ordinal, and
    // otherwise the English pronoun.
    if (IsEndOfSentence(sep.c_str()) && n1 &&
        (IsEndOfSentence(s1s.c_str()) || starts(s1, '\r') || starts(s1, '\n') || starts(s1, '.'))) {
      say("едно"_cp, log);
    } else if (n1 && same_word(word_of(n1), "кръг"_cp)) {
      number("1-и"_cp, log);
    } else if (century_word(w, 1)) {
      number("1-и"_cp, log);
      say("век"_cp, log);
      ++w.t;
    } else {
      say("ай"_cp, log);
    }
    return;
  }
  // These lists come before the Roman numerals, so a key found here is never read as a number.
  const char* v = value_of(row::replace_eng, W);
  if (!v) v = value_of(row::replace_latin, W);
  if (v) {
    // A value that passes this test is read as words once its stress marks are removed. Another
    // value is taken as transcriptions parted by blanks, each converted by itself; the test e > at
    // drops the empty pieces between double blanks.
    if (HasCyrrilicNoRus(v)) {
      std::string plain = v;
      std::erase(plain, '`');
      std::erase(plain, '\'');
      read_words(plain, log);
    } else {
      std::string_view text = v;
      size_t at = 0;
      while (at < text.size()) {
        size_t e = text.find(' ', at);
        if (e == std::string_view::npos) e = text.size();
        if (e > at) {
          std::string form;
          transcription_to_bg_translit(std::string(text.substr(at, e - at)).c_str(), form);
          read_8(form, 0, log);
        }
        at = e + 1;
      }
    }
    return;
  }
  if (const char* roman = value_of(row::replace_roman, W)) {
    if (century_word(w, 1)) {
      number(std::string(roman) + "-и"_cp.data(), log);
      say("век"_cp, log);
      ++w.t;
      if (lower_start(word_of(w.t))) {
        w.skip_next_pause = true;
        w.finished = true;
      }
    } else {
      number(roman, log);
    }
    return;
  }
  size_t at = 0;
  while (at <= W.size()) {
    size_t e = W.find('-', at);
    if (e == std::string::npos) e = W.size();
    const std::string piece = W.substr(at, e - at);
    // A piece of more than 127 bytes ends the step, leaving it and the pieces after it unread.
    if (piece.size() > 127) return;
    if (!piece.empty()) {
      // The first letter alone decides: "x2" is tried whole as a Latin word, and only if that
      // fails is it cut into runs.
      if (ascii_latin.has(piece[0])) {
        if (read_latin(piece, log) == -1) read_8_complex(piece, 0, log);
      } else {
        read_8_complex(piece, 0, log);
      }
    }
    at = e + 1;
  }
}

}  // namespace wb
