// Maintainer mode: the explanatory entries of a Bulgarian word. Its lemmas
// (or, for a word the word list lacks, the word and then the forms of its
// guessed paradigms) are looked for in the explanatory list under every
// stressed spelling and key ending; each hit is printed with the word
// highlighted, into the notes' pane and the main window's bottom pane.
#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "dictionary/info/info_texts.h"
#include "dictionary/info/word_info_internal.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "morphology/queries_lemmas.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace wb::word_info {

namespace p = platform;
namespace lt = list_tables;

namespace {

constexpr p::COLORREF kGrey = 0x878787, kHighlight = 0xFF00AB;
constexpr uint32_t kColourBold = p::CFM_COLOR | p::CFM_BOLD;
constexpr int kLemmasUsed = 6;

bool same_word(const std::string& a, const std::string& b) { return cp1251::icmp(a.c_str(), b.c_str()) == 0; }

// The first spelling seen is kept and the order of arrival is the search order; look_up numbers
// candidates by their place in this list.
void add_candidate(std::vector<std::string>& list, const std::string& word) {
  for (const std::string& c : list)
    if (same_word(c, word)) return;
  list.push_back(word);
}

// Collects nothing: each hit goes straight to the panes. printed_ and last_candidate_ choose the
// heading, so hits must arrive candidate by candidate, with finish called once after the last.
class Printer {
 public:
  explicit Printer(Pane pane) : pane_(pane) {}

  void hit(size_t candidate_no, const std::string& candidate, const WordPair& entry) {
    // The bottom pane is emptied only at the first hit, so a search without hits leaves its old
    // text. When it is also the notes' pane it is not emptied but appended to.
    if (!printed_ && pane_ != hBigReBot && hBigReBot) p::set_text_ex(hBigReBot, u"", p::ST_DEFAULT);
    // The first hit never counts as a new candidate, even if its number is not 0, because it gets
    // the opening heading.
    const bool new_candidate = printed_ && candidate_no != last_candidate_;
    std::string text = std::string(entry.key) + " " +
                       (entry.value ? std::string(entry.value) : std::string("(липсва коментар)"_cp));
    // Must run before the search for marked words. It replaces bytes in place, so the positions
    // found later belong to the text as it is shown.
    prepare_explanation(text);
    std::vector<std::string> marked = {candidate, entry.key.get()};
    // The shortened copies also catch forms that differ in their last letters: 5 bytes add a cut
    // of 4, 6 bytes add cuts of 5 and 4. Shorter words get no cut, which would match too much.
    if (candidate.size() >= 5) marked.push_back(candidate.substr(0, candidate.size() - 1));
    if (candidate.size() >= 6) marked.push_back(candidate.substr(0, candidate.size() - 2));
    for (Pane out : {pane_, pane_ != hBigReBot ? hBigReBot : nullptr})
      if (out) print(out, new_candidate, text, marked);
    // Set only after both panes are done; set inside the loop, it would deny the second pane its
    // opening heading.
    printed_ = true;
    last_candidate_ = candidate_no;
  }

  bool printed() const { return printed_; }

  void finish() {
    if (!printed_) return;
    for (Pane out : {pane_, pane_ != hBigReBot ? hBigReBot : nullptr})
      if (out) {
        WordbenchShowMessage(out, "", 1);
        move_carret_to_the_start(out);
      }
  }

 private:
  void print(Pane out, bool new_candidate, const std::string& text, const std::vector<std::string>& marked) {
    CHARRANGE end;
    if (!printed_) {
      SelectReEnd(out, &end);
      append_coloured(out, "тълковен:"_cp, 1, kGrey, false);
    } else {
      WordbenchShowMessage(out, "", 1);
      if (new_candidate) append_coloured(out, "тълковен (друга лема):"_cp, 1, kGrey, false);
    }
    SelectReEnd(out, &end);
    // Taken after the heading, this is the pane position of the text's first byte. Windows-1251
    // has one byte per character, so at + i is the place of byte i.
    const long at = GetReEndOffset(out);
    ColorRangeOn(out, at, at, kColourBold, 0, 0);
    WordbenchShowMessage(out, text.c_str(), 1);
    for (const std::string& m : marked) {
      // An empty word would never move the search forward and the loop below would not end.
      if (m.empty()) continue;
      for (size_t i = cp1251::ifind(text, m); i != std::string::npos; i = cp1251::ifind(text, m, i + m.size()))
        ColorRangeOn(out, at + long(i), at + long(i + m.size()), kColourBold, kHighlight, 0);
    }
  }

  Pane pane_;
  bool printed_ = false;
  size_t last_candidate_ = 0;
};

// One pass over the candidates; the candidate numbers go on from `first_no`.
void look_up(Printer& printer, const std::vector<std::string>& candidates, size_t first_no) {
  const int row = lt::b_list_row("b_bulgarian_M");
  for (size_t n = 0; n < candidates.size(); ++n) {
    const std::string& candidate = candidates[n];
    for (const std::string& variant : explanatory_variants(candidate))
      for (std::string_view ending : explanatory_endings()) {
        const std::string key = variant + std::string(ending);
        if (const WordPair* e = find_in_b(row, key.c_str())) printer.hit(first_no + n, candidate, *e);
      }
  }
}

}  // namespace

// The upper pane replaces the lower one only if the run did not start in the upper pane and the
// word has no b_bulgarian_rtf entry.
Pane notes_pane(const RunContext& r) {
  if (r.source != hInfoReTop && r.report == hInfoReBot && hInfoReTop &&
      !find_in_b(lt::b_list_row("b_bulgarian_rtf"), r.token.c_str()))
    return hInfoReTop;
  return r.report;
}

void explanatory_entries(const RunContext& r) {
  if (!is_maintainer_mode() || gl_cancel || (r.source == hInfoReBot && r.stressed)) return;
  if (b_glob[size_t(lt::b_list_row("b_bulgarian_M"))].count == 0 || r.token.empty()) return;
  const char* token = r.token.c_str();
  std::vector<std::vector<std::string>> passes;
  std::vector<std::string> forms;
  // The call both counts the forms and fills the g_floor4 to g_nd4 range read below. A word that
  // is unknown and yields no forms falls through to the lemma branch.
  if (!find_in_b(lt::b_row::b_bulgarian, token) && get_all_possible_forms_SAMETYPE(token, 0) > 0) {
    for (const TokenCounter* f = g_floor4[kSlotSameType]; f && f < g_nd4[kSlotSameType]; ++f)
      if (f->text && *f->text) add_candidate(forms, f->text);
    // The word gets a pass of its own, so its guessed forms are searched only if it has no entry
    // itself.
    passes.push_back({r.token});
    add_candidate(forms, r.token);
    passes.push_back(std::move(forms));
  } else {
    LemmaSlot slots[16];
    const int n = GetLemmasAll(token, slots, 16);
    std::vector<std::string> lemmas;
    // At most six lemmas are used, and the word itself follows them unless it is already among
    // them, so the pass holds one to seven candidates.
    for (int i = 0; i < n && i < kLemmasUsed; ++i) add_candidate(lemmas, slots[i]);
    add_candidate(lemmas, r.token);
    passes.push_back(std::move(lemmas));
  }
  Printer printer(notes_pane(r));
  size_t numbered = 0;
  for (const std::vector<std::string>& pass : passes) {
    if (printer.printed()) break;
    look_up(printer, pass, numbered);
    // Numbers run on across passes: after a first pass of one word, the forms start at 1.
    numbered += pass.size();
  }
  printer.finish();
}

}  // namespace wb::word_info
