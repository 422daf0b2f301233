/*
 * Turns pronunciation markup into espeak-ng phoneme input, working from two lookup tables, one of
 * IPA symbols and one of SAPI phone names. EspeakSsmlText walks a text from one "<" to the next,
 * escapes the plain stretches and hands the value of each recognised element to the IPA or the
 * SAPI converter; EspeakPhonemeInput then puts the result in double brackets. The functions share
 * no state beyond the constant tables, so calls are independent. Input that matches no table entry
 * is dropped or filtered and raises no error.
 */
#include "murcli/phoneme_markup.h"

#include <algorithm>
#include <vector>

namespace wb::murcli {
namespace {

// One row of either table. In kSapi the ipa field holds a SAPI phone name such as "ax", not an IPA
// symbol.
struct Symbol {
  std::u16string_view ipa;
  std::u16string_view espeak;
};

// IPA symbols and their espeak-ng mnemonics, longest first where one
// begins another. The vowels follow the names espeak-ng's English and
// Bulgarian voices use.
constexpr Symbol kIpa[] = {
    // Affricates and diphthongs.
    {u"tʃ", u"tS"}, {u"dʒ", u"dZ"}, {u"tɕ", u"tS"}, {u"dʑ", u"dz"}, {u"ts", u"ts"}, {u"dz", u"dz"},
    {u"əʊ", u"oU"}, {u"oʊ", u"oU"}, {u"eɪ", u"eI"}, {u"aɪ", u"aI"}, {u"aʊ", u"aU"}, {u"ɔɪ", u"OI"},
    {u"ɪə", u"i@"}, {u"iə", u"i@"}, {u"eə", u"e@"}, {u"ɛə", u"e@"}, {u"ʊə", u"U@"},
    // Vowels.
    {u"ɜː", u"3:"}, {u"ɑː", u"A:"}, {u"ɝ", u"3:"}, {u"ɚ", u"3"}, {u"ɜ", u"3:"}, {u"ɑ", u"A:"},
    {u"i", u"i"}, {u"ɪ", u"I"}, {u"e", u"e"}, {u"ɛ", u"E"}, {u"æ", u"a"}, {u"a", u"a"}, {u"ɐ", u"a#"},
    {u"ɒ", u"0"}, {u"ɔ", u"O"}, {u"o", u"o"}, {u"ʊ", u"U"}, {u"u", u"u"}, {u"ʌ", u"V"}, {u"ə", u"@"},
    {u"ɘ", u"@"}, {u"ɵ", u"@"}, {u"y", u"y"}, {u"ʏ", u"y"}, {u"ø", u"Y"}, {u"œ", u"W"}, {u"ɨ", u"i#"},
    {u"ɯ", u"u#"}, {u"ɤ", u"o"},
    // Consonants.
    {u"p", u"p"}, {u"b", u"b"}, {u"t", u"t"}, {u"d", u"d"}, {u"k", u"k"}, {u"g", u"g"}, {u"ɡ", u"g"},
    {u"c", u"c"}, {u"ɟ", u"J"}, {u"ʈ", u"t"}, {u"ɖ", u"d"}, {u"ʔ", u"?"}, {u"f", u"f"}, {u"v", u"v"},
    {u"ɸ", u"f"}, {u"β", u"B"}, {u"θ", u"T"}, {u"ð", u"D"}, {u"s", u"s"}, {u"z", u"z"}, {u"ʃ", u"S"},
    {u"ʒ", u"Z"}, {u"ʂ", u"s;"}, {u"ʐ", u"z;"}, {u"ɕ", u"s;"}, {u"ʑ", u"z;"}, {u"ç", u"C"}, {u"ʝ", u"j"},
    {u"x", u"x"}, {u"ɣ", u"Q"}, {u"χ", u"X"}, {u"ʁ", u"R"}, {u"ʀ", u"R"}, {u"h", u"h"}, {u"ɦ", u"h"},
    {u"ħ", u"h"}, {u"m", u"m"}, {u"ɱ", u"m"}, {u"n", u"n"}, {u"ɳ", u"n"}, {u"ŋ", u"N"}, {u"ɲ", u"n^"},
    {u"l", u"l"}, {u"ɫ", u"L"}, {u"ɭ", u"l"}, {u"ʎ", u"l^"}, {u"r", u"r"}, {u"ɹ", u"r"}, {u"ɾ", u"*"},
    {u"j", u"j"}, {u"w", u"w"}, {u"ʋ", u"v"},
    // Marks.
    {u"ˈ", u"'"}, {u"'", u"'"}, {u"ˌ", u","}, {u",", u","}, {u"ʲ", u";"}, {u" ", u" "},
};

// The SAPI American English phone set.
constexpr Symbol kSapi[] = {
    {u"aa", u"A:"}, {u"ae", u"a"},  {u"ah", u"V"},  {u"ao", u"O:"}, {u"aw", u"aU"}, {u"ax", u"@"},
    {u"ay", u"aI"}, {u"b", u"b"},   {u"ch", u"tS"}, {u"d", u"d"},   {u"dh", u"D"},  {u"eh", u"E"},
    {u"er", u"3:"}, {u"ey", u"eI"}, {u"f", u"f"},   {u"g", u"g"},   {u"h", u"h"},   {u"ih", u"I"},
    {u"iy", u"i:"}, {u"jh", u"dZ"}, {u"k", u"k"},   {u"l", u"l"},   {u"m", u"m"},   {u"n", u"n"},
    {u"ng", u"N"},  {u"ow", u"oU"}, {u"oy", u"OI"}, {u"p", u"p"},   {u"r", u"r"},   {u"s", u"s"},
    {u"sh", u"S"},  {u"t", u"t"},   {u"th", u"T"},  {u"uh", u"U"},  {u"uw", u"u:"}, {u"v", u"v"},
    {u"w", u"w"},   {u"y", u"j"},   {u"z", u"z"},   {u"zh", u"Z"},
};

// Valid only for phones found in kSapi: there each one-letter phone is a consonant, and the seven
// two-letter consonants are those excluded here. A new two-letter consonant in the table must be
// excluded here too, or a stress digit after it would place a mark before it.
bool is_sapi_vowel(std::u16string_view phone) {
  return phone.size() == 2 && phone != u"ch" && phone != u"dh" && phone != u"jh" && phone != u"ng" &&
         phone != u"sh" && phone != u"th" && phone != u"zh";
}

// An exact, case-sensitive match on the whole token; null tells the callers that the token is no
// phone.
const Symbol* sapi_phone(std::u16string_view token) {
  for (const auto& s : kSapi)
    if (s.ipa == token) return &s;
  return nullptr;
}

// The pieces are views into s, so the text behind s must outlive them. Runs of blanks and tabs
// give no empty pieces.
std::vector<std::u16string_view> blank_separated(std::u16string_view s) {
  std::vector<std::u16string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != u' ' && s[j] != u'\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Mnemonics that cannot close the phoneme input or open markup.
std::u16string safe_mnemonics(std::u16string_view s) {
  std::u16string out;
  // What passes is printable ASCII, blanks included, less the six characters that matter to
  // brackets or markup; the rest is dropped without a replacement.
  for (char16_t c : s)
    if (c >= 0x20 && c < 0x7F && c != u'[' && c != u']' && c != u'<' && c != u'>' && c != u'&' && c != u'"')
      out += c;
  return out;
}

void escape_into(std::u16string& out, std::u16string_view text) {
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      // The test looks at out, not at text, so a bracket left by an earlier call counts as well.
      // Three in a row come out as "[ [ [".
      case u'[':
        if (!out.empty() && out.back() == u'[') out += u' ';
        out += c;
        break;
      default: out += c;
    }
  }
}

}  // namespace

// Takes the longest table entry at each position, so "eɪ" gives "eI" and not "e" followed by "I".
// "təˈmeɪtoʊ" becomes "t@'meItoU".
std::u16string IpaToEspeakPhonemes(std::u16string_view ipa) {
  std::u16string out;
  size_t i = 0;
  while (i < ipa.size()) {
    const char16_t c = ipa[i];
    // Some mnemonics already end in a colon: "ɝ" gives "3:", and a length mark after it must not
    // make "3::". "iː" gives "i:".
    if (c == u'ː') {  // length: once, after a phoneme that has none yet
      if (!out.empty() && out.back() != u':' && out.back() != u' ') out += u':';
      ++i;
      continue;
    }
    // Reached when the tied pair was not in the table: "k͡p" gives "k", then the tie is passed
    // over here, then "p".
    if (c == 0x0361 || c == 0x035C) {  // a tie bar joins what is joined anyway
      ++i;
      continue;
    }
    // The whole table is searched and the longest hit kept, so the result does not rest on the
    // order of the rows.
    const Symbol* best = nullptr;
    for (const auto& s : kIpa)
      if (ipa.substr(i, s.ipa.size()) == s.ipa && (!best || s.ipa.size() > best->ipa.size())) best = &s;
    // Tied affricates: "t͡ʃ" as "tʃ".
    if (i + 2 < ipa.size() && (ipa[i + 1] == 0x0361 || ipa[i + 1] == 0x035C)) {
      // A tied pair replaces the single symbol found above. For "t͡ʃ" i moves by 1 here and by 2
      // below, 3 in all. Each two-character spelling must stand in kIpa only once, because i moves
      // at every hit.
      const std::u16string joined{ipa[i], ipa[i + 2]};
      for (const auto& s : kIpa)
        if (s.ipa == joined) {
          best = &s;
          i += 1;  // the tie; the pair's length is counted below
        }
    }
    if (best) {
      out += best->espeak;
      i += best->ipa.size();
    } else {
      ++i;  // no phoneme of its own: aspiration, syllable marks, diacritics
    }
  }
  return out;
}

// Works in two passes: the first decides whether the text is SAPI phones at all, the second
// converts. One unknown token is enough to have the whole text treated as mnemonics.
std::u16string SapiPronToEspeakPhonemes(std::u16string_view sym) {
  const auto tokens = blank_separated(sym);
  bool any_phone = false, all_sapi = !tokens.empty();
  for (auto t : tokens) {
    if (sapi_phone(t)) any_phone = true;
    else if (t != u"1" && t != u"2" && t != u"-" && t != u"_" && t != u"&" && t != u"!" && t != u"," &&
             t != u"." && t != u"?")
      all_sapi = false;
  }
  // Digits and punctuation alone, such as "1 -", also end up here, since without a phone nothing
  // shows that the text is SAPI.
  if (!all_sapi || !any_phone) return safe_mnemonics(sym);
  // Stress digits follow their vowel in SAPI; espeak-ng wants the mark
  // before it.
  std::u16string out;
  // Offset in out where the latest vowel's mnemonic begins. For "t ax m ey 1 t ow", out is "t@meI"
  // when the digit comes and the offset is 3, so the mark goes in to give "t@m'eI", and the end
  // result is "t@m'eItoU".
  size_t last_vowel = std::u16string::npos;
  for (auto t : tokens) {
    if (t == u"1" || t == u"2") {
      if (last_vowel != std::u16string::npos) out.insert(last_vowel, t == u"1" ? u"'" : u",");
      // A second digit for the same vowel then adds nothing, as does a digit before the first
      // vowel.
      last_vowel = std::u16string::npos;
    } else if (t == u"_" || t == u"&") {
      // Both tokens separate words: one blank, none at the start and none doubled. The other
      // accepted punctuation falls through the branches and leaves no output.
      if (!out.empty() && out.back() != u' ') out += u' ';
    } else if (const Symbol* p = sapi_phone(t)) {
      // The offset must be taken before the mnemonic is appended, so that it points at the vowel's
      // start.
      if (is_sapi_vowel(t)) last_vowel = out.size();
      out += p->espeak;
    }
  }
  return out;
}

std::u16string EspeakPhonemeInput(std::u16string_view phonemes) {
  return phonemes.empty() ? std::u16string() : u"[[" + std::u16string(phonemes) + u"]]";
}

std::u16string EspeakSsmlText(std::u16string_view text) {
  static constexpr std::u16string_view kPhoneme = u"<phoneme alphabet=\"ipa\" ph=\"";
  static constexpr std::u16string_view kPron = u"<pron sym=\"";
  static constexpr std::u16string_view kEnd = u"\"/>";
  std::u16string out;
  out.reserve(text.size() + text.size() / 8);
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find(u'<', i);
    escape_into(out, text.substr(i, open == std::u16string_view::npos ? std::u16string_view::npos : open - i));
    if (open == std::u16string_view::npos) break;
    // The match is literal: an element with other spacing, quoting or attribute order is treated
    // as ordinary text.
    const bool ipa = text.substr(open, kPhoneme.size()) == kPhoneme;
    const bool pron = !ipa && text.substr(open, kPron.size()) == kPron;
    const size_t value = open + (ipa ? kPhoneme.size() : kPron.size());
    const size_t end = ipa || pron ? text.find(kEnd, value) : std::u16string_view::npos;
    // Any other "<", or an element without its closing part, loses only this one character to
    // escaping. The scan goes on right behind it, so a pronunciation element further on is still
    // found.
    if (end == std::u16string_view::npos) {
      escape_into(out, text.substr(open, 1));
      i = open + 1;
      continue;
    }
    const std::u16string_view v = text.substr(value, end - value);
    const std::u16string input = EspeakPhonemeInput(ipa ? IpaToEspeakPhonemes(v) : SapiPronToEspeakPhonemes(v));
    // Text ending in "[" just before an element would otherwise run into the opening brackets as
    // "[[[". An element that yields no phonemes adds nothing, so it needs no blank.
    if (!input.empty() && !out.empty() && out.back() == u'[') out += u' ';
    out += input;
    i = end + kEnd.size();
  }
  return out;
}

}  // namespace wb::murcli
