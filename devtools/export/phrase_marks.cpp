/*
 * Decides for each token of the main table whether the text may be cut before its word, and keeps
 * the answer in pocket2. mark_phrases makes room for the marks, then goes from left to right: a
 * phrasing code in the separator settles the mark at once, otherwise punctuation, dotted words and
 * conjunctions are weighed. Going left to right matters, because the conjunction rule reads the
 * marks of the two tokens before. mark_of and text_end_token also give the other passes their
 * access to the marks and the end of the walk.
 */
#include "devtools/export/phrase_marks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/char_classes.h"
#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "morphology/queries_lemmas.h"
#include "platform/message_box.h"
#include "stress/context_stress.h"
#include "text/cp1251.h"

namespace wb {


namespace p = platform;

namespace {

uint8_t g_outside = 0;  // the mark slot of a token outside the table

bool empty(const char* s) { return s == nullptr || *s == 0; }

// Only the pointer is passed on, not the length, so a pattern must be a zero-terminated literal.
bool matches(const TextToken* t, std::string_view pattern) { return iz2(t, pattern.data()) == 1; }

bool is_koito(const char* word) {
  if (empty(word)) return false;
  // The list is filled on first use; a lookup ignores case.
  if (gl_fixed_koito.empty()) init_fixed_koito();
  for (const char* k : gl_fixed_koito)
    if (cp1251::icmp(k, word) == 0) return true;
  return false;
}

// Not blank-only in the sense of white_only_plus; an empty separator counts.
bool punctuated(const char* s) { return white_only_plus(s) == 0; }

bool begins_upper(const char* w) { return !empty(w) && ascii_upper.has(w[0]); }

// ", — " at the start of the separator.
bool comma_dash(const char* s) {
  // The cast is needed because char may be signed, and 0x97, the 1251 dash, would then compare as
  // a negative number.
  return s[0] == ',' && ascii_space.has(s[1]) && uint8_t(s[2]) == 0x97 && ascii_space.has(s[3]);
}

// 0x85 is the single-character ellipsis of 1251; three plain dots count as well.
bool ellipsis(const char* s) { return std::strchr(s, '\x85') != nullptr || std::strstr(s, "...") != nullptr; }

// Reads from k - 2 to k + 1, so the caller must make sure that two tokens precede k.
bool ask_to_break(const TextToken* k) {
  std::string context = "|";
  for (const TextToken* t = k - 2; t <= k + 1; ++t) {
    context += t->separator ? t->separator : "";
    context += t->word ? t->word : "";
  }
  context += "|";
  std::u16string wide = cp1251::to_utf16(context);
  if (wide.size() > 255) wide.resize(255);
  const int answer = p::message_box(0, u"Две думи преди - да разкъсам ли?\r\n\r\n" + wide, u"",
                                    p::MB_YESNO | p::MB_ICONQUESTION);
  return answer == p::IDYES;
}

}  // namespace

const PhrasingCode* find_phrasing_code(const char* separator) {
  if (empty(separator)) return nullptr;
  // Table order decides, not the position in the separator: ".- ,," gives the entry ",,", because
  // that one is tried first.
  for (const PhrasingCode& c : kPhrasingCodes)
    if (std::strstr(separator, c.code.data()) != nullptr) return &c;
  return nullptr;
}

bool has_break_code(const char* separator) {
  const PhrasingCode* c = find_phrasing_code(separator);
  return c != nullptr && c->mark == kMarkClause;
}

// With three words and a closing full stop the table holds four tokens, and the fourth, whose word
// is empty, is returned. Without trailing text the result is sen_ndR itself, so callers that walk
// up to it inclusive also read the guard.
const TextToken* text_end_token() {
  if (sen_floorR == nullptr) return nullptr;
  if (sen_ndR > sen_floorR && ((sen_ndR - 1)->word == nullptr || (sen_ndR - 1)->word[0] == 0)) return sen_ndR - 1;
  return sen_ndR;
}

uint8_t& mark_of(const TextToken* token) {
  if (sen_floorR == nullptr || token < sen_floorR || token > sen_ndR || token - sen_floorR >= kPocketSize) {
    // Reset on each request, so that a value written through an earlier reference is not read back
    // as a mark. sen_ndR itself counts as inside, because text_end_token can return it.
    g_outside = 0;
    return g_outside;
  }
  const size_t index = size_t(token - sen_floorR);
  if (index >= pocket2.size()) pocket2.resize(index + 1, 0);
  return pocket2[index];
}

void make_room_for_marks() {
  if (sen_floorR == nullptr || sen_ndR < sen_floorR) return;
  // The extra 1 is the mark of the end guard.
  const size_t n = size_t(std::min<long>(long(sen_ndR - sen_floorR) + 1, kPocketSize));
  if (pocket2.size() < n) pocket2.resize(n, 0);
}

void mark_phrases(const MarkPassOptions& options) {
  if (sen_floorR == nullptr) return;
  make_room_for_marks();
  static const std::string_view kConjunctionsA = "но|а|'а|ала|ама"_cp;
  static const std::string_view kConjunctionsI = "и|или|ил`и|ил'и"_cp;
  static const std::string_view kAfter = "после"_cp;
  static const std::string_view kBeforeParticle =
      "не|н`е|но|а|'а|ала|ама|ами|както|но|пък|па|т.е.|тоест|та|уж|че|даже|дори|ако|защото|когато|колкото|"
      "където|макар|също|нали|нима|белким|дал`и|н`адали|дано|нека|нито|сиреч|хем|чунким|мигар|зер"_cp;
  static const std::string_view kAko = "ак`о"_cp;
  static const std::string_view kBeforeBefore = "а|но|и|като донякъде|понякога"_cp;
  static const std::string_view kNextA = "което|ако|че"_cp;
  static const std::string_view kNextB = "за|преди|без|б`ез да|д'а|д-да"_cp;
  static const std::string_view kNextC = "след като"_cp;

  const TextToken* first = sen_floorR;
  const TextToken* last = text_end_token();
  for (const TextToken* k = first; k <= last; ++k) {
    const char* S = k->separator ? k->separator : "";
    const char* W = k->word ? k->word : "";
    if (const PhrasingCode* code = find_phrasing_code(S)) {
      mark_of(k) = code->mark;
      continue;
    }
    // Decided here and stored once at the end: the neighbour's mark may be
    // set on the way.
    uint8_t mark = kMarkNone;
    bool P = false;
    if (empty(S) && empty(W)) {
      // A token with neither separator nor word, straight after another wordless one, means the
      // text is over and the pass stops. A single such token goes on as punctuated and ends up
      // with a sentence mark through the empty word test below.
      if (k != first && empty((k - 1)->word)) {
        mark_of(k) = kMarkNone;
        break;
      }
      P = true;
    } else {
      P = punctuated(S);
    }
    const bool C = matches(k, kConjunctionsA) || matches(k, kConjunctionsI);
    const TextToken* next = k + 1;
    bool D = false;
    if (!empty(W) && W[std::strlen(W) - 1] == '.' && begins_upper(next->word) && IsTypeProperOnly(next->word) == 0) {
      // Keeps abbreviations together: after "p." a next word "A" followed by a separator that
      // starts with "." is taken as a further abbreviation, not as a new sentence.
      const bool short_abbreviation =
          k + 2 < last && std::strlen(next->word) <= 2 && (k + 2)->separator && (k + 2)->separator[0] == '.';
      D = !short_abbreviation;
    }
    const bool sentence_end = IsEndOfSentence(S) == 1;
    if (P || sentence_end) {
      mark = kMarkClause;
      // The dotted word's neighbour is passed over below; it takes the
      // break it would have had, not what an earlier run left.
      if (D) mark_of(next) = kMarkClause;
    } else if (D) {
      mark_of(next) = kMarkClause;
    }
    // Raises the clause mark where the cut is stronger: a comma before an ordinary word stays 1,
    // but before one of the listed conjunctions it becomes 3.
    if ((C && P) || sentence_end)
      mark = kMarkSentence;
    else if (empty(W) || comma_dash(S) || (ellipsis(S) && begins_upper(W)))
      mark = kMarkSentence;
    if (P && mark != kMarkSentence && matches(k, kAfter)) mark = kMarkInserted;
    // From here on the token has no break yet. One may be inserted before "и" or "или" when the
    // next word opens a subordinate clause.
    if (mark != kMarkClause && mark != kMarkSentence && mark != kMarkInserted && matches(k, kConjunctionsI)) {
      bool go = is_koito(next->word) || matches(next, kNextA) || matches(next, kNextB) || matches(next, kNextC);
      if (go && k != first)
        go = iz3(k - 1, kBeforeParticle.data()) != 1 && iz3(k - 1, kAko.data()) != 1 &&
             mark_of(k - 1) != kMarkSentence;
      const bool third = k - first >= 2;
      if (go && third) go = iz3(k - 2, kBeforeBefore.data()) != 1;
      if (go) {
        // The sentence began two words back, so a break here would split off just those two words.
        // Without a yes from the user the mark stays 0.
        if (third && mark_of(k - 2) == kMarkSentence) {
          if (options.may_ask && ask_to_break(k)) mark = kMarkInserted;
        } else {
          mark = kMarkInserted;
        }
      }
    }
    mark_of(k) = mark;
    if (D) ++k;
  }
}

}  // namespace wb
