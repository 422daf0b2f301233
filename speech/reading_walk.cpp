/*
 * Turns a range of the token table into sound. For each token with a word, walk_tokens lets
 * pause_step choose a silence or a spoken sign from the separator, then picks a reader by the
 * word's first byte. ReadingWalk carries the shared state: a step may set finished, ask for the
 * next pause to be skipped, or move t over a group of words. rewrite_reading_tokens changes the
 * words themselves and so has to run before the walk; the texts it makes must live until the walk
 * is over. Counters taken around each reader show which words gave no sound.
 */
#include "speech/reading_walk.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <span>

#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/run_boxes.h"
#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "speech/letters.h"
#include "speech/speech_lists.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"
#include "stress/context_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr std::string_view kMonths[] = {
    "август"_cp,    "април"_cp,     "априлий"_cp,   "декември"_cp, "декемврий"_cp, "май"_cp,
    "март"_cp,      "ноември"_cp,   "ноемврий"_cp,  "октомври"_cp, "октомврий"_cp, "септември"_cp,
    "септемврий"_cp, "февруари"_cp, "юли"_cp,       "юни"_cp,      "януари"_cp};

// A key is two words joined by an underscore, with a comma kept in front of it, so a caller has to
// build its pair in the same form.
constexpr std::string_view kConcSkip[] = {
    "а_там"_cp,  "ами_ако"_cp, "бе_убит"_cp, "взема_една"_cp, "да_бе"_cp,   "и_аз"_cp,   "и_ако"_cp,
    "й_аз"_cp,   "край_имаше"_cp, "мен,_да"_cp, "мисълта,_че"_cp, "ми,_ти"_cp, "нас,_не"_cp, "не,_аз"_cp,
    "не_бе"_cp,  "не_те"_cp,   "на_ти"_cp,   "но_ако"_cp,     "ти_е"_cp,    "тоз_час"_cp, "я_да"_cp};

// The forms of съм and бъда (with stuttered and misspelt variants), as the
// clause rules of the walk know them.
constexpr std::string_view kSum[] = {
    "съм"_cp,   "сьм"_cp,    "шъм"_cp,     "зъм"_cp,    "с-съм"_cp,  "си"_cp,    "с-си"_cp,    "си-и"_cp,
    "си-и-и"_cp, "си-и-и-и"_cp, "е"_cp,     "сме"_cp,    "сме-е"_cp,  "сме-е-е"_cp, "шме"_cp,   "сте"_cp,
    "зте"_cp,   "стеее"_cp,  "стееее"_cp,  "са"_cp,     "бях"_cp,    "бе"_cp,    "беше"_cp,    "бяхме"_cp,
    "бяхте"_cp, "бяха"_cp,   "бъди"_cp,    "бъдете"_cp, "бил"_cp,    "билия"_cp, "билият"_cp,  "била"_cp,
    "билата"_cp, "било"_cp,  "билото"_cp,  "били"_cp,   "билите"_cp, "бъдейки"_cp, "бидейки"_cp, "бил`а"_cp,
    "бил`о"_cp, "бил`и"_cp};
constexpr std::string_view kBuda[] = {
    "бъда"_cp,    "бъдеш"_cp,    "бъде"_cp,    "бъдем"_cp,    "бъдете"_cp,  "бъдат"_cp,    "бих"_cp,
    "би"_cp,      "бихме"_cp,    "бихте"_cp,   "биха"_cp,     "бъдех"_cp,   "бъдеше"_cp,   "бъдехме"_cp,
    "бъдехте"_cp, "бъдеха"_cp,   "бъди"_cp,    "бъдете"_cp,   "бил"_cp,     "билия"_cp,    "билият"_cp,
    "била"_cp,    "билата"_cp,   "било"_cp,    "билото"_cp,   "били"_cp,    "билите"_cp,   "бъдел"_cp,
    "бъдела"_cp,  "бъдело"_cp,   "бъдели"_cp,  "бидещ"_cp,    "бидещия"_cp, "бидещият"_cp, "бидеща"_cp,
    "бидещата"_cp, "бидещо"_cp,  "бидещото"_cp, "бидещи"_cp,  "бидещите"_cp, "бъдейки"_cp, "бидох"_cp,
    "биде"_cp,    "бидохме"_cp,  "бидохте"_cp, "бидоха"_cp,   "бях"_cp,     "беше"_cp,     "бяхме"_cp,
    "бяхте"_cp,   "бяха"_cp,     "бидейки"_cp, "бил`а"_cp,    "бил`о"_cp,   "бил`и"_cp};

// day_ordinal takes the entry at day - 1, so the order is fixed and there must be 31 entries. The
// backtick stands before the stressed vowel.
constexpr std::string_view kDays[] = {
    "първи"_cp,          "втори"_cp,          "трети"_cp,          "четв`ърти"_cp,      "п`ети"_cp,
    "шести"_cp,          "седми"_cp,          "осми"_cp,           "девети"_cp,         "десети"_cp,
    "единайсети"_cp,     "дванайсети"_cp,     "тринайсети"_cp,     "четиринайсети"_cp,  "петнайсети"_cp,
    "шестнайсети"_cp,    "седемнайсети"_cp,   "осемнайсети"_cp,    "деветнайсети"_cp,   "двайсети"_cp,
    "двайсети-първи"_cp, "двайсети-втори"_cp, "двайсети-трети"_cp, "двайсети-четв`ърти"_cp,
    "двайсети-п`ети"_cp, "двайсети-шести"_cp, "двайсети-седми"_cp, "двайсети-осми"_cp,
    "двайсети-девети"_cp, "трийсети"_cp,      "трийсети-първи"_cp};

// A plain scan from front to back: the order of a table does not matter to it, and an entry listed
// twice does no harm.
bool in_table(std::span<const std::string_view> table, std::string_view word) {
  return std::any_of(table.begin(), table.end(), [&](std::string_view e) { return same_word(e, word); });
}



bool has(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }
bool is_nl(char c) { return c == '\r' || c == '\n'; }
bool nls(std::string_view s, size_t from, size_t count) {
  // A separator too short for the run gives false, so callers may ask about any position.
  if (s.size() < from + count) return false;
  for (size_t i = from; i < from + count; ++i)
    if (!is_nl(s[i])) return false;
  return true;
}

void say(std::string_view key, std::FILE* log) { read_8(std::string(key), 0, log); }

constexpr const char* kLinkers =
    "не|н`е|но|а|'а|ала|ама|ами|както|но|пък|па|т.е.|тоест|та|уж|че|даже|дори|ако|когато|колкото|където|макар|също";

const char* linkers() {
  // Converted once, on the first call; the static string owns the bytes, so the returned pointer
  // stays valid between calls.
  static const std::string s = cp1251::from_utf8(kLinkers);
  return s.c_str();
}
const char* conjunctions() {
  static const std::string s = cp1251::from_utf8("и|или|ил`и|ил'и");
  return s.c_str();
}
const char* pronouns() {
  static const std::string s =
      cp1251::from_utf8("ме|ми|м'и|ти|т'и|т`и|т'е|те|му|го|я|'я|й|ни|н'и|н`и|ви|в'и|им|ги");
  return s.c_str();
}

// The words the token rewrites put in (kept until the next run's).
std::deque<std::string> g_rewritten;

}  // namespace

void reading_oops(std::string_view kind, const std::string& text) { oops_box_once_per_run(kind, text); }

// Tokens that still point at a rewritten word must not be read after this.
void reset_rewritten_words() { g_rewritten.clear(); }

// Works in two passes. The first replaces single words, the second looks at pairs, so a month
// whose old spelling was just replaced is already in its new form when the day before it is
// tested.
void rewrite_reading_tokens(TextToken* first, TextToken* end) {
  g_rewritten.clear();
  static const int old_forms = list_tables::b_list_row("b_audio_replace_old_forms");
  for (TextToken* t = first; t < end; ++t) {
    const std::string_view w = word_of(t);
    if (w == "\x7F") {
      t->word = g_rewritten.emplace_back("й"_cp).c_str();
      continue;
    }
    if (const WordPair* e = find_in_b(old_forms, std::string(w).c_str())) {
      // An entry without a value is reported and the word stays as it was. Otherwise the token
      // points at the list's own text, so the list must stay loaded while the tokens are in use.
      if (!e->value || !*e->value)
        reading_oops("Missing comment in audio_replace_old_forms!", "Missing comment in audio_replace_old_forms!");
      else
        t->word = e->value;
    }
  }
  for (TextToken* t = first; t + 1 < end; ++t) {
    const std::string_view w = word_of(t);
    // Three digits at most keep stoi within range. "24" before "май" becomes entry 23 of kDays,
    // "двайсети-четв`ърти"; "32" gives an empty ordinal and stays a number.
    if (w.empty() || w.size() > 3 || !all_digits(w) || !in_fixed_months(word_of(t + 1))) continue;
    const std::string_view day = day_ordinal(std::stoi(std::string(w)));
    if (!day.empty()) t->word = g_rewritten.emplace_back(day).c_str();
  }
}

bool in_fixed_months(std::string_view word) { return in_table(kMonths, word); }
bool in_fixed_conc_skip(std::string_view pair) { return in_table(kConcSkip, pair); }
bool in_fixed_sum(std::string_view word) { return in_table(kSum, word); }
bool in_fixed_buda(std::string_view word) { return in_table(kBuda, word); }
bool in_fixed_koito(std::string_view word) {
  // The list is filled on first use.
  if (gl_fixed_koito.empty()) init_fixed_koito();
  return std::any_of(gl_fixed_koito.begin(), gl_fixed_koito.end(),
                     [&](const char* k) { return same_word(k, word); });
}
std::string_view day_ordinal(int day) { return day >= 1 && day <= 31 ? kDays[day - 1] : std::string_view(); }

bool same_word(std::string_view a, std::string_view b) { return cp1251::icmp(a, b) == 0; }

bool lower_start(std::string_view w) {
  if (!w.empty() && w[0] == '`') w.remove_prefix(1);
  return !w.empty() && ascii_cyrillic_lower.has(w[0]);
}

bool all_digits(std::string_view w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void read_words(std::string_view text, std::FILE* log) {
  size_t at = 0;
  while (at < text.size()) {
    size_t e = text.find(' ', at);
    if (e == std::string_view::npos) e = text.size();
    // Two blanks in a row give an empty piece, which is passed over: in "a  b" the second search
    // starts at 2 and ends at 2, and the next one starts at "b".
    if (e > at) say(text.substr(at, e - at), log);
    at = e + 1;
  }
}

bool clause_opener(const TextToken* n) {
  // The null test lets a caller pass the result of next() at the end of the table.
  if (!n) return false;
  const std::string_view w = word_of(n);
  if (in_fixed_koito(w) || in_fixed_sum(w) || in_fixed_buda(w)) return true;
  static const std::string p1 = cp1251::from_utf8("което|ако|че");
  static const std::string p2 = cp1251::from_utf8("за|преди|без|б`ез да|д'а");
  static const std::string p3 = cp1251::from_utf8("след като");
  return iz2(n, p1.c_str()) || iz2(n, p2.c_str()) || iz2(n, p3.c_str());
}

// True exactly when pause_step would set one of flag_a, flag_b or flag_c, so a change to the
// conditions there has to be made here too.
bool conjunction_with_pause(const ReadingWalk& w, const TextToken* t) {
  if (!iz3(t, conjunctions())) return false;
  // The word before the range is not being read, so it is not taken for a linker.
  if (t != w.first && iz3(t - 1, linkers())) return false;
  const TextToken* n = t + 1 < w.table_end ? t + 1 : nullptr;
  if (!n) return false;
  return clause_opener(n) || iz2(n, pronouns());
}

// ------------------------------------------------------------ pauses

void pause_step(ReadingWalk& w) {
  const TextToken* t = w.t;
  // At the table's first token P comes from the guard in front of it, which is why the tests on P
  // below also ask table_first.
  const std::string_view W = word_of(t), S = sep_of(t), P = word_of(t - 1);
  const size_t n = S.size();
  std::FILE* log = w.missing;
  const TextToken* N = w.next(1);
  bool flag_a = false, flag_b = false, flag_c = false;
  static const std::string i_word = "и"_cp.data();
  // The flags are worked out here but used far down the chain. "и" before "ми" sets flag_b and
  // "или" before "ми" sets flag_c, for silences of 5 and 7, unless an earlier case applies.
  if (iz3(t, conjunctions()) && (t == w.first || !iz3(t - 1, linkers()))) {
    const bool pronoun = N && iz2(N, pronouns());
    flag_a = clause_opener(N);
    flag_b = iz3(t, i_word.c_str()) && pronoun;
    flag_c = !iz3(t, i_word.c_str()) && pronoun;
  }
  auto sentence = [&] {
    read_8_silence_057();
    // walk_tokens offers a split of the WAV part only when this flag is set.
    w.sentence_pause_given = true;
  };
  auto star_number = [&](std::string_view what) {
    read_8_silence(12);
    say(what, log);
    if (!W.empty() && ascii_digit.has(W[0])) {
      read_number(std::string(W), log);
      read_8_silence(12);
      // The number has been read here, so the walk must not read the token a second time. Any
      // other word is left for the walk.
      w.finished = true;
    } else {
      read_8_silence(12);
    }
  };
  const bool table_first = t == w.table_first;
  const bool heading_before =
      !table_first && (all_digits(P) || find_in_b(list_tables::b_list_row("b_audio_replace_roman"), std::string(P).c_str()));
  // Only the first matching case acts, so narrow cases stand before broad ones: "[*" further down
  // would be taken for a lone star or a plain bracket. A semicolon does not set
  // sentence_pause_given, so it offers no split.
  if (n > 0 && S[0] == ';') {
    if (w.mixed)
      read_3_7(".чук1"_cp.data(), 1);
    else
      read_8_silence_057();
  } else if (heading_before && ((n > 2 && nls(S, 0, 2) && S[2] == '\t') || (n > 4 && nls(S, 0, 4) && S[4] == '\t') ||
                                (n > 3 && S[0] == '.' && nls(S, 1, 2) && S[3] == '\t') ||
                                (n > 5 && S[0] == '.' && nls(S, 1, 4) && S[5] == '\t'))) {
    // Reached after a number or a listed Roman numeral. With "3" in front and the separator
    // ".\r\r\t", n is 4, bytes 1 and 2 are line breaks and byte 3 is the tab.
    read_8_silence(30);
    w.sentence_pause_given = true;
  } else if (n > 1 && is_nl(S[0]) && S[1] == '\t') {
    read_8_silence(14);
    w.sentence_pause_given = true;
  } else if (has(S, "[*")) {
    star_number("бележка"_cp);
  } else if (has(S, "]")) {
    read_8_silence(12);
    say("кр`ай"_cp, log);
    say("на"_cp, log);
    say("бележката"_cp, log);
    read_8_silence(12);
    w.sentence_pause_given = true;
  } else if ((n > 0 && S[0] == '*' && (n < 2 || S[1] != '*')) || (n > 2 && S[0] != '*' && S[1] == '*' && S[2] != '*')) {
    star_number("звездичка"_cp);
  } else if ((n > 2 && S[0] == '*' && S[1] == '*' && S[2] != '*') ||
             (n > 3 && S[0] != '*' && S[1] == '*' && S[2] == '*' && S[3] != '*')) {
    // The byte after the pair is tested so that three stars fall through to the next case. The run
    // may start at byte 0 or after one other byte.
    read_8_silence(12);
    say("две"_cp, log);
    say("звездички"_cp, log);
    read_8_silence(12);
  } else if ((n > 2 && S.substr(0, 3) == "***") || (n > 3 && S[0] != '*' && S.substr(1, 3) == "***")) {
    read_8_silence(12);
    say("няколко"_cp, log);
    say("звездички"_cp, log);
    read_8_silence(12);
  } else if (n > 0 && S[0] == '%') {
    say("процента"_cp, log);
    // The rest after the sign is judged by itself, so "%." gives the spoken word and then a
    // sentence pause.
    if (IsEndOfSentence(std::string(S.substr(1)).c_str())) sentence();
  } else if (n > 1 && (S[0] == ' ' || S[0] == '\t') && S[1] == '\xB9') {
    // Byte 0xB9 is the numero sign in Windows-1251.
    say("номер"_cp, log);
  } else if (n > 2 && (S[0] == ' ' || S[0] == '\t') && S[1] == '(' && S[2] == '\xB9') {
    read_8_silence(6);
    say("номер"_cp, log);
  } else if (IsEndOfSentence(t->separator ? t->separator : "") || has(S, "\x85") || has(S, "...") || has(S, "!") ||
             has(S, "?") || has(S, " \x97 ") || has(S, "\xA0\x97\xA0")) {
    // Bytes 0x85 and 0x97 are the ellipsis and the long dash. The dash counts only between blanks
    // or no-break spaces, so one inside a word does not end a sentence.
    sentence();
  } else if (has(S, "(") || has(S, "[") || has(S, " - ") || has(S, " \x96 ") || has(S, "\xA0-\xA0") ||
             has(S, "\xA0\x96\xA0")) {
    read_8_silence(6);
  } else if (has(S, ")")) {
    read_8_silence(7);
  } else if (has(S, " \x84")) {
    read_8_silence(4);
  } else if (has(S, "\x93 ")) {
    read_8_silence(4);
  } else if (flag_a) {
    // The flags stand before the comma case: ", " in front of "и ми" gets 5 from flag_b, not the
    // comma's 7.
    read_8_silence(7);
  } else if (flag_b) {
    read_8_silence(5);
  } else if (flag_c) {
    read_8_silence(7);
  } else if (const size_t comma = S.find(','); comma != std::string_view::npos) {
    // Zero stands for a comma at the very end of the separator, so nothing past the text is read.
    const char after = comma + 1 < n ? S[comma + 1] : 0;
    if (after == '-' || after == '/' || after == '+')
      read_8_silence(7);
    else if (W == "че"_cp)
      read_8_silence(2);
    else
      read_8_silence(7);
  } else if (has(S, ":")) {
    read_8_silence(12);
  } else if (same_word(W, "и"_cp) && !table_first) {
    static constexpr std::string_view kNot[] = {"но"_cp,    "че"_cp,    "а"_cp,       "пък"_cp,
                                                "дори"_cp,  "както"_cp, "като"_cp,    "където"_cp,
                                                "когато"_cp, "защото"_cp, "колкото"_cp};
    // After one of these words "и" belongs to the same phrase, as in "но и", and gets no pause.
    // The comparison with P is exact, so a capitalised "Но" does not count as one of them.
    if (std::find(std::begin(kNot), std::end(kNot), P) == std::end(kNot)) read_8_silence(2);
  } else if (same_word(W, "или"_cp) && !table_first) {
    static constexpr std::string_view kNot[] = {"но"_cp,     "че"_cp,    "а"_cp,     "като"_cp,
                                                "където"_cp, "когато"_cp, "защото"_cp};
    if (std::find(std::begin(kNot), std::end(kNot), P) == std::end(kNot)) read_8_silence(2);
  }
}

// ------------------------------------------------------------ the walk

namespace {

bool has_letter(std::string_view w) {
  return std::any_of(w.begin(), w.end(), [](char c) {
    return ascii_cyrillic.has(c) || ascii_latin.has(c) || ascii_cyrillic_rus.has(c);
  });
}

// What the output and the lists held before a token's readers ran.
struct TokenMark {
  long syllable_words = words_read_by_syllables();
  int64_t sound = gl_len_audio8;
  long notes = missing_word_notes();
};

// Counts the word just read (and the words a group read with it); one that
// gave no sound while a WAV output and the pack were there, and no
// "missing" line either, is listed now.
void count_word(ReadingWalk& w, const TextToken* token, const TokenMark& mark) {
  // A reader that took a group leaves w.t on its last token; the words after the first are counted
  // here, and w.end keeps tokens outside the range out.
  for (const TextToken* t = token + 1; t <= w.t && t < w.end; ++t) w.words += has_letter(word_of(t));
  const std::string_view word = word_of(token);
  if (!has_letter(word)) return;
  ++w.words;
  if (words_read_by_syllables() != mark.syllable_words) ++w.syllable_words;
  // Silence alone does not make a word dropped: with no output open or no lists loaded no sound
  // could come, and a new note means that the word is already listed.
  if (!gl_fl_audio8 || !part_lists_loaded() || gl_len_audio8 != mark.sound || missing_word_notes() != mark.notes)
    return;
  ++w.dropped_words;
  note_unread_word(w.missing, word);
}

}  // namespace

void walk_tokens(ReadingWalk& w, const WalkHooks& hooks) {
  for (w.t = w.first; w.t < w.end; ++w.t) {
    const std::string_view W = word_of(w.t);
    // An empty word is passed over together with its separator, which then gives no pause.
    if (W.empty()) continue;
    w.finished = false;
    if (w.mixed && w.t != w.first) {
      const std::string_view P = word_of(w.t - 1);
      const bool cyr = ascii_cyrillic.has(W[0]) || (W[0] == '`' && W.size() > 1 && ascii_cyrillic.has(W[1]));
      const bool lat = ascii_latin.has(W[0]);
      const bool p_cyr = !P.empty() && (ascii_cyrillic.has(P[0]) || P[0] == '`');
      const bool p_lat = !P.empty() && ascii_latin.has(P[0]);
      // Added to whatever pause_step gives; a Latin word after a Bulgarian one gets the longer
      // silence.
      if (lat && p_cyr) read_8_silence(26);
      if (cyr && p_lat) read_8_silence(18);
    }
    if (!w.skip_next_pause) {
      // Cleared only when pause_step runs; with the pause skipped, the flag keeps its earlier
      // value.
      w.sentence_pause_given = false;
      pause_step(w);
    }
    // pause_step has read the whole token, so it is neither counted nor reported as progress.
    if (w.finished) continue;
    w.skip_next_pause = false;
    // The message is taken before the question, so a cancel key already waiting stops the walk
    // ahead of this word.
    if (hooks.pump_one) hooks.pump_one();
    if (hooks.cancel_requested && hooks.cancel_requested()) {
      w.cancelled = true;
      break;
    }
    if (w.sentence_pause_given && hooks.maybe_split) hooks.maybe_split(w);
    // The reader may move w.t, so counting and progress need the token where it started. The mark
    // comes after the pause and the split, so that neither passes for the word's own sound.
    const TextToken* before = w.t;
    const TokenMark mark;
    const char c = W[0];
    // Asked before the tests on the first byte, so a marker is not handed to an ordinary reader.
    if (annotation_marker(w)) {
      w.finished = true;
    } else if (ascii_digit.has(c)) {
      digit_step(w);
    } else if (ascii_latin.has(c)) {
      latin_step(w);
    } else if (ascii_cyrillic.has(c) || c == '`' || ascii_cyrillic_rus.has(c)) {
      bulgarian_step(w);
    } else {
      read_8_complex(std::string(W), 0, w.missing);
    }
    count_word(w, before, mark);
    if (w.finished) continue;
    if (hooks.progress) hooks.progress(long(before - w.first), long(w.end - w.first), before->word);
  }
}

}  // namespace wb
