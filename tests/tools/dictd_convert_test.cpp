/*
 * Checks the conversion of a dictd dictionary into rows of a Windows-1251 word list. Most tests
 * write entries as plain text, let make() lay them out as an index and a data string, pass both to
 * convert() through run(), and compare the rows, turned back to UTF-8, and the counts of what was
 * changed or refused. The malformed case adds broken index lines by hand and also reads the
 * written list back with the program's own list reader. Rows come out sorted by headword without
 * regard to case, so expected rows follow that order, not the order of the entries.
 */
#include "tools/dictd/dictd_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/list_reader.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using dictd::convert;
using dictd::Result;

// A dictd index and data built from entries: {index key, entry text}.
struct Entry {
  std::string key, body;
};
// The index holds one line per entry, with key, offset and length separated by tabs; the last two
// point into dict and are written in base 64.
struct Dictd {
  std::string index, dict;
};

// Digits are put in front as they are found, so the highest comes first: 64 gives A, then B before
// it, "BA". The loop runs once even for 0, which must be "A" and not an empty field.
std::string b64(size_t v) {
  static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  do {
    s.insert(s.begin(), kDigits[v % 64]);
    v /= 64;
  } while (v);
  return s;
}

Dictd make(const std::vector<Entry>& entries) {
  Dictd d{"00databaseshort\tA\tB\n", "x"};
  for (const Entry& e : entries) {
    // The offset is the size of the data before this body is added, so this line must stay ahead
    // of the append.
    d.index += e.key + "\t" + b64(d.dict.size()) + "\t" + b64(e.body.size()) + "\n";
    d.dict += e.body;
  }
  return d;
}

using Rows = std::vector<std::pair<std::string, std::string>>;
Rows utf8_rows(const Result& r) {
  Rows out;
  for (const dictd::Row& row : r.rows) out.push_back({cp1251::to_utf8(row.key), cp1251::to_utf8(row.value)});
  return out;
}
Result run(const std::vector<Entry>& entries) {
  const Dictd d = make(entries);
  return convert(d.index, d.dict);
}

// The substitute letters read as their 1251 characters: ə э, æ є, ɛ Ё,
// ɒ ©, ʃ §, ŋ ђ, θ Ћ; stressed и џ, ъ љ, я ®.

TEST(DictdConvert, HeadwordsAsTheirEntriesSpellThem) {
  const Result r = run({
      {"addon", "add-on /ˈad ˈɒn/ <n>\nдопълнение\n"},
      {"adams apple", "Adam's apple /ˈadəm ˈɛs ˈapəl/ <n>\nАда́мова я́бълка\nlump in the throat\n"},
      {"anglosaxon", "Anglo-Saxon //ˌæŋɡloʊˈsæksən// <adj>\nанглосаксо́нски\n"},
      {"both and", "both … and /bˈəʊθ and/ <conjunction>\nи ... и\n"},
      {"china", "China //ˈt͡ʃaɪnə// <pn>\nКита́й\ncountry in East Asia\n"},
      {"china", "china /ˈt͡ʃaɪnə/ <n>\nпорцела́н\n"},
      {"zzz", "something else <n>\nх\n"},  // the first line lacks the headword
  });
  // Blanks in a headword become '_'. China and china differ only in case and share one row, their
  // parts set apart by '@'. For zzz the entry's first line can't be matched to the key, so the
  // index spelling stands and the part of speech is lost with that line.
  EXPECT_EQ(utf8_rows(r), (Rows{
                              {"Adam's_apple", "['adэm 'Ёs 'apэl] n Адамова ®бълка (lump in the throat)"},
                              {"add-on", "['ad '©n] n допълнение"},
                              {"Anglo-Saxon", "[,єђglou'sєksэn] adj англосаксонски"},
                              {"both_…_and", "[b'эuЋ and] conjunction и ... и"},
                              {"china", "['t§ainэ] @ pn Китай (country in East Asia) @ n порцелан"},
                              {"zzz", "х"},
                          }));
  EXPECT_EQ(r.counts.entries, 7);
  EXPECT_EQ(r.counts.rows, 6);
  // add-on, Adam's apple, Anglo-Saxon, both … and, and China differ from their index keys; china
  // does not. Seven entries less one merged give the six rows.
  EXPECT_EQ(r.counts.spelt_as_entry, 5);
  EXPECT_EQ(r.counts.case_merged, 1);
  EXPECT_EQ(r.counts.index_spelling, 1);
}

TEST(DictdConvert, LettersCp1251LacksTakeTheNearestAndKeepTheTypedForm) {
  const Result r = run({
      {"café", "café //ˈkæfeɪ// <n>\nкафе́\ncoffee shop\n"},
      {"fiancée", "fiancée /fiˈɒnseɪ/ <n>\nгодени́ца\nwoman engaged; see also fiancé\n"},
      {"male", "male /meɪl/ <adj>\nмъжки\n"},
      {"malé", "Malé /ˈmɑːleɪ/ <pn>\nМале\ncapital of the Maldives\n"},
  });
  // é is not in Windows-1251, so a headword with it gets two rows of the same value, one with '?'
  // and one with e. Malé in its nearest form falls together with male: four entries, three extra
  // rows and one merge make six. Inside a gloss é only becomes e, as in "see also fiance".
  EXPECT_EQ(utf8_rows(r), (Rows{
                              {"caf?", "['kєfei] n кафе (coffee shop)"},
                              {"cafe", "['kєfei] n кафе (coffee shop)"},
                              {"fianc?e", "[fi'©nsei] n годенџца (woman engaged; see also fiance)"},
                              {"fiancee", "[fi'©nsei] n годенџца (woman engaged; see also fiance)"},
                              {"Mal?", "['ma:lei] pn Мале (capital of the Maldives)"},
                              {"male", "[meil] @ adj мъжки @ pn Мале (capital of the Maldives)"},
                          }));
  EXPECT_EQ(r.counts.nearest_letters, 3);
  EXPECT_EQ(r.counts.typed_form_rows, 3);
  EXPECT_EQ(r.counts.case_merged, 1);
}

TEST(DictdConvert, SensesNumberedAtLineEndsAreSensesOfTheirOwn) {
  struct Case {
    const char* body;
    const char* value;
  } cases[] = {
      {"abortion <n>\nаборт 2.\ninduced abortion\n 3.\nact of inducing abortion\n",
       "n # аборт # (induced abortion) # (act of inducing abortion)"},
      {"absence <n>\n1. отсъ́ствие 2.\ninattention to things present\n 3.\nstate of being away\n"
       "2. ли́пса\nlack; deficiency\n",
       "n # отсљствие # (inattention to things present) # (state of being away) # лџпса (lack; deficiency)"},
      {"abandon <v>\n1. изоставям\nto leave behind\n2. отказвам се от\nto no longer exercise a right\n",
       "v # изоставям (to leave behind) # отказвам се от (to no longer exercise a right)"},
      // A number that starts no sense: not 2 after text, not the next one.
      {"tantalum <n>\nтантал\nan element with the atomic number 73.\n",
       "n тантал (an element with the atomic number 73.)"},
      {"twice <adv>\nдва пъти\nfirst\nsecond\n", "adv два пъти (first; second)"},
  };
  long split = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string body = c.body;
    // The index key is the body up to its first blank, so the headword always matches its entry
    // and only the senses are under test.
    const Result r = run({{body.substr(0, body.find(' ')), body}});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(cp1251::to_utf8(r.rows[0].value), c.value);
    split += r.counts.senses_at_line_end;
  }
  // Counted once per entry, not per number: the first two cases have two line-end numbers each,
  // the other three none that count.
  EXPECT_EQ(split, 2);
}

TEST(DictdConvert, TranscriptionsTakeNearestSignsOrALaterOne) {
  struct Case {
    const char* body;
    const char* value;
    long nearest, later, dropped, bracketed;
  } cases[] = {
      {"alignment /[əˈɫaɪnmənt]/ <n>\nподравняване\n", "[э'lainmэnt] n подравняване", 1, 0, 0, 1},
      {"china //ˈt͡ʃaɪnə// /[ˈt͡ʃ(ʰ)aɪ̯nə]/ <pn>\nКитай\n", "['t§ainэ] pn Китай", 0, 0, 0, 0},
      {"acetate //ˈæsɪteɪ̯t// <n>\nацетат\n", "['єsiteit] n ацетат", 0, 0, 0, 0},   // a mark dropped
      {"afternoon //af.təɾˈnʉːn// <n>\nследобед\n", "[aftэt'nu:n] n следобед", 1, 0, 0, 0},
      {"xebec //ˈβa// //ˈba// <n>\nшебека\n", "['ba] n шебека", 0, 1, 0, 0},  // β: none near
      {"ybec //ˈβa// <n>\nу\n", "n у", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string body = c.body;
    const Result r = run({{body.substr(0, body.find(' ')), body}});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(cp1251::to_utf8(r.rows[0].value), c.value);
    EXPECT_EQ(r.counts.transcriptions_nearest, c.nearest);
    EXPECT_EQ(r.counts.transcriptions_later, c.later);
    EXPECT_EQ(r.counts.transcriptions_dropped, c.dropped);
    EXPECT_EQ(r.counts.transcriptions_bracketed, c.bracketed);
  }
}

TEST(DictdConvert, IndexNumbersNeverOverflow) {
  const std::pair<const char*, long> cases[] = {
      {"A", 0},
      {"B", 1},
      {"/", 63},
      {"BA", 64},
      {"BIOs", 1 * 262144 + 8 * 4096 + 14 * 64 + 44},
      {"AAAAAAAAAAAAAAAAAAAAB", 1},  // leading zeros are still zeros
      {"BAAAAAAA", 1L << 42},
      {"BAAAAAAAAA", -1},            // past the largest number taken
      {"BBBBBBBBBBB", -1},           // eleven digits
      {"//////////////////////", -1},
      {"", -1},
      {"A-", -1},
  };
  for (const auto& [digits, value] : cases) EXPECT_EQ(dictd::base64_number(digits), value) << digits;
}

// Whatever the data holds, every row reads back from the list file as it
// was written; what cannot be written so is refused and named.
TEST(DictdConvert, MalformedDataIsRefusedOrCleanedAndRowsReadBack) {
  // In the first body the literal is split after \x01 because the c that follows would otherwise
  // be read as another hex digit. The NUL is added as a single char, since a C string would end at
  // it.
  Dictd d = make({
      {"abc", std::string("ab\x01" "c <n>\nх\n")},
      {"slash", "/slash <n>\nх\n"},
      {"tab", "ta\tb <n>\nх\n"},
      {"nul", std::string("nul <n>\nна") + '\0' + "ша\n"},
      {"cr", "cr <n>\nа\rб\n"},
      {"ok", "ok /oʊˈkeɪ/ <adj>\nдобре\n"},
  });
  d.index += "bad\tA\n";                  // two fields
  d.index += "far\tZZZZ\tB\n";            // outside the data
  d.index += "huge\tBBBBBBBBBBBB\tB\n";   // a number past any data
  const Result r = convert(d.index, d.dict);
  // The NUL and the CR each end up as a blank inside the value, so those entries are kept; a
  // control byte or a leading '/' in the headword costs the whole entry.
  EXPECT_EQ(utf8_rows(r), (Rows{{"cr", "n а б"}, {"nul", "n на ша"}, {"ok", "[ou'kei] adj добре"}}));
  EXPECT_EQ(r.counts.refused_headwords, 3);
  EXPECT_EQ(r.counts.refused_index_lines, 3);
  EXPECT_EQ(r.counts.control_bytes, 1);  // the NUL; a CR is a blank anyway
  ASSERT_EQ(r.refused.size(), 6u);
  EXPECT_EQ(r.refused[0], "index line 2: a control byte in the headword");
  EXPECT_EQ(r.refused[1], "index line 3: a headword beginning with '/'");
  EXPECT_EQ(r.refused[3], "index line 8: fewer than three fields");

  testkit::TempDir dir;
  dir.write("b_en_bg.txt", dictd::list_text(r.rows));
  std::vector<WordPair> room(16);
  // The room is larger than the number of rows, so a row split in two on reading would show as a
  // wrong count. The assertion below also keeps the loop inside r.rows.
  const long n = fl_to_list(room, dir.path(), "b_en_bg.txt", 1, 1, 0);
  ASSERT_EQ(n, long(r.rows.size()));
  for (long i = 0; i < n; ++i) {
    EXPECT_EQ(room[size_t(i)].key.get(), r.rows[size_t(i)].key);
    // The reader may leave value null, which is compared as an empty string.
    EXPECT_EQ(room[size_t(i)].value ? room[size_t(i)].value.get() : "", r.rows[size_t(i)].value);
  }
}

TEST(DictdConvert, SummaryNamesEveryCaseMet) {
  const Result r = run({{"café", "café <n>\nкафе 2.\ncoffee shop\n"}, {"addon", "add-on <n>\nдобавка\n"}});
  // Three headwords from two entries, since café is stored as both caf? and cafe. Cases that did
  // not occur, such as merged case or dropped transcriptions, get no line.
  EXPECT_EQ(dictd::summary(r.counts),
            "2 entries read, 3 headwords written\n"
            "  1 headwords spelt as their entry writes them (the index has them lower-cased, without punctuation)\n"
            "  1 headwords with letters Windows-1251 lacks, stored with the nearest letters\n"
            "  1 of them also kept under the form a typed word takes ('?' for each such letter)\n"
            "  1 entries with senses numbered at a line end, split into senses\n");
}

}  // namespace
}  // namespace wb
