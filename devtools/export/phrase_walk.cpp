/*
 * Turns the marked token table into the phrases to be spoken, and numbers them. walk_phrases joins
 * words until the next token's mark or the length limit ends a phrase, then hands it to a
 * callback; build_phrase_set uses this to fill and sort the phrase set. phrase_number and
 * phrase_entry translate between a phrase and its place in that set, so they need the finished,
 * sorted set and their numbers hold until it is rebuilt. write_marked_text goes the other way and
 * puts the marks back into the text as phrasing codes.
 */
#include "devtools/export/phrase_walk.h"

#include <cstdlib>
#include <cstring>

#include "base/last_file.h"
#include "devtools/export/phrase_exporter.h"
#include "devtools/export/phrase_marks.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

bool empty(const char* s) { return s == nullptr || *s == 0; }

// A number spoken as written only when a list knows it.
bool number_known(const char* word) {
  static constexpr int kRows[] = {list_tables::b_list_row("b_audio_replace_eng"),
                                  list_tables::b_list_row("b_audio_replace"),
                                  list_tables::b_list_row("b_audio_replace_latin"),
                                  list_tables::b_list_row("b_S_miss_fast"), list_tables::b_list_row("b_S_log"),
                                  list_tables::b_list_row("b_S_log3")};
  for (int row : kRows)
    if (find_in_b(row, word) != nullptr) return true;
  return false;
}

std::string word_form(const char* w, uint8_t m, uint8_t n) {
  // Tested first, so a word that begins with a digit and is in none of the lists becomes the
  // general word for "number", whatever the marks are.
  if (ascii_digit.has(w[0])) return number_known(w) ? std::string(w) : std::string("число"_cp);
  // m is the mark before this word and n the one before the next. A kept comma after one of these
  // short words means it is spoken with stress, so the form with the accent is used; "е" needs a
  // strong break before it as well.
  if (n == kMarkKept) {
    if (cp1251::icmp(w, "да"_cp.data()) == 0) return std::string("д`а"_cp);
    if (cp1251::icmp(w, "не"_cp.data()) == 0) return std::string("н`е"_cp);
    if (cp1251::icmp(w, "о"_cp.data()) == 0) return std::string("`о"_cp);
    if (cp1251::icmp(w, "е"_cp.data()) == 0 && (m == kMarkInserted || m == kMarkSentence))
      return std::string("`е"_cp);
  }
  return w;
}

void fix_bytes(std::string& buf, bool report) {
  for (char& c : buf) {
    if (ascii_filename.has(c)) continue;
    // One box is shown for each replaced byte, with the buffer as it stands at that moment.
    if (report) {
      const std::string shown = std::string(1, c);
      p::message_box(0, u"Illegal file name char replaced by Е |" + cp1251::to_utf16(shown) + u"|\r\n\r\n" +
                            cp1251::to_utf16(buf),
                     u"Oops!", p::MB_OK | p::MB_ICONERROR);
    }
    // 0xC5 is the Cyrillic capital Е in 1251, the letter named in the message.
    c = char(0xC5);
  }
}

}  // namespace

std::string opening_phrase() { return std::string("''А_стринг"_cp); }
std::string end_of_text_phrase() { return std::string("Кр`ай_на_текста"_cp); }
std::string credit_phrase() { return std::string("Текстът_е_озвучен_с_глас`а_Илвера_на_Соноуийв"_cp); }

void walk_phrases(bool report_bytes, const std::function<void(const WalkedPhrase&)>& on_phrase) {
  if (sen_floorR == nullptr) return;
  const TextToken* last = text_end_token();
  std::string buf;
  WalkedPhrase cur;
  for (const TextToken* t = sen_floorR; t <= last; ++t) {
    const char* w = t->word != nullptr ? t->word : "";
    const bool at_end = t == last;
    const uint8_t m = mark_of(t);
    // At the last token nothing further is read, and the phrase ends there anyway.
    const uint8_t n = at_end ? 0 : mark_of(t + 1);
    if (cur.first == nullptr) cur.first = t;
    // The trailing token's empty word ends what is left of the text.
    if (!(at_end && empty(w) && !buf.empty())) {
      buf += empty(w) ? std::string() : word_form(w, m, n);
      buf += '_';
      if (!empty(w)) {
        cur.last = t;
        ++cur.words;
      }
    }
    bool ends = at_end || is_phrase_break(n);
    if (!ends) {
      const char* next = (t + 1)->word != nullptr ? (t + 1)->word : "";
      // buf already ends in "_", so the sum is the length with the next word joined. 230 and a
      // word of 3 go on, 230 and a word of 4 make 234 and force an end. cut_phrases still accepts
      // 234, so the two can divide a text differently.
      if (buf.size() + std::strlen(next) >= kPhraseMaxLength) ends = cur.forced = true;
    }
    if (!ends) continue;
    if (buf.empty()) {
      p::message_box(0, u"This is weird - nothing in conc!", u"Oops!", p::MB_OK | p::MB_ICONERROR);
    } else if (buf[0] == '_') {
      // Dropped phrases are reported too, with empty text, so the callback has to test the flag.
      cur.dropped = true;
      cur.text.clear();
      on_phrase(cur);
    } else {
      fix_bytes(buf, report_bytes);
      buf.pop_back();
      cur.length = buf.size();
      // Needed for long single words, and because the test above measures the raw next word while
      // word_form may put in a longer one: "1" can become five letters. length keeps the size
      // before the cut.
      if (buf.size() > kPhraseMaxLength) buf.resize(kPhraseMaxLength);
      cur.text = buf;
      on_phrase(cur);
    }
    buf.clear();
    cur = WalkedPhrase{};
  }
}

void write_marked_text(std::FILE* out) {
  if (out == nullptr || sen_floorR == nullptr) return;
  std::string s;
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) {
    const char* sep = t->separator != nullptr ? t->separator : "";
    const uint8_t mark = mark_of(t);
    // The code goes in front of the separator, where find_phrasing_code reads it as 31 when the
    // text is loaded again. A separator that begins with a line break, or already with ".-", gets
    // none.
    if (mark == kMarkInserted && sep[0] != '\r' && std::strncmp(sep, ".-", 2) != 0) s += ".-";
    for (const char* c = sep; *c != 0; ++c) {
      if (*c == '\r')
        s += gl_0D0A ? "\r\n" : gl_0A ? "\n" : "\r";
      else
        s += *c;
      // Turns a kept comma into ",-", which reads back as 2. A comma already followed by "-", "/"
      // or "+" carries its code and is left alone.
      if (mark == kMarkKept && *c == ',' && c[1] != '-' && c[1] != '/' && c[1] != '+') s += '-';
    }
    if (t->word != nullptr) s += t->word;
  }
  std::fwrite(s.data(), 1, s.size(), out);
}

// Asks for the closing phrases only when the main window's text has more than 2500 tokens and its
// last 200 do not already hold the credit's final word. The name's ending is compared from its
// last "_": "book_1" refuses, "book_11" does not.
bool wants_end_of_text(const char* text, const std::string& export_name) {
  if (text != nullptr || sen_floorR == nullptr) return false;
  if (sen_ndR - sen_floorR <= 2500) return false;
  const TextToken* from = sen_ndR - 200 > sen_floorR ? sen_ndR - 200 : sen_floorR;
  for (const TextToken* t = from; t < sen_ndR; ++t)
    if (!empty(t->word) &&
        (cp1251::icmp(t->word, "соноуийв"_cp.data()) == 0 || cp1251::icmp(t->word, "С`оноу'ийв"_cp.data()) == 0))
      return false;
  const size_t us = export_name.rfind('_');
  if (us != std::string::npos) {
    const std::string tail = export_name.substr(us);
    if (cp1251::icmp(tail, "_1") == 0 || cp1251::icmp(tail, "_23") == 0) return false;
  }
  return true;
}

// Returns the number of phrases walked, repeats included and the fixed phrases not, so it can
// differ from phrase_set_size.
long build_phrase_set(bool end_of_text, bool report_bytes, std::FILE* frequency_list,
                      std::vector<WalkedPhrase>* walked) {
  gmake4(PHRASE_SLOT);
  PutInG4_ct(PHRASE_SLOT, opening_phrase().c_str(), 1'000'000);
  if (end_of_text) {
    PutInG4_ct(PHRASE_SLOT, end_of_text_phrase().c_str(), 999'900);
    PutInG4_ct(PHRASE_SLOT, credit_phrase().c_str(), 999'800);
  }
  long count = 0;
  walk_phrases(report_bytes, [&](const WalkedPhrase& ph) {
    if (ph.dropped) return;
    PutInG4(PHRASE_SLOT, ph.text.c_str());
    if (walked != nullptr) walked->push_back(ph);
    ++count;
  });
  FinishGmakeCase4(PHRASE_SLOT);
  // Written before the sort, so the list has the order FinishGmakeCase4 left, not that of the
  // phrase numbers.
  if (frequency_list != nullptr)
    for (const TokenCounter* e = g_floor4[PHRASE_SLOT]; e < g_nd4[PHRASE_SLOT]; ++e)
      std::fprintf(frequency_list, "%s %u\r\n", e->text, e->count);
  const size_t n = size_t(g_nd4[PHRASE_SLOT] - g_floor4[PHRASE_SLOT]);
  // phrase_number searches by bisection, which works only while this order agrees with
  // cmpcase_in_g; change the two comparisons together.
  if (n > 1) std::qsort(g_floor4[PHRASE_SLOT], n, sizeof(TokenCounter), cmp_g_strcasecmp_nm_ct2);
  return count;
}

long phrase_set_size() {
  return g_floor4[PHRASE_SLOT] == nullptr ? 0 : long(g_nd4[PHRASE_SLOT] - g_floor4[PHRASE_SLOT]);
}

long phrase_number(const char* phrase) {
  const long n = phrase_set_size();
  if (n == 0) return -1;
  const void* hit = std::bsearch(phrase, g_floor4[PHRASE_SLOT], size_t(n), sizeof(TokenCounter), cmpcase_in_g);
  if (hit == nullptr) return -1;
  return kFirstPhraseNumber + long(static_cast<const TokenCounter*>(hit) - g_floor4[PHRASE_SLOT]);
}

// The inverse of phrase_number: kFirstPhraseNumber gives the first entry, and a number outside the
// set, such as the -1 of a failed search, gives null.
const TokenCounter* phrase_entry(long number) {
  const long i = number - kFirstPhraseNumber;
  return i >= 0 && i < phrase_set_size() ? g_floor4[PHRASE_SLOT] + i : nullptr;
}

}  // namespace wb
