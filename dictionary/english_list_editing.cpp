#include "dictionary/english_list_editing.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/shell_state.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "text/cp1251.h"

namespace wb {

namespace {

using namespace editing;

bool outside_real_total(int list) { return list == 0 || list == 2 || list >= 25; }

}  // namespace

EnglishListTotals english_list_totals() {
  EnglishListTotals t;
  for (int i = 0; i < gl_mct; ++i) {
    t.all += m_glob[size_t(i)].count;
    if (!outside_real_total(i)) t.real += m_glob[size_t(i)].count;
  }
  return t;
}

EditOutcome write_to_en(int index) {
  if (index < 0 || index >= gl_mct) {
    oops(kNoSuchTarget);
    return EditOutcome::none;
  }
  // Step 1: no search running (the set folder does not matter here).
  if (!may_start(false)) return EditOutcome::none;

  // Step 2: the sources; the info window's lower pane only while current.
  const SourcePick pick =
      pick_source({hInfo && hReFocus == hInfoReBot ? hInfoReBot : nullptr, hMachine ? hMachineRe : nullptr,
                   hBigReBot, hBigReRight, gl_PRINT_DOWN ? nullptr : hBigReLeft});
  if (pick.refused) return EditOutcome::none;
  if (!pick.pane) {
    oops(kNoText);
    return EditOutcome::none;
  }

  // Steps 3-5: the word in key form.
  if (!selection_in_1251(pick.pane)) return EditOutcome::none;
  std::string word = pick.sel.text;
  if (!word.empty() && word.back() == '\r') word.pop_back();
  if (!key_form(word)) return EditOutcome::none;
  if (word.empty()) {
    oops(kNoText);
    return EditOutcome::none;
  }
  if (!key_fits_file(word)) return EditOutcome::none;
  if (ascii_punct.has(word.back()) && !ask(std::u16string(kSentenceMark) + cp1251::to_utf16(word)))
    return EditOutcome::none;

  // Step 6.
  colour_selection(pick.pane, pick.sel.min, pick.sel.max, true);

  // Step 7.
  EnglishListInfo& list = m_glob[size_t(index)];
  const WordPair* found = find_in_m(index, word.c_str());
  PairEdit what = PairEdit::add;
  if (found) {
    switch (ask_existing(word, found->value.get() ? found->value.get() : "")) {
      case ExistingKey::update: what = PairEdit::update; break;
      case ExistingKey::remove: what = PairEdit::remove; break;
      case ExistingKey::stop: return EditOutcome::none;
    }
  }

  // Step 8: an addition needs a free slot behind the list.
  if (what == PairEdit::add && list.count >= list.room) {
    oops(kSetFull);
    return EditOutcome::none;
  }
  const WordPair record{word.c_str(), nullptr};
  std::vector<WordPair> records = edited_pairs(list.first, list.count, found, what, record);

  // Steps 9-10: the file first; the list changes once it is written.
  if (!save_list(dir_alt, list.name, pairs_file_text(records))) return EditOutcome::none;
  commit_pairs(list.first, list.count, list.room, std::move(records), record);

  // Steps 11-12.
  const EnglishListTotals totals = english_list_totals();
  char tail[96];
  std::snprintf(tail, sizeof tail, "%ld (total %ld)", list.count, totals.real);
  const std::string category = list.category ? list.category : "";
  if (what == PairEdit::remove)
    show_result("\"" + word + "\" " + std::string("е изтрита!"_cp) + ", " + category + ", " + tail);
  else
    show_result("\"" + word + "\" " + category + ", " + tail);
  return what == PairEdit::remove ? EditOutcome::deleted : EditOutcome::stored;
}

}  // namespace wb
