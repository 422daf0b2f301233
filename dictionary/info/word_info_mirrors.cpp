// The selection mirrored into other windows: the find field of the find
// and replace window, the dictionary window's entry field (maintainer
// mode), and the word-entry window, which for a single
// stressed word of the main text also stores a line for the lemma stress
// list (file3.txt) through its Add command.
#include <string>

#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/info/info_texts.h"
#include "dictionary/info/word_info_internal.h"
#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_lemmas.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "text/cp1251.h"

namespace wb::word_info {

namespace p = platform;
namespace lt = list_tables;

namespace {

constexpr int kInputAddCommand = 1358;
constexpr p::COLORREF kStoredStress = 0xB4B4B4;

std::string without_graves(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '`') out += c;
  return out;
}

// The questions before a line goes to the lemma stress list.
constexpr std::u16string_view kAsk[] = {
    u"",
    u"Думата вече я има във stress_file32! Да я добавя ли във file3.txt с типа, написан в полето?\r\n\r\n",
    u"Думата вече я има във stress_file3! Да я добавя ли във file3.txt с типа, написан в полето?\r\n\r\n",
    u"Думата е ЛЕМА! Да я добавя ли във file3.txt с типа, написан в полето? \"НЕ\" ще добави типа от базата, "
    u"не от полето.\r\n\r\n",
    u"Думата вече я има във stress_file32, да я добавя ли във file3?\r\n\r\n",
    u"Думата вече я има във stress_file3, да я добавя ли във file3?\r\n\r\n",
    u"Думата е без тип! Да я добавя ли във file3.txt с типа, написан в полето?\r\n\r\n",
    u"Думата е без тип с ГЛАВНА буква и в полето няма тип! Да я добавя ли във file3.txt с тип _name?\r\n\r\n",
    u"Думата не е лема! Да я добавя ли във file3.txt с типа, написан в полето, или с автоматично определен "
    u"тип?\r\n\r\n",
};

bool yes(int question, std::string_view shown) {
  const std::u16string text = std::u16string(kAsk[question]) + cp1251::to_utf16(shown);
  return p::message_box(0, text, u"", p::MB_ICONQUESTION | p::MB_YESNO) == p::IDYES;
}

// Type codes are short: a longer one is refused, never cut to a wrong code.
constexpr size_t kTypedTypeMax = 63, kGivenTypeMax = 127;

bool type_fits(std::string_view type, size_t max) {
  if (type.size() <= max) return true;
  p::message_box_a(0,
                   "Type too long (" + std::to_string(type.size()) + " bytes, at most " + std::to_string(max) +
                       "), nothing added: " + std::string(type),
                   p::kOopsTitle, p::MB_OK | p::MB_ICONERROR);
  return false;
}

std::string typed_type() { return hInputEdit1; }

bool listed(int row, const std::string& key) { return find_in_b(row, key.c_str()) != nullptr; }

// The line for the lemma stress list; empty when the user declines.
std::string stress_line(const std::string& plain, const std::string& stressed) {
  auto with = [&](std::string_view type) { return plain + "_" + std::string(type) + " " + stressed; };
  if (!type_fits(hInputEdit1, kTypedTypeMax)) return {};
  const int type = IsLemma(plain.c_str());
  if (type >= 0 && type < kTypeCount) {
    ensure_bgtype_ar();
    const std::string code = bgtype_ar[size_t(type)].code ? bgtype_ar[size_t(type)].code : "";
    const std::string key = plain + "_" + code;
    const bool in32 = listed(lt::b_list_row("b_stress_file32"), key);
    const bool in3 = !in32 && listed(lt::b_list_row("b_stress_file3"), key);
    if (!hInputEdit1.empty() && yes(in32 ? 1 : in3 ? 2 : 3, typed_type())) return with(typed_type());
    if (in32) return yes(4, key) ? with(code) : std::string();
    if (in3) return yes(5, key) ? with(code) : std::string();
    return with(code);
  }
  if (!plain.empty() && ascii_cyrillic_upper.has(static_cast<unsigned char>(plain[0]))) {
    if (!hInputEdit1.empty()) return yes(6, stressed) ? with(typed_type()) : std::string();
    return yes(7, stressed) ? plain + "_name " + stressed : std::string();
  }
  if (!yes(8, stressed)) return {};
  if (!hInputEdit1.empty()) return with(typed_type());
  const std::string automatic = non_lemma_type_code(plain);
  return automatic.empty() ? plain + " " + stressed : with(automatic);
}

}  // namespace

void find_field_mirror(const RunContext& r) {
  if ((r.source != hBigReRight && !is_test_pane(r.source)) || !hReplReFind) return;
  const Window repl = p::dialog_items().dialog_of(hReplReFind);
  if (repl == 0 || !p::window_host().item_checked(repl, kReplCopyBox)) return;
  ACPtoREdefKill(hReplReFind, r.selection);
}

void dictionary_field_mirror(const RunContext& r) {
  if (!is_maintainer_mode()) return;
  ACPtoREdefKill(hAddReShort, r.token);
  if (is_test_pane(r.source)) ACPtoREdefKill(hBigReRight, r.token);
}

void word_entry_step(const RunContext& r) {
  if (hInput == 0) return;
  if (hInfo != 0) p::window_host().show_window(hInfo, p::SW_SHOWNOACTIVATE);
  if (r.source != hBigReRight) return;
  const std::string& text = r.selection;
  if (text.find('`') == std::string::npos || text.find(' ') != std::string::npos || text.size() < 2) {
    if (hInputRe2) {
      const uint32_t mask = hInputRe2->set_event_mask(0);
      hInputRe2->set_text(u"");
      hInputRe2->set_event_mask(mask);
    }
    ACPtoREdef(hInputRe1, text);
    return;
  }
  std::string stressed = text;
  std::string line;
  const size_t caret = stressed.find('^');
  std::string given;
  if (caret != std::string::npos) {
    given = stressed.substr(caret + 1);
    stressed.resize(caret);
  }
  const std::string plain = without_graves(stressed);
  ACPtoREdef(hInputRe2, stressed);
  if (caret == std::string::npos) line = stress_line(plain, stressed);
  else if (type_fits(given, kGivenTypeMax)) line = plain + "_" + given + " " + stressed;
  if (line.empty()) return;
  // The line is stored whole: it holds a word of at most 255 bytes.
  ACPtoREdef(hInputRe1, line);
  p::window_host().send(hInput, p::WM_COMMAND, kInputAddCommand, 0);
  // Greying the stored word is no edit of the text: no run follows it.
  const p::CHARRANGE sel = r.source->get_selection();
  const uint32_t mask = r.source->set_event_mask(0);
  ColorRangeOn(r.source, sel.cpMin, sel.cpMax, p::CFM_COLOR | p::CFM_BOLD, kStoredStress, p::CFE_BOLD);
  r.source->set_event_mask(mask);
}

}  // namespace wb::word_info
