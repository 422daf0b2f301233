/*
 * Turns the ids of the dictionary window's small buttons and popup items into edits of its panes.
 * An id is looked up first in constant tables (label texts, forwarded buttons, references around a
 * word, type shortcuts) and then in a switch over the named commands. Inserted text goes to
 * hReFocus, the pane the user last worked in, while clean-up, case toggle, cut and copy act on the
 * entry field hAddReShort. Forwards and shortcuts do no work of their own: they send WM_COMMAND
 * back to the window. The lookups also decide which ids belong here and which buttons are enabled,
 * so the tables and the switch must stay in step.
 */
#include "shell/windows/dictionary/dictionary_small_commands.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/entry_cleanup.h"
#include "foundation/pane_output.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/popups.h"
#include "shell/windows/dictionary/dictionary_commands.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/curation/work_list.h"

namespace wb {

namespace p = platform;

namespace {

p::WindowHost& host() { return p::window_host(); }

// The text goes in exactly as written, so the spaces around a label are part of it. It must not be
// empty, since label_text returns an empty text for an unknown id.
struct Label {
  int id;
  std::u16string_view text;
};

// Fixed texts of the buttons and of the label popups.
constexpr Label kLabels[] = {
    // Buttons.
    {1132, u"\u044F\u0300"}, {1135, u"/"}, {1149, u"'"}, {1150, u"\u2122 "}, {1151, u":"}, {1152, u", "},
    // Parts of speech and grammatical references.
    {8802, u" adv "}, {8803, u" adj "}, {8804, u" n "}, {8805, u" v "}, {8806, u" pl. of "},
    {8807, u" pt/pp of "}, {8808, u" prp of "}, {8809, u" 3rd of "}, {8810, u" pt of "}, {8811, u" pp of "},
    {8812, u" comparative of "}, {8813, u" superlative of "}, {8814, u" contraction of "}, {8815, u" pl. "},
    {8816, u" pl. only "}, {8817, u" prep "}, {8818, u" interj "}, {8819, u" conj "}, {8820, u" phrase "},
    {8821, u" adv, adj "}, {8822, u" adj, adv "}, {8823, u" adv see "}, {8824, u" adj see "}, {8825, u" n see "},
    {8826, u" abbr. for "}, {8827, u" pref "}, {8828, u" attr "}, {8829, u" attr of "},
    {8830, u" с гл. в ед.ч. "}, {8831, u" refl "}, {8832, u" num "}, {8833, u" pron "}, {8834, u" ж. р. от "},
    {8835, u" ж. р. "},
    // Usage and subject labels.
    {8838, u" ав. "}, {8839, u" авт. "}, {8840, u" анат. "}, {8841, u" антроп. "}, {8842, u" арх. "},
    {8843, u" археол. "}, {8844, u" астр. "}, {8845, u" банк. "}, {8846, u" библ. "}, {8847, u" биол. "},
    {8848, u" бот. "}, {8849, u" вет. "}, {8850, u" воен. "}, {8851, u" вулг. "}, {8852, u" геогр. "},
    {8853, u" геод. "}, {8854, u" геол. "}, {8855, u" геом. "}, {8856, u" готв. "}, {8857, u" дипл. "},
    {8858, u" ез. "}, {8859, u" ел. "}, {8860, u" етн. "}, {8861, u" жарг. "}, {8862, u" жп. "},
    {8863, u" журн. "}, {8864, u" зем. "}, {8865, u" зоол. "}, {8866, u" изк. "}, {8867, u" икон. "},
    {8868, u" ирон. "}, {8869, u" ист. "}, {8870, u" канц. "}, {8871, u" книж. "}, {8872, u" комп. "},
    {8873, u" косм. "}, {8874, u" лит. "}, {8875, u" лов. "}, {8876, u" мат. "}, {8877, u" мед. "},
    {8878, u" метал. "}, {8879, u" метеор. "}, {8880, u" мин."}, {8881, u" минер. "}, {8882, u" мит. "},
    {8883, u" мор. "}, {8884, u" муз. "}, {8885, u" науч. "}, {8886, u" неодобр. "}, {8887, u" обик. "},
    {8888, u" ост. "}, {8889, u" палеонт. "}, {8890, u" парл. "}, {8891, u" печ. "}, {8892, u" подигр. "},
    {8893, u" поет. "}, {8894, u" полит. "}, {8895, u" презр. "}, {8896, u" прен. "}, {8897, u" псих. "},
    {8898, u" рад. "}, {8899, u" разг. "}, {8900, u" рел. "}, {8901, u" ряд. "}, {8902, u" сп. "},
    {8903, u" стр. "}, {8904, u" театр. "}, {8905, u" текст. "}, {8906, u" тел. "}, {8907, u" телев. "},
    {8908, u" тех. "}, {8909, u" търг. "}, {8910, u" уч. "}, {8911, u" фарм. "}, {8912, u" физиол. "},
    {8913, u" фил. "}, {8914, u" фин. "}, {8915, u" фон. "}, {8916, u" фот. "}, {8917, u" хим. "},
    {8918, u" хир. "}, {8919, u" църк. "}, {8920, u" шег. "}, {8921, u" юр. "}, {8922, u" опт. "},
    {8923, u" физ. "}, {8924, u" жив. "}, {8925, u" особ. "}, {8926, u" рет. "}, {8927, u" нестанд. "},
    {8928, u" пренебр. "}, {8929, u" дет. "}, {8930, u" диал. "}, {8931, u" събир. "}, {8932, u" патол. "},
    {8933, u" евфем. "}, {8934, u" биохим. "},
    // Cross-references.
    {8959, u" US "}, {8960, u" UK "}, {8961, u" (genericized trademark) "}, {8962, u" (eponym) "},
    {8963, u" вж. "}, {8964, u"  same as "}, {8965, u" (toponym) "}, {8966, u"Забележка: "}, {8967, u"напр. "},
    {8968, u" се счита за правописна грешка на "},
    // Languages and regions of origin.
    {8969, u" фр. "}, {8970, u" ит. "}, {8971, u" исп. "}, {8972, u" лат. "}, {8973, u" гр. "},
    {8974, u" шотл. "}, {8975, u" рус. "}, {8976, u" инд. "}, {8977, u" англоинд. "}, {8978, u" нем. "},
    {8979, u" юж. -афр. "}, {8980, u" юж. -ам. "}, {8981, u" сев. -афр. "}, {8982, u" сев. -ам. "},
    {8983, u" яп. "}, {8984, u" рим. "}, {8985, u" австр. "}, {8986, u" ирл. "}, {8987, u" тур. "},
    {8988, u" араб. "}, {8989, u" канад. "},
};

// Items of the Chars popup that press a button of the window.
constexpr std::pair<int, int> kForwards[] = {
    {8935, 1070}, {8936, 1064}, {8937, 1065}, {8938, 1066}, {8939, 1067}, {8940, 1068}, {8941, 1069},
    {8942, 1071}, {8943, 1072}, {8944, 1073}, {8945, 1124}, {8946, 1126}, {8947, 1125}, {8948, 1127},
    {8949, 1128}, {8950, 1129}, {8951, 1130}, {8952, 1132}};

// A text before and after the word the work list gave last.
struct Reference {
  int id;
  // With "colour" as the word, id 8954 inserts " US (UK colour) ".
  std::u16string_view before, after;
};
constexpr Reference kReferences[] = {{8954, u" US (UK ", u") "},
                                     {8955, u" UK (US ", u") "},
                                     {8956, u" alt. spelling of ", u" (M)"},
                                     {8957, u" UK spelling of ", u" (M)"},
                                     {8958, u" US spelling of ", u" (M)"}};

// The shortcuts that print an inflection type and add the entry (add2).
constexpr std::pair<int, int> kTypeShortcuts[] = {{1174, 8748}, {1175, 8749}, {1176, 8753}};
// Sent after the inflection type; whether this command is built also decides whether the three
// shortcuts are.
constexpr int kAddSecond = 1045;

// Buttons that open a label popup.
constexpr int kPosButton = 1115, kMannerButton = 1118, kRelationsButton = 1122, kSubjectsButton = 1159;

// These ids are listed both in is_small_command and in the switch of dictionary_small_command. One
// missing from the first is refused before the switch; one missing from the second falls to its
// default and returns false.
constexpr int kFix = 1154, kWord = 1158, kCapitalize = 1160, kCopyWord = 1164, kPreviousLine = 1169,
              kLastLine = 1170, kCutEnd = 1177, kGeography = 1157, kPrimeBrackets = 1155, kQuotes = 1156,
              kAntonym = 8953, kPastStem = 8836, kPresentStem = 8837;

// The button an item stands for, so 8935 gives 1070. Zero means no entry, which is why no button
// in the table may have the id 0.
int forward_of(int id) {
  for (const auto& [item, button] : kForwards)
    if (item == id) return button;
  return 0;
}

// Points into the constant table, so the result stays valid for the whole run.
const Reference* reference(int id) {
  for (const Reference& r : kReferences)
    if (r.id == id) return &r;
  return nullptr;
}

// Inserts at the current pane; without one, says so in maintainer mode.
bool insert(std::u16string_view text) {
  // The false return is what keeps insert_back and insert_stem from using a null pane after this.
  if (!hReFocus) {
    SetFocusWB(nullptr);
    return false;
  }
  WideToRE(hReFocus, text);
  return true;
}

// The text, then the caret `back` characters to the left.
void insert_back(std::u16string_view text, long back) {
  if (!insert(text)) return;
  // The selection is read after the insertion, so the count runs back from the end of the new
  // text. For " ['] " a count of 2 passes the last space and the bracket and leaves the caret
  // right after the stress mark.
  const p::CHARRANGE sel = hReFocus->get_selection();
  hReFocus->set_selection({sel.cpMax - back, sel.cpMax - back});
}

// " @ pt/pp of " or " @ prp of ", then the entry's first word cut by its
// ending, then " (M)".
void insert_stem(std::u16string_view text, size_t cut) {
  // With "walked" in the entry field and a cut of 2 the pane receives " @ pt/pp of walk (M)";
  // "walking" with a cut of 3 also gives "walk".
  if (!insert(text)) return;
  std::u16string word = GetREFirstToken(hAddReShort);
  // The sizes are unsigned, so the subtraction would wrap round to a huge length for a word
  // shorter than the cut. Such a word becomes empty instead, and only " (M)" follows.
  word.resize(word.size() > cut ? word.size() - cut : 0);
  WideToRE(hReFocus, word);
  WideToRE(hReFocus, u" (M)");
}

// A label popup 10 pixels right of and below the button's top left corner.
void open_popup(Window w, int button, int (*tracker)(Window, int, int)) {
  const p::Rect r = host().item_client_on_screen(w, button);
  tracker(w, r.left + 10, r.top + 10);
}

// "fix": the entry field cleaned up; nothing is written back when no
// pattern was found.
void fix_entry() {
  // The flag stays set during the whole rewrite and is cleared at the one exit below. An early
  // return in between would leave it at 1.
  fg_from_add = 1;
  if (p::get_text_length(hAddReShort) > 0) {
    const std::u16string original = hAddReShort->get_text(p::GT_USECRLF);
    const EntryCleanup c = clean_up_entry(original, cleanup_headword(GetREFirstToken(hAddReShort)));
    if (c.matches > 0) {
      // Replacing the text loses the caret and the scroll position, so both are taken first.
      const p::CHARRANGE sel = hAddReShort->get_selection();
      const long first = p::get_first_visible_line(hAddReShort);
      p::set_text_ex(hAddReShort, c.text, p::ST_KEEPUNDO);
      // Tested again because the handle is a global that the window's destruction sets to null,
      // and replacing the text can run other handlers first.
      if (hAddReShort) {
        hAddReShort->set_selection(sel);
        p::line_scroll(hAddReShort, first - p::get_first_visible_line(hAddReShort));
        SetFocusWB(hAddReShort);
      }
    }
    p::v_scroll(hAddReShort, p::SB_TOP);
  }
  p::v_scroll(hAddReSaved, p::SB_BOTTOM);
  fg_from_add = 0;
}

// "CAP": the first character's case toggled, then "copy".
void toggle_first_case(Window w) {
  if (p::get_text_length(hAddReShort) > 0) {
    const p::CHARRANGE sel = hAddReShort->get_selection();
    hAddReShort->set_selection({0, 1});
    const std::u16string first = hAddReShort->get_text(p::GT_SELECTION);
    // One character replaces one character, so the saved selection still fits the text when it is
    // put back.
    if (!first.empty()) hAddReShort->replace_selection(std::u16string(1, toggle_case(first[0])), true);
    hAddReShort->set_selection(sel);
    SetFocusWB(hAddReShort);
  }
  // Sent even when the field is empty, so the copy always follows the toggle.
  host().send(w, p::WM_COMMAND, kCopyWord, 0);
}

void copy_first_word() { CopyToClipboard(GetREFirstToken(hAddReShort).c_str()); }

// "cut": the field becomes its first word, shortened.
void cut_entry() {
  if (!hAddReShort || p::get_text_length(hAddReShort) == 0) return;
  long caret = hAddReShort->get_selection().cpMin;
  const long first = p::get_first_visible_line(hAddReShort);
  // Only the first word goes through cut_headword; whatever followed it in the field is dropped
  // when the result replaces the whole text.
  const std::u16string word = cut_headword(GetREFirstToken(hAddReShort), caret);
  p::set_text_ex(hAddReShort, word, p::ST_KEEPUNDO);
  if (!hAddReShort) return;
  hAddReShort->set_selection({caret, caret});
  p::line_scroll(hAddReShort, first - p::get_first_visible_line(hAddReShort));
  SetFocusWB(hAddReShort);
}

}  // namespace

// The view refers to a string literal and never expires. An empty result is the sign that the id
// is no label, and the callers test for that.
std::u16string_view label_text(int id) {
  for (const Label& l : kLabels)
    if (l.id == id) return l.text;
  return {};
}

// The tables are asked before the named ids, in the same order in which dictionary_small_command
// acts on them.
bool is_small_command(int id) {
  if (!label_text(id).empty() || forward_of(id) != 0 || reference(id) != nullptr) return true;
  for (const auto& [button, type] : kTypeShortcuts)
    if (button == id) return true;
  switch (id) {
    case kFix: case kWord: case kCapitalize: case kCopyWord: case kPreviousLine: case kLastLine:
    case kCutEnd: case kGeography: case kPrimeBrackets: case kQuotes: case kAntonym: case kPastStem:
    case kPresentStem: case kPosButton: case kMannerButton: case kRelationsButton: case kSubjectsButton:
      return true;
    default:
      return false;
  }
}

bool small_command_built(int id) {
  if (!is_small_command(id)) return false;
  // An item is as ready as the button it presses. Button 1132 is itself a label in kLabels and is
  // handled here, so item 8952 counts as built without asking; item 8935 depends on what
  // dictionary_control_built says of 1070.
  if (const int button = forward_of(id)) return button == 1132 || dictionary_control_built(button);
  for (const auto& [button, type] : kTypeShortcuts)
    if (button == id) return dictionary_control_built(kAddSecond);
  return true;
}

void enable_small_commands(Window w) {
  for (const auto& [button, type] : kTypeShortcuts) host().enable_item(w, button, small_command_built(button));
}

// A false result has two meanings: the id is not of these groups, or it is but its work is not
// built. A caller that needs to tell them apart asks is_small_command.
bool dictionary_small_command(Window w, int id) {
  if (!is_small_command(id)) return false;
  if (!small_command_built(id)) return false;
  if (const std::u16string_view text = label_text(id); !text.empty()) {
    // The result of the insertion is ignored: without a current pane the command still counts as
    // carried out.
    insert(text);
    return true;
  }
  if (const int button = forward_of(id)) {
    // Item 8952 comes back through this function as 1132 and is then inserted as a label.
    host().send(w, p::WM_COMMAND, std::uintptr_t(button), 0);
    return true;
  }
  if (const Reference* r = reference(id)) {
    // Joined first, so the whole reference goes in as a single insertion.
    std::u16string text(r->before);
    text += glob_one_copyW;
    text += r->after;
    insert(text);
    return true;
  }
  for (const auto& [button, type] : kTypeShortcuts) {
    if (button != id) continue;
    // The type has to be printed before the entry is added, or the entry would go in without it:
    // 1174 sends 8748 and then 1045.
    host().send(w, p::WM_COMMAND, std::uintptr_t(type), 0);
    host().send(w, p::WM_COMMAND, kAddSecond, 0);
    return true;
  }
  switch (id) {
    case kFix: fix_entry(); return true;
    case kWord: insert(GetREFirstToken(hAddReShort)); return true;
    case kPreviousLine: insert(glob_previous_line_copyW); return true;
    case kLastLine: insert(glob_line_copyW); return true;
    case kGeography:
      // The case change comes before the label, so that it works on what the user had at the caret
      // and not on the inserted text. It needs its own test for a pane; insert makes its own.
      if (hReFocus) CapitalizeRE(hReFocus, true);
      insert(u"n геогр. ");
      return true;
    case kPrimeBrackets: insert_back(u" ['] ", 2); return true;
    case kQuotes: insert_back(u" \"\" ", 2); return true;
    case kAntonym: insert_back(u" (antonym: ) ", 2); return true;
    case kPastStem: insert_stem(u" @ pt/pp of ", 2); return true;
    case kPresentStem: insert_stem(u" @ prp of ", 3); return true;
    case kCapitalize: toggle_first_case(w); return true;
    case kCopyWord: copy_first_word(); return true;
    case kCutEnd: cut_entry(); return true;
    case kPosButton: open_popup(w, id, CreatePopupMenuPOS); return true;
    case kMannerButton: open_popup(w, id, CreatePopupMenuManner); return true;
    case kRelationsButton: open_popup(w, id, CreatePopupMenuRel); return true;
    case kSubjectsButton: open_popup(w, id, CreatePopupMenuSubjects2); return true;
    default: return false;
  }
}

}  // namespace wb
