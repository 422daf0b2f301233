// Maintainer mode: a grey stressed form selected in the info window's lower
// pane goes into the learned stress list, and the other corpus forms of
// its paradigms are offered with the same stress.
#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "corpus/rtf_cache.h"
#include "dictionary/info/info_texts.h"
#include "dictionary/info/word_info_internal.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "spelling/user_lists.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "text/cp1251.h"

namespace wb::word_info {

namespace p = platform;
namespace lt = list_tables;

namespace {

// The two guessed colours are how a form not yet learned is recognised. kStored differs from both,
// so a repainted form is not taken a second time.
constexpr p::COLORREF kGuessedGrey = 0x797979, kGuessedDark = 0x404040, kStored = 0xC3C3C3;

std::string without(std::string_view s, char drop) {
  std::string out;
  for (char c : s)
    if (c != drop) out += c;
  return out;
}

bool ask_w(std::u16string_view message, std::string_view shown) {
  return p::message_box(0, std::u16string(message) + cp1251::to_utf16(shown), u"",
                        p::MB_ICONQUESTION | p::MB_YESNO) == p::IDYES;
}

bool in_corpus(const char* form) {
  return find_in_b(lt::b_list_row("b_bulgarian_corpus"), form) != nullptr;
}

// same_class marks the forms that may be stored; the rest are only shown to the maintainer.
struct Offered {
  std::string form, stressed;
  bool same_class = false;
};

}  // namespace

// Builds two spellings of the selection, key without stress marks and stressed with them, and
// stores the pair. It then generates the key's forms, filters them and offers the rest in one
// question. Leaving at a later return does not undo the first pair.
void stress_log_step(const RunContext& r) {
  if (r.source != hInfoReBot || !hInfoReBot || !is_maintainer_mode() || !r.stressed) return;
  const std::string& sel = r.selection;
  if (sel.find(' ') != std::string::npos || sel.size() < 2) return;
  const p::COLORREF colour = hInfoReBot->get_char_format(p::SCF_SELECTION).color;
  if (colour != kGuessedGrey && colour != kGuessedDark) return;

  std::string key = without(sel, '`');
  // The spelling fix writes at most 127 bytes: a longer word is kept as it is.
  char corrected[256] = {};
  // corrected starts zeroed and the copy stops one byte short of its size, so it stays terminated
  // for the comparison below.
  if (sel.size() <= 127) fix_russian_charecters(sel.c_str(), corrected);
  else sel.copy(corrected, sizeof corrected - 1);
  std::string stressed = sel;
  if (cp1251::icmp(corrected, sel.c_str()) != 0 &&
      ask_w(u"Думата подлежи на корекция, коригираната ли да вкарам?\r\n\r\n", corrected))
    stressed = corrected;
  const size_t first = sel.find('\''), last = sel.rfind('\'');
  if (first != std::string::npos) {
    // True only if a vowel directly follows, which is where a stress mark stands. A trailing
    // apostrophe has nothing after it and gives false.
    auto vowel_after = [&](size_t i) {
      return i + 1 < sel.size() && ascii_cyrillic_vowel_stress.has(sel[i + 1]);
    };
    // Only the first and last apostrophes are tested; with a single one they are the same. Before
    // vowels they are stress marks and leave the key only. Otherwise the answer decides: yes keeps
    // the apostrophe in key and drops it from stressed, no does the reverse.
    if (vowel_after(first) && vowel_after(last)) {
      key = without(key, '\'');
    } else if (ask_w(u"В думата има апостроф, част от думата ли е (ДА), или е слабо ударение (НЕ)?\r\n\r\n",
                     corrected)) {
      stressed = without(stressed, '\'');
    } else {
      key = without(key, '\'');
    }
  }
  // The repaint depends on a result of 1, but the search for further forms goes on either way.
  if (add_to_log2(key.c_str(), stressed.c_str(), 1) == 1) {
    const p::CHARRANGE s = hInfoReBot->get_selection();
    ColorRangeOn(hInfoReBot, s.cpMin, s.cpMax, p::CFM_COLOR | p::CFM_BOLD, kStored, p::CFE_BOLD);
  }

  get_all_possible_forms_SAMETYPE(key.c_str(), key.size() <= 8 ? 1 : 0);
  // The texts are copied because the slot is shared storage, which another call for forms would
  // fill again.
  std::vector<std::string> forms;
  for (const TokenCounter* f = g_floor4[kSlotSameType]; f && f < g_nd4[kSlotSameType]; ++f)
    forms.emplace_back(f->text ? f->text : "");
  const int key_class = stress_ending_class(key.c_str());
  int in_corpus_count = 0;
  bool short_form = false;
  for (const std::string& f : forms)
    if (!f.empty() && in_corpus(f.c_str())) {
      ++in_corpus_count;
      short_form = short_form || f.size() <= 5;
    }
  // Asked only from 16 corpus forms on, and only for keys of up to 8 bytes. A no ends the step
  // before any further form is offered.
  if (in_corpus_count >= 16 && key.size() <= 8 &&
      p::message_box_a(0, "More than 15 (" + std::to_string(in_corpus_count) + ")! Continue?", "?",
                       p::MB_ICONQUESTION | p::MB_YESNO) != p::IDYES)
    return;
  // One corpus form of 5 bytes or less is enough to stop the whole offer, not just to leave out
  // that form.
  if (key.size() <= 5 || short_form) return;

  // The forms offered: in the corpus, of more than one vowel, not yet in a
  // stress set, with the selection's stress copied onto them.
  std::vector<Offered> offered;
  std::string same_list, other_list;
  for (const std::string& f : forms) {
    if (f.empty() || cp1251::icmp(f.c_str(), key.c_str()) == 0 || get_ct_stress(f.c_str()) == 1 ||
        !in_corpus(f.c_str()))
      continue;
    std::string copy = f;
    copy_stress(stressed.c_str(), copy);
    if (is_in_stress_sets(f.c_str())) continue;
    // A key without an ending class accepts every form as its own kind; otherwise the classes must
    // be equal.
    const bool same = key_class == 0 || stress_ending_class(f.c_str()) == key_class;
    (same ? same_list : other_list) += copy + "\r\n";
    offered.push_back({f, copy, same});
  }
  // Past this point at least one offered form has same_class set.
  if (same_list.empty()) {
    // Forms of another ending class only: shown, none stored.
    if (!other_list.empty())
      p::message_box_a(0, stressed + "\r\n\r\n" + "НАМЕРЕНИ, НО НЕДОБАВЕНИ:"_cp.data() + "\r\n\r\n" + other_list,
                       "log2", p::MB_ICONINFORMATION | p::MB_OK);
    return;
  }
  // The lists are shown whole, however many forms they hold.
  std::string question = stressed + "\r\n\r\nBULK to log2:\r\n\r\n" + same_list;
  if (!other_list.empty()) question += "\r\nMORE:\r\n" + other_list;
  // Yes stores all forms of the same class without more questions, No asks for each one, and
  // Cancel stores none.
  const int answer = p::message_box_a(0, question, "Add BULK?", p::MB_ICONQUESTION | p::MB_YESNOCANCEL);
  if (answer == p::IDCANCEL) return;
  bool stored = false;
  for (const Offered& o : offered) {
    if (!o.same_class) continue;
    if (answer != p::IDYES) {
      // The question just refused named this one form, so asking again would repeat it.
      if (offered.size() == 1) break;
      if (hInfoReTop) rtf_bg_word(hInfoReTop, o.form.c_str());
      if (p::message_box_a(0, o.form + " " + o.stressed, "Adding to log2?", p::MB_ICONQUESTION | p::MB_YESNO) !=
          p::IDYES)
        continue;
    }
    // The last argument is 1 until an addition succeeds and 0 for those after it; a failed
    // addition leaves it at 1 for the next form.
    if (add_to_log2(o.form.c_str(), o.stressed.c_str(), stored ? 0 : 1) == 1) stored = true;
  }
}

}  // namespace wb::word_info
