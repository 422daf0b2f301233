/*
 * Adds, updates or deletes one sentence pair in a sentence set, both in memory and in the set's
 * file. write_to_cs makes one SentenceSetWriter for each call and runs it; the overridden steps
 * pass their findings on in its members. key reads the English sentence, questions uses its mark
 * to choose the set and then finds the existing record and the Bulgarian text, and room, rewrite
 * and report work from those results, so the steps depend on that order. The records hold pointers
 * to text, which is why stored texts move into a session-long deque before a set refers to them.
 */
#include "dictionary/sentence_set_editing.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/dictionary_editing.h"
#include "foundation/file_replace.h"
#include "foundation/char_classes.h"
#include "foundation/list_compare.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace p = platform;
using namespace editing;

constexpr uint8_t kEllipsis = 0x85;  // the mark of a bulk sentence without one
constexpr size_t kBulgarianLongerBy = 15;
constexpr size_t kShortestBulgarianLine = 2;  // what the set reader accepts

// Texts of the records stored this session; the sets point into them.
std::deque<std::string>& stored_texts() {
  // A deque does not move its elements when it grows at the end, so pointers given out by keep
  // stay valid. In a vector, growth would move short strings and leave the sets with dangling
  // pointers.
  static std::deque<std::string> texts;
  return texts;
}
// The pointer is good until reset_sentence_set_editing clears the deque; a text replaced by a
// later update stays there until then.
const char* keep(std::string text) { return stored_texts().emplace_back(std::move(text)).c_str(); }

bool is_sentence_mark(uint8_t c) { return ascii_punct.has(char(c)); }

// The table of a family for a final mark.
SentenceFamilyTable& table_of(uint8_t family, uint8_t mark) {
  // Rows are families 0 to 2 and columns are the marks . ! ? and comma. Family 3 has no row, so
  // callers must turn to bulk_table for it before coming here.
  static SentenceFamilyTable* const tables[3][4] = {
      {&cs_glob, &cse_glob, &csq_glob, &csc_glob},
      {&cs_cust_glob, &cse_cust_glob, &csq_cust_glob, &csc_cust_glob},
      {&cs_globC, &cse_globC, &csq_globC, &csc_globC},
  };
  // Any other mark, such as ';' or ':', falls into column 0. Family 1 with '?' gives tables[1][2],
  // which is csq_cust_glob.
  const int column = mark == '!' ? 1 : mark == '?' ? 2 : mark == ',' ? 3 : 0;
  return *tables[family][column];
}

std::span<SentenceSetInfo> bulk_table() { return cs_glob_bulk; }

long family_total(uint8_t family) {
  long total = 0;
  // The bulk family is counted on its own because table_of has no row for it; for the others, one
  // mark per column reaches all four tables.
  if (family == 3) {
    for (const SentenceSetInfo& s : bulk_table()) total += s.count;
    return total;
  }
  for (uint8_t mark : {'.', '!', '?', ','})
    for (const SentenceSetInfo& s : table_of(family, mark)) total += s.count;
  return total;
}

// The final mark of a text, taken off it: a sentence mark (or, in the bulk
// family, the ellipsis); none gives 0.
uint8_t take_mark(std::string& text, bool bulk) {
  // back() on an empty string is undefined, so this test comes first. One byte at most is taken
  // off: a text that ends in two marks keeps the first of them as part of its text.
  if (text.empty()) return 0;
  const uint8_t last = uint8_t(text.back());
  if (is_sentence_mark(last) || (bulk && last == kEllipsis)) {
    text.pop_back();
    return last;
  }
  return 0;
}

// A record as a line of its set file and of the log.
std::string record_line(const SentencePair& r) {
  std::string line = r.en.get();
  line += char(r.en_mark);
  // With key "Stop", mark '!' and Bulgarian "Спри" with '!', the line is "Stop! Спри!" and a line
  // break. A Bulgarian mark of 0 means none and must not reach the file as a zero byte.
  if (r.bg) {
    line += ' ';
    line += r.bg;
    if (r.bg_mark) line += char(r.bg_mark);
  }
  return line + "\r\n";
}

// The log is a convenience: the set is stored all the same, and a log that
// cannot be written says so and stays as it was.
void append_log(const std::filesystem::path& folder, const std::string& line) {
  append_file_or_say(folder / "csdate.txt", line);
}

bool less3(const SentencePair& a, const SentencePair& b) { return cmp_alpha3(a, b) < 0; }

// Where the Bulgarian sentence comes from: bottom pane, Bulgarian text pane
// or the clipboard.
enum class Source { bottom, bgtext, clipboard };

std::u16string w(std::string_view text_1251) { return cp1251::to_utf16(text_1251); }

// The English key and its mark.
struct English {
  Selection sel;
  std::string key;
  uint8_t mark = 0;
};
std::optional<English> english_sentence(bool bulk) {
  std::optional<Selection> sel = first_text(hBigReRight);
  if (!sel || !selection_in_1251(hBigReRight)) return std::nullopt;
  English e{*sel, sel->text, 0};
  std::string& t = e.key;
  // A selection that runs to the line end brings the break along. It is dropped so that the last
  // byte is a quotation mark or final mark again; a selection of the break alone holds no text.
  if (!t.empty() && t.back() == '\r') {
    if (sel->length() == 1) {
      oops(kNoText);
      return std::nullopt;
    }
    t.pop_back();
  }
  // Squeezed blanks; quotation marks around it go.
  squeeze(t);
  // The closing quotation mark has to go before take_mark looks at the last byte: “Stop!” becomes
  // Stop! and then key Stop with mark '!'. One mark at most goes from each end, and emptiness is
  // tested again because the first removal may have used up the text.
  if (!t.empty() && (t.back() == '\x94' || t.back() == '"' || t.back() == '\x93')) t.pop_back();
  if (!t.empty() && (t[0] == '\x93' || t[0] == '\x94' || t[0] == '"')) t.erase(0, 1);
  remove_time_code(t);
  if (!key_form(t)) return std::nullopt;
  e.mark = take_mark(t, bulk);
  if (e.mark == 0) {
    // Bulk sentences get the ellipsis without a question, the other families a full stop after a
    // Yes. Either way the mark is not 0 from here on, and record_line relies on that when it
    // writes the mark untested.
    if (bulk) {
      e.mark = kEllipsis;
    } else {
      if (!ask(w("Избраното английско изречение е без препинателен знак. Искате ли да го добавите като "
                 "завършващо с точка?"_cp)))
        return std::nullopt;
      e.mark = '.';
    }
  }
  if (!key_fits_file(t)) return std::nullopt;
  return e;
}

}  // namespace

// Works in place from one pair of CRs to the next. "Hello", two CRs, "12", CR, "00:01 --> 00:02",
// CR, "there" becomes "Hello there": the first CR turns into the blank and everything from the
// second to the CR after the time line is erased.
void remove_time_code(std::string& t) {
  auto digits_only = [](std::string_view s) {
    // all_of is true for an empty range, so the emptiness test keeps an empty line from passing as
    // a number line.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  size_t from = 0;
  for (;;) {
    const size_t pair = t.find("\r\r", from);
    if (pair == std::string::npos) return;
    // Moves on by one byte only, so that in a run of three CRs the second and third are tried as a
    // pair too. After a cut this is the first byte behind the new blank.
    from = pair + 1;
    size_t start = pair + 2;
    size_t end = t.find('\r', start);
    // A number or time line counts only when a CR ends it, so without another CR there is nothing
    // left to cut.
    if (end == std::string::npos) return;
    if (digits_only(std::string_view(t).substr(start, end - start))) {
      start = end + 1;
      end = t.find('\r', start);
      if (end == std::string::npos) return;
    }
    // No time line follows, so this is an ordinary empty line and stays, even if a line of digits
    // comes after it.
    if (std::string_view(t).substr(start, end - start).find(" --> ") == std::string_view::npos) continue;
    t[pair] = ' ';
    t.erase(pair + 1, end + 1 - (pair + 1));
  }
}

// Records stored by rewrite point into these texts, so a set that still holds such a record must
// not be read after this call.
void reset_sentence_set_editing() { stored_texts().clear(); }

namespace {

// write_to_cs's steps and what they find.
class SentenceSetWriter final : public CurationWriter {
 public:
  SentenceSetWriter(int slot, uint8_t family) : slot_(slot), family_(family), bulk_(family == 3) {}

 private:
  bool start() override;
  bool key() override;
  bool questions() override;
  bool room() override;
  bool rewrite() override;
  EditOutcome report() override;

  bool pick_bulgarian_source();
  bool bulgarian_sentence();
  std::vector<SentencePair> edited_records(SentencePair& record);

  SentenceSetInfo& set() const { return *set_; }

  const int slot_;
  const uint8_t family_;
  const bool bulk_;
  English en_;
  Pane bgtext_ = nullptr;
  Selection bottom_, other_;
  Source source_ = Source::bottom;
  // Null until questions has chosen the set; set() dereferences it without a test, so the steps
  // before that must not call it.
  SentenceSetInfo* set_ = nullptr;
  // Points into the set's own records, null when the key is new. It is valid as a position only
  // until rewrite copies the sorted records back.
  SentencePair* found_ = nullptr;
  // Stays at update for a new key as well; an addition is told from an update by found_ being
  // null.
  ExistingKey what_ = ExistingKey::update;
  std::string bg_;
  uint8_t bg_mark_ = 0;
  // A copy, because the log and the result box need the record after its place in the set has been
  // overwritten.
  SentencePair removed_;
};

bool SentenceSetWriter::start() {
  // The slot is checked here because questions uses it as an index without a further test.
  const int sets = bulk_ ? gl_cs_bulk_ct : gl_csct;
  if (family_ > 3 || slot_ < 0 || slot_ >= sets) {
    oops(w("Няма такъв набор от изречения."_cp));
    return false;
  }
  return may_start(true);
}

// The English key from the text pane.
bool SentenceSetWriter::key() {
  std::optional<English> en = english_sentence(bulk_);
  if (!en) return false;
  en_ = std::move(*en);
  return true;
}

// The source, the set, the existing key and the Bulgarian
// sentence.
bool SentenceSetWriter::questions() {
  if (!pick_bulgarian_source()) return false;
  colour_selection(hBigReRight, en_.sel.min, en_.sel.max, true);
  std::span<SentenceSetInfo> table =
      bulk_ ? bulk_table() : std::span<SentenceSetInfo>(table_of(family_, en_.mark));
  set_ = &table[size_t(slot_)];
  const bool last_set = size_t(slot_) + 1 == table.size();
  if (!room_for_edit(set().count, set().room, last_set)) return false;
  // The lookup uses the key without its mark. In families 0 to 2 the mark has already chosen the
  // table, so "Stop!" and "Stop?" are separate records there; in the bulk table the same key with
  // another mark is the same record.
  found_ = const_cast<SentencePair*>(find_sentence(set(), en_.key.c_str()));
  if (found_) {
    what_ = ask_existing(en_.key, found_->bg ? found_->bg.get() : "");
    if (what_ == ExistingKey::stop) return false;
  }
  // A removal needs no Bulgarian sentence, so the short circuit skips reading and checking one.
  return what_ == ExistingKey::remove || bulgarian_sentence();
}

// The Bulgarian panes, else the clipboard.
bool SentenceSetWriter::pick_bulgarian_source() {
  bgtext_ = hBgText != 0 ? hBgTextRe : nullptr;
  bottom_ = selection_of(hBigReBot);
  other_ = selection_of(bgtext_);
  if (bottom_.length() > kSecondTextLimit || other_.length() > kSecondTextLimit) {
    oops(kTooLong);
    return false;
  }
  // A selection of a single character does not count. With 1 character in the bottom pane and 20
  // in the Bulgarian window, the window is the source.
  source_ = bottom_.length() > 1 ? Source::bottom : other_.length() > 1 ? Source::bgtext : Source::clipboard;
  if (source_ != Source::clipboard) return true;
  // This read only serves the question; bulgarian_sentence fetches the text again when it is
  // really used.
  char clip[kClipboardRead] = "";
  GetClipboardA(clip);
  if (!clip[0]) {
    oops(w("Не сте избрали дефиниция. Опитайте пак."_cp));
    return false;
  }
  return ask(w("Не сте избрали дефиниция. Искате ли да ползвате дефиниция от клипборда?\r\n\r\n"_cp) +
             w(clip));
}

// The Bulgarian sentence and its mark.
bool SentenceSetWriter::bulgarian_sentence() {
  const bool in_1251 = source_ == Source::bottom   ? selection_in_1251(hBigReBot)
                       : source_ == Source::bgtext ? selection_in_1251(bgtext_)
                                                   : clipboard_in_1251();
  if (!in_1251) return false;
  if (source_ == Source::bottom) {
    bg_ = bottom_.text;
  } else if (source_ == Source::bgtext) {
    bg_ = other_.text;
  } else {
    char clip[kClipboardRead] = "";
    // The clipboard may have changed since pick_bulgarian_source showed it, so it is tested for
    // empty a second time.
    GetClipboardAAndEmpty(clip);
    if (!clip[0]) {
      oops(w("Празен клипборд. Опитайте пак."_cp));
      return false;
    }
    bg_ = clip;
    // remove_time_code below recognises breaks only as CR.
    single_cr_breaks(bg_);
  }
  trim_second_text(bg_);
  remove_time_code(bg_);
  // Asks only when the Bulgarian text is the longer one: for a key of 20 bytes, 35 bytes pass
  // silently and 36 bring the question. The key has lost its mark by now, while bg_ still has its
  // own.
  if (bg_.size() > en_.key.size() + kBulgarianLongerBy &&
      !ask(w("Голяма разлика в дължините. Искате ли да го добавите?\r\n\r\n"_cp) + w(bg_)))
    return false;
  if (!join_second_text(bg_)) return false;
  bg_mark_ = take_mark(bg_, bulk_);
  if (bg_mark_ == 0) {
    if (bulk_) {
      bg_mark_ = kEllipsis;
    } else if (!ask(w("Избраното българско изречение е без препинателен знак. Искате ли да го добавите без "
                      "знак?"_cp))) {
      colour_selection(hBigReRight, en_.sel.min, en_.sel.max, false);
      return false;
    }
  }
  // The mark counts towards the length: one letter with a mark passes, one letter alone or an
  // empty text does not.
  if (bg_.size() + (bg_mark_ ? 1 : 0) < kShortestBulgarianLine) {
    oops(w("Българското изречение е прекалено кратко. Опитайте пак."_cp));
    return false;
  }
  return true;
}

// An addition needs a free slot.
bool SentenceSetWriter::room() {
  // An update reuses its record's place and a removal gives one back, so neither is held up by a
  // full set.
  return free_slot(what_ != ExistingKey::remove && !found_, set().count, set().room, kLastSetFull);
}

// The set as it will be, sorted.
std::vector<SentencePair> SentenceSetWriter::edited_records(SentencePair& record) {
  // Works on a copy, so the set itself is untouched if the file cannot be saved.
  std::vector<SentencePair> records(set().first, set().first + set().count);
  if (what_ == ExistingKey::remove) {
    // found_ points into the set, not into the copy; its distance from the first record is the
    // index in both.
    const auto at = records.begin() + (found_ - set().first);
    removed_ = *at;
    records.erase(at);
  } else if (found_) {
    records[size_t(found_ - set().first)] = record;
  } else {
    records.push_back(record);
  }
  // Records that compare equal under cmp_alpha3 keep their former order.
  std::stable_sort(records.begin(), records.end(), less3);
  return records;
}

// The file first; the set changes only once it is written.
bool SentenceSetWriter::rewrite() {
  // For now the record points into en_.key and bg_, which must not change until the kept copies
  // take over below.
  SentencePair record{en_.key.c_str(), bg_.c_str(), en_.mark, bg_mark_};
  std::vector<SentencePair> records = edited_records(record);
  std::string file;
  for (const SentencePair& r : records) file += record_line(r);
  const std::filesystem::path folder = set_folder();
  if (!save_list(folder, set().name, file)) return false;
  if (what_ != ExistingKey::remove) {
    const char* stored_key = keep(en_.key);
    const char* stored_bg = keep(bg_);
    // The sort may have moved the new record, so it is looked up by its English text instead of by
    // position.
    for (SentencePair& r : records)
      if (r.en == record.en) {
        r.en = stored_key;
        r.bg = stored_bg;
      }
    // Comes after the loop, which still compares with the old pointer.
    record.en = stored_key;
    record.bg = stored_bg;
  }
  // Writes over the set's own array. The one extra record of an addition fits because room has
  // asked for a free slot.
  std::copy(records.begin(), records.end(), set().first);
  set().count = long(records.size());
  // Additions, updates and removals leave lines of the same form; a removal logs the record that
  // went.
  append_log(folder, record_line(what_ == ExistingKey::remove ? removed_ : record));
  if (what_ != ExistingKey::remove && source_ == Source::bottom) {
    colour_selection(hBigReBot, bottom_.min, bottom_.max, true, false);
    if (other_.length() <= 0) p::ex_set_sel(hBigReBot, bottom_.max, bottom_.max);
  }
  return true;
}

// The result box and the counts.
EditOutcome SentenceSetWriter::report() {
  std::string box;
  const std::string& key = en_.key;
  char tail[64];
  // The total already includes this edit, since rewrite has set the new count.
  std::snprintf(tail, sizeof tail, " (total %ld)", family_total(family_));
  if (what_ == ExistingKey::remove) {
    box = "\"" + key + "\" " + std::string("е изтрита успешно\r\n\r\n"_cp) + " " +
          (removed_.bg ? removed_.bg.get() : "");
  } else {
    // The mark is added to a copy, so bg_ stays without it.
    std::string bg_shown = bg_;
    if (bg_mark_) bg_shown += char(bg_mark_);
    // An update gets the same wording as an addition, and both return stored.
    box = "\"" + key + char(en_.mark) + "\" " + std::string("е добавена успешно в SENTENCE.\r\n\r\n"_cp) +
          " " + bg_shown;
  }
  box += " " + std::string("\r\n\r\nброй:"_cp) + " " + std::to_string(set().count) + tail;
  p::message_box_a(0, box, "Done!", p::MB_OK | p::MB_ICONINFORMATION);
  return what_ == ExistingKey::remove ? EditOutcome::deleted : EditOutcome::stored;
}

}  // namespace

void write_to_cs(int slot, uint8_t family) {
  SentenceSetWriter writer(slot, family);
  writer.run();
}

}  // namespace wb
