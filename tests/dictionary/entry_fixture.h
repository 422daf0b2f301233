// A small English-Bulgarian dictionary in the entry format, in memory, for
// the entry readers, writers and printers: every substitute letter, every
// bracket label, ten groups, many senses, the reference markers, a value of
// more than 8,000 bytes and references two levels deep. The lists go into
// their store rows for one test and back to empty afterwards, with the
// dictionary state and the settings they read.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "dictionary/dictionary_state.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "base/live_settings.h"
#include "base/interface_texts.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/list_rows.h"

namespace wb::entrytest {

using testkit::Rows;
using platform::COLORREF;
using platform::MemoryRichPane;

namespace brow {
inline constexpr int b_en_bg = 2, b_corpus = 3, b_statsbg = 4, b_statslr = 5, b_statsmiss = 6,
                     b_fixed_stems = 9, b_english_deleted = 10, b_bulgarian_english_unsorted = 76,
                     b_english_bulgarian = 78, b_english_ao0 = 80, b_english_grouped = 102;
}
namespace mrow {
inline constexpr int wl_english = 0, wl_english2 = 2;
}
inline constexpr int kHard = 632, kHard3 = 634;

// The value of more than 8,000 bytes: 400 senses in four groups.
inline std::string long_value() {
  std::string v = "[l©ђ]";
  for (int g = 0; g < 4; ++g) {
    v += " @ adj";
    for (int s = 0; s < 100; ++s) v += " # дълъг смисъл номер " + std::to_string(g * 100 + s);
  }
  return v;
}

// The dictionary (UTF-8; the substitute letters as the 1251 characters
// they are stored as).
inline Rows dictionary_rows() {
  return {
      {"cat", "[kєt] n # котка # котарак @ v # вдигам котва [B]"},
      {"cats", "[kєts] pl. of cat"},
      {"thing", "[Ћiђ] n нещо"},
      {"measure", "['mЁЄэ] n # мярка # мерка (in: the sky)"},
      {"this", "[Јis] pron този"},
      {"shut", "[§ќt] v затварям"},
      {"law", "[l©:] n закон (E)"},
      {"role", "[r¤l] n роля"},
      {"voila", "[vwћlћ] interj ето"},
      {"fiance", "[fi'ansё] n годеник"},
      {"bird", "[bэ:d] n птџца, пўйка, пљт, обњт, зем®"},
      {"go", "[gou] v # отивам # вървя # тръгвам"},
      {"goes", "3rd of go."},
      {"went", "pt of go"},
      {"going", "prp of go"},
      {"gonna", "same as going"},
      {"good", "[gud] adj добър"},
      {"better", "adj comparative of good"},
      {"color", "alt. spelling of colour"},
      {"colour", "['kќlэ] n цвят [AUTO]"},
      {"set",
       "[set] @ v # слагам # поставям @ n # комплект @ adj # готов @ adv # a @ prep # b @ conj # "
       "c @ pron # d @ num # e @ int # f @ art # g"},
      {"long", long_value()},
      {"it", "[it] pron то"},
      {"it's", "[its] = it is"},
      {"don't", "[dount] = do not"},
      {"bulk", "[B] едро [BULK]"},
      {"auto", "[AUTO] авто"},
      {"empty", "[] празно (M)"},
      {"adjective", "[ADJ 'єdЈiktiv] прилагателно"},
      {"abbr", "[ABBR єb] съкращение"},
      {"usa", "[US] САЩ"},
      {"nobracket", "text without any bracket"},
      {"novalue", std::nullopt},
      {"happy", "['hєpi] adj щастлив"},
      {"box", "[b©ks] n кутия"},
      {"stop", "[st©p] v спирам"},
      {"dance", "[da:ns] v танцувам"},
      {"wish", "[wi§] v желая"},
      {"cry", "[krai] v плача"},
      {"kiss", "[kis] v целувам"},
      {"e-mail", "['i:meil] n имейл"},
      {"email", "['i:meil] n имейл"},
      {"e_mail", "n имейл"},
  };
}

class EntryTest : public testkit::ListRowsTest {
 protected:
  void reset() override {
    ListRowsTest::reset();
    reset_dictionary_state();
    clear_suggestion_results();
    gl_MAX_DEFINITION_LENGTH = 8000;
    gl_PRINT_RANK_IN_ONELINE = 1;
    gl_ENGLISH_VERSION = 0;
    gl_PRINT_ALL_EN_FORMS = 1;
    gl_SEARCH_ENG_IN_UNSORTED = 0;
    gl_PRINT_ENGLISH_ENGLISH_UP = 1;
    gl_AUDIO_OGG_CLEAN = 0;
    hAddReHyphen = hAddReBg = hAddReLong = nullptr;
    hMain = 0;
    for (auto& t : gl_lang) t.clear();
    platform::default_message_box_host().clear();
  }

  void load_dictionary() { set_b(brow::b_en_bg, dictionary_rows()); }
};

// ------------------------------------------------------------ pane reading

inline std::string u8(std::u16string_view s) { return cp1251::utf16_to_utf8(s); }
inline std::u16string w(std::string_view utf8) { return cp1251::utf8_to_utf16(utf8); }
inline std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }

// Pane text in UTF-8 with '\n' for each paragraph break.
inline std::string text_of(MemoryRichPane& p) {
  std::string s = u8(p.get_text());
  std::replace(s.begin(), s.end(), '\r', '\n');
  return s;
}

struct Look {
  COLORREF colour;
  bool bold;
  bool operator==(const Look&) const = default;
};
inline Look look_at(MemoryRichPane& p, long pos) {
  platform::CharFormat f = p.char_format_at(pos);
  return {f.color, (f.effects & platform::CFE_BOLD) != 0};
}

// Every position of [from, from + len) looks the same.
inline ::testing::AssertionResult looks(MemoryRichPane& p, long from, long len, Look want) {
  if (from < 0) return ::testing::AssertionFailure() << "piece not found";
  for (long i = from; i < from + len; ++i) {
    Look l = look_at(p, i);
    if (!(l == want))
      return ::testing::AssertionFailure() << "position " << i << ": colour " << std::hex
                                           << l.colour << " bold " << l.bold;
  }
  return ::testing::AssertionSuccess();
}

// Position of a UTF-8 piece in the pane (units), -1 when absent.
inline long find_in(MemoryRichPane& p, std::string_view utf8, long from = 0) {
  size_t at = p.get_text().find(w(utf8), size_t(from));
  return at == std::u16string::npos ? -1 : long(at);
}

// Positions whose colour is `c`, as the text they hold (runs joined by '|').
inline std::string runs_of(MemoryRichPane& p, COLORREF c, bool bold) {
  std::u16string t = p.get_text();
  std::string out;
  bool in = false;
  for (long i = 0; i < long(t.size()); ++i) {
    bool hit = look_at(p, i) == Look{c, bold};
    if (hit) {
      if (!in && !out.empty()) out += '|';
      out += u8(std::u16string(1, t[size_t(i)]));
    }
    in = hit;
  }
  return out;
}

}  // namespace wb::entrytest
