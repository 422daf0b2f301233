#include "dictionary/sentence_set_editing.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/shell_state.h"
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
  static std::deque<std::string> texts;
  return texts;
}
const char* keep(std::string text) { return stored_texts().emplace_back(std::move(text)).c_str(); }

bool is_sentence_mark(uint8_t c) { return ascii_punct.has(char(c)); }

// The table of a family for a final mark.
SentenceFamilyTable& table_of(uint8_t family, uint8_t mark) {
  static SentenceFamilyTable* const tables[3][4] = {
      {&cs_glob, &cse_glob, &csq_glob, &csc_glob},
      {&cs_cust_glob, &cse_cust_glob, &csq_cust_glob, &csc_cust_glob},
      {&cs_globC, &cse_globC, &csq_globC, &csc_globC},
  };
  const int column = mark == '!' ? 1 : mark == '?' ? 2 : mark == ',' ? 3 : 0;
  return *tables[family][column];
}

std::span<SentenceSetInfo> bulk_table() { return cs_glob_bulk; }

long family_total(uint8_t family) {
  long total = 0;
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
  std::string line = r.en;
  line += char(r.en_mark);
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

// The Bulgarian source of step 6 on: bottom pane, Bulgarian text pane or
// the clipboard.
enum class Source { bottom, bgtext, clipboard };

std::u16string w(std::string_view text_1251) { return cp1251::to_utf16(text_1251); }

// Steps 2-5: the English key and its mark.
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
  if (!t.empty() && t.back() == '\r') {
    if (sel->length() == 1) {
      oops(kNoText);
      return std::nullopt;
    }
    t.pop_back();
  }
  // Squeezed blanks; quotation marks around it go.
  squeeze(t);
  if (!t.empty() && (t.back() == '\x94' || t.back() == '"' || t.back() == '\x93')) t.pop_back();
  if (!t.empty() && (t[0] == '\x93' || t[0] == '\x94' || t[0] == '"')) t.erase(0, 1);
  remove_time_code(t);
  if (!key_form(t)) return std::nullopt;
  e.mark = take_mark(t, bulk);
  if (e.mark == 0) {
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

void remove_time_code(std::string& t) {
  auto digits_only = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  size_t from = 0;
  for (;;) {
    const size_t pair = t.find("\r\r", from);
    if (pair == std::string::npos) return;
    from = pair + 1;
    size_t start = pair + 2;
    size_t end = t.find('\r', start);
    if (end == std::string::npos) return;
    if (digits_only(std::string_view(t).substr(start, end - start))) {
      start = end + 1;
      end = t.find('\r', start);
      if (end == std::string::npos) return;
    }
    if (std::string_view(t).substr(start, end - start).find(" --> ") == std::string_view::npos) continue;
    t[pair] = ' ';
    t.erase(pair + 1, end + 1 - (pair + 1));
  }
}

void reset_sentence_set_editing() { stored_texts().clear(); }

void write_to_cs(int slot, uint8_t family) {
  const bool bulk = family == 3;
  const int sets = bulk ? gl_cs_bulk_ct : gl_csct;
  if (family > 3 || slot < 0 || slot >= sets) {
    oops(w("Няма такъв набор от изречения."_cp));
    return;
  }
  if (!may_start(true)) return;

  // Steps 2-5.
  std::optional<English> en = english_sentence(bulk);
  if (!en) return;
  const std::string& key = en->key;

  // Step 6: the Bulgarian panes, else the clipboard.
  const Pane bgtext = hBgText != 0 ? hBgTextRe : nullptr;
  const Selection bottom = selection_of(hBigReBot);
  const Selection other = selection_of(bgtext);
  if (bottom.length() > kSecondTextLimit || other.length() > kSecondTextLimit) {
    oops(kTooLong);
    return;
  }
  const Source source = bottom.length() > 1 ? Source::bottom
                        : other.length() > 1 ? Source::bgtext
                                             : Source::clipboard;
  if (source == Source::clipboard) {
    char clip[kClipboardRead] = "";
    GetClipboardA(clip);
    if (!clip[0]) {
      oops(w("Не сте избрали дефиниция. Опитайте пак."_cp));
      return;
    }
    if (!ask(w("Не сте избрали дефиниция. Искате ли да ползвате дефиниция от клипборда?\r\n\r\n"_cp) +
             w(clip)))
      return;
  }

  // Steps 7-9.
  colour_selection(hBigReRight, en->sel.min, en->sel.max, true);
  std::span<SentenceSetInfo> table = bulk ? bulk_table() : std::span<SentenceSetInfo>(table_of(family, en->mark));
  SentenceSetInfo& set = table[size_t(slot)];
  const bool last_set = size_t(slot) + 1 == table.size();
  if (!room_for_edit(set.count, set.room, last_set)) return;

  // Step 10.
  SentencePair* found = const_cast<SentencePair*>(find_sentence(set, key.c_str()));
  ExistingKey what = ExistingKey::update;
  if (found) {
    what = ask_existing(key, found->bg ? found->bg : "");
    if (what == ExistingKey::stop) return;
  }

  // Step 11: the Bulgarian sentence and its mark.
  std::string bg;
  uint8_t bg_mark = 0;
  if (what != ExistingKey::remove) {
    const bool in_1251 = source == Source::bottom   ? selection_in_1251(hBigReBot)
                         : source == Source::bgtext ? selection_in_1251(bgtext)
                                                    : clipboard_in_1251();
    if (!in_1251) return;
    if (source == Source::bottom) {
      bg = bottom.text;
    } else if (source == Source::bgtext) {
      bg = other.text;
    } else {
      char clip[kClipboardRead] = "";
      GetClipboardAAndEmpty(clip);
      if (!clip[0]) {
        oops(w("Празен клипборд. Опитайте пак."_cp));
        return;
      }
      bg = clip;
      single_cr_breaks(bg);
    }
    trim_second_text(bg);
    remove_time_code(bg);
    if (bg.size() > key.size() + kBulgarianLongerBy &&
        !ask(w("Голяма разлика в дължините. Искате ли да го добавите?\r\n\r\n"_cp) + w(bg)))
      return;
    if (!join_second_text(bg)) return;
    bg_mark = take_mark(bg, bulk);
    if (bg_mark == 0) {
      if (bulk) {
        bg_mark = kEllipsis;
      } else if (!ask(w("Избраното българско изречение е без препинателен знак. Искате ли да го добавите без "
                        "знак?"_cp))) {
        colour_selection(hBigReRight, en->sel.min, en->sel.max, false);
        return;
      }
    }
    if (bg.size() + (bg_mark ? 1 : 0) < kShortestBulgarianLine) {
      oops(w("Българското изречение е прекалено кратко. Опитайте пак."_cp));
      return;
    }
  }

  // Step 12: the set as it will be; an addition needs a free slot.
  if (what != ExistingKey::remove && !found && set.count >= set.room) {
    oops(kLastSetFull);
    return;
  }
  std::vector<SentencePair> records(set.first, set.first + set.count);
  SentencePair removed;
  SentencePair record{key.c_str(), bg.c_str(), en->mark, bg_mark};
  if (what == ExistingKey::remove) {
    const auto at = records.begin() + (found - set.first);
    removed = *at;
    records.erase(at);
  } else if (found) {
    records[size_t(found - set.first)] = record;
  } else {
    records.push_back(record);
  }
  std::stable_sort(records.begin(), records.end(), less3);

  // Steps 13-15: the file first; the set changes only once it is written.
  std::string file;
  for (const SentencePair& r : records) file += record_line(r);
  const std::filesystem::path folder = set_folder();
  if (!save_list(folder, set.name, file)) return;
  if (what != ExistingKey::remove) {
    const char* stored_key = keep(key);
    const char* stored_bg = keep(bg);
    for (SentencePair& r : records)
      if (r.en == record.en) {
        r.en = stored_key;
        r.bg = stored_bg;
      }
    record.en = stored_key;
    record.bg = stored_bg;
  }
  std::copy(records.begin(), records.end(), set.first);
  set.count = long(records.size());
  append_log(folder, record_line(what == ExistingKey::remove ? removed : record));

  // Step 12 (colour) and 16: the bottom pane's selection.
  if (what != ExistingKey::remove && source == Source::bottom) {
    colour_selection(hBigReBot, bottom.min, bottom.max, true, false);
    if (other.length() <= 0) p::ex_set_sel(hBigReBot, bottom.max, bottom.max);
  }

  // Steps 17-18.
  std::string box;
  char tail[64];
  std::snprintf(tail, sizeof tail, " (total %ld)", family_total(family));
  if (what == ExistingKey::remove) {
    box = "\"" + key + "\" " + std::string("е изтрита успешно\r\n\r\n"_cp) + " " +
          (removed.bg ? removed.bg : "");
  } else {
    std::string bg_shown = bg;
    if (bg_mark) bg_shown += char(bg_mark);
    box = "\"" + key + char(en->mark) + "\" " + std::string("е добавена успешно в SENTENCE.\r\n\r\n"_cp) + " " +
          bg_shown;
  }
  box += " " + std::string("\r\n\r\nброй:"_cp) + " " + std::to_string(set.count) + tail;
  p::message_box_a(0, box, "Done!", p::MB_OK | p::MB_ICONINFORMATION);
}

}  // namespace wb
