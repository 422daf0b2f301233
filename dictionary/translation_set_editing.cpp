/*
 * Adds, replaces or deletes one key and its translation in a numbered set, asking the maintainer
 * about doubtful input on the way. write_to_c makes one TranslationSetWriter per edit; its
 * inherited run() drives the steps, which hand their findings on through the object's fields. The
 * steps build on one another: the key finds the existing pair, that pair decides the kind of edit,
 * and the kind decides whether a translation and a free slot are needed. Once the set's file is
 * rewritten, the totals are recounted, a log line is appended and the rank report is written if it
 * was asked for.
 */
#include "dictionary/translation_set_editing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "foundation/char_classes.h"
#include "foundation/file_replace.h"
#include "foundation/list_store_types.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "platform/box_title.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/window_host.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace p = platform;
using namespace editing;

constexpr size_t kLongerBy = 15, kLongerByHard = 40;
constexpr const char* kNoComment = "(NO COMMENT - hard2 or hard3)";
// A multiple of 8, so the bitmap of write_rank_report is exactly 20,000 bytes with one bit per
// rank.
constexpr long kRankPositions = 160000;

std::u16string w(std::string_view text_1251) { return cp1251::to_utf16(text_1251); }

// Takes set numbers, not group numbers. For these sets receiving_set ignores the next-free-slot
// flag and uses the named set itself.
bool never_searched(int set) {
  switch (set) {
    case 331: case 333: case 335: case 337:
    case 481: case 482: case 483:
    case c_set::kHard: case c_set::kHard2: case c_set::kHard3:
      return true;
    default:
      return false;
  }
}
bool takes_no_translation(int set) { return set == c_set::kHard2 || set == c_set::kHard3; }
// A key already in one of these sets is removed without a question when the set is named again,
// even if a translation is selected.
bool is_toggle(int set) { return set == c_set::kCandidate1 || set == c_set::kCandidate2; }

// Groups left out of the real total: candidates, the "all_" sets, the
// negative, error, suspicious and "hard" sets.
bool outside_real_total(int group) {
  switch (group) {
    case 37: case 38: case 39: case 40: case 41: case 60: case 61:
    case 63: case 64: case 65: case 66: case 67: case 68:
      return true;
    default:
      return false;
  }
}

// Groups whose keys the rank report leaves out.
bool outside_rank_report(int set) {
  // Mixes two numberings: the group of the set, and the set number itself from kHard up. The set
  // must be a valid index into c_glob.
  const int g = c_glob[size_t(set)].group;
  return g == 60 || g == 61 || (g >= 63 && g <= 65) || set >= c_set::kHard;
}

// The part-of-speech class the key word of a group must pass; none for the
// groups without a test.
enum class WordClass { none, noun, adjective, adverb, verb_az, verb_da, verb };
WordClass class_of_group(int group) {
  switch (group) {
    case 0: case 43: return WordClass::noun;
    case 7: case 24: case 45: case 46: return WordClass::adjective;
    case 10: case 47: return WordClass::adverb;
    case 13: return WordClass::verb_az;
    case 14: return WordClass::verb_da;
    case 48: return WordClass::verb;
    default: return WordClass::none;
  }
}
bool passes(WordClass c, const char* word) {
  switch (c) {
    case WordClass::noun: return IsOnlyAsciiType(word, ascii_noun) != 0;
    case WordClass::adjective: return IsOnlyAsciiType(word, ascii_adj) != 0;
    case WordClass::adverb: return TypeHas(word, kTypeAdverb188) != 0;
    case WordClass::verb_az: return IsOnlyAsciiType(word, ascii_verb_az) != 0;
    case WordClass::verb_da: return IsOnlyAsciiType(word, ascii_verb_da) != 0;
    case WordClass::verb: return IsOnlyAsciiType(word, ascii_verb) != 0;
    case WordClass::none: return true;
  }
  return true;
}

// The key word of the translation and its class; false stops.
bool key_word_test(int set, const std::string& translation) {
  const int group = c_glob[size_t(set)].group;
  const bool nth = set >= c_set::kNthWordFirst && set <= c_set::kNthWordLast;
  const WordClass c = class_of_group(group);
  if (!nth && c == WordClass::none) return true;
  // Set 42 tests the 2nd word and set 45 the 5th; a set outside that range tests the 1st.
  const int n = nth ? set - c_set::kNthWordFirst + 2 : 1;
  char16_t word[128];
  // With too few words Get_Nth_Token has already shown its own box, so this only stops the edit.
  if (!Get_Nth_Token(n, w(translation), word, 128)) return false;
  if (nth) {
    std::u16string question = u"\"" + std::u16string(word) + u"\" " + w("ли е ключовата дума?\r\n"_cp);
    if (question.size() > 127) question.resize(127);
    if (!ask(question)) return false;
  }
  const std::string word_1251 = cp1251::from_utf16(word);
  if (passes(c, word_1251.c_str())) return true;
  // Failing the class test is not a refusal: the maintainer may still store the pair.
  return ask(w("НЕЕКСЛУЗИВЕН СЕТ. Искате ли да добавите?\r\n\r\n"_cp) + w(translation));
}

// The log line of an edit (before its line end and totals).
std::string log_line(const std::string& key, const WordPair* found, PairEdit what, const std::string& translation,
                     bool has_translation) {
  const std::string old = found && found->value.get() ? found->value.get() : "";
  // Separates a key stored with a value from a key stored alone; old is empty in the second case,
  // and also when the key was not found.
  const bool had = found && found->value;
  switch (what) {
    case PairEdit::add:
      return key + " " + (has_translation ? translation : kNoComment);
    case PairEdit::update:
      if (had && has_translation) return key + " (REPL) " + old + "->" + translation;
      if (had) return key + " (ERROR!!!) (REPL) " + old + "->" + kNoComment;
      return key + " (REPLACING) " + kNoComment;
    case PairEdit::remove:
      return had ? key + " -" + old : key + " -";
  }
  return key;
}

// The log: a failure is offered again until the maintainer says No.
void append_log(const std::filesystem::path& folder, const std::string& line) {
  // By now the set and its file are already changed, so answering No loses the log line but not
  // the edit.
  for (;;) {
    std::string why;
    int err = 0;
    if (p::append_file_replacing(folder / "cdate.txt", line, &why, &err)) return;
    char text[512];
    std::snprintf(text, sizeof text,
                  "\r\nCannot open %s, reason: %s, (errno = %d). Nothing was added to the log file.\r\nTry again?",
                  "cdate.txt", why.c_str(), err);
    if (p::message_box(0, cp1251::utf8_to_utf16(text), p::kOopsTitleW, p::MB_YESNO | p::MB_ICONQUESTION) !=
        p::IDYES)
      return;
  }
}

// The same translation already in a slot of the family.
bool same_sense_test(int receiving, const std::string& key, const std::string& translation) {
  // Steps back to the start of the family, because the receiving slot may lie in its middle. Set 0
  // counts as a family start, which ends the walk.
  int first = receiving;
  while (!is_family_first(first)) --first;
  for (int s = first; s < family_end(first); ++s) {
    const WordPair* f = find_in_c(s, key.c_str());
    // The first match asks, and that answer ends the test, so several matching slots give one
    // question. The receiving slot is compared too, so replacing a translation with an equal one
    // also asks.
    if (f && f->value && cp1251::icmp(f->value, translation.c_str()) == 0)
      return ask(w("Вече съществува в същия синсет. Искате ли да го добавите?\r\n\r\n"_cp) + w(translation));
  }
  return true;
}

}  // namespace

// Skips n - 1 blanks, then copies up to the next blank or comma. From "ab, cd ef" the 1st word is
// "ab" and the 2nd "cd". Two blanks in a row, or a blank at the end, give an empty word and still
// return 1.
uint8_t Get_Nth_Token(int n, std::u16string_view text, char16_t* out, size_t capacity) {
  size_t at = 0;
  for (int i = 1; i < n; ++i) {
    const size_t blank = text.find(u' ', at);
    if (blank == std::u16string_view::npos) {
      oops(w("Няма толкова думи в дефиницията. Опитайте пак."_cp));
      return 0;
    }
    at = blank + 1;
  }
  size_t end = at;
  while (end < text.size() && text[end] != u' ' && text[end] != u',') ++end;
  // The test of capacity keeps capacity - 1 from wrapping round when the buffer has no room at
  // all.
  const size_t n_units = std::min(end - at, capacity ? capacity - 1 : 0);
  if (capacity == 0) return 1;
  std::copy_n(text.begin() + long(at), n_units, out);
  out[n_units] = 0;
  return 1;
}

bool is_family_first(int set) {
  // Keeps the look at the previous set from reading before the start of c_glob.
  if (set <= 0) return true;
  const TranslationSetInfo& a = c_glob[size_t(set - 1)];
  const TranslationSetInfo& b = c_glob[size_t(set)];
  return a.group != b.group || a.sense != b.sense;
}

int family_end(int set) {
  // The result is one past the last member: a family of sets 10 to 12 gives 13. The bound gl_cct
  // is tested first, so is_family_first is not asked about a set past the table.
  int end = set + 1;
  while (end < gl_cct && !is_family_first(end)) ++end;
  return end;
}

SetTotals translation_set_totals() {
  SetTotals t;
  for (int s = 0; s < gl_cct; ++s) {
    const TranslationSetInfo& c = c_glob[size_t(s)];
    t.all += c.count;
    if (!outside_real_total(c.group)) t.real += c.count;
  }
  return t;
}

// Works in two passes: the first marks in a bitmap the rank of each key that has one, the second
// walks the positions in order, writing a line for each and keeping a running count. A rank
// reached through several sets sets the same bit and so counts once.
bool write_rank_report(const std::filesystem::path& folder, RankCoverage& coverage) {
  std::vector<uint8_t> marked(size_t(kRankPositions / 8), 0);
  for (int s = 0; s < gl_cct; ++s) {
    if (outside_rank_report(s)) continue;
    const TranslationSetInfo& c = c_glob[size_t(s)];
    for (long i = 0; i < c.count; ++i) {
      const WordPair* e = find_in_m(0, c.first[i].key);
      if (!e || !e->value) continue;
      char* end = nullptr;
      // strtol sets errno on overflow but does not clear it on success, so an older error would
      // otherwise reject a good rank.
      errno = 0;
      const long r = std::strtol(e->value, &end, 10);
      // Skips values that do not begin with a number, overflow, or lie outside 1 to 160,000; text
      // after the number is accepted.
      if (end == e->value || errno || r < 1 || r > kRankPositions) continue;
      // Ranks start at 1 and bits at 0: rank 10 is bit 1 of byte 1, since 9 / 8 = 1 and 9 % 8 = 1.
      marked[size_t((r - 1) / 8)] |= uint8_t(1u << ((r - 1) % 8));
    }
  }
  coverage = {};
  std::string file;
  file.reserve(size_t(kRankPositions) * 9);
  char line[48];
  long running = 0;
  for (long pos = 1; pos <= kRankPositions; ++pos) {
    // Read before this position is counted, so r18 covers positions 1 to 18,003; the two limits
    // below work the same way.
    if (pos == 18004) coverage.r18 = running;
    if (pos == 28007) coverage.r28 = running;
    if (pos == 40419) coverage.r40 = running;
    if (marked[size_t((pos - 1) / 8)] & (1u << ((pos - 1) % 8))) {
      ++running;
      std::snprintf(line, sizeof line, "%ld  %ld\r\n", pos, running);
    } else {
      std::snprintf(line, sizeof line, "%ld\r\n", pos);
    }
    file += line;
  }
  // The coverage is complete before the file is saved, so a false result can still leave figures
  // in it; the caller clears them.
  coverage.ranks = running;
  return save_file_or_say(folder / "C_TEMP_RANK.txt", file);
}

namespace {

// write_to_c's steps and what they find.
class TranslationSetWriter final : public CurationWriter {
 public:
  TranslationSetWriter(int named, uint8_t next_free, uint8_t lower_case)
      : named_(named), next_free_(next_free), lower_case_(lower_case) {}

 private:
  bool start() override;
  bool key() override;
  bool questions() override;
  bool room() override;
  bool rewrite() override;
  EditOutcome report() override;

  bool no_translation_question();
  bool receiving_set();
  bool existing_key_question();
  bool translation_questions();
  void rank_report_once();

  const int named_;
  const uint8_t next_free_, lower_case_;
  Selection sel_;
  std::string key_;
  SourcePick pick_;
  // Stays an addition unless no_translation_question or ask_pair_edit settles on something else.
  PairEdit what_ = PairEdit::add;
  // Set when the deletion is already settled, so that existing_key_question does not ask a second
  // time.
  bool decided_ = false;
  // The set that is really edited. It can differ from named_ after the search for a free slot, and
  // means nothing before receiving_set has run.
  int receiving_ = 0;
  // The pair as it stands in the receiving set, or null when the key is absent there. Its old
  // value must be read before rewrite_pairs changes the set.
  const WordPair* found_ = nullptr;
  std::string translation_;
  bool has_translation_ = false;
  std::string removed_;
  SetTotals totals_;
  RankCoverage coverage_;

  TranslationSetInfo& set() const { return c_glob[size_t(receiving_)]; }
};

// The set exists, no search is running, and the named set has room.
bool TranslationSetWriter::start() {
  // Must come first: the lines below index c_glob with this number.
  if (named_ < 0 || named_ >= gl_cct) {
    oops(kNoSuchTarget);
    return false;
  }
  if (hReFocus) SetFocusWB(hReFocus);
  if (!may_start(true)) return false;
  const bool last = named_ == gl_cct - 1;
  return room_for_edit(c_glob[size_t(named_)].count, c_glob[size_t(named_)].room, last);
}

// The English key from the text pane, in key form.
bool TranslationSetWriter::key() {
  std::optional<Selection> sel = first_text(hBigReRight);
  if (!sel) return false;
  if (!selection_in_1251(hBigReRight)) return false;
  sel_ = std::move(*sel);
  key_ = sel_.text;
  return key_in_form(key_);
}

// The translation source, the receiving set and the doubts.
bool TranslationSetWriter::questions() {
  // Entries are null for panes whose window is closed, and for the left pane while gl_PRINT_DOWN
  // is on.
  pick_ = pick_source({gl_PRINT_DOWN ? nullptr : hBigReLeft, hInfo ? hInfoReBot : nullptr,
                       hInfo ? hInfoReTop : nullptr, hMachine ? hMachineRe : nullptr, hBigReBot,
                       hBgText ? hBgTextRe : nullptr});
  if (pick_.refused) return false;
  if (!no_translation_question()) return false;
  colour_selection(hBigReRight, sel_.min, sel_.max, true);
  // The order matters: receiving_set finds the existing pair, the next question uses it to settle
  // what_, and translation_questions depends on both.
  return receiving_set() && existing_key_question() && translation_questions();
}

// No translation in an ordinary set: the key is deleted.
bool TranslationSetWriter::no_translation_question() {
  // Leaves the edit alone when an ordinary set has a translation, when the set holds keys alone,
  // and when a free slot is wanted, since that search looks for a slot without the key.
  if ((pick_.pane && !is_toggle(named_)) || takes_no_translation(named_) || next_free_) return true;
  const WordPair* f = find_in_c(named_, key_.c_str());
  // An absent key cannot be deleted. The edit stays an addition, and translation_questions refuses
  // it if no pane gave a translation.
  if (!f) return true;
  if (!is_toggle(named_)) {
    const std::string q = "\"" + key_ + "\" " +
                          std::string(
                              "вече съществува, но не сте избрали дефиниция. "
                              "Искате ли да я изтриете?\r\n\r\n"_cp) +
                          " " + (f->value.get() ? f->value.get() : "");
    if (!ask(w(q))) return false;
  }
  what_ = PairEdit::remove;
  decided_ = true;
  return true;
}

// The receiving set, with the first free slot of the family.
bool TranslationSetWriter::receiving_set() {
  receiving_ = named_;
  // Without the flag, or when the named set is not the first of its family, the pair goes to the
  // named set. For a family of sets 10 to 12 with the key already in 10, the search gives 11. A
  // slot found this way does not hold the key, so the edit is an addition.
  if (next_free_ && is_family_first(named_) && !never_searched(named_)) {
    receiving_ = -1;
    for (int s = named_; s < family_end(named_); ++s)
      if (!find_in_c(s, key_.c_str())) {
        receiving_ = s;
        break;
      }
    if (receiving_ < 0) {
      oops(w("Няма повече слотове! Изтрийте слот и опитайте пак."_cp));
      return false;
    }
    // start() checked the room of the named set only, so a different slot needs its own check.
    if (receiving_ != named_ && !room_for_edit(set().count, set().room, receiving_ == gl_cct - 1))
      return false;
  }
  found_ = find_in_c(receiving_, key_.c_str());
  return true;
}

// A key already in the set asks what to do with it.
bool TranslationSetWriter::existing_key_question() {
  return !found_ || decided_ || ask_pair_edit(key_, *found_, what_);
}

// The translation and the doubts about it.
bool TranslationSetWriter::translation_questions() {
  has_translation_ = what_ != PairEdit::remove && !takes_no_translation(receiving_);
  if (!has_translation_) return true;
  if (!pick_.pane) {
    oops(kNoDefinition);
    return false;
  }
  if (!selection_in_1251(pick_.pane)) return false;
  translation_ = pick_.sel.text;
  trim_second_text(translation_);
  if (translation_.empty()) {
    oops(kNoDefinition);
    return false;
  }
  // Safe to index because the empty case has returned above.
  if (!ascii_cyrillic_rus.has(translation_[0]) &&
      !ask(w("Преводът не започва с кирилица! Искате ли да го добавите?"_cp)))
    return false;
  if (!same_sense_test(receiving_, key_, translation_)) return false;
  // Lengths are in bytes of Windows-1251. With a key of 5, a translation of 20 passes and one of
  // 21 asks; in kHard the question starts at 46.
  const size_t longer_by = receiving_ == c_set::kHard ? kLongerByHard : kLongerBy;
  if (translation_.size() > key_.size() + longer_by &&
      !ask(w("Голяма разлика в дължините. Искате ли да го добавите?\r\n\r\n"_cp) + w(translation_)))
    return false;
  if (!join_second_text(translation_)) return false;
  // Tested again because join_second_text works on the translation after the first test.
  if (translation_.empty()) {
    oops(kNoDefinition);
    return false;
  }
  return key_word_test(receiving_, translation_) && value_fits_file(translation_);
}

// An addition needs a free slot.
bool TranslationSetWriter::room() {
  return free_slot(what_ == PairEdit::add, set().count, set().room,
                   receiving_ == gl_cct - 1 ? kLastSetFull : kSetFull);
}

// The file first; the set changes only once it is written.
bool TranslationSetWriter::rewrite() {
  // Only the stored copy of the key is lowered; the log and the result box keep key_ as it was.
  // The translation is lowered in place, so they show it in lower case.
  std::string stored_key = key_;
  if (lower_case_) {
    cp1251::lower_in_place(stored_key);
    cp1251::lower_in_place(translation_);
  }
  const WordPair record{stored_key.c_str(), has_translation_ ? translation_.c_str() : nullptr};
  // The old value and the log line are taken before rewrite_pairs, which may change the pair that
  // found_ points to.
  removed_ = found_ && found_->value.get() ? found_->value.get() : "";
  const std::string line = log_line(key_, found_, what_, translation_, has_translation_);
  TranslationSetInfo& s = set();
  if (!rewrite_pairs(set_folder(), s.name, s.first, s.count, s.room, found_, what_, record)) return false;
  if (what_ != PairEdit::remove && pick_.pane == hBigReBot && pick_.sel.length() > 1)
    colour_selection(hBigReBot, pick_.sel.min, pick_.sel.max, true, false);
  // Recounted after the change, so the log and the result box include this edit.
  totals_ = translation_set_totals();
  char tail[96];
  std::snprintf(tail, sizeof tail, " %s %ld %ld\r\n", s.label, totals_.real, totals_.all);
  append_log(set_folder(), line + tail);
  rank_report_once();
  return true;
}

// With gl_SHOW_ONCE, the rank coverage report once.
void TranslationSetWriter::rank_report_once() {
  if (!gl_SHOW_ONCE) return;
  // Cleared before the report is written, so a failed report is not tried again at the next edit.
  gl_SHOW_ONCE = 0;
  if (hBig != 0) p::window_host().check_menu_item(hBig, kItemShowOnce, false);
  // A failed save can leave counted figures behind; zeros keep the result box from showing ranks
  // for a report that was not written.
  if (!write_rank_report(set_folder(), coverage_)) coverage_ = {};
}

// The result box and the counts.
EditOutcome TranslationSetWriter::report() {
  std::string result;
  char tail[160];
  if (what_ == PairEdit::remove) {
    std::snprintf(tail, sizeof tail, "%ld (total %ld)", set().count, totals_.real);
    result = "\"" + key_ + "\" " + std::string("е изтрита!\r\r"_cp) + removed_ + std::string("\r\rброй:"_cp) +
             tail;
  } else {
    // The rank figures are zeros unless this edit also wrote the report.
    std::snprintf(tail, sizeof tail, "%ld (total %ld) (ranks %ld, 18-%ld, 28-%ld, 40-%ld)", set().count,
                  totals_.real, coverage_.ranks, coverage_.r18, coverage_.r28, coverage_.r40);
    result = "\"" + key_ + "\"\r\r" + translation_ + std::string("\r\rброй:"_cp) + tail;
  }
  show_result(result);
  return what_ == PairEdit::remove ? EditOutcome::deleted : EditOutcome::stored;
}

}  // namespace

EditOutcome write_to_c(int named, uint8_t next_free, uint8_t lower_case) {
  TranslationSetWriter writer(named, next_free, lower_case);
  return writer.run();
}

}  // namespace wb
