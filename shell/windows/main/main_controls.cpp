/*
 * Describes the main window's dialog as plain data and later brings the created window to its
 * starting state. main_window_template places the controls with running row positions, and
 * init_main_controls then works on the live window through the same control ids: visibility, check
 * marks, fonts, captions and tooltips. The window must therefore exist before the second step. The
 * tables of web and curation buttons feed the template and are also handed out as id lists, which
 * the layout uses to move those buttons when the window is sized. Inside the second step order
 * matters, because later calls may show again what earlier ones hid.
 */
#include "shell/windows/main/main_controls.h"

#include <array>
#include <string>
#include <utility>

#include "base/folders.h"
#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "base/window_handles.h"
#include "dictionary/popup_menus.h"
#include "foundation/list_tables.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "shell/windows/main/main_font.h"
#include "pipeline/run/colours.h"
#include "platform/box_title.h"
#include "shell/startup/popups.h"
#include "shell/startup/startup.h"
#include "shell/windows/curation/control_groups.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/main/main_menus.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

// size_big uses these as the gaps between the panes. The starting values here and those of
// gl_bigtop are repeated in reset_main_controls_state, so a change has to be made in both places.
int gl_big_splitter_width = 3, gl_big_splitter_height = 3;
int gl_bigtop = 66;

namespace {

p::WindowHost& host() { return p::window_host(); }

// Web look-ups of the left column, top to bottom, and the programmable ones.
constexpr std::array kWeb{1209, 1210, 1211, 1214, 1215, 1216, 1217, 1218, 1219,
                          1220, 1221, 1222, 1287, 1311, 1313, 1286, 1314, 1316};
// Paired with kWeb by position: 1209 gets "Gb" and 1316 gets "c5". The shared size rejects a
// caption too many, but one too few would compile and leave a null pointer at the end. The last
// five are replaced from the settings in captions().
constexpr std::array<const char16_t*, kWeb.size()> kWebCaptions{
    u"Gb", u"G", u"N", u"Gtr", u"W", u"nyt", u"bbc", u"Gn", u"wk", u"Wb", u"ol", u"N", u"img",
    u"e", u"d", u"m", u"u", u"c5"};

// The curation buttons; the last three are the stress-concatenation buttons.
const std::span<const GroupControl> kCuration = curation_group();
// Relies on curation_group() putting the three stress buttons last and returning at least three
// entries, as the subtraction is unsigned. It is initialised after kCuration because it stands
// below it in the same file.
const size_t kConcatFirst = kCuration.size() - 3;

// The bare ids in the order of kCuration, held for the whole run so that main_curation_buttons can
// return a span onto them.
const std::vector<int> kCurationIds = [] {
  std::vector<int> ids;
  for (const GroupControl& c : kCuration) ids.push_back(c.id);
  return ids;
}();

// Rows of the top band, left to right; the next control starts after the last.
struct Row {
  // All rows append to one shared vector while each keeps its own position. Calls for different
  // rows may thus be mixed, and the items stand in the order of the calls.
  std::vector<p::DialogItem>& items;
  int x, y;
  void add(int id, p::ItemKind kind, std::u16string caption, int cx) {
    items.push_back({id, kind, std::move(caption), x, y, cx, 11});
    // Leaves 2 units between neighbours: a control at x = 24 with width 24 puts the next one at x
    // = 50.
    x += cx + 2;
  }
};

std::u16string setting_utf16(int row) { return cp1251::to_utf16(option_text(row)); }

}  // namespace

std::vector<std::uint32_t> rarity_legend() {
  namespace c = colour;
  return {c::kRareRankBelow4996, c::kRareRank4996, c::kRareRank4997, c::kRareRank4998, c::kRareRank4999};
}

std::span<const int> main_web_buttons() { return kWeb; }
std::span<const int> main_curation_buttons() { return kCurationIds; }

// Only builds the description and creates no window. Positions and sizes are in the template's
// units; size_big later replaces many of them according to the real client size.
p::DialogTemplate main_window_template() {
  using K = p::ItemKind;
  p::DialogTemplate t;
  t.id = kMainDialog;
  t.cx = 643;
  t.cy = 382;
  t.style = p::kDialogCaption;
  std::vector<p::DialogItem>& v = t.items;
  // The three rows start at y = 2, 15 and 28. With controls 11 high that leaves 2 units between
  // rows.
  Row a{v, 24, 2};
  a.add(kBigActive, K::check_box, u"On", 24);
  a.add(kBigWrap, K::check_box, u"Word Wrap", 52);
  a.add(kBigUppercase, K::check_box, u"Главни букви", 62);
  a.add(kBigLatin, K::check_box, u"Английски думи", 72);
  a.add(kBigColorRare, K::check_box, u"Редки думи", 54);
  a.add(kBigColors, K::bitmap, u"", 30);
  // Applies to the item added last, so it must directly follow the add of kBigColors. An add put
  // in between would receive the colours instead.
  v.back().swatches = rarity_legend();
  a.add(kBigColoring, K::check_box, u"Оцветявай", 54);
  a.add(kBigRealTime, K::check_box, u"Реално време", 64);
  a.add(kBigSpellClip, K::check_box, u"Клипборд", 50);
  a.add(kBigLabelUp, K::label, u"lab2", 120);
  Row b{v, 24, 15};
  b.add(kBigAddCustom, K::button, u"добави", 30);
  b.add(kBigShowCustom, K::button, u"show", 22);
  b.add(kBigEraseCustom, K::button, u"empty", 24);
  b.add(kBigAudioButton, K::button, u"?", 12);
  b.add(kBigAudioRead, K::button, u"R", 12);
  b.add(kBigInfo, K::button, u"инфо", 24);
  b.add(kBigPaste, K::button, u"Paste", 26);
  b.add(kBigMin, K::label, u"min", 16);
  // Sets the flag on the kBigMin label just added; nothing may be added between the two
  // statements.
  v.back().notify = true;
  Row c{v, 24, 28};
  c.add(kBigRefresh, K::button, u"Refresh", 32);
  c.add(kBigUndo, K::button, u"Undo", 26);
  c.add(kBigRedo, K::button, u"Redo", 26);
  c.add(kBigFindReplace, K::button, u"Find+replace", 48);
  // Curation buttons fill the rest of the second and third rows.
  for (size_t i = 0; i < kConcatFirst; ++i) {
    // A button takes 14 units plus the gap of 2. The second row is at x = 206 after its fixed
    // controls, so 27 buttons fit before x = 638, where 638 + 16 exceeds 643. The remaining ones
    // continue in the third row from x = 164. That row has no limit here, since
    // flow_curation_buttons wraps the shown buttons at run time.
    Row& r = b.x + 16 <= t.cx ? b : c;
    r.add(kCuration[i].id, K::button, kCuration[i].caption, 14);
  }
  // The layout puts clr below Refresh; the web column starts under it.
  v.push_back({kBigClear, K::button, u"clr", 2, 41, 18, 11});
  // One button every 12 units: the first is at y = 54 and the eighteenth at 54 + 17 * 12 = 258.
  for (size_t i = 0; i < kWeb.size(); ++i)
    v.push_back({kWeb[i], K::button, kWebCaptions[i], 2, 54 + int(i) * 12, 18, 11});
  // The left pane ends at x = 257 and the right ones begin at 260, which leaves 3 units for the
  // vertical splitter. The left pane and the bottom pane both end at y = 366, above the status
  // label.
  v.push_back({kBigReLeft, K::pane, u"", 22, 44, 235, 322});
  v.push_back({kBigReRight, K::pane, u"", 260, 44, 383, 300});
  v.push_back({kBigReBot, K::pane, u"", 260, 346, 383, 20});
  v.push_back({kBigLabel, K::label, u"", 22, 370, 300, 10});
  // The three stress buttons stand beside the status label at x = 330, 364 and 398, in the order
  // they have in kCuration.
  for (size_t i = kConcatFirst; i < kCuration.size(); ++i)
    v.push_back({kCuration[i].id, K::button, kCuration[i].caption, 330 + int(i - kConcatFirst) * 34, 369, 32, 12});
  return t;
}

bool outside_speech_folders() {
  // Both folders must be named and differ from the data folder; one failing is enough for false.
  // The tests for empty are needed because an empty name also differs from a filled dir_altA.
  return gl_dir_customdic != dir_altA && gl_dir_wav77 != dir_altA && !gl_dir_customdic.empty() &&
         !gl_dir_wav77.empty();
}

namespace {

void show(Window w, int id, bool on) { host().show_item(w, id, on); }

// The pronunciation buttons by the outside folders and the audio lists.
void audio_controls(Window w) {
  using list_tables::b_list_row;
  const bool outside = outside_speech_folders();
  // The colour of the "?" button shows where pronunciation comes from: green for the outside
  // folders, red otherwise.
  host().set_item_swatches(w, kBigAudioButton, {outside ? kAudioGreen : kAudioRed});
  // Returns before the audio lists are looked at, so with outside folders the "?" button stays
  // visible even if no English audio is loaded.
  if (outside) {
    show(w, kBigAudioRead, false);
    return;
  }
  const bool ao8 = b_glob[size_t(b_list_row("b_english_ao8"))].count != 0;
  // Without English audio both buttons go. With it, only "R" is hidden, and only outside
  // maintainer mode when b_english_ao8 is empty. This function never shows a button, so it counts
  // on both being visible at creation.
  if (!english_audio_loaded()) {
    show(w, kBigAudioButton, false);
    show(w, kBigAudioRead, false);
  } else if (!is_maintainer_mode() && !ao8) {
    show(w, kBigAudioRead, false);
  }
}

struct Tip {
  int id;
  const char16_t* text;
};
// The texts are null because tooltips() takes them from gl_lang through kTipSlots at the same
// position: 1249 gets entry 20 and 1172 gets entry 66. The assertion below compares only the
// lengths, so a changed order in one array must be repeated in the other.
constexpr Tip kSlotTips[] = {{1249, nullptr}, {1248, nullptr}, {1250, nullptr}, {1216, nullptr}, {1217, nullptr},
                             {1210, nullptr}, {1215, nullptr}, {1287, nullptr}, {1221, nullptr}, {1218, nullptr},
                             {1219, nullptr}, {1220, nullptr}, {1311, nullptr}, {1313, nullptr}, {1286, nullptr},
                             {1314, nullptr}, {1316, nullptr}, {1172, nullptr}};
constexpr int kTipSlots[] = {20, 21, 22, 50, 51, 52, 53, 54, 55, 56, 57, 58, 61, 62, 63, 64, 65, 66};
static_assert(std::size(kSlotTips) == std::size(kTipSlots));

constexpr Tip kFixedTips[] = {
    {1246, u"Оцветявай грешните думи в момента на писане. Ако е изключено, натискай Refresh, за да оцветиш грешките"},
    {1015, u"Считай непознатите думи с главни букви за грешни (оцветяват се)"},
    {1267, u"Правописна проверка на думите на латиница (английските думи и пр.)"},
    {1268, u"Оцветявай редките думи"},
    {1271, u"Зелено е, ако за избраната дума има аудио"},
    {1320, u"Чети целия текст дума по дума"},
    {1319, u"Зареди текста от клипборда в десния панел"},
    {1350, u"Минимизирай всички прозорци"},
    {1270, u"цвят1 - редки, цвят2 - още по-редки, ... цвят8 - свръхредки"},
    {1247, u"Автоматична правописна проверка на текст, копиран в клипборда"},
    {1274, u"Добави текущата дума в списъка с трудни английски думи (добавят се във файла hard.txt)"},
    {1321, u"Добави текущата дума в списъка с трудни английски произношения (добавят се във файла hard3.txt)"},
    {1263, u"Ако промениш опция, натисни Refresh (или F5), за да провериш текста отново"},
    {1272, u"Отваря прозорче. В него виждаш превода на копирана в клипборда или двойно кликната английска дума"},
    {1209, u"Търси избраната дума в Google - само в български сайтове"},
    {1214, u"Превод на избрания английски текст в Google"},
    {1292, u"image of Christ изображение на Христос (англ. съществ. израз, 1-вата бг дума е ключ, може и само 1 бг "
           u"дума)"},
    {1299, u"gross_domestic_product брутен вътрешен продукт (бг превод: първата е прил., последната е същ.; англ. "
           u"произволен брой думи)"},
    {1304, u"party lifestyle купонджийски начин на живот (бг превод: прил. + същ. + още нещо; англ. произволен брой "
           u"думи)"},
    {1305, u"half-filled наполовина пълен (1 англ. дума-прилагателно, 2 или повече бг думи превод)"},
    {1364, u"cult & (right click) term"},
    {1366, u"misspelling & (right click) misspelling2 (archaic/obsolete, names, foreigh)"},
    {1363, u"abbreviation & (right click) taxa"},
    {1361, u"proprietary & (right click) website"},
    {1365, u"Mixed capitalization & (right click) informal/slang"},
    {1360, u"Multiple meanings & (right click) technical (not words)"},
};

void tooltips(Window w) {
  // Reads gl_lang at this moment, so the interface texts have to be loaded before the controls are
  // initialised.
  for (size_t i = 0; i < std::size(kSlotTips); ++i)
    CreateToolTipW(kSlotTips[i].id, w, gl_lang[size_t(kTipSlots[i])].c_str());
  // The fixed tips exist in one set of texts only and are left out of the English edition, which
  // by now has its slot tips.
  if (gl_ENGLISH_VERSION) return;
  for (const Tip& t : kFixedTips) CreateToolTipW(t.id, w, t.text);
}

void captions(Window w) {
  const bool en = gl_ENGLISH_VERSION != 0;
  // Each row holds the id, then the English and the Bulgarian caption. They replace the captions
  // from the template.
  const std::pair<int, std::pair<const char16_t*, const char16_t*>> rows[] = {
      {1249, {u"show", u"виж"}},          {1248, {u"add", u"добави"}},
      {1250, {u"empty", u"трий"}},        {1015, {u"Uppercase", u"Главни букви"}},
      {1267, {u"Английски думи", u"Английски думи"}}, {1268, {u"Rare words", u"Редки думи"}},
      {1265, {u"Color", u"Оцветявай"}},   {1247, {u"Clipboard", u"Клипборд"}},
      {1246, {u"Real time", u"Реално време"}}, {1272, {u"info", u"инфо"}}};
  for (const auto& [id, texts] : rows) host().set_item_text(w, id, en ? texts.first : texts.second);
  const std::pair<int, int> links[] = {{1311, opt_row::LINKL1}, {1313, opt_row::LINKL2}, {1286, opt_row::LINKL3},
                                       {1314, opt_row::LINKL4}, {1316, opt_row::LINKL5}};
  // The programmable look-up buttons are named by the user's settings in both editions.
  for (const auto& [id, row] : links) host().set_item_text(w, id, setting_utf16(row));
}

// The fonts; one that cannot be made says so and the
// control keeps the dialog's font.
void fonts(Window w) {
  auto give = [w](std::initializer_list<int> ids, const p::FontSpec& f) {
    bool bad = false;
    // The |= still calls set_item_font after a failure, so every control of the group is tried and
    // a bad font gives one message per group, not one per control.
    for (int id : ids) bad |= !host().set_item_font(w, id, f);
    if (bad) p::oops_box_w(hMain, u"Bad Font");
  };
  // Stored before they are applied, because the Format menu's font items later start from these
  // variables. They keep the configured values even if a control refuses the font.
  hFontLeft = {setting_utf16(opt_row::FONT_NAME_LEFT), gl_FONT_SIZE_LEFT, 500};
  hFontRight = {setting_utf16(opt_row::FONT_NAME_RIGHT), gl_FONT_SIZE_RIGHT, 500};
  hFontBot = {setting_utf16(opt_row::FONT_NAME_BOT), gl_FONT_SIZE_BOT, 500};
  give({kBigReLeft}, hFontLeft);
  give({kBigReRight}, hFontRight);
  give({kBigReBot}, hFontBot);
  // These small controls get a fixed font that does not depend on the font settings.
  give({kBigShowCustom, kBigEraseCustom, kBigAddCustom, kBigInfo, kBigLatin, kBigUppercase, kBigColoring,
        kBigSpellClip, kBigRealTime, kBigColorRare},
       {u"Microsoft Sans Serif", 8, 500});
}

}  // namespace

void init_main_controls(Window w) {
  audio_controls(w);
  if (gl_LITE_VERSION) show(w, kBigLatin, false);
  // Also hides look-ups that the template created for both editions; they keep their place in the
  // column.
  if (gl_ENGLISH_VERSION)
    for (int id : {kBigLatin, 1209, 1220, 1211, 1222, 1214, kBigColorRare}) show(w, id, false);
  host().set_item_checked(w, kBigUppercase, gl_SPELL_UPPERCASE != 0);
  host().set_item_checked(w, kBigLatin, gl_PARSE_LATIN_WORDS != 0);
  host().set_item_checked(w, kBigColorRare, gl_COLOR_RARE != 0);
  host().set_item_checked(w, kBigColoring, gl_TEXT_COLORING != 0);
  host().set_item_checked(w, kBigRealTime, gl_REAL_TIME != 0);
  host().set_item_checked(w, kBigSpellClip, gl_TRANSLATE_CLIPBOARD != 0);
  // Word wrap is not read from a setting here: a new window starts with the box checked.
  host().set_item_checked(w, kBigWrap, true);
  // The colour legend is shown only while rare words are coloured.
  show(w, kBigColors, gl_COLOR_RARE != 0);
  if (!is_maintainer_mode()) {
    // Must come before the stress buttons are shown, so that hiding the machine controls cannot
    // undo it. A maintainer's window skips this whole block and keeps gl_SHOW_CONTROLS as it was.
    show_hide_machine_controls(w, p::SW_HIDE);
    if (gl_STRESS_MODE)
      for (int id : {kBigConcatFast, kBigConcatClitic, kBigConcatPref}) show(w, id, true);
    gl_SHOW_CONTROLS = 0;
  }
  fonts(w);
  // Any non-zero setting becomes 1, and the "On" box is then set from this copy so that the two
  // agree.
  gl_BIG_ACTIVE = option_int(opt_row::SPELL_CHECKER) != 0 ? 1 : 0;
  host().set_item_checked(w, kBigActive, gl_BIG_ACTIVE != 0);
  captions(w);
  tooltips(w);
  enable_main_buttons(w);
}

// Restores only the variables of this file and gl_BIG_ACTIVE. The pane fonts filled in by fonts()
// are cleared by reset_main_font_state.
void reset_main_controls_state() {
  gl_BIG_ACTIVE = 0;
  gl_big_splitter_width = gl_big_splitter_height = 3;
  gl_bigtop = 66;
}

}  // namespace wb
