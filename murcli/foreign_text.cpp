/*
 * Wraps the stretches of text that belong to a voice slot in voice tags. add_language_codes turns
 * language codes into the slot's letters and script bits, which CharBelongsToSlot later checks
 * characters against. WrapForeignRuns builds the opening tag once and gives each line to a new
 * LineWrapper, which copies it character by character and rewrites its own output when a run ends.
 * The lines share one flag telling whether the scan is inside a tag, so they must be processed in
 * order.
 */
#include "murcli/foreign_text.h"

#include <string>

#include "murcli/unicode_text.h"
#include "murcli/word_classes.h"

namespace wb::murcli {
namespace {

struct Language {
  std::u16string_view code;
  std::u16string_view letters;
  ScriptKind kind;
};

using K = ScriptKind;

constexpr std::u16string_view kCroatian = u"abcćčdđefghijklmnopqrsštuvwxyzžABCĆČDĐEFGHIJKLMNOPQRSŠTUVWXYZŽ";

// A row either lists its letters or leaves them empty and is matched by Unicode block through its
// kind. Letters are looked up one UTF-16 unit at a time, so order and repeats have no effect, and
// the combining tilde after g in gn counts by itself.
const Language kLanguages[] = {
    {u"en", u"abcdeéèfghijklmnopqrstuvwxyzABCDEÉÈFGHIJKLMNOPQRSTUVWXYZ", K::alphabet},
    {u"az", u"abcçdeəfgğhxıijkqlmnoöprsştuüvyzABCÇDEƏFGĞHXIİJKQLMNOÖPRSŞTUÜVYZ", K::alphabet},
    {u"ba", u"АаБбВвГгҒғДдҘҙЕеЁёЖжЗзИиЙйКкҠҡЛлМмНнҢңОоӨөПпРрСсҪҫТтУуҮүФфХхҺһЦцЧчШшЩщЪъЫыЬьЭэӘәЮюЯя", K::alphabet},
    {u"be", u"абвгдеёжзійклмнопрстуўфхцчшыьэюяАБВГДЕЁЖЗІЙКЛМНОПРСТУЎФХЦЧШЫЬЭЮЯ", K::alphabet},
    {u"bg", u"абвгдежзийклмнопрстуфхцчшщъьюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ", K::alphabet},
    {u"ca", u"aàbcçdeéèfghiíïjklmnoóòpqrstuúüvwxyzAÀBCÇDEÉÈFGHIÍÏJKLMNOÓÒPQRSTUÚÜVWXYZ", K::alphabet},
    {u"cs", u"aábcčdďeéěfghiíjklmnňoópqrřsštťuúůvwxyýzžAÁBCČDĎEÉĚFGHIÍJKLMNŇOÓPQRŘSŠTŤUÚŮVWXYÝZŽ", K::alphabet},
    {u"cu",
     u"АаБбВвГгДдЄєЖжЅѕꙀꙁИиІіЇїЋћКкЛлМмНнОоПпРрСсТтѸѹꙊꙋФфХхѠѡѾѿЦцЧчҀҁШшЩщЪъЫыЬьѢѣЮюꙖꙗѤѥѦѧѪѫѨѩѬѭѮѯѰѱѲѳѴѵ",
     K::alphabet},
    {u"cv", u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяӑӗҫӳАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯӐӖҪӲ", K::alphabet},
    {u"da", u"abcdefghijklmnopqrstuvwxyzæøåABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ", K::alphabet},
    {u"de", u"abcdefghijklmnopqrstuvwxyzäöüABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜß", K::alphabet},
    {u"es", u"aábcdeéfghiíjklmnñoópqrstuúüvwxyzAÁBCDEÉFGHIÍJKLMNÑOÓPQRSTUÚÜVWXYZ¿¡", K::alphabet},
    {u"et", u"abcdefghijklmnopqrsšzžtuvwõäöüxyABCDEFGHIJKLMNOPQRSŠZŽTUVWÕÄÖÜXY", K::alphabet},
    {u"eu", u"AaBbCcÇçDdEeFfGgHhIiJjKkLlMmNnÑñOoPpQqRrSsTtUuÜüVvWwXxYyZz", K::alphabet},
    {u"fi", u"aåäbcdefghijklmnoöpqrsštuvwxyzžAÅÄBCDEFGHIJKLMNOÖPQRSŠTUVWXYZŽ", K::alphabet},
    {u"fil", u"aáàâbcdeéèêëfghiíìîjklmnñoóòôpqrstuúùûvwxyzAÁÀÂBCDEÉÈÊËFGHIÍÌÎJKLMNÑOÓÒÔPQRSTUÚÙÛVWXYZ",
     K::alphabet},
    {u"fr", u"aàâäæbcçdeéèêëfghiîïjklmnoôœpqrstuùûüvwxyzAÀÂÄÆBCÇDEÉÈÊËFGHIÎÏJKLMNOÔŒPQRSTUÙÛÜVWXYZ",
     K::alphabet},
    {u"gn", u"aãbcdheẽgg̃hiĩjklmnñoõprstuũvyỹAÃBCDHEẼGG̃HIĨJKLMNÑOÕPRSTUŨVYỸ", K::alphabet},
    {u"hr", kCroatian, K::alphabet},
    {u"hu", u"aábcdeéfghiíjklmnnyoóöőpqrstuúüűvwxyzAÁBCDEÉFGHIÍJKLMNNyOÓÖŐPQRSTUÚÜŰVWXYZ", K::alphabet},
    {u"it", u"aàbcdeèéfghiìjklmnoòópqrstuùvwxyzAÀBCDEÈÉFGHIÌJKLMNOÒÓPQRSTUÙVWXYZ", K::alphabet},
    {u"kk-cyr", u"АаӘәБбВвГгҒғДдЕеЁёЖжЗзИиЙйКкҚқЛлМмНнҢңОоӨөПпРрСсТтУуҰұҮүФфХхҺһЦцЧчШшЩщЪъЫыІіЬьЭэЮюЯя",
     K::alphabet},
    {u"kk-lat", u"AaÄäÁáBbVvGgĞğǴǵDdEeJjZzIıKkQqLlMmNnŊŋŃńOoÖöÓóPpRrSsTtWwÝýUuÜüÚúFfHhÇçCcŞşYyİiIiEe",
     K::alphabet},
    {u"ky", u"абвгдеёжзийклмнңоөпрстуүфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНҢОӨПРСТУҮФХЦЧШЩЪЫЬЭЮЯ", K::alphabet},
    {u"lt", u"aąbcčdeęėfghiįyjklmnoprsštuųūvzžAĄBCČDEĘĖFGHIĮYJKLMNOPRSŠTUŲŪVZŽ", K::alphabet},
    {u"lv", u"aābcčdeēfgģhiījkķlļmnņoprsštuūvzžAĀBCČDEĒFGĢHIĪJKĶLĻMNŅOPRSŠTUŪVZŽ", K::alphabet},
    {u"mk", u"АаБбВвГгДдЃѓЕеЖжЗзЅѕИиЈјКкЛлЉљМмНнЊњОоПпРрСсТтЌќУуФфХхЦцЧчЏџШш", K::alphabet},
    {u"no", u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZÆæØøÅåéèêóòâôÉÈÊÓÒÂÔ", K::alphabet},
    {u"pl", u"aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźżAĄBCĆDEĘFGHIJKLŁMNŃOÓPQRSŚTUVWXYZŹŻ", K::alphabet},
    {u"pt", u"aáàâãbcçdeéêfghiíjklmnoóôõpqrstuúüvwxyzAÁÀÂÃBCÇDEÉÊFGHIÍJKLMNOÓÔÕPQRSTUÚÜVWXYZ", K::alphabet},
    {u"ro", u"aăâbcdefghiîjklmnopqrsșştțţuvwxyzAĂÂBCDEFGHIÎJKLMNOPQRSȘŞTȚŢUVWXYZ", K::alphabet},
    {u"ru", u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", K::alphabet},
    {u"sk", u"aáäbcčdďeéfghiíjklĺľmnňoóôpqrŕsštťuúvwxyýzžAÁÄBCČDĎEÉFGHIÍJKLĹĽMNŇOÓÔPQRŔSŠTŤUÚVWXYÝZŽ",
     K::alphabet},
    {u"sl", u"abcčdefghijklmnoprsštuvzžABCČDEFGHIJKLMNOPRSŠTUVZŽ", K::alphabet},
    {u"sr-cyr", u"абвгдђежзијклљмнњопрстћуфхцчџшАБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ", K::alphabet},
    {u"sr-lat", kCroatian, K::alphabet},
    {u"sv", u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZÅåÄäÖö", K::alphabet},
    {u"tg", u"абвгғдеёжзиӣйкқлмнопрстуӯфхҳчҷшъэюяАБВГҒДЕЁЖЗИӢЙКҚЛМНОПРСТУӮФХҲЧҶШЪЭЮЯ", K::alphabet},
    {u"tk", u"abçdeäfghijžklmnňoöprsştuüwyýzABÇDEÄFGHIJŽKLMNŇOÖPRSŞTUÜWYÝZ", K::alphabet},
    {u"tr", u"abcçdefgğhıijklmnoöprsştuüvyzABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", K::alphabet},
    {u"tt", u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯӘәҖҗҢңӨөҮүҺһ", K::alphabet},
    {u"uk", u"абвгґдеєжзиіїйклмнопрстуфхцчшщьюяАБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ", K::alphabet},
    {u"am", u"", K::am}, {u"ar", u"", K::ar}, {u"el", u"", K::el}, {u"gu", u"", K::gu},
    {u"he", u"", K::he}, {u"hi", u"", K::hi}, {u"hy", u"", K::hy}, {u"ja", u"", K::ja},
    {u"ka", u"", K::ka}, {u"kn", u"", K::kn}, {u"ko", u"", K::ko}, {u"lo", u"", K::lo},
    {u"th", u"", K::th}, {u"zh", u"", K::zh},
};
static_assert(std::size(kLanguages) == 56);

const Language* find_language(std::u16string_view lowered) {
  for (const auto& l : kLanguages)
    if (l.code == lowered) return &l;
  return nullptr;
}

bool is_whitespace(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == 0xA0; }

bool is_sentence_end(char16_t c) {
  switch (c) {
    case u'.': case u'!': case u'?': case 0x3002: case 0xFF61: case 0xFF01: case 0xFF1F: case 0xFF0E:
    case 0x06D4: case 0x061F: case 0x0589: case 0x055C: case 0x055E: case 0x0964: case 0x1803:
      return true;
    default:
      return false;
  }
}

bool is_opening_bracket(char16_t c) {
  switch (c) {
    case u'[': case u'(': case u'{': case 0x3010: case 0x3014: case 0x3016: case 0x3018: case 0x301A:
    case 0xFF08:
      return true;
    default:
      return false;
  }
}

std::u16string trim_codes(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return std::u16string(s.substr(b, e - b));
}

std::u16string decimal(int v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// One line of WrapForeignRuns. Positions are 1-based in out.
class LineWrapper {
 public:
  // The tag text and the flag must outlive the wrapper: it keeps a view of the one and a reference
  // to the other, whose value carries over to the next line's wrapper.
  LineWrapper(const TForeignWordsOptions& slot, std::u16string_view open, bool& inside)
      : slot_(slot), open_(open), inside_(inside) {}

  std::u16string run(std::u16string_view s) {
    s_ = s;
    const long n = static_cast<long>(s.size());
    for (long i = 1; i <= n; ++i) step(i);
    if (open_run_) close_at_end();
    return std::move(out_);
  }

 private:
  // S reads the source and O the output, both 1-based and giving 0 outside the text. The 0 fails
  // belongs and foreign_letter, so the ends of a line act as neighbours that are not letters.
  char16_t S(long i) const { return i >= 1 && i <= static_cast<long>(s_.size()) ? s_[static_cast<size_t>(i - 1)] : 0; }
  char16_t O(long i) const {
    return i >= 1 && i <= static_cast<long>(out_.size()) ? out_[static_cast<size_t>(i - 1)] : 0;
  }
  long len() const { return static_cast<long>(out_.size()); }
  bool belongs(char16_t c) const { return c != 0 && CharBelongsToSlot(c, slot_); }
  bool digits() const { return slot_.DigitsByDefaultVoice; }
  bool foreign_letter(char16_t c) const { return c != 0 && IsWordLetter(c) && !belongs(c); }

  // The character is appended before anything is decided, so len() is its position in out_ even
  // after earlier tags have made out_ longer than the source. The order of the branches matters:
  // tag marks come first, then whatever is inside a tag is skipped, then digits, and letters last.
  void step(long i) {
    const char16_t c = S(i), prev = S(i - 1), next = S(i + 1);
    out_.push_back(c);
    if (c == u'{' && next == u'{') {
      if (open_run_) {
        // Text touching the braces, such as a full stop, goes with the run: last_ moves to it so
        // that close_run cannot cut it off. After a space last_ stays on the last slot letter.
        if (len() > 1 && O(len() - 1) != u' ') last_ = len() - 1;
        close_run();
      }
      inside_ = true;
    } else if (c == u'}' && prev == u'}') {
      inside_ = false;
    } else if (c == u'<') {
      inside_ = true;
    } else if (c == u'>') {
      inside_ = false;
    } else if (inside_) {
    } else if (digits() && is_digit(c)) {
      // A digit touching a slot letter stays in the run, so B2 is not split. In abc55 the first 5
      // touches c and passes; the second has no such neighbour and closes the run.
      if (open_run_ && !belongs(prev) && !belongs(next)) close_run();
    } else if (digits() && c == u'+') {
      if (open_run_) close_run();
    } else if (belongs(c)) {
      last_ = len();
      if (!open_run_) try_start(i);
    } else if (IsWordLetter(c) && open_run_ && !belongs(prev) && !belongs(next)) {
      // A foreign letter ends the run only when neither neighbour belongs to the slot, so a single
      // odd letter within a word leaves it whole.
      close_run();
    }
  }

  // Opens a run at or before the current letter, or opens none when the word is mixed. A refused
  // word is tried again at its next slot letter, so the backward walk has to find the foreign
  // letter again.
  void try_start(long i) {
    if (slot_.has(K::zh) || slot_.has(K::ja) || slot_.has(K::ko)) return start_at(len());
    if (foreign_letter(S(i - 1)) || foreign_letter(S(i + 1))) return;
    if (i > 2 && S(i - 2) == u'}' && S(i - 1) == u'}') return start_at(len());
    if (digits() && (is_digit(S(i - 1)) || S(i - 1) == u'+')) return start_at(len());
    // Takes in leading punctuation back to the last blank: in 'Он "Hello"' k moves from H at 5 to
    // the quote at 4. The walk stops after a closing tag or, when digits stay with the main voice,
    // after a digit.
    long k = len();
    bool clean = true;
    while (k > 1 && !is_whitespace(O(k - 1))) {
      if (k > 2 && O(k - 2) == u'}' && O(k - 1) == u'}') break;
      if (digits() && is_digit(O(k - 1))) break;
      --k;
      // In Яhello the h is refused for its neighbour; the e then walks back over h, finds Я here,
      // and still no run opens.
      if (k > 1 && IsWordLetter(O(k - 1))) clean = false;
    }
    if (clean) start_at(k);
  }

  void start_at(long r) {
    open_run_ = true;
    start_ = r;
  }

  // Whether the run text stays with the main voice.
  bool kept(std::u16string_view run) const {
    if (slot_.LengthSet && static_cast<long>(trim_codes(run).size()) < slot_.MinLength) return true;
    return slot_.RomanByDefaultVoice && IsRomanNumeral(run).first;
  }

  std::u16string before() const {
    std::u16string b = out_.substr(0, static_cast<size_t>(start_ - 1));
    // Keeps number and tag apart: 5km becomes 5, a space, the opening tag and km.
    if (digits() && !b.empty() && is_digit(b.back())) b.push_back(u' ');
    return b;
  }

  // Picks where the run ends, then rebuilds out_ with the tags; the character being stepped on is
  // already in out_ and ends up after the closing tag. In "Hello, мир" the run closes at м,
  // position 8: E goes back to the space at 7, then to the comma at 6, giving "Hello,". After the
  // rebuild start_ and last_ are stale until the next run opens and sets both.
  void close_run() {
    open_run_ = false;
    long E = len();
    while (E > last_ && !is_whitespace(O(E))) --E;
    while (E >= 1 && is_whitespace(O(E))) --E;
    // More than one character is left after last_, and part of it may belong to the main voice. In
    // "Hello! - Да" E is 8, the dash; the loop finds the exclamation mark at 6 followed by a
    // space, so the run ends there and the dash stays outside.
    if (E - 1 > last_) {
      for (long p = last_ + 1; p <= E - 1; ++p) {
        if (is_sentence_end(O(p)) && !IsWordChar(O(p + 1))) {
          // Closing quotes or brackets right after the sentence end go with it, but not beyond the
          // end found before.
          const long old = E;
          E = p;
          while (E < old && !is_whitespace(O(E + 1))) ++E;
          break;
        }
        if (is_opening_bracket(O(p))) {
          // The bracket and what follows it stay with the main voice. With digits allowed in the
          // run, "Hello, [5] Да" has the bracket at 8, so E becomes 7 and then, past the space, 6.
          E = p - 1;
          while (E > last_ + 1 && is_whitespace(O(E))) --E;
          break;
        }
      }
    }
    if (E < start_) return;
    std::u16string run = out_.substr(static_cast<size_t>(start_ - 1), static_cast<size_t>(E - start_ + 1));
    if (kept(run)) return;
    std::u16string after = out_.substr(static_cast<size_t>(E));
    if (digits() && !after.empty() && is_digit(after.front())) after.insert(after.begin(), u' ');
    out_ = before() + std::u16string(open_) + run + u"{{Voice=}}" + after;
  }

  // Nothing follows the run, so no end is searched for, and trailing punctuation and blanks stay
  // inside the tags.
  void close_at_end() {
    open_run_ = false;
    std::u16string run = out_.substr(static_cast<size_t>(start_ - 1));
    if (kept(run)) return;
    out_ = before() + std::u16string(open_) + run + u"{{Voice=}}";
  }

  const TForeignWordsOptions& slot_;
  std::u16string_view open_;
  bool& inside_;
  std::u16string_view s_;
  std::u16string out_;
  bool open_run_ = false;
  long last_ = 0;   // position in out_ of the last letter of the slot
  long start_ = 0;  // position in out_ of the run's first character
};

}  // namespace

LanguageAlphabet GetLanguageAlphabet(std::u16string_view code) {
  const Language* l = find_language(lower_units(code));
  if (!l) return {};
  return {l->letters, l->kind};
}

bool IsUnsupportedLangId(std::u16string_view code) { return find_language(code) == nullptr; }

std::optional<std::u16string> FindUnsupportedLangId(const TForeignWordsOptions& slot) {
  if (slot.VoiceName.empty() || slot.LangIds.empty()) return std::nullopt;
  std::u16string_view ids = slot.LangIds;
  size_t from = 0;
  while (from <= ids.size()) {
    size_t comma = ids.find(u',', from);
    if (comma == std::u16string_view::npos) comma = ids.size();
    std::u16string_view code = ids.substr(from, comma - from);
    // An empty item counts as unsupported and is returned as an empty string, which is not the
    // same as nothing.
    if (IsUnsupportedLangId(lower_units(code))) return std::u16string(code);
    from = comma + 1;
  }
  return std::nullopt;
}

// LangIds, Alphabet and Scripts grow together, and repeated calls accumulate. Unknown codes are
// stored too, without letters, so that FindUnsupportedLangId can report them afterwards. In an
// empty slot " en,,DE" gives LangIds "en,DE": case is kept, empty items are dropped.
void add_language_codes(TForeignWordsOptions& slot, std::u16string_view codes) {
  size_t from = 0;
  while (from <= codes.size()) {
    size_t comma = codes.find(u',', from);
    if (comma == std::u16string_view::npos) comma = codes.size();
    std::u16string code = trim_codes(codes.substr(from, comma - from));
    from = comma + 1;
    if (code.empty()) continue;
    if (!slot.LangIds.empty()) slot.LangIds += u',';
    slot.LangIds += code;
    LanguageAlphabet a = GetLanguageAlphabet(code);
    slot.Alphabet += a.letters;
    slot.add(a.kind);
  }
}

bool CharBelongsToSlot(char16_t c, const TForeignWordsOptions& slot) {
  const uint8_t block = GetUnicodeBlock(c);
  for (int k = 1; k < kScriptKindCount; ++k)
    if (slot.has(static_cast<ScriptKind>(k)) && block_in_group(block, static_cast<ScriptKind>(k))) return true;
  return slot.has(ScriptKind::alphabet) && slot.Alphabet.find(c) != std::u16string::npos;
}

// The fields are positional, so an unset one before a set one leaves an empty place: for a voice
// anna, volume 80 alone gives "anna;;;80" and pitch 5 alone gives "anna;;5".
std::u16string foreign_open_tag(const TForeignWordsOptions& slot) {
  std::u16string tag = u"{{Voice=" + slot.VoiceName;
  if (slot.RateSet)
    tag += u";" + decimal(slot.RateValue);
  else if (slot.PitchSet || slot.VolumeSet)
    tag += u";";
  if (slot.PitchSet)
    tag += u";" + decimal(slot.PitchValue);
  else if (slot.VolumeSet)
    tag += u";";
  if (slot.VolumeSet) tag += u";" + decimal(slot.VolumeValue);
  return tag + u"}}";
}

void WrapForeignRuns(const TForeignWordsOptions& slot, std::vector<std::u16string>& lines) {
  const std::u16string open = foreign_open_tag(slot);
  bool inside = false;
  for (auto& line : lines) {
    // A tag may span lines, so the flag survives from line to line. A blank line clears it, which
    // limits how far an unclosed brace or angle bracket suppresses wrapping.
    if (line.empty() || line == u" ") inside = false;
    line = LineWrapper(slot, open, inside).run(line);
  }
}

}  // namespace wb::murcli
