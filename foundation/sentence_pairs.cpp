/*
 * Splits each line of a loaded text into an English and a Bulgarian part and stores pointers to
 * them, without copying the text. fl_to_list3 loads the text itself and parse_sentence_text takes
 * one already loaded; both end in parse_sentences, which checks a line, cuts it in place with zero
 * bytes and finally sorts the slice if asked. The pairs are usable only while the text behind them
 * is loaded.
 */
#include "foundation/sentence_pairs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_compare.h"
#include "foundation/list_reader.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "text/cp1251.h"
#include "base/window_handles.h"

namespace wb {

namespace {

// A fatal message quotes the faulty line alone (not the rest of the file
// after it), so the box stays readable whatever follows, and names the
// file and the line.
constexpr size_t kMaxQuotedLine = 30000;  // keeps a fatal message bounded

// The "%s" of the format leaves a little spare room in the buffer; a format without one ignores
// arg.
[[noreturn]] void sentence_fatal(const char* format, std::string_view arg, const std::string& where) {
  std::string a(arg.substr(0, kMaxQuotedLine));
  std::vector<char> msg(std::strlen(format) + a.size() + 1);
  std::snprintf(msg.data(), msg.size(), format, a.c_str());
  platform::raise_fatal_a(hMain, std::string(msg.data()) + where, platform::kOopsTitle, -1);
}

// "\r\nin <path>, line <n>" (the path in 1251, as the box shows it).
std::string where_in(const std::filesystem::path& folder, const std::string& plain, uint8_t packed,
                     long line) {
  // The name becomes UTF-8 to be joined to the folder, then the whole path goes back to 1251.
  const std::string name = packed ? packed_list_name(plain) : plain;
  const std::string path = cp1251::from_utf8((folder / cp1251::to_utf8(name)).string());
  return "\r\nin " + path + ", line " + std::to_string(line);
}

long sentence_capacity() { return option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES); }

}  // namespace

// The en and bg pointers of pairs read from these texts dangle afterwards, so drop the pairs
// first.
void release_sentence_texts() { release_list_texts(ListTextOwner::kSentenceSet); }

namespace {

// The lines of a loaded text into `room`, with the sort check; cap 0: no
// store-full test.
long parse_sentences(ListText text, std::span<SentencePair> room, const std::filesystem::path& folder,
                     const std::string& plain, uint8_t sort_check, bool digits, uint8_t packed, long cap) {
  long count = 0;
  for_each_list_line(text, [&](char* p, char* le, long line_number) {
    const std::string_view line(p, size_t(le - p));
    auto fault = [&](const char* format, std::string_view arg) {
      sentence_fatal(format, arg, where_in(folder, plain, packed, line_number));
    };
    char* q = list_key_end(p, le, digits);
    if (q == le) fault(sentence_messages::kMissingBulgarian, line);
    if (q == p) fault(sentence_messages::kBadStart, "");
    if (q == p + 1) fault(sentence_messages::kStartsWithMark, "");
    // The byte before q must be the closing mark of the English sentence; 0x85 is the one-byte
    // ellipsis of Windows-1251.
    const unsigned char en_mark = uint8_t(q[-1]);
    if (!ascii_punct[en_mark] && en_mark != 0x85) fault(sentence_messages::kNoEnglishMark, line);
    char* bg = q;
    while (bg < le && (*bg == ' ' || *bg == '\t')) ++bg;
    // At least two bytes must follow the blanks, so a lone letter or mark is refused.
    if (bg >= le - 1) fault(sentence_messages::kBulgarianTooShort, plain);

    SentencePair pair;
    pair.en = p;
    pair.en_mark = en_mark;
    pair.bg = bg;
    const unsigned char last = uint8_t(le[-1]);
    // With the line "Go. Da!" and q on the blank, the pair becomes "Go" with '.' and "Da" with
    // '!'. Without a final mark bg_mark keeps its initial value.
    if (ascii_punct[last]) {
      pair.bg_mark = last;
      le[-1] = 0;
    }
    q[-1] = 0;  // the English mark (saved above) ends the English text

    if (size_t(count) >= room.size()) capacity_exit("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", cap);
    room[size_t(count++)] = pair;
    // Reaching the cap already counts as full: with cap 60000 and arl3_nd 59000 the 1000th pair
    // stops the load.
    if (cap != 0 && count + arl3_nd >= cap)
      capacity_exit("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", cap);
    return true;
  });

  if (sort_check == 1 && count >= 2) {
    SentencePair* first = room.data();
    for (long i = 0; i + 1 < count; ++i) {
      // One neighbouring pair out of order is enough to sort the whole slice, after which the scan
      // ends. Equal pairs keep their file order.
      if (cmp_alpha3(first[i], first[i + 1]) > 0) {
        std::fprintf(stderr, "%s NOT SORTED, sorting\r\n", plain.c_str());
        std::stable_sort(first, first + count, [](const SentencePair& a, const SentencePair& b) {
          return cmp_alpha3(a, b) < 0;
        });
        break;
      }
    }
  }
  return count;
}

}  // namespace

long fl_to_list3(std::span<SentencePair> room, const std::filesystem::path& folder,
                 const char* plain_name, uint8_t sort_check, uint8_t digits_in_key, uint8_t packed) {
  const ListText text = load_list_text(folder, plain_name, packed, ListTextOwner::kSentenceSet);
  if (!text.data) return 0;
  return parse_sentences(text, room, folder, plain_name, sort_check, digits_in_key != 0, packed,
                         sentence_capacity());
}

long parse_sentence_text(ListText text, std::span<SentencePair> room, const std::filesystem::path& folder,
                         const char* plain_name, uint8_t sort_check, uint8_t digits_in_key, uint8_t packed) {
  if (!text.data) return 0;
  // The name serves only messages here, so null may become empty.
  return parse_sentences(text, room, folder, plain_name ? plain_name : "", sort_check, digits_in_key != 0,
                         packed, 0);
}

}  // namespace wb
