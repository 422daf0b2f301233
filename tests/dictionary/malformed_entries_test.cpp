// Entries that break the format still print what they can: every printer
// runs over them (the sanitizer build checks that nothing is read past a
// value) and the text that is there is shown.
#include <gtest/gtest.h>

#include <string>

#include "dictionary/english_definition.h"
#include "dictionary/entry_printers.h"
#include "dictionary/entry_writers.h"
#include "dictionary/neighbourhood.h"
#include "dictionary/summary_line.h"
#include "dictionary/text/entry_format.h"
#include "tests/dictionary/entry_fixture.h"

namespace wb::entrytest {
namespace {

class MalformedTest : public EntryTest {};

TEST_F(MalformedTest, EveryPrinterShowsWhatItCan) {
  struct Case {
    const char* key;
    std::string value;  // 1251 bytes
    const char* shown;  // a piece of the laid-out entry (UTF-8)
  };
  const Case cases[] = {
      {"openbracket", cp("[kєt n # котка # куче"), "\n1. котка\n2. куче"},
      {"closefirst", cp("] x [ # a"), "] x ["},
      {"lone", cp("["), "["},
      {"missingref", cp("pl. of nowhere"), "pl. of nowhere"},
      {"endref", cp("pl. of"), "pl. of"},
      {"badbyte", std::string("\x98 [k\x98t] n # a\x98"), "[k"},
      {"markers", cp("@ # @ # # @"), "I."},
      {"hashend", cp("x #"), "x #"},
  };
  Rows rows;
  for (const Case& c : cases) rows.push_back({c.key, cp1251::to_utf8(c.value)});
  set_b(brow::b_en_bg, rows);
  // The bad byte has no character; put the stored bytes back as they are.
  for (long i = 0; i < b_glob[brow::b_en_bg].count; ++i) {
    const WordPair& p = b_glob[brow::b_en_bg].first[i];
    for (const Case& c : cases)
      if (std::string(p.key) == c.key) b_glob[brow::b_en_bg].first[i].value = c.value.c_str();
  }
  set_m(mrow::wl_english2, {{"missingref", "pl. of nowhere"}, {"lone", "("}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    MemoryRichPane pane, info;
    print_multiline_english_definition_to_re(&pane, c.key);
    EXPECT_NE(text_of(pane).find(c.shown), std::string::npos) << text_of(pane);
    PrintH_Triple(&info, c.key);
    print_EN_detailed(&info, c.key, 1);
    print_English_definition(&info, c.key, 1);
    WriteOneLineKeyPlusStem(&info, c.key, *find_in_b(brow::b_en_bg, c.key), 0);
    char t[kTranscriptionSize];
    GetTranscription(c.key, t);
    GetTranscriptionFirstOnly(c.key, t);
    const ListInfo& l = b_glob[brow::b_en_bg];
    ChunkMark m;
    EXPECT_FALSE(GetRichChunk(c.key, l.first, l.count, 110, &m).empty());
  }
}

}  // namespace
}  // namespace wb::entrytest
