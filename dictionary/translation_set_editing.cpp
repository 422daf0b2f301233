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
#include "base/shell_state.h"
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
constexpr long kRankPositions = 160000;

std::u16string w(std::string_view text_1251) { return cp1251::to_utf16(text_1251); }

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

// Step 10.7: the key word of the translation and its class; false stops.
bool key_word_test(int set, const std::string& translation) {
  const int group = c_glob[size_t(set)].group;
  const bool nth = set >= c_set::kNthWordFirst && set <= c_set::kNthWordLast;
  const WordClass c = class_of_group(group);
  if (!nth && c == WordClass::none) return true;
  const int n = nth ? set - c_set::kNthWordFirst + 2 : 1;
  char16_t word[128];
  if (!Get_Nth_Token(n, w(translation), word, 128)) return false;
  if (nth) {
    std::u16string question = u"\"" + std::u16string(word) + u"\" " + w("ли е ключовата дума?\r\n"_cp);
    if (question.size() > 127) question.resize(127);
    if (!ask(question)) return false;
  }
  const std::string word_1251 = cp1251::from_utf16(word);
  if (passes(c, word_1251.c_str())) return true;
  return ask(w("НЕЕКСЛУЗИВЕН СЕТ. Искате ли да добавите?\r\n\r\n"_cp) + w(translation));
}

// The log line of an edit (before its line end and totals).
std::string log_line(const std::string& key, const WordPair* found, PairEdit what, const std::string& translation,
                     bool has_translation) {
  const std::string old = found && found->value.get() ? found->value.get() : "";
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

// Step 10.4: the same translation already in a slot of the family.
bool same_sense_test(int receiving, const std::string& key, const std::string& translation) {
  int first = receiving;
  while (!is_family_first(first)) --first;
  for (int s = first; s < family_end(first); ++s) {
    const WordPair* f = find_in_c(s, key.c_str());
    if (f && f->value && cp1251::icmp(f->value, translation.c_str()) == 0)
      return ask(w("Вече съществува в същия синсет. Искате ли да го добавите?\r\n\r\n"_cp) + w(translation));
  }
  return true;
}

}  // namespace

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
  const size_t n_units = std::min(end - at, capacity ? capacity - 1 : 0);
  if (capacity == 0) return 1;
  std::copy_n(text.begin() + long(at), n_units, out);
  out[n_units] = 0;
  return 1;
}

bool is_family_first(int set) {
  if (set <= 0) return true;
  const TranslationSetInfo& a = c_glob[size_t(set - 1)];
  const TranslationSetInfo& b = c_glob[size_t(set)];
  return a.group != b.group || a.sense != b.sense;
}

int family_end(int set) {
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

bool write_rank_report(const std::filesystem::path& folder, RankCoverage& coverage) {
  std::vector<uint8_t> marked(size_t(kRankPositions / 8), 0);
  for (int s = 0; s < gl_cct; ++s) {
    if (outside_rank_report(s)) continue;
    const TranslationSetInfo& c = c_glob[size_t(s)];
    for (long i = 0; i < c.count; ++i) {
      const WordPair* e = find_in_m(0, c.first[i].key);
      if (!e || !e->value) continue;
      char* end = nullptr;
      errno = 0;
      const long r = std::strtol(e->value, &end, 10);
      if (end == e->value || errno || r < 1 || r > kRankPositions) continue;
      marked[size_t((r - 1) / 8)] |= uint8_t(1u << ((r - 1) % 8));
    }
  }
  coverage = {};
  std::string file;
  file.reserve(size_t(kRankPositions) * 9);
  char line[48];
  long running = 0;
  for (long pos = 1; pos <= kRankPositions; ++pos) {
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
  coverage.ranks = running;
  return save_file_or_say(folder / "C_TEMP_RANK.txt", file);
}

EditOutcome write_to_c(int named, uint8_t next_free, uint8_t lower_case) {
  if (named < 0 || named >= gl_cct) {
    oops(kNoSuchTarget);
    return EditOutcome::none;
  }
  // Step 1.
  if (hReFocus) SetFocusWB(hReFocus);
  if (!may_start(true)) return EditOutcome::none;
  // Step 2: the room of the named set.
  const bool last = named == gl_cct - 1;
  if (!room_for_edit(c_glob[size_t(named)].count, c_glob[size_t(named)].room, last)) return EditOutcome::none;

  // Step 3: the key.
  std::optional<Selection> sel = first_text(hBigReRight);
  if (!sel) return EditOutcome::none;
  if (!selection_in_1251(hBigReRight)) return EditOutcome::none;
  std::string key = sel->text;
  if (!key_form(key)) return EditOutcome::none;
  if (key.empty()) {
    oops(kNoText);
    return EditOutcome::none;
  }
  if (!key_fits_file(key)) return EditOutcome::none;
  // Step 4.
  if (ascii_punct.has(key.back()) && !ask(std::u16string(kSentenceMark) + w(key))) return EditOutcome::none;

  // Step 5: the translation sources.
  const SourcePick pick = pick_source({gl_PRINT_DOWN ? nullptr : hBigReLeft, hInfo ? hInfoReBot : nullptr,
                                       hInfo ? hInfoReTop : nullptr, hMachine ? hMachineRe : nullptr, hBigReBot,
                                       hBgText ? hBgTextRe : nullptr});
  if (pick.refused) return EditOutcome::none;

  // Step 6: no translation in an ordinary set: the key is deleted.
  PairEdit what = PairEdit::add;
  bool decided = false;
  if ((!pick.pane || is_toggle(named)) && !takes_no_translation(named) && !next_free) {
    if (const WordPair* f = find_in_c(named, key.c_str())) {
      if (!is_toggle(named)) {
        const std::string q = "\"" + key + "\" " + std::string("вече съществува, но не сте избрали дефиниция. "
                                                               "Искате ли да я изтриете?\r\n\r\n"_cp) +
                              " " + (f->value.get() ? f->value.get() : "");
        if (!ask(w(q))) return EditOutcome::none;
      }
      what = PairEdit::remove;
      decided = true;
    }
  }

  // Step 7.
  colour_selection(hBigReRight, sel->min, sel->max, true);

  // Step 8: the receiving set.
  int receiving = named;
  if (next_free && is_family_first(named) && !never_searched(named)) {
    receiving = -1;
    for (int s = named; s < family_end(named); ++s)
      if (!find_in_c(s, key.c_str())) {
        receiving = s;
        break;
      }
    if (receiving < 0) {
      oops(w("Няма повече слотове! Изтрийте слот и опитайте пак."_cp));
      return EditOutcome::none;
    }
    if (receiving != named &&
        !room_for_edit(c_glob[size_t(receiving)].count, c_glob[size_t(receiving)].room, receiving == gl_cct - 1))
      return EditOutcome::none;
  }
  TranslationSetInfo& set = c_glob[size_t(receiving)];
  const WordPair* found = find_in_c(receiving, key.c_str());

  // Step 9.
  if (found && !decided) {
    switch (ask_existing(key, found->value.get() ? found->value.get() : "")) {
      case ExistingKey::update: what = PairEdit::update; break;
      case ExistingKey::remove: what = PairEdit::remove; break;
      case ExistingKey::stop: return EditOutcome::none;
    }
  }

  // Step 10: the translation.
  std::string translation;
  const bool has_translation = what != PairEdit::remove && !takes_no_translation(receiving);
  if (has_translation) {
    if (!pick.pane) {
      oops(kNoDefinition);
      return EditOutcome::none;
    }
    if (!selection_in_1251(pick.pane)) return EditOutcome::none;
    translation = pick.sel.text;
    trim_second_text(translation);
    if (translation.empty()) {
      oops(kNoDefinition);
      return EditOutcome::none;
    }
    if (!ascii_cyrillic_rus.has(translation[0]) &&
        !ask(w("Преводът не започва с кирилица! Искате ли да го добавите?"_cp)))
      return EditOutcome::none;
    if (!same_sense_test(receiving, key, translation)) return EditOutcome::none;
    const size_t longer_by = receiving == c_set::kHard ? kLongerByHard : kLongerBy;
    if (translation.size() > key.size() + longer_by &&
        !ask(w("Голяма разлика в дължините. Искате ли да го добавите?\r\n\r\n"_cp) + w(translation)))
      return EditOutcome::none;
    if (!join_second_text(translation)) return EditOutcome::none;
    if (translation.empty()) {
      oops(kNoDefinition);
      return EditOutcome::none;
    }
    if (!key_word_test(receiving, translation)) return EditOutcome::none;
    if (!value_fits_file(translation)) return EditOutcome::none;
  }

  // Step 11: the set as it will be; an addition needs a free slot.
  if (what == PairEdit::add && set.count >= set.room) {
    oops(receiving == gl_cct - 1 ? kLastSetFull : kSetFull);
    return EditOutcome::none;
  }
  std::string stored_key = key;
  if (lower_case) {
    cp1251::lower_in_place(stored_key);
    cp1251::lower_in_place(translation);
  }
  const WordPair record{stored_key.c_str(), has_translation ? translation.c_str() : nullptr};
  std::vector<WordPair> records = edited_pairs(set.first, set.count, found, what, record);

  // Step 12: the file first; the set changes only once it is written.
  const std::filesystem::path folder = set_folder();
  if (!save_list(folder, set.name, pairs_file_text(records))) return EditOutcome::none;
  const std::string removed = found && found->value.get() ? found->value.get() : "";
  const std::string line = log_line(key, found, what, translation, has_translation);
  commit_pairs(set.first, set.count, set.room, std::move(records), record);
  if (what != PairEdit::remove && pick.pane == hBigReBot && pick.sel.length() > 1)
    colour_selection(hBigReBot, pick.sel.min, pick.sel.max, true, false);

  // Steps 13-15.
  const SetTotals totals = translation_set_totals();
  char tail[96];
  std::snprintf(tail, sizeof tail, " %s %ld %ld\r\n", set.label, totals.real, totals.all);
  append_log(folder, line + tail);
  RankCoverage coverage;
  if (gl_SHOW_ONCE) {
    gl_SHOW_ONCE = 0;
    if (hBig != 0) p::window_host().check_menu_item(hBig, kItemShowOnce, false);
    if (!write_rank_report(folder, coverage)) coverage = {};
  }

  // Step 16.
  std::string result;
  if (what == PairEdit::remove) {
    std::snprintf(tail, sizeof tail, "%ld (total %ld)", set.count, totals.real);
    result = "\"" + key + "\" " + std::string("е изтрита!\r\r"_cp) + removed + std::string("\r\rброй:"_cp) + tail;
  } else {
    char counts[160];
    std::snprintf(counts, sizeof counts, "%ld (total %ld) (ranks %ld, 18-%ld, 28-%ld, 40-%ld)", set.count,
                  totals.real, coverage.ranks, coverage.r18, coverage.r28, coverage.r40);
    result = "\"" + key + "\"\r\r" + translation + std::string("\r\rброй:"_cp) + counts;
  }
  show_result(result);
  return what == PairEdit::remove ? EditOutcome::deleted : EditOutcome::stored;
}

}  // namespace wb
