/*
 * Builds the suggested text for a word derived from another by an ending (GetSuffixStem) or a
 * prefix (GetPrefixStem). Both find a base word, look up its value in the kBEnBg table, and join
 * the transcription found there with the sound of the ending or prefix. Without a transcription
 * the text only refers to the base word. An empty result means that no base was found. The word
 * stores are global, and one that holds nothing counts as having no words, so they must be loaded
 * before a call is of use.
 */
#include "dictionary/auto_entries.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "base/window_handles.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/text/entry_text.h"
#include "foundation/list_store_types.h"
#include "text/cp1251.h"
#include "platform/message_box.h"

namespace wb {

// The order matters, because GetPrefixStem takes the first row that fits: contra stands before co,
// and extra before ex.
const std::array<PrefixRow, kPrefixCount> kPrefixes{{
    {u"un", u"\u028Cn"},        {u"re", u",ri:"},          {u"demi", u"?"},
    {u"de", u",di:"},           {u"contra", u""},          {u"co", u"kou"},
    {u"bi", u"bai"},            {u"extra", u"ekstr\u04D9"}, {u"ex", u"eks"},
    {u"il", u"il"},             {u"im", u"im"},            {u"ir", u"i"},
    {u"dis", u"dis"},           {u"non", u"n\u0254n"},     {u"bio", u"baiou"},
    {u"geo", u"d\u0292iou"},    {u"iso", u"aisou"},        {u"mal", u"m\u00E6l"},
    {u"mis", u"mis"},           {u"neo", u"ni:ou"},        {u"out", u"aut"},
    {u"sub", u"s\u028Cb"},      {u"tri", u"trai"},         {u"uni", u"ju:ni"},
    {u"pro", u"prou"},          {u"pre", u"pri:"},         {u"eco", u"i:kou"},
    {u"anti", u"\u00E6nti"},    {u"over", u"ouv\u04D9"},   {u"post", u"poust"},
    {u"self", u"self"},         {u"semi", u"semi"},        {u"auto", u"\u0254:t\u04D9"},
    {u"giga", u"gig\u04D9"},    {u"mega", u"?"},           {u"hypo", u"?"},
    {u"meta", u"?"},            {u"poly", u"?"},           {u"mono", u"?"},
    {u"mini", u"mini"},         {u"meta", u"?"},           {u"homo", u"?"},
    {u"kilo", u"?"},            {u"hexa", u"?"},           {u"quad", u"?"},
    {u"afro", u"?"},            {u"nano", u"?"},           {u"aero", u"?"},
    {u"agro", u"?"},            {u"octo", u"?"},           {u"octa", u"?"},
    {u"tele", u"?"},            {u"omni", u"?"},           {u"macro", u"?"},
    {u"micro", u"?"},           {u"multi", u"?"},          {u"inter", u"?"},
    {u"intra", u"?"},           {u"hyper", u"?"},          {u"super", u"?"},
    {u"ultra", u"?"},           {u"intro", u"?"},          {u"infra", u"?"},
    {u"trans", u"?"},           {u"proto", u"?"},          {u"hecto", u"?"},
    {u"quadr", u"?"},           {u"hydro", u"?"},          {u"photo", u"?"},
    {u"quasi", u"?"},           {u"quint", u"?"},          {u"retro", u"?"},
    {u"radio", u"?"},           {u"socio", u"?"},          {u"sacro", u"?"},
    {u"anglo", u"?"},           {u"chemo", u"?"},          {u"supra", u"?"},
    {u"pseudo", u"?"},          {u"hetero", u"?"},         {u"quadri", u"?"},
    {u"quadra", u"?"},          {u"quadru", u"?"},         {u"stereo", u"?"},
    {u"centro", u"?"},          {u"thermo", u"?"},         {u"cardio", u"?"},
    {u"counter", u"?"},         {u"electro", u"?"},        {u"quinque", u"?"},
}};

namespace {

constexpr int kBEnBg = 2;
constexpr int kFixedStems = 9;  // b_ospd_defs_fixed_stems
constexpr int kWlEnglish = 0;   // m_glob

// Stored transcription letters the endings depend on.
constexpr char kTheta = '\x8E';
constexpr char kEsh = '\xA7';
constexpr char kEzh = '\xAA';
constexpr char kEng = '\x90';

// With an empty list no word is accepted, so the spelling rules in base_of then find no base.
bool accepted(const std::string& w) {
  return m_glob[kWlEnglish].count > 0 && find_in_m(kWlEnglish, w.c_str()) != nullptr;
}

bool ends(std::string_view w, std::string_view tail) {
  return w.size() >= tail.size() && w.substr(w.size() - tail.size()) == tail;
}

// A zero stands for "no letter" and is in no set; word_transcription passes it for an empty
// transcription.
bool in(char c, std::string_view set) { return c != '\0' && set.find(c) != std::string_view::npos; }

// The transcription test of the automatic entries: a '[', a ']' after it,
// and after the '[' neither 'B' nor an 'A' that is not followed by 'D'.
template <class S>
std::optional<size_t> transcription_open(const S& t) {
  // Serves both the 1251 value of an entry and the UTF-16 text of the field. "[AD...]" passes,
  // while "[B...]" and an "[A" followed by another letter do not.
  size_t open = t.find('[');
  if (open == S::npos || t.find(']', open + 1) == S::npos) return std::nullopt;
  auto after = open + 1 < t.size() ? t[open + 1] : 0;
  auto next = open + 2 < t.size() ? t[open + 2] : 0;
  if (after == 'B' || (after == 'A' && next != 'D')) return std::nullopt;
  return open;
}

// Selects both the sound of the ending and the wording of the relation. Only the fixed stems can
// give other, for a word whose ending fits none of the three.
enum class Ending { s, ed, ing, other };

struct Base {
  std::string word;
  Ending ending = Ending::other;
};

// Undoes English spelling rules, trying the plainest cut first and taking the first candidate the
// word list accepts. The fixed stems come ahead of the rules, and a base found there is not
// checked against the word list.
std::optional<Base> base_of(const std::string& w) {
  if (b_glob[kFixedStems].count > 0)
    if (const WordPair* p = find_in_b(kFixedStems, w.c_str()); p && p->value) {
      Ending e = ends(w, "s") ? Ending::s
                 : (w.size() >= 5 && ends(w, "ing")) ? Ending::ing
                 : (w.size() >= 6 && ends(w, "ed"))  ? Ending::ed
                                                     : Ending::other;
      return Base{p->value.get(), e};
    }
  const size_t n = w.size();
  auto take = [&](std::string c, Ending e) -> std::optional<Base> {
    if (accepted(c)) return Base{std::move(c), e};
    return std::nullopt;
  };
  if (n >= 4 && w.back() == 's') {
    // A word such as "glass" is not a plural, so no s is cut from it.
    if (in(w[n - 2], "sxzSXZ")) return std::nullopt;
    // Cutting only the s comes first, so "horses" gives "horse" when that is listed. For "boxes"
    // the cut leaves "boxe", and if the list lacks it the next rule tries "box".
    std::string c = w.substr(0, n - 1);
    if (accepted(c)) return Base{c, Ending::s};
    if (n >= 5 && w[n - 2] == 'e' && in(w[n - 3], "sxzSXZ")) return take(w.substr(0, n - 2), Ending::s);
    if (n >= 5 && ends(w, "oes")) return take(w.substr(0, n - 2), Ending::s);
    if (n >= 6 && (ends(w, "shes") || ends(w, "ches"))) return take(w.substr(0, n - 2), Ending::s);
    // "cities" becomes "cit" plus "y".
    if (n >= 6 && ends(w, "ies")) return take(w.substr(0, n - 3) + "y", Ending::s);
    return std::nullopt;
  }
  if (n >= 6 && ends(w, "ed")) {
    // Cutting only the d serves bases that end in e: "closed" gives "close".
    std::string c = w.substr(0, n - 1);
    if (accepted(c)) return Base{c, Ending::ed};
    // "carried" becomes "carr" plus "y".
    if (w[n - 3] == 'i') return take(w.substr(0, n - 3) + "y", Ending::ed);
    c = w.substr(0, n - 2);
    platform::message_box_a(hMain, c, "Oops!", platform::MB_ICONERROR);
    if (accepted(c)) return Base{c, Ending::ed};
    // Tried only after the undoubled cut has failed, so "called" can give "call" while "stopped"
    // is brought back to "stop".
    if (c.size() >= 2 && c[c.size() - 1] == c[c.size() - 2]) {
      c.pop_back();
      return take(c, Ending::ed);
    }
    return std::nullopt;
  }
  if (n >= 7 && ends(w, "ing")) {
    // The word has seven letters or more, so c has at least four and back() can be read.
    std::string c = w.substr(0, n - 3);
    if (accepted(c)) return Base{c, Ending::ing};
    // "untying" leaves "unty", which becomes "untie".
    if (c.back() == 'y') return take(c.substr(0, c.size() - 1) + "ie", Ending::ing);
    if (c.size() >= 2 && c[c.size() - 1] == c[c.size() - 2]) {
      c.pop_back();
      return take(c, Ending::ing);
    }
    // The dropped e is put back last: "closing" leaves "clos" and then gives "close".
    return take(c + "e", Ending::ing);
  }
  return std::nullopt;
}

// T with a stress mark right after its '[' when it has none.
std::string stressed(const std::string& t) {
  if (t.find('\'') != std::string::npos) return t;
  // The first character of t must be the "[", since substr(1) drops it and "['" takes its place.
  // Called for the endings that add a syllable, not for a bare s, z, t or d.
  return "['" + t.substr(1);
}

// t runs from "[" up to but not including "]", so each branch closes the bracket itself. The last
// sound decides how the ending is spoken: "[stop" with ed gives "[stopt]", while "[ni:d" gives
// "['ni:did]".
std::string word_transcription(const std::string& t, const std::string& w, Ending e) {
  char last = t.empty() ? '\0' : t.back();
  std::string last2 = t.size() >= 2 ? cp1251::to_lower(t.substr(t.size() - 2)) : "";
  switch (e) {
    case Ending::s:
    case Ending::other:
      // For an ending outside the rules the sound is left open as "?".
      if (e == Ending::other && !ends(w, "s")) return t + "?]";
      if (in(last, std::string("fkpt") + kTheta)) return t + "s]";
      // After these sounds the ending is a syllable of its own: "[boks" gives "['boksiz]".
      if (in(last, std::string("sz") + kEsh + kEzh) || last2 == "ch" || last2 == "sh")
        return stressed(t) + "iz]";
      return t + "z]";
    case Ending::ing:
      return stressed(t) + "i" + kEng + "]";
    case Ending::ed:
      if (in(last, "dt")) return stressed(t) + "id]";
      if (in(last, std::string("fkps") + kEsh)) return t + "t]";
      return t + "d]";
  }
  return t + "?]";
}

std::u16string display(const std::string& text_1251) {
  std::u16string out = cp1251::to_utf16(text_1251);
  ReplaceAChars(out);
  // Cut after the letters were replaced, so the limit counts characters as shown.
  if (out.size() > kAutoEntryMax) out.resize(kAutoEntryMax);
  return out;
}

// Keeps two cases apart when the result is null: has_entry false means the word is not in the
// table, true means its entry has no value. GetSuffixStem words the reference by this.
const char* entry_value_of(const std::string& key, bool* has_entry) {
  *has_entry = false;
  if (b_glob[kBEnBg].count <= 0) return nullptr;
  const WordPair* p = find_in_b(kBEnBg, key.c_str());
  *has_entry = p != nullptr;
  return p ? p->value : nullptr;
}

void to_buffer(const std::u16string& s, char16_t* out, size_t out_size) {
  if (out == nullptr || out_size == 0) return;
  // Leaves room for the closing zero; longer text is cut.
  size_t n = std::min(s.size(), out_size - 1);
  std::copy_n(s.begin(), n, out);
  out[n] = 0;
}

}  // namespace

std::u16string GetSuffixStem(std::u16string_view word_w, std::u16string_view field) {
  std::string w = cp1251::from_utf16(word_w);
  std::optional<Base> base = base_of(w);
  if (!base) return {};
  const std::string& b = base->word;
  // The label is left out when the field already holds it. In the same way, a transcription
  // already in the field keeps a second one from being added below.
  std::string label = field.find(u" (M)") == std::u16string_view::npos ? " (M)" : "";
  bool field_has_tr = transcription_open(field).has_value();
  const char* relation = base->ending == Ending::ing ? "prp of " : base->ending == Ending::ed ? "pt/pp of " : "pl. of ";
  bool has_entry = false;
  const char* value = entry_value_of(b, &has_entry);
  std::string v = value ? value : "";
  std::string text;
  if (auto open = value ? transcription_open(v) : std::nullopt) {
    std::string t = v.substr(*open, v.find(']', *open) - *open);
    // For "boxes" with a base value holding "[boks]" and an empty field this builds " ['boksiz]
    // pl. of box (M)", before display replaces letters.
    text = field_has_tr ? " " : " " + word_transcription(t, w, base->ending) + " ";
    text += relation + b + label;
  } else if (!has_entry && base->ending == Ending::other && !ends(w, "s")) {
    text = " " + std::string("вж. "_cp) + b + label;
  } else {
    // Without a transcription the entry still names its relation with
    // "of", so that the reference to the base word can be followed.
    text = " " + std::string(relation) + b + label;
  }
  return display(text);
}

std::u16string GetPrefixStem(std::u16string_view word) {
  const PrefixRow* row = nullptr;
  for (const PrefixRow& r : kPrefixes) {
    // The + 1 asks for at least two letters after the prefix, so "rea" is not split into "re" and
    // "a".
    if (r.prefix.size() + 1 < word.size() && word.substr(0, r.prefix.size()) == r.prefix) {
      row = &r;
      break;
    }
  }
  if (row == nullptr) return {};
  std::string b = cp1251::from_utf16(word.substr(row->prefix.size()));
  if (!accepted(b)) return {};
  bool has_entry = false;
  const char* value = entry_value_of(b, &has_entry);
  std::string v = value ? value : "";
  std::u16string see = cp1251::to_utf16("вж."_cp);
  std::u16string bw = cp1251::to_utf16(b);
  std::u16string out;
  if (auto open = value ? transcription_open(v) : std::nullopt) {
    // Taken without either bracket, unlike in GetSuffixStem, because a new pair goes around the
    // joined text.
    std::string t = v.substr(*open + 1, v.find(']', *open) - *open - 1);
    std::u16string tw = cp1251::to_utf16(t);
    // A stress mark in the base's part already divides it from the prefix; without one a blank
    // does. "re" with "[du:]" gives "[,ri: du:]".
    std::u16string combined = u"[" + std::u16string(row->transcription) +
                              (t.find('\'') != std::string::npos ? u"" : u" ") + tw + u"]";
    out = u" " + combined + u" " + see + u" " + bw + u" (M)";
  } else {
    out = u" " + see + u" " + bw + u" (M)";
  }
  ReplaceAChars(out);
  if (out.size() > kAutoEntryMax) out.resize(kAutoEntryMax);
  return out;
}

void GetSuffixStem(char16_t* out, size_t out_size, const char16_t* word,
                   const char16_t* lookup_field) {
  // A string_view must not be built from a null pointer, so null arguments become empty views.
  to_buffer(GetSuffixStem(word ? std::u16string_view(word) : std::u16string_view(),
                          lookup_field ? std::u16string_view(lookup_field) : std::u16string_view()),
            out, out_size);
}

void GetPrefixStem(char16_t* out, size_t out_size, const char16_t* word) {
  to_buffer(GetPrefixStem(word ? std::u16string_view(word) : std::u16string_view()), out, out_size);
}

}  // namespace wb
