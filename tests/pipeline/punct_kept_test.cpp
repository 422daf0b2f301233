// The punctuation block's findings kept per paragraph: runs that share a
// suggestion memo (the runs while the user types) must show exactly what a
// run from scratch shows, whatever the edit did to the paragraphs, and a
// changed list or setting must not give back what an earlier run found.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/live_settings.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "pipeline/checks/punct_kept.h"
#include "platform/rich_pane.h"
#include "spelling/suggestion_results.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/check_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using list_tables::b_list_row;

constexpr char kMissing[] = "потенциално пропуснати запетаи (невинаги е вярно!)";

struct View {
  std::u16string report;
  std::vector<platform::FormatRun> report_colours, text_colours;
  bool operator==(const View&) const = default;
};

class PunctKeptTest : public testkit::CheckWorld {
 protected:
  void SetUp() override {
    CheckWorld::SetUp();
    gl_FIND_COMMA = 1;
    gl_TEXT_COLORING = 1;
    set_pairs(b_list_row("b_bulgarian_comma1"),
              {{"в", std::nullopt}, {"на", std::nullopt}, {"от", std::nullopt}, {"с", std::nullopt}});
    comma_words({"че", "който", "която", "което", "които", "когато"});
    bulgarian_keys({"къщата", "мисля", "че"});
  }
  void TearDown() override {
    for (int row : {b_list_row("b_bulgarian_comma1"), b_list_row("b_bulgarian_comma2"),
                    b_list_row("b_bulgarian_misspelling")})
      set_pairs(row, {});
    CheckWorld::TearDown();
  }
  void comma_words(std::initializer_list<const char*> words) {
    std::vector<std::pair<const char*, std::optional<const char*>>> rows;
    for (const char* w : words) rows.push_back({w, std::nullopt});
    set_pairs(b_list_row("b_bulgarian_comma2"), rows);
  }

  View view(const std::string& utf8) {
    run(utf8);
    return {left_.get_text(), left_.format_runs(0, -1), right_.format_runs(0, -1)};
  }
  // A run that no memo serves: every check over the whole text.
  View whole(const std::string& utf8) {
    const SuggestionMemoAside aside;
    return view(utf8);
  }
  // The run under the memo now agrees with a run from scratch.
  void expect_agrees(const std::string& utf8) {
    SCOPED_TRACE(utf8);
    const View kept = view(utf8);
    const View scratch = whole(utf8);
    EXPECT_EQ(cp1251::utf16_to_utf8(kept.report), cp1251::utf16_to_utf8(scratch.report));
    EXPECT_TRUE(kept == scratch) << "colours differ";
  }
};

std::string join(const std::vector<std::string>& paragraphs) {
  std::string out;
  for (const std::string& p : paragraphs) out += (out.empty() ? "" : "\r") + p;
  return out;
}

// Each edit below changes some paragraphs and leaves the others, whose
// findings come back kept; the report and both panes' colours are those
// of a run from scratch.
TEST_F(PunctKeptTest, EditsOfSomeParagraphsShowWhatAWholeRunShows) {
  // Paragraphs longer than the window a paragraph's key holds, so that an
  // edit leaves some of them alone.
  const std::string tail = " Днес времето е хубаво и ние сме у дома с децата и с кучето.";
  // A blank before a comma: a separator pattern counted over the text.
  std::vector<std::string> base = {"Мисля че е така.",
                                   "Видях човека който дойде.",
                                   "Стоя на който стол искам ,а ти стоиш.",
                                   "Къщата която видях е бяла.",
                                   "Не знам когато дойде ,но ще чакам.",
                                   "Мисля че не."};
  for (std::string& p : base) p += tail;
  struct Edit {
    const char* what;
    std::vector<std::string> paragraphs;
  };
  std::vector<std::string> first = base, last = base, joined = base, split = base, pasted = base;
  first[0] = "Аз мисля ,че е така." + tail;
  last[5] = "Мисля че не е." + tail;
  joined[1] += " " + joined[2];
  joined.erase(joined.begin() + 2);
  split[1] = "Видях човека";  // the pair "човека който" parts: no comma is missing there
  split.insert(split.begin() + 2, "който дойде." + tail);
  pasted.insert(pasted.begin() + 3, base.begin(), base.begin() + 3);  // paragraphs repeated verbatim
  const Edit edits[] = {{"first", base},   {"first paragraph", first}, {"last paragraph", last},
                        {"joined", joined}, {"split", split},          {"pasted", pasted},
                        {"undone", base}};
  const SuggestionMemo memo;
  {
    const View shown = view(join(base));
    ASSERT_NE(cp1251::utf16_to_utf8(shown.report).find(kMissing), std::string::npos) << "the checks say something";
  }
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    const KeptCounts before = kept_counts();
    expect_agrees(join(e.paragraphs));
    // The run under the memo came before the one from scratch.
    EXPECT_GT(kept_counts().replayed, before.replayed) << "paragraphs the edit left were kept";
  }
  EXPECT_NE(cp1251::utf16_to_utf8(left_.get_text()).find("<интервал><запетая>  2"), std::string::npos)
      << cp1251::utf16_to_utf8(left_.get_text());
  const auto lines = section(kMissing);
  ASSERT_TRUE(lines);
  EXPECT_GE(lines->size(), 4u) << ::testing::PrintToString(*lines);
}

// What a paragraph's key holds besides its own words: a word the next
// paragraph begins with, and whether the text ends after it.
TEST_F(PunctKeptTest, NeighbouringParagraphsAndTheTextsEnds) {
  const SuggestionMemo memo;
  // "макар" lacks its comma only where the text ends after it: a paragraph
  // after it takes the finding away from a paragraph that did not change.
  comma_words({"че", "който", "макар"});
  for (const char* text : {"Аз мисля макар", "Аз мисля макар\rДа.", "Аз мисля макар"}) {
    expect_agrees(text);
    EXPECT_EQ(bool(section(kMissing)), std::string_view(text).find('\r') == std::string_view::npos) << text;
  }
  for (const char* text : {"Мисля че е така.\rВидях човека", "Мисля че е така.\rВидях човека който",
                           "Видях човека\rкойто дойде.", "Видях човека който\rдойде.", "Мисля че",
                           "Мисля", "Мисля че"})
    expect_agrees(text);
}

// Lines of a few words, many within the tokens a paragraph's key holds:
// edits at the text's start and end move every line after them or change
// how far the text reaches on one side of a line that did not change, and
// the findings at the lines next to the edit change with it (a Latin
// look-alike after the line before, a missing comma where the text ends).
TEST_F(PunctKeptTest, ShortLinesEditedAtTheTextsEnds) {
  comma_words({"че", "който", "макар"});
  bulgarian_keys({"къщата", "мисля", "сера", "че"});
  constexpr char kLatin[] = "потенциална българска дума с латински букви";
  std::vector<std::string> base = {"Един cepa", "cepa тук."};
  for (int i = 0; i < 12; ++i) {
    base.push_back(i % 3 == 0 ? "Мисля че е така." : "Да.");
    base.push_back(i % 2 == 0 ? "Видях човека който дойде." : "Не.");
  }
  base.push_back("Аз мисля макар");
  std::vector<std::string> word_first = base, cyrillic = base, line_more = base, line_fewer = base,
                           first_gone = base, both = base;
  word_first[0] = "Днес " + base[0];
  cyrillic[0] = "Един сера";
  line_more.push_back("Да.");
  line_fewer.erase(line_fewer.begin() + 2);
  first_gone.erase(first_gone.begin());
  both[0] = "Един сера";
  both.erase(both.begin() + 4);
  both.push_back("Да.");
  struct Case {
    const char* what;
    const std::vector<std::string>& paragraphs;
    bool latin, last_comma;
  };
  const Case cases[] = {{"first", base, false, true},         {"a word before the first", word_first, false, true},
                        {"first again", base, false, true},   {"the Latin word before", cyrillic, true, true},
                        {"first again", base, false, true},   {"a line more at the end", line_more, false, false},
                        {"first again", base, false, true},   {"a line fewer at the start", line_fewer, false, true},
                        {"the first line gone", first_gone, true, true},
                        {"both ends", both, true, false},     {"undone", base, false, true}};
  const SuggestionMemo memo;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const KeptCounts before = kept_counts();
    expect_agrees(join(k.paragraphs));
    if (&k != cases) {
      EXPECT_GT(kept_counts().replayed, before.replayed) << "lines the edit left were kept";
    }
    EXPECT_EQ(bool(section(kLatin)), k.latin);
    const auto missing = section(kMissing);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->back().find("макар") != std::string::npos, k.last_comma)
        << ::testing::PrintToString(*missing);
  }
}

// A lone run (its memo ends with it, as each of a batch run's) keeps
// nothing and runs every check over the whole text.
TEST_F(PunctKeptTest, ALoneRunKeepsNothing) {
  const std::string text = join({"Мисля че е така.", "Видях човека който дойде."});
  const KeptCounts before = kept_counts();
  const View first = view(text);
  EXPECT_TRUE(view(text) == first);
  ASSERT_TRUE(section(kMissing));
  EXPECT_EQ(kept_counts().fresh, before.fresh);
  EXPECT_EQ(kept_counts().replayed, before.replayed);
  EXPECT_EQ(kept_counts().held, 0u);
}

// A list the checks read, a setting that switches a check, or the pane's
// colouring changes between two runs over the same text: nothing found
// under the old ones comes back.
TEST_F(PunctKeptTest, AChangedListOrSettingDropsWhatWasKept) {
  const std::string text = join({"Мисля че е така.", "Видях човека който дойде.", "Мисля че не."});
  const SuggestionMemo memo;
  expect_agrees(text);
  ASSERT_TRUE(section(kMissing));
  EXPECT_EQ(section(kMissing)->size(), 3u);

  const std::vector<std::string> before = *section(kMissing);
  comma_words({"че"});
  expect_agrees(text);
  ASSERT_TRUE(section(kMissing));
  EXPECT_NE(*section(kMissing), before) << "the list gave the finding";

  gl_FIND_COMMA = 0;
  expect_agrees(text);
  EXPECT_FALSE(section(kMissing));
  gl_FIND_COMMA = 1;

  gl_TEXT_COLORING = 0;
  expect_agrees(text);
  gl_TEXT_COLORING = 1;
  expect_agrees(text);
}

// The counted lists (split words, comparatives, щ/ш, ш/щ): each paragraph's
// finds are kept and the list is printed from all of them, in text order
// and with the counts a run over the whole text gives. A pair split by a
// paragraph break is found at the next paragraph's first word, so an edit
// of the paragraph before takes it away from a paragraph that did not
// change.
TEST_F(PunctKeptTest, CountedListsKeptByParagraph) {
  gl_FIND_PO_NAI = gl_FIND_SHT_SH = gl_FIND_SH_SHT = 1;
  morphtest::install_real_types();
  const int adj = type_id_of_code("76");
  const int verb = type_id_of_code("159az");
  word_forms({
      {"голям", nullptr, "голям", adj, 0},
      {"пишат", nullptr, "пиша", verb, 5},
      {"пишеш", nullptr, "пиша", verb, 1},
      {"пишещ", nullptr, "пиша", verb, 47},
  });
  bulgarian_keys({"голям", "на", "напред", "пишеш", "пишещ"});
  const std::string tail = " Днес времето е хубаво и ние сме у дома с децата и с кучето.";
  const std::vector<std::string> base = {"Той ходи на пред и е по голям." + tail,
                                         "Трябва да пишещ сега." + tail,
                                         "Човекът пишеш писмо." + tail,
                                         "Вървя все на",
                                         "пред и по голям." + tail,
                                         "Вървим на пред." + tail};
  std::vector<std::string> other_word = base, one_less = base, more = base;
  other_word[3] = "Вървя все към";  // the pair across the break goes
  one_less[0] = "Той ходи напред и е голям." + tail;
  more.push_back(base[2]);
  more.push_back("Вървя на пред." + tail);
  struct Case {
    const char* what;
    const std::vector<std::string>& paragraphs;
    int splits, verbs;  // occurrences in the two lists
  };
  const Case cases[] = {{"first", base, 3, 1},     {"the word before the break", other_word, 2, 1},
                        {"back", base, 3, 1},      {"a pair and a comparative fewer", one_less, 2, 1},
                        {"more", more, 4, 2},      {"undone", base, 3, 1}};
  const auto line_with = [&](std::string_view part) {
    for (const std::string& line : lines(left_))
      if (line.find(part) != std::string::npos) return line;
    return std::string();
  };
  const SuggestionMemo memo;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const KeptCounts before = kept_counts();
    expect_agrees(join(k.paragraphs));
    if (&k != cases) {
      EXPECT_GT(kept_counts().replayed, before.replayed) << "paragraphs the edit left were kept";
    }
    EXPECT_EQ(line_with("двойкa думи"),
              "1 разкъсанa думa или грешнa/рисковa двойкa думи (" + std::to_string(k.splits) + " срещания):");
    EXPECT_EQ(line_with("Ш -> Щ"),
              "ОБОБЩЕНИЕ НА 1 ПОТЕНЦИАЛНИ ГРЕШКИ: Ш -> Щ (" + std::to_string(k.verbs) + " срещания):");
    EXPECT_NE(line_with("пишещ -> пишеш"), "");
  }
}

// The article checks read on to the end of a clause, which lines joined by
// a bare CR do not end: "да" after "без" in a later paragraph, within the
// tokens a paragraph's key holds or far past them, decides a finding of a
// paragraph the edit left alone.
TEST_F(PunctKeptTest, ArticleClausesAcrossBareLineBreaks) {
  morphtest::install_real_types();
  const int noun = type_id_of_code("1");
  word_forms({{"стола", nullptr, "стол", noun, 1}, {"столът", nullptr, "стол", noun, 2}});
  set_pairs(b_list_row("b_bulgarian_comma1"), {{"без", std::nullopt}, {"на", std::nullopt}});
  constexpr char kFull[] = "<предлог><пълен член>";
  std::string far;  // more lines of one word than the key's window
  for (int i = 0; i < 8; ++i) far += "\rи\rтой";
  const std::string first = "Седна без столът";
  struct Case {
    std::string text;
    bool found;
  };
  const Case cases[] = {{first + "\rда падне.", false},       {first + "\rще падне.", true},
                        {first + "\rда падне.", false},       {first + far + "\rда падне.", false},
                        {first + far + "\rще падне.", true},  {first + far + "\rда падне.", false},
                        {first + far + ".\rда падне.", true}};
  const SuggestionMemo memo;
  for (const Case& k : cases) {
    expect_agrees(k.text);
    EXPECT_EQ(bool(section(kFull)), k.found) << k.text;
  }
}

// Checks that read a token or two across a paragraph break (glued marks,
// blanks at a line's end, two full stops counted over the text, a Latin
// look-alike after another Latin word, a word combination over a line
// break) and one that reads on over lines joined by a bare CR (не before a
// definite noun, up to the comma of a contrast): an edit of one paragraph
// changes what is found at its neighbour, which did not change.
TEST_F(PunctKeptTest, FindingsAcrossParagraphBreaks) {
  morphtest::install_real_types();
  const int noun = type_id_of_code("41");
  word_forms({{"колата", nullptr, "кола", noun, 1}, {"къщата", nullptr, "къща", noun, 1}});
  bulgarian_keys({"колата", "къщата", "мисля", "сера", "че"});
  set_pairs(b_list_row("b_bulgarian_misspelling"), {{"из_между_им", "измежду им"}});
  constexpr char kLatin[] = "потенциална българска дума с латински букви";
  constexpr char kNe[] = "не пред членувано съществително (възможна грешка не -> на)";
  constexpr char kTrailing[] = "опашен интервал";
  constexpr char kCombination[] = "грешна/рискова комбинация от думи";
  const std::string tail = " Днес времето е хубаво и ние сме у дома с децата и с кучето.";
  std::string far;  // more lines of one word than the key's window
  for (int i = 0; i < 8; ++i) far += "\rи\rтой";
  const std::vector<std::string> base = {"Един cepa",  // the Latin word on the next line is not the first
                                         "cepa тук." + tail,
                                         "Край.. Начало." + tail,
                                         "Мисля че е така ",
                                         "Друг ред" + tail,
                                         "Един из",
                                         "между им." + tail,
                                         "Отиде не къщата" + far + ", а колата.",
                                         "Край.. Още.." + tail};
  std::vector<std::string> cyrillic = base, one_stop = base, other_word = base, combination = base,
                           contrast = base;
  cyrillic[0] = "Един сера";
  one_stop[2] = "Край. Начало." + tail;
  other_word[3] = "Мисля че е тъй ";
  combination[5] = "Един от";
  contrast[7] = "Отиде не къщата" + far + ". А колата.";
  struct Case {
    const char* what;
    const std::vector<std::string>& paragraphs;
    bool latin, ne, combination;
    int stops;
  };
  const Case cases[] = {{"first", base, false, false, true, 3},
                        {"the Latin word before", cyrillic, true, false, true, 3},
                        {"a full stop fewer", one_stop, false, false, true, 2},
                        {"the word before a trailing blank", other_word, false, false, true, 3},
                        {"no combination over the break", combination, false, false, false, 3},
                        {"no contrast far on", contrast, false, true, true, 3},
                        {"undone", base, false, false, true, 3}};
  const SuggestionMemo memo;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    expect_agrees(join(k.paragraphs));
    EXPECT_EQ(bool(section(kLatin)), k.latin);
    EXPECT_EQ(bool(section(kNe)), k.ne);
    EXPECT_EQ(bool(section(kCombination)), k.combination);
    EXPECT_NE(line_at("<точка><точка>  " + std::to_string(k.stops)), -1);
    ASSERT_TRUE(section(kTrailing));
    EXPECT_EQ(section(kTrailing)->front(), &k.paragraphs == &other_word ? "е тъй  -> е тъй" : "е така  -> е така");
  }
}

}  // namespace
}  // namespace wb
