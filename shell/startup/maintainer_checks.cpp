/*
 * Walks the entries of the stress and audio lists in b_glob and shows a box for each rule an entry
 * breaks. run_maintainer_checks copies each list into light Entry records through entries_of and
 * hands them to a pass, and the passes share one Checker, which formats the findings, shows the
 * boxes and counts them. The records borrow their text from the lists, so the lists must stay
 * loaded and unchanged while a pass runs. start_wordbench calls this in maintainer mode after the
 * windows are made and does not use the returned count.
 */
#include "shell/startup/maintainer_checks.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "morphology/word_forms.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "shell/files/run_counter.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

// Counted in bytes and applied to the message after its words are filled in; the caption is not
// cut.
constexpr size_t kBoxMax = 127;

// Keys with Latin letters that stress_concat_NO may hold.
constexpr std::string_view kLatinKeysAllowed[] = {
    "2S_класа"_cp,       "2G_класа"_cp,       "2I_класа"_cp,         "2II_класа"_cp,
    "2III_класа"_cp,     "2IV_класа"_cp,      "1О_filii"_cp,         "2а_не_privateer"_cp,
    "2и_натиска_ENTER"_cp, "2за_изпита_SAT"_cp, "2на_изпита_CAT"_cp, "2на_изпита_SAT"_cp,
    "3настъпили_no-малко_промени"_cp};

// Words that audio_replace_latin may speak without a stress mark.
constexpr std::string_view kUnstressedLatin[] = {
    "al",    "au",     "aux",    "ce",    "che",    "chez",    "chi",      "comme", "c'est",
    "c’est"_cp, "dans", "de",    "del",   "della",  "der",     "dem",      "des",   "di",
    "die",   "d’un"_cp, "d’une"_cp, "e",  "et",     "il",      "ist",      "J’ai"_cp, "je",
    "la",    "l’a"_cp, "le",     "les",   "m’a"_cp, "mais",    "mon",      "n’a"_cp, "n’ai"_cp,
    "n’est-ce"_cp, "n’etes"_cp, "n’ont"_cp, "n’y"_cp, "nous", "o", "par", "por", "qua",
    "qu’a"_cp, "qu’on"_cp, "qu’ont"_cp, "qu’un"_cp, "qu’une"_cp, "s’est"_cp, "s'est", "ses",
    "sur",   "te",     "und",    "zum"};

// Word pairs (word, expected) that count as the same word.
struct Pair {
  std::string_view word, expected;
};
// Matched byte for byte and in one direction: the first word must come from the key and the second
// from the comment. A swapped or differently cased pair does not match.
constexpr Pair kSameWords[] = {
    {"кореното"_cp, "коренното"_cp}, {"корено"_cp, "коренно"_cp}, {"под"_cp, "пот"_cp},
    {"без"_cp, "бес"_cp},           {"те-е"_cp, "теее"_cp},      {"те-е-е"_cp, "теее"_cp},
    {"ти-и"_cp, "тиии"_cp},         {"ти-и-и"_cp, "тиии"_cp}};

// Compares whole words without regard to case: "LE" matches "le", while "les" passes only through
// its own entry.
template <size_t N>
bool in_nocase(const std::string_view (&words)[N], std::string_view w) {
  return std::any_of(std::begin(words), std::end(words),
                     [&](std::string_view x) { return cp1251::icmp(x, w) == 0; });
}

bool has_latin(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return ascii_latin.has(c); });
}
bool starts_with_digit(std::string_view s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// A borrowed view of one list entry; it owns neither the key nor the value.
struct Entry {
  std::string_view key;
  const char* value;  // null: none
};

// Takes the first row of that name that has entries; a row with a null first is passed over and
// the search goes on. An unknown name gives an empty vector, so its pass reports nothing. A null
// key becomes an empty one, while a null value stays null so that the passes can report it.
std::vector<Entry> entries_of(const char* name) {
  std::vector<Entry> out;
  for (size_t row = 0; row < b_glob.size(); ++row) {
    const ListInfo& l = b_glob[row];
    if (!l.name || std::string_view(l.name) != name || !l.first) continue;
    for (long i = 0; i < l.count; ++i) out.push_back({l.first[i].key ? l.first[i].key.get() : "", l.first[i].value});
    break;
  }
  return out;
}

class Checker {
 public:
  int boxes = 0;

  void box(std::string text, const std::string_view caption = p::kOopsTitle,
           unsigned icon = p::MB_ICONERROR) {
    if (text.size() > kBoxMax) text.resize(kBoxMax);
    p::message_box_a(0, text, caption, p::MB_OK | icon);
    ++boxes;
  }
  // Fills the format by hand: the first %s takes a, each later one takes b. The search runs over
  // the format alone, so a percent sign inside a key is copied as it is.
  void finding(const char* format, std::string_view a, std::string_view b = {}) {
    std::string f(format);
    std::string text;
    size_t at = 0;
    int arg = 0;
    for (size_t pos; (pos = f.find("%s", at)) != std::string::npos; at = pos + 2)
      text += f.substr(at, pos - at) + std::string(arg++ == 0 ? a : b);
    text += f.substr(at);
    box(std::move(text));
  }
  // Reports once in every "every" entries, with i counted from zero: at 1000 the first line shows
  // 999, and a list of fewer than 1000 entries shows none.
  void progress(size_t i, size_t count, std::string_view key, size_t every) {
    if ((i + 1) % every != 0) return;
    std::string line = std::to_string(i) + "/" + std::to_string(count) + " " + std::string(key);
    p::set_status_text_a(hBigLabel, 0, line);
    unfreeze2();
  }
};

// These look at global counts and options, not at single entries. The 20-run reminder also passes
// its first test when run_counter is 0, since 0 % 20 is 0.
void general_checks(Checker& c) {
  if (run_counter % 20 == 0 && bgmul_ct > 1'580'000 && cs_glob_bulk[0].count == 0)
    c.box("(REMINDING EVERY 20 RUNS) csb_11_(9_end).1.txt is MISSING, restore it and restart the progam",
          p::kOopsTitle, p::MB_ICONWARNING);
  if (m_glob[25].count > 0 || m_glob[27].count > 0)
    c.box("a.txt or b.txt not empty!", "Warning!", p::MB_ICONWARNING);
  if (option_int(opt_row::MAX_UNIQUE_TOKENS) > 200000)
    c.box("MAX_UNIQUE_TOKENS > 200000, fix it unless you make stats for the whole corpus!", "Warning!",
          p::MB_ICONWARNING);
}

// Looks at the form of each entry by itself and at its neighbour. Only adjacent keys are compared,
// without regard to case, so equal keys are reported as duplicates when they stand next to each
// other. One entry can raise several boxes.
void concat_no_first_pass(Checker& c, const std::vector<Entry>& list) {
  std::string_view previous;
  // Without this flag an empty first key would equal the empty starting view and count as a
  // duplicate.
  bool have_previous = false;
  for (const Entry& e : list) {
    // The null test must come first: has_latin builds a string view, which a null value cannot
    // give.
    if (!e.value) c.finding("Missing comment in stress_concat_NO! %s", e.key);
    else if (has_latin(e.value)) c.finding("Latin in COMMENT in stress_concat_NO! %s", e.key);
    if (has_latin(e.key) && !in_nocase(kLatinKeysAllowed, e.key))
      c.finding("Latin in TOKEN in stress_concat_NO! %s", e.key);
    if (!starts_with_digit(e.key)) c.finding("Token not starting with number in stress_concat_NO %s\r\n", e.key);
    if (have_previous && cp1251::icmp(previous, e.key) == 0)
      c.finding("DUPL in same file B_STR_CONCAT_NO.TXT %s\r\n", e.key);
    previous = e.key;
    have_previous = true;
  }
}

// The words of a key after its first byte (runs of word characters).
std::vector<std::string> key_words(std::string_view key) {
  std::vector<std::string> words;
  std::string w;
  // Runs one step past the last byte so that a word ending the key is stored too; the bound is
  // tested before key[i] is read. A key of one byte or none gives no words.
  for (size_t i = 1; i <= key.size(); ++i) {
    if (i < key.size() && ascii_word.has(key[i])) {
      w += key[i];
    } else if (!w.empty()) {
      words.push_back(w);
      w.clear();
    }
  }
  return words;
}

// Tries plain equality first. If unreduction3 then returns true, the text left in the buffer
// decides alone and kSameWords is not consulted.
bool word_fits(const std::string& word, const std::string& expected) {
  if (cp1251::icmp(word, expected) == 0) return true;
  char buf[64] = {};
  // Leaves the last byte of the zeroed buffer untouched, so the text stays terminated.
  expected.copy(buf, sizeof buf - 1);
  if (unreduction3(buf)) return cp1251::icmp(word, buf) == 0;
  return std::any_of(std::begin(kSameWords), std::end(kSameWords),
                     [&](const Pair& p) { return p.word == word && p.expected == expected; });
}

// Checks that the digit opening the key points at the word the comment spells. Entries without a
// comment are skipped, as the first pass has reported them.
void concat_no_second_pass(Checker& c, const std::vector<Entry>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Entry& e = list[i];
    c.progress(i, list.size(), e.key, 1000);
    if (!e.value) continue;
    std::string_view v = e.value;
    // Up to two leading marks, in either order, are not part of the word; a comment made of
    // nothing else is skipped.
    for (int k = 0; k < 2 && !v.empty() && (v[0] == '#' || v[0] == '@'); ++k) v.remove_prefix(1);
    if (v.empty()) continue;
    // Guards the index below, which needs a digit in the first byte, and an empty key fails here
    // as well. The first pass reports such a key too, so it gets a box from each pass.
    if (!starts_with_digit(e.key)) {
      c.finding("Token not starting with number in stress_concat_NO %s\r\n", e.key);
      continue;
    }
    std::string expected;
    // Stress marks are dropped so that the comment can be compared with the unmarked word in the
    // key. The limit of 63 bytes counts the marks and fits the buffer in word_fits.
    for (char ch : v.substr(0, 63))
      if (ch != '`' && ch != '\'') expected += ch;
    std::vector<std::string> words = key_words(e.key);
    // The digit counts words from 1: a key starting with 2 is checked against words[1]. Zero, or a
    // digit above the number of words, is reported before words is indexed.
    size_t index = size_t(e.key[0] - '0');
    if (index == 0 || index > words.size() || !word_fits(words[index - 1], expected))
      c.finding("Wrong index or word in stress_concat_NO! %s", e.key);
    if (words.size() == 1) c.finding("Single word is in stress_concat_NO! %s %s", e.key, e.value);
  }
}

// The caller supplies both message formats, each with one %s for the key. An entry gets at most
// one box, the missing comment taking precedence.
void concat_comments(Checker& c, const std::vector<Entry>& list, const char* missing, const char* digit) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Entry& e = list[i];
    c.progress(i, list.size(), e.key, 5000);
    if (!e.value) c.finding(missing, e.key);
    else if (!starts_with_digit(e.key)) c.finding(digit, e.key);
  }
}

// A comment with a stress mark is tested by is_stress_wrong; one without is accepted only if its
// key is in kUnstressedLatin. The remaining tests are independent, so one entry can raise several
// boxes.
void audio_latin(Checker& c, const std::vector<Entry>& list) {
  std::string_view previous;
  bool have_previous = false;
  for (const Entry& e : list) {
    // A missing comment is treated as empty text here, which lets the later tests on v run without
    // a null check.
    std::string_view v = e.value ? e.value : "";
    if (e.value && v.find('`') != std::string_view::npos) {
      if (is_stress_wrong(e.value)) c.finding("wrong stress in audio_replace_latin %s\r\n", e.key);
    } else if (e.value && !in_nocase(kUnstressedLatin, e.key)) {
      c.finding("missing stress in audio_replace_latin %s %s\r\n", e.key, v);
    }
    if (!e.value) c.finding("missing comment in audio_replace_latin %s\r\n", e.key);
    if (e.key.find('`') != std::string_view::npos) c.finding("stress in word in audio_replace_latin %s\r\n", e.key);
    if (have_previous && cp1251::icmp(previous, e.key) == 0)
      c.finding("DUPL in same file audio_replace_latin %s\r\n", e.key);
    if (v.find('_') != std::string_view::npos) c.finding("UNDERSCORE in comment in audio_replace_latin %s\r\n", e.key);
    if (!v.empty() && ascii_space.has(v.back()))
      c.finding("audio_replace_latin comment ENDING WITH SPACE %s\r\n", e.key);
    previous = e.key;
    have_previous = true;
  }
}

}  // namespace

int run_maintainer_checks() {
  Checker c;
  general_checks(c);
  // Loaded once for both passes; the first goes through the whole list before the second starts.
  std::vector<Entry> no = entries_of("b_str_concat_NO");
  concat_no_first_pass(c, no);
  concat_no_second_pass(c, no);
  concat_comments(c, entries_of("b_str_concat"), "Missing comment in stress_concat %s\r\n",
                  "Token not starting with number in stress_concat %s\r\n");
  concat_comments(c, entries_of("b_str_concat_ERR"), "Missing comment in stress_concat_ERR %s\r\n",
                  "Token not starting with number in stress_concat_ERR %s\r\n");
  audio_latin(c, entries_of("b_audio_replace_latin"));
  return c.boxes;
}

}  // namespace wb
