#include "dictionary/english_list_editing.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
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

namespace {

// write_to_en's steps and what they find.
class EnglishListWriter final : public CurationWriter {
 public:
  explicit EnglishListWriter(int index) : index_(index) {}

 private:
  bool start() override;
  bool key() override;
  bool questions() override;
  bool room() override;
  bool rewrite() override;
  EditOutcome report() override;

  EnglishListInfo& list() const { return m_glob[size_t(index_)]; }

  const int index_;
  SourcePick pick_;
  std::string word_;
  const WordPair* found_ = nullptr;
  PairEdit what_ = PairEdit::add;
};

// The list exists and no search is running (the set folder does not matter
// here).
bool EnglishListWriter::start() {
  if (index_ < 0 || index_ >= gl_mct) {
    oops(kNoSuchTarget);
    return false;
  }
  return may_start(false);
}

// The source (the info window's lower pane only while current)
// and the word in key form.
bool EnglishListWriter::key() {
  pick_ =
      pick_source({hInfo && hReFocus == hInfoReBot ? hInfoReBot : nullptr, hMachine ? hMachineRe : nullptr,
                   hBigReBot, hBigReRight, gl_PRINT_DOWN ? nullptr : hBigReLeft});
  if (pick_.refused) return false;
  if (!pick_.pane) {
    oops(kNoText);
    return false;
  }
  if (!selection_in_1251(pick_.pane)) return false;
  word_ = pick_.sel.text;
  if (!word_.empty() && word_.back() == '\r') word_.pop_back();
  return key_in_form(word_);
}

// The word coloured; a word already in the list asks what to do with it.
bool EnglishListWriter::questions() {
  colour_selection(pick_.pane, pick_.sel.min, pick_.sel.max, true);
  found_ = find_in_m(index_, word_.c_str());
  return !found_ || ask_pair_edit(word_, *found_, what_);
}

// An addition needs a free slot behind the list.
bool EnglishListWriter::room() {
  return free_slot(what_ == PairEdit::add, list().count, list().room, kSetFull);
}

// The file first; the list changes once it is written.
bool EnglishListWriter::rewrite() {
  EnglishListInfo& l = list();
  return rewrite_pairs(dir_alt, l.name, l.first, l.count, l.room, found_, what_, {word_.c_str(), nullptr});
}

// The result line: the word, its category and the list's counts.
EditOutcome EnglishListWriter::report() {
  const EnglishListTotals totals = english_list_totals();
  char tail[96];
  std::snprintf(tail, sizeof tail, "%ld (total %ld)", list().count, totals.real);
  const std::string category = list().category ? list().category : "";
  if (what_ == PairEdit::remove)
    show_result("\"" + word_ + "\" " + std::string("е изтрита!"_cp) + ", " + category + ", " + tail);
  else
    show_result("\"" + word_ + "\" " + category + ", " + tail);
  return what_ == PairEdit::remove ? EditOutcome::deleted : EditOutcome::stored;
}

}  // namespace

EditOutcome write_to_en(int index) {
  EnglishListWriter writer(index);
  return writer.run();
}

}  // namespace wb
