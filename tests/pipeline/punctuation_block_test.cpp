/*
 * Runs short Bulgarian texts through the pipeline and reads back what the punctuation block left:
 * the report in the left pane and the marks in the right one, which holds the source. Many tests
 * are tables of Finding rows: run() a text, let section() pick the lines under a heading, and
 * compare them with expect_findings(), where an empty list means that no such section may exist.
 * Tests of the pass itself also call run() first, since that fills main_token_table;
 * over_the_tokens() then points a new TextRun at those tokens for a PunctuationPass. The helpers
 * read the panes as the last run left them, so a result must be read before the next run().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "pipeline/run/colours.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/reports/reports_after.h"
#include "spelling/suggestion_results.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/report_fixture.h"

namespace wb {
namespace {

using testkit::cp;
namespace c = colour;
namespace pf = platform;

// Switches the block on for each test and gives the helpers that read the two panes. Texts and
// expected lines are UTF-8 here, while words handed to or taken from the pass are in the code page
// that cp() converts to.
class PunctuationBlockTest : public testkit::ReportWorld {
 protected:
  void SetUp() override {
    ReportWorld::SetUp();
    // The block writes nothing while this is 0, so without it the tests that expect a section
    // would fail and those that expect none would pass for the wrong reason.
    gl_CHECK_PUNCTUATION = 1;
  }
  void TearDown() override {
    // Both are globals and outlive the fixture; zeroing them keeps a value left by one test out of
    // the next.
    gl_fg_subtitle = gl_fg_sfb = 0;
    ReportWorld::TearDown();
  }

  // A run over the tokens of the last run's text, as the block's pass reads them.
  void over_the_tokens(TextRun& r) {
    r.src = &right_;
    r.report = &left_;
    // The range is the whole main token table, so run() must have filled it before. Only these
    // four fields are set; a test that needs more, such as pronoun_i, sets it itself.
    r.first_token = main_token_table.first();
    r.end_token = main_token_table.end();
  }
  // The lines of the report section whose heading is `heading` (the
  // heading itself, or the heading followed by its count): the lines after
  // it up to the first empty line. nullopt when there is no such section.
  std::optional<std::vector<std::string>> section(std::string_view heading) {
    const std::vector<std::string> all = lines(left_);
    for (size_t i = 0; i < all.size(); ++i) {
      const std::string& l = all[i];
      // rfind at position 0 is a test for a prefix. The two blanks are what stands between a
      // heading and its count: "два интервала" accepts "два интервала  1" but not a longer heading
      // that merely begins with the same words.
      if (l != heading && l.rfind(std::string(heading) + "  ", 0) != 0) continue;
      std::vector<std::string> out;
      // Starts below the heading and stops at the first empty line. A heading with an empty line
      // right under it gives an empty vector, which is not the same answer as nullopt.
      for (size_t k = i + 1; k < all.size() && !all[k].empty(); ++k) out.push_back(all[k]);
      return out;
    }
    return std::nullopt;
  }
  // The heading line as written (with its count).
  std::string heading_line(std::string_view heading) {
    for (const std::string& l : lines(left_))
      if (l == heading || l.rfind(std::string(heading) + "  ", 0) == 0) return l;
    // An empty string means that no line matched, and callers test for it with empty().
    return {};
  }
  // Where a line (UTF-8) starts in the report pane.
  long line_at(std::string_view utf8) {
    const std::u16string text = left_.get_text();
    // A plain search for the first occurrence, which need not be at the start of a line, so the
    // text must be long enough to be found first where it is meant. The result counts UTF-16 units
    // from the start of the pane, the positions that colour_at() and bold_at() are given; -1 means
    // not found.
    const size_t at = text.find(cp1251::utf8_to_utf16(utf8));
    return at == std::u16string::npos ? -1 : long(at);
  }
  // Positions of the source pane that are underlined.
  std::vector<long> underlined() {
    std::vector<long> out;
    // Asks for the format of one character at a time, so the result lists every underlined
    // position in rising order, and two marks that touch look like one stretch.
    for (long i = 0; i < right_.text_length(); ++i)
      if (right_.char_format_at(i).effects & pf::CFE_UNDERLINE) out.push_back(i);
    return out;
  }
  // The second argument is a count, not an end: range(9, 3) is 9, 10, 11.
  static std::vector<long> range(long from, long n) {
    std::vector<long> out;
    for (long i = 0; i < n; ++i) out.push_back(from + i);
    return out;
  }
};

// One row of a table: the text to run, the heading to look for and the lines expected under it.
// The pointers own nothing, so a text built at run time must outlive its row.
struct Finding {
  const char* text;
  const char* heading;
  std::vector<const char*> lines;  // empty: the check reports nothing
};

// The caller looks the section up and passes it in, because section() is protected and out of a
// free function's reach. With no lines expected, got must be nullopt; a section that exists but is
// empty fails as well.
void expect_findings(PunctuationBlockTest& t, const Finding& k,
                     std::optional<std::vector<std::string>> got) {
  SCOPED_TRACE(k.text);
  if (k.lines.empty()) {
    EXPECT_FALSE(got) << k.heading;
    return;
  }
  // A failed ASSERT returns from this helper only, so the caller's loop goes on to its next row.
  // It also guards the dereference of got below.
  ASSERT_TRUE(got) << k.heading;
  // Turned into strings so that the vectors compare by content; comparing the const char* pointers
  // would compare addresses.
  std::vector<std::string> want(k.lines.begin(), k.lines.end());
  EXPECT_EQ(*got, want);
  (void)t;
}

// ------------------------------------------------------------ the frame

TEST_F(PunctuationBlockTest, HeadingOnlyWhenTheBlockWroteSomething) {
  // The two blanks after the first word are the only finding. The heading of the block comes
  // first, then an empty line, then the heading of the finding.
  run("Едно  две три.");
  const std::vector<std::string> all = lines(left_);
  const auto at = std::find(all.begin(), all.end(), "ПУНКТУАЦИОННИ И ДРУГИ ГРЕШКИ:");
  ASSERT_NE(at, all.end());
  EXPECT_EQ(*(at + 1), "");
  EXPECT_EQ(*(at + 2), "два интервала  1");
  const long h = line_at("ПУНКТУАЦИОННИ И ДРУГИ ГРЕШКИ:");
  EXPECT_EQ(colour_at(left_, h), c::kHeading);
  EXPECT_FALSE(bold_at(left_, h));

  // The same words with single blanks: no finding, and so no heading of the block either.
  run("Едно две три.");
  EXPECT_EQ(line_at("ПУНКТУАЦИОННИ"), -1);
}

TEST_F(PunctuationBlockTest, NoHeadingWhenOnlyALaterPhaseChangedTheReport) {
  // The added phase replaces the whole report, so the report changes although the text has nothing
  // for the block to find. Comparing the entire pane shows that such a change brings no heading
  // with it.
  clear_run_phases();
  add_run_phase({PhaseId::report_end, "rewrite",
                 [](TextRun& r) { platform::set_text_ex(r.report, u"друго\r", platform::ST_DEFAULT); }});
  register_report_phases();
  run("Една две.");
  EXPECT_EQ(left_.get_text(), u"друго\r");
}

TEST_F(PunctuationBlockTest, OffWithoutTheSettingOrInStressModeOrForOneToken) {
  // Each switch is put back before the next is tried, so each missing section has one cause.
  gl_CHECK_PUNCTUATION = 0;
  run("Едно  две.");
  EXPECT_FALSE(section("два интервала"));
  gl_CHECK_PUNCTUATION = 1;
  gl_STRESS_MODE = 1;
  run("Едно  две.");
  EXPECT_FALSE(section("два интервала"));
  gl_STRESS_MODE = 0;
  // The doubled comma is the same in both runs. With one word there is a single token and nothing
  // is reported; the second word in the next run is what brings the section.
  run(",,Едно");  // one token
  EXPECT_FALSE(section("<запетая><запетая>"));
  run(",,Едно две");
  EXPECT_TRUE(section("<запетая><запетая>"));
}

TEST_F(PunctuationBlockTest, FindingLineColours) {
  run("Той каза в вода");
  ASSERT_TRUE(section("в -> във"));
  // Finds the heading and not the finding: in "в вода -> във вода" the arrow follows "вода", so "в
  // -> във" does not occur there.
  const long heading = line_at("в -> във");
  EXPECT_EQ(colour_at(left_, heading), c::kHeading);
  EXPECT_TRUE(bold_at(left_, heading));
  const long l = line_at("в вода -> във вода");
  ASSERT_GE(l, 0);
  // The part before the arrow, "в вода", is 6 characters, and both its colour and its weight are
  // checked on each of them.
  for (long i = 0; i < 6; ++i) {
    EXPECT_EQ(colour_at(left_, l + i), c::kReported);
    EXPECT_TRUE(bold_at(left_, l + i));
  }
  // The rest of the line, arrow included, is 12 characters, so the loop below checks offsets 6 to
  // 17: another colour, and not bold.
  const long n = long(std::u16string_view(u" -> във вода").size());
  for (long i = 6; i < 6 + n; ++i) {
    EXPECT_EQ(colour_at(left_, l + i), c::kSuggestion);
    EXPECT_FALSE(bold_at(left_, l + i));
  }
  // the preposition, the blank and the first letter of the word
  EXPECT_EQ(underlined(), range(9, 3));
}

TEST_F(PunctuationBlockTest, TwoFindingsOneHeadingOneBlankLine) {
  run("Той отиде в вода и в Варна.");
  const auto got = section("в -> във");
  ASSERT_TRUE(got);
  // section() stops at an empty line, so getting both rows back also proves that no empty line
  // stands between them and that the second has no heading of its own.
  EXPECT_EQ(*got, (std::vector<std::string>{"в вода -> във вода", "в Варна -> във Варна"}));
}

// A paragraph break ends every pair of words.
TEST_F(PunctuationBlockTest, NoPairAcrossAParagraphBreak) {
  // The \r is the paragraph break. Without it "в вода" would be a finding, as the tests above
  // show.
  run("Той отиде в\rвода.");
  EXPECT_FALSE(section("в -> във"));
  run("Той каза да\rда дойде.");
  EXPECT_FALSE(section("повторение на дума"));
}

TEST_F(PunctuationBlockTest, NoSourceMarksWithoutColouringOrInTheDictionaryCopyField) {
  // The setting takes away the marks in the source pane, not the report.
  gl_TEXT_COLORING = 0;
  run("Една,, две.");
  EXPECT_TRUE(section("<запетая><запетая>"));
  EXPECT_TRUE(underlined().empty());
  gl_TEXT_COLORING = 1;
  // Colouring is on again, so the missing marks now come from the source pane being the one that
  // hAddReShortCopy points to. The report is still written.
  hAddReShortCopy = &right_;
  run("Една,, две.");
  EXPECT_TRUE(section("<запетая><запетая>"));
  EXPECT_TRUE(underlined().empty());
}

TEST_F(PunctuationBlockTest, ChecksAreOneOrderedList) {
  const auto checks = punctuation_checks();
  ASSERT_FALSE(checks.empty());
  std::vector<std::string> names;
  for (const auto& ch : checks) names.push_back(ch.name);
  // The index of a check in the list. Only the order of the named checks is compared, so a new
  // check may be put between them without changing this test.
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("separator patterns"), at("repeated word"));
  EXPECT_LT(at("repeated word"), at("paragraph end"));
  EXPECT_LT(at("leading blank"), at("proper name in small letters"));
}

// ------------------------------------------------------------ the counted list

class CountedListTest : public PunctuationBlockTest {
 protected:
  // A pass over the main table of a run, its report pane emptied.
  void list_of(std::initializer_list<const char*> finds) {
    // The run is there to fill the token table that the pass needs. Its own report is then wiped,
    // so what the tests read is the output of the list alone.
    run("Една две.");
    left_.set_text(u"");
    TextRun r(buf_);
    over_the_tokens(r);
    PunctuationPass pass(r);
    CountedList list(pass, u"грешна дума", u"грешни думи");
    for (const char* f : finds) list.add(cp(f));
    // The function given to print() receives an entry and returns what follows it on its row. The
    // "!" shows that this text comes from the caller and not from the list.
    list.print([](std::string_view e) { return " -> " + std::string(e) + "!"; });
  }
};

TEST_F(CountedListTest, Forms) {
  struct Case {
    std::initializer_list<const char*> finds;
    std::vector<std::string> lines;
  };
  // No finds write nothing. Up to three different finds are plain rows, and four are numbered. A
  // repeated find switches to the form with counts: ти, аз, ти is 2 different words in 3
  // occurrences. The heading goes by the number of different words, so ти, ти still takes the
  // singular.
  const Case cases[] = {
      {{}, {}},
      {{"аз"}, {"", "грешна дума", "аз -> аз!", ""}},
      {{"аз", "ти", "той"}, {"", "грешни думи", "аз -> аз!", "ти -> ти!", "той -> той!", ""}},
      {{"аз", "ти", "той", "тя"},
       {"", "грешни думи", "1. аз -> аз!", "2. ти -> ти!", "3. той -> той!", "4. тя -> тя!", ""}},
      {{"ти", "аз", "ти"}, {"", "2 грешни думи (3 срещания):", "", "ти  2 -> ти!", "аз  1 -> аз!", ""}},
      {{"ти", "ти"}, {"", "1 грешна дума (2 срещания):", "", "ти  2 -> ти!", ""}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lines.size());
    list_of(k.finds);
    // Empty lines at the end are dropped on both sides, so their number is not checked here. This
    // also lets the case without finds compare equal however lines() splits an empty pane.
    std::vector<std::string> got = lines(left_);
    while (!got.empty() && got.back().empty()) got.pop_back();
    std::vector<std::string> want = k.lines;
    while (!want.empty() && want.back().empty()) want.pop_back();
    EXPECT_EQ(got, want);
  }
}

TEST_F(CountedListTest, NumbersOffBySetting) {
  gl_MISSING_LIST_IS_NOT_NUMBERED = 1;
  list_of({"аз", "ти", "той", "тя"});
  const auto got = lines(left_);
  // Four finds would be numbered "1. аз" without the setting. Index 2 is the first row, after the
  // empty line and the heading; at() throws if the report is shorter.
  EXPECT_EQ(got.at(2), "аз -> аз!");
}

TEST_F(CountedListTest, Colours) {
  list_of({"ти", "аз", "ти"});
  const long h = line_at("2 грешни думи (3 срещания):");
  EXPECT_EQ(colour_at(left_, h), c::kHeading);
  EXPECT_FALSE(bold_at(left_, h));
  const long row = line_at("ти  2 -> ти!");
  EXPECT_EQ(colour_at(left_, row), c::kReported);
  EXPECT_TRUE(bold_at(left_, row));
  // In "ти  2 -> ти!" the word takes offsets 0 and 1 and two blanks follow, so the count is at 4
  // and the arrow begins at 6. Each of the three parts has its own colour.
  EXPECT_EQ(colour_at(left_, row + 4), c::kCount);
  EXPECT_EQ(colour_at(left_, row + 6), c::kSuggestion);
}

// ------------------------------------------------------------ the pass's token facts

// The words, separators and list answers the pass keeps per token are the
// ones the tokens give: a capital asks the list as a small letter does,
// the pronoun ѝ asks as й for its word and as и for its stored bytes (each
// kept apart), and the tokens at both edges of a paragraph keep their own.
TEST_F(PunctuationBlockTest, TokenFactsAreTheTokensOwn) {
  const int comma1 = list_tables::b_list_row("b_bulgarian_comma1");
  // и is listed and й is not, so the two ways of asking about ѝ must give different answers; a
  // mix-up of the kept answers would show.
  set_b(comma1, {"и", "на"});
  const char* text = "Пред НА морето ѝ на\rНа края.";
  run(text);
  TextRun r(buf_);
  over_the_tokens(r);
  // The place of ѝ in the wide text, 15 here. It has to be handed over because over_the_tokens()
  // does not set it.
  r.pronoun_i = {int32_t(cp1251::utf8_to_utf16(text).find(u'\u045D'))};
  PunctuationPass pass(r);
  struct Want {
    const char* word;
    // The separator of a token is what stands before it: empty for the first word, and "\r" for
    // the word that opens the second paragraph.
    const char* separator;
    // The answer for the word and the answer for the stored bytes. They differ in one row only,
    // that of ѝ.
    bool listed, stored;
  };
  const Want want[] = {
      {"Пред", "", false, false}, {"НА", " ", true, true},     {"морето", " ", false, false},
      {"й", " ", false, true},    {"на", " ", true, true},     {"На", "\r", true, true},
      {"края", " ", false, false},
  };
  // The loops below index the pass by the rows of want, so a shorter pass must end the test here.
  ASSERT_GE(pass.size(), long(std::size(want)));
  for (int round = 0; round < 2; ++round) {  // the second round reads the kept answers
    for (long i = 0; i < long(std::size(want)); ++i) {
      SCOPED_TRACE(testing::Message() << "token " << i << " round " << round);
      EXPECT_EQ(pass.word(i), cp(want[i].word));
      EXPECT_EQ(pass.separator(i), cp(want[i].separator));
      // Asked in both orders: the stored bytes first in one round.
      const bool stored = round == 0 ? pass.listed_stored(comma1, i) != nullptr : false;
      EXPECT_EQ(pass.listed(comma1, i) != nullptr, want[i].listed);
      EXPECT_EQ(pass.listed_stored(comma1, i) != nullptr, want[i].stored);
      if (round == 0) {
        EXPECT_EQ(stored, want[i].stored);
      }
    }
  }
  // Outside the range: the empty guard words, listed nowhere.
  EXPECT_EQ(pass.listed(comma1, -1), nullptr);
  EXPECT_EQ(pass.listed_stored(comma1, pass.size()), nullptr);
  EXPECT_EQ(pass.word(-1), "");
}

// The answers are kept once for each distinct stored word and row: every
// token, repeated or not, reads what the list itself answers for its bytes
// in each row, whichever row or token is asked first.
TEST_F(PunctuationBlockTest, KeptAnswersAreEachRowsOwnForEachWord) {
  const int comma1 = list_tables::b_list_row("b_bulgarian_comma1");
  const int comma2 = list_tables::b_list_row("b_bulgarian_comma2");
  // The rows share no word, so an answer kept for one row and given for the other would be seen:
  // на is listed in the first only, край in the second only.
  set_b(comma1, {"на", "нас"});
  set_b(comma2, {"н", "край"});
  // Words of one length that the lists answer apart, and spellings in
  // both cases.
  run("на не нас вас н край кръв на Нас н не край нас вас на");
  TextRun r(buf_);
  over_the_tokens(r);
  const int rows[] = {comma2, comma1};
  for (const bool backwards : {false, true}) {
    // Lone, or in runs that share the memo (answers kept per token).
    SCOPED_TRACE(backwards ? "last token first, the memo shared" : "first token first, lone");
    std::optional<SuggestionMemo> outer, held;
    // The optionals keep the memos alive to the end of this turn of the loop, past the pass built
    // below. Locals are destroyed in reverse order, so the pass goes first, then held, then outer.
    if (backwards) outer.emplace(), held.emplace();
    PunctuationPass pass(r);
    ASSERT_EQ(pass.size(), 15);
    for (const int row : rows) {
      for (long k = 0; k < pass.size(); ++k) {
        // With 15 tokens, k = 0 is token 14 when going backwards, so a repeated word is first
        // asked for at its last place instead of its first.
        const long i = backwards ? pass.size() - 1 - k : k;
        SCOPED_TRACE(testing::Message() << "row " << row << " token " << i);
        // The list itself gives the expected answer. Pointers are compared, so the pass must
        // return the very pair of the row, not one with equal text, and a null must match a null.
        const WordPair* want = punct::find_b(row, pass.token(i).word);
        EXPECT_EQ(pass.listed_stored(row, i), want);
        EXPECT_EQ(pass.listed(row, i), want);
      }
    }
    // Fixed answers besides the comparison above, which would also hold if the list answered null
    // to everything.
    EXPECT_NE(pass.listed_stored(comma1, 0), nullptr);  // на
    EXPECT_EQ(pass.listed_stored(comma1, 1), nullptr);  // не
    EXPECT_EQ(pass.listed_stored(comma1, 3), nullptr);  // вас
    EXPECT_NE(pass.listed_stored(comma2, 5), nullptr);  // край
    EXPECT_EQ(pass.listed_stored(comma2, 6), nullptr);  // кръв
  }
}

// A row filled again while a pass holds answers for it: the pass asks it
// again and answers with the new row's pairs, never the old row's.
TEST_F(PunctuationBlockTest, KeptAnswersFollowARowFilledAgain) {
  const int comma1 = list_tables::b_list_row("b_bulgarian_comma1");
  set_b(comma1, {"на", "нас"});
  run("на не нас");
  TextRun r(buf_);
  over_the_tokens(r);
  PunctuationPass pass(r);
  ASSERT_EQ(pass.size(), 3);
  // Both questions are asked before the row changes, so that the pass already holds a yes for на
  // and a no for не.
  ASSERT_NE(pass.listed_stored(comma1, 0), nullptr);
  EXPECT_EQ(pass.listed_stored(comma1, 1), nullptr);
  // на leaves the list, не enters it and нас stays, so a kept yes, a kept no and an answer that
  // stays a yes are all put to the test.
  set_b(comma1, {"а", "не", "нас"});
  for (long i = 0; i < pass.size(); ++i) {
    SCOPED_TRACE(i);
    const WordPair* got = pass.listed_stored(comma1, i);
    EXPECT_EQ(got, punct::find_b(comma1, pass.token(i).word));
    if (got) {
      // The pointer must lie within the array that the row has now. A pair with the right text but
      // from the old array would fail here.
      EXPECT_GE(got, b_glob[size_t(comma1)].first);
      EXPECT_LT(got, b_glob[size_t(comma1)].first + b_glob[size_t(comma1)].count);
    }
  }
  EXPECT_EQ(pass.listed_stored(comma1, 0), nullptr);  // на: gone
  EXPECT_NE(pass.listed_stored(comma1, 1), nullptr);  // не: new
}

// ------------------------------------------------------------ the pattern table

TEST_F(PunctuationBlockTest, PatternRows) {
  // Rows that expect lines name the heading with its count; rows that expect nothing leave the
  // count out, so that any count would match and fail. Three blanks are reported under both
  // headings for blanks, while four dots are not reported as three or five.
  const Finding cases[] = {
      {"Една,, две.", "<запетая><запетая>  1",
       {",, -> , (comma) | ,  (comma+space) | . (dot) | .  (dot+space)"}},
      {"Една  две,  три.", "два интервала  2", {"   ->   (space) |  (no space) | \t (tab)"}},
      {"Една   две.", "три или повече интервала  1", {"    ->   (space) |  (no space) | \t (tab)"}},
      {"Една   две.", "два интервала  1", {"   ->   (space) |  (no space) | \t (tab)"}},
      {"Една .... две.", "четири точки  1", {".... -> … (многоточие) | ... (три точки)"}},
      {"Една .... две.", "три точки вместо многоточие", {}},
      {"Една .... две.", "пет точки", {}},
      {"Една ..... две.", "пет точки  1", {"..... -> … (многоточие) | ... (три точки)"}},
      {"Една ... две.", "три точки вместо многоточие  1", {"... -> … (многоточие)"}},
      {"Една -- две.", "две малки тирета  1", {"-- -> — (mdash) | – (ndash) |  —  (space+mdash+space)"}},
      {"Една ( две).", "<лява скоба><интервал>  1", {"(  -> no suggestions"}},
      {"Една „ две“.", "<отваряща кавичка><интервал> 0x84  1", {"„  -> „ (quote) |  „ (space+quote)"}},
      {"Една; две; три.", "точка и запетая  2", {"; -> no suggestions"}},
      {"Една — две.", "m-тире  1", {"— -> - | – (ndash)"}},
      {"Една\u00A0две.", "символът \"непрекъсваем интервал\" 0xA0  1", {"\u00A0 -> no suggestions"}},
  };
  for (const Finding& k : cases) {
    run(k.text);
    std::optional<std::vector<std::string>> got;
    // The line is fetched whole so that the count is compared too: section() alone would accept
    // the heading without looking at the number. An ASSERT that fails here ends the test, not just
    // this row.
    const std::string h = heading_line(k.heading);
    if (!h.empty() || !k.lines.empty()) {
      ASSERT_EQ(h, k.heading) << k.text;
      got = section(k.heading);
    }
    if (k.lines.empty()) {
      EXPECT_TRUE(h.empty()) << k.text << " " << k.heading;
      continue;
    }
    expect_findings(*this, k, got);
  }
}

TEST_F(PunctuationBlockTest, RowsWithConditions) {
  struct Case {
    const char* text;
    bool novel;
    const char* heading;
    bool reported;
  };
  // Rows come in pairs that differ in one condition. The m-dash is reported until the novel mode
  // is on; | and < are reported in plain text but not after {1}{20}; three dots and a spaced
  // hyphen are not reported in a text with timing lines.
  const Case cases[] = {
      {"Една — две.", false, "m-тире", true},
      {"Една — две.", true, "m-тире", false},
      {"Една – две.", true, "n-тире", false},
      {"Една | две.", false, "символът |", true},
      {"{1}{20}Една | две.", false, "символът |", false},
      {"{1}{20}Една < две.", false, "символът <", false},
      {"Една < две.", false, "символът <", true},
      {"1\r00:00:01,000 --> 00:00:02,000\rЕдно ... две.\r", false, "три точки вместо многоточие", false},
      {"1\r00:00:01,000 --> 00:00:02,000\rЕдно - две.\r", false, "<интервал><късо тире><интервал>", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    // Set for each row, so no row inherits the mode of the one before it.
    gl_NOVEL_MODE = k.novel;
    run(k.text);
    EXPECT_EQ(!heading_line(k.heading).empty(), k.reported) << k.heading;
  }
}

TEST_F(PunctuationBlockTest, PatternCountColoursAndMarks) {
  run("Една,, две,, три.");
  const long h = line_at("<запетая><запетая>  2");
  ASSERT_GE(h, 0);
  const long heading_len = long(std::u16string_view(u"<запетая><запетая>").size());
  EXPECT_EQ(colour_at(left_, h), c::kHeading);
  // Past the heading and its two blanks stands the digit of the count, which has a colour of its
  // own and is not bold.
  EXPECT_EQ(colour_at(left_, h + heading_len + 2), 0xFE0000u);
  EXPECT_FALSE(bold_at(left_, h + heading_len + 2));
  // both doubled commas underlined red
  EXPECT_EQ(underlined(), (std::vector<long>{4, 5, 10, 11}));
  EXPECT_EQ(colour_at(right_, 4), c::kReported);
}

TEST_F(PunctuationBlockTest, UnmarkedPatternsAreReportedOnly) {
  run("Една - две.");
  EXPECT_EQ(heading_line("<интервал><късо тире><интервал>"), "<интервал><късо тире><интервал>  1");
  // The finding is in the report, yet the source pane has no underline: a pattern may be counted
  // without being marked.
  EXPECT_TRUE(underlined().empty());
}

TEST_F(PunctuationBlockTest, SubtitleArrowsAreNotDoubleHyphens) {
  run("1\r00:00:01,000 --> 00:00:02,000\rЕдно -- две.\r");
  // The timing line holds "-->", which also contains two hyphens. The count of 1 is the pair
  // between the words alone.
  EXPECT_EQ(heading_line("две малки тирета"), "две малки тирета  1");
}

TEST_F(PunctuationBlockTest, PatternTableIsData) {
  const auto table = separator_pattern_table();
  size_t patterns = 0, printers = 0;
  // A row is either a pattern or a printer, and the conditional picks which of the two counters is
  // raised. A row added to the table or taken out of it must be followed by a change of the totals
  // below.
  for (const auto& row : table) (row.printer ? printers : patterns)++;
  EXPECT_EQ(patterns, 125u);
  EXPECT_EQ(printers, 20u);
  // every pattern row's suggestion starts with " -> " or is left to the default
  for (const auto& row : table) {
    if (!row.printer && !row.suggestion.empty()) {
      EXPECT_EQ(row.suggestion.substr(0, 4), " -> ");
    }
  }
}

// ------------------------------------------------------------ separators cut in the table

TEST_F(PunctuationBlockTest, MarksInACutSeparatorStayOnTheirCharacters) {
  // 600 blanks then ",," between two words: the stored separator keeps its
  // first 511 bytes, so the doubled comma is not in it and nothing is marked
  // in the wrong place.
  std::string text = "Една" + std::string(600, ' ') + ",, две.";
  run(text);
  // The word fills 0 to 3, so no mark may fall on it.
  for (long at : underlined()) EXPECT_GE(at, 4) << at;
  EXPECT_TRUE(section("<запетая><запетая>") == std::nullopt);
  // the blanks at the start of the long separator are marked where they are
  const std::vector<long> u = underlined();
  // front() on an empty vector is undefined, hence the ASSERT before it.
  ASSERT_FALSE(u.empty());
  EXPECT_EQ(u.front(), 4);
  const auto all = lines(left_);
  EXPECT_NE(std::find_if(all.begin(), all.end(),
                         [](const std::string& l) { return l.rfind("Separators longer than 511", 0) == 0; }),
            all.end());
}

TEST_F(PunctuationBlockTest, NothingIsMarkedWhereACutSeparatorCannotBePlaced) {
  // A word of 600 letters is stored cut as well: the end of the word, and
  // so the start of the long separator after it, is not known.
  std::string text = "Една " + std::string(600, 'a') + std::string(600, ' ') + ",, две.";
  run(text);
  // "Една " fills 0 to 4 and the long word begins at 5. Marks are accepted before that word only.
  for (long at : underlined()) EXPECT_LT(at, 5) << at;
  const auto all = lines(left_);
  EXPECT_NE(std::find_if(all.begin(), all.end(),
                         [](const std::string& l) { return l.rfind("Separators longer than 511", 0) == 0; }),
            all.end());
}

TEST_F(PunctuationBlockTest, TailChecksSkipACutSeparator) {
  // The stored separator ends in blanks, its real end is " —" before the
  // word: the glued-dash check must not read the stored end as the real one.
  std::string text = "Една" + std::string(600, ' ') + "—две.";
  run(text);
  EXPECT_FALSE(section("слепено със следващата дума m-тире"));
  // The same dash after a short separator is reported, which shows that the result above comes
  // from the cut and not from the text.
  std::string ok = "Една —две.";
  run(ok);
  EXPECT_TRUE(section("слепено със следващата дума m-тире"));
}

// ------------------------------------------------------------ glued punctuation

TEST_F(PunctuationBlockTest, GluedPunctuation) {
  // Rows that expect nothing sit beside close ones that do: ?: is reported and :; is not, and a
  // blank before … is reported after a word but not after a dash. With ?!? the mark is kept and a
  // blank offered, while ?: also gets a shorter form.
  const Finding cases[] = {
      {"Една—две.", "слепено m-тире", {"Една—две -> Една — две | Една–две (ndash)"}},
      {"Една„две.", "слепени кавички", {"Една„две -> Една„ две | Една „две"}},
      {"Една…две.", "слепено многоточие", {"Една…две -> Една… две (добавен интервал)"}},
      {"Една...две.", "слепено многоточие (три точки)",
       {"Една...две -> Една... две (три точки) | Една… две (многоточие)"}},
      {"Една?!?две.", "слепване на пунктуация следващата дума",
       {"Една?!?две -> Една?!? две (добавен интервал)"}},
      {"Една?:две.", "слепване на пунктуация следващата дума",
       {"Една?:две -> Една?: две (добавен интервал) | Една? две (съкратена пунктуация плюс добавен интервал)"}},
      {"Една:;две.", "слепване на пунктуация следващата дума", {}},
      {"Една\r-две.", "<нов ред><тире><буква>", {"-две -> - Две"}},
      {"Една\r- две.", "<нов ред><тире><интервал><малка буква>", {"- две -> - Две"}},
      {"Една …две.", "<интервал><многоточие>", {"Една … -> Една…"}},
      {"Една — …две.", "<интервал><многоточие>", {}},
  };
  for (const Finding& k : cases) {
    run(k.text);
    expect_findings(*this, k, section(k.heading));
  }
}

TEST_F(PunctuationBlockTest, GluedEmDashMarksBothWords) {
  run("Една—две.");
  // "Една—две" is 4 + 1 + 3 characters, so 0 to 7 are marked; the full stop at 8 is not.
  EXPECT_EQ(underlined(), range(0, 8));
}

// ------------------------------------------------------------ printers

TEST_F(PunctuationBlockTest, GluedDashPrinters) {
  // Blanks at the edges of the expected lines count, since the comparison is exact. A dash after a
  // bracket is reported if the bracket touches the word, as in "Една(—", and not if a blank
  // precedes the bracket. In the last row the opening quote stays with the word in two of the
  // three suggestions.
  const Finding cases[] = {
      {"Една— две.", "слепено с предната дума m-тире", {"Една—  -> Една —  |  Една "}},
      {"Една (— две.", "слепено с предната дума m-тире", {}},
      {"Една(— две.", "слепено с предната дума m-тире", {"Една(—  -> Една( —  |  Една( "}},
      {"Една —две.", "слепено със следващата дума m-тире", {" —две ->  — две |  две"}},
      {"Една -две.", "слепено със следващата дума късо тире", {" -две ->  — две (mdash) |  две"}},
      {"Една –„две“.", "слепено със следващата дума n-тире",
       {" –„две ->  — „две (mdash) |  две|  „две"}},
  };
  for (const Finding& k : cases) {
    run(k.text);
    expect_findings(*this, k, section(k.heading));
  }
}

TEST_F(PunctuationBlockTest, SmallLetterAfterSentenceEnd) {
  // Two full stops, a word in capitals before the stop and a capital letter after it are no
  // findings. Across a line break the finding shows at most three words and never goes past the
  // end of the line: "две три пет шест." gives "две три пет", and "две три" stops before "четири".
  const Finding cases[] = {
      {"Една. две.", "<точка><интервал><малка буква>",
       {". две -> . Две |  две | , две | . — две"}},
      {"Една? две.", "<въпросителен><интервал><малка буква>", {"? две -> ? Две |  две | ? — две"}},
      {"Една. . две.", "<точка><интервал><малка буква>", {". две -> . Две |  две | , две | . — две"}},
      {"Една.. две.", "<точка><интервал><малка буква>", {}},
      {"НАТО. две.", "<точка><интервал><малка буква>", {}},
      {"Една. Две.", "<точка><интервал><малка буква>", {}},
      {"Една.\rдве три\rчетири", "<край на изречение><нов ред><малка буква>", {"две три -> Две три"}},
      {"Една.\rдве", "<край на изречение><нов ред><малка буква>", {"две -> Две"}},
      {"Една.\rдве.", "<край на изречение><нов ред><малка буква>", {"две. -> Две."}},
      {"Една.\rдве три пет шест.", "<край на изречение><нов ред><малка буква>",
       {"две три пет -> Две три пет"}},
  };
  for (const Finding& k : cases) {
    run(k.text);
    expect_findings(*this, k, section(k.heading));
  }
}

TEST_F(PunctuationBlockTest, RomanNumeralCenturyIsNoSentenceEnd) {
  run("През XV в. започна.");
  EXPECT_TRUE(section("<точка><интервал><малка буква>"));
  // The text is the same as before; the listed numeral alone takes the finding away.
  set_b(list_tables::b_list_row("b_audio_replace_roman"), {"XV"});
  run("През XV в. започна.");
  EXPECT_FALSE(section("<точка><интервал><малка буква>"));
}

TEST_F(PunctuationBlockTest, SmallLetterMarksTheMarkBlankAndLetter) {
  run("Една. две.");
  // The full stop is at 4, the blank at 5 and the small letter at 6; the rest of the word is left
  // alone.
  EXPECT_EQ(underlined(), range(4, 3));
}

TEST_F(PunctuationBlockTest, SubtitleSmallLetterPrinterOnlyInSubtitles) {
  // The second subtitle opens with a small letter after a full stop that ends the first, with the
  // number and the timing line between them.
  const char* text =
      "1\r00:00:01,000 --> 00:00:02,000\rЕдно две.\r\r2\r00:00:03,000 --> 00:00:04,000\rтри.\r";
  run(text);
  const auto got = section("<точка><тайминг><малка буква>");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (std::vector<std::string>{"три. -> Три."}));
  // A full stop, an empty line and a digit, but no timing: the text is not read as subtitles, and
  // nothing is reported under this heading.
  run("Една.\r\r2 три четири пет.");
  EXPECT_FALSE(section("<точка><тайминг><малка буква>"));
}

// ------------------------------------------------------------ word typography

TEST_F(PunctuationBlockTest, WordTypography) {
  // Each preposition is tried where its form is wrong and where it is right. A number counts by
  // its first sound: 17 is седемнадесет and 150 is сто, so both take със, while 25 is двадесет and
  // takes с. The rows without lines are texts close to a finding that must stay quiet, such as
  // "може би би", a name written JavaScript, or two Latin words side by side.
  const Finding cases[] = {
      {"Той и и тя.", "повторение на дума", {"и и -> и й | й и | и | и, и"}},
      {"Той да да.", "повторение на дума", {"да да -> да | да, да"}},
      {"Гледам Би Би Си.", "повторение на дума", {}},
      {"Тя може би би дошла.", "повторение на дума", {}},
      {"Той, клин клин избива.", "повторение на дума", {}},
      {"Той отиде в вода.", "в -> във", {"в вода -> във вода"}},
      {"В Варна.", "в -> във", {"В Варна -> Във Варна"}},
      {"Той във къщата.", "във -> в", {"във къщата -> в къщата"}},
      {"Той във вода.", "във -> в", {}},
      // A number by how it is read: 2-ра is втора, 20-те двадесетте, 2 два.
      {"Той е във 2-ра група.", "във -> в", {}},
      {"Той е във 2-рия ред.", "във -> в", {}},
      {"Той е във 20-те.", "във -> в", {"във 20-те -> в 20-те"}},
      {"Той е във 22-ра група.", "във -> в", {"във 22-ра -> в 22-ра"}},
      {"Той е в 2-ра група.", "в -> във", {"в 2-ра -> във 2-ра"}},
      {"Той е в 2 стаи.", "в -> във", {}},
      {"Той е в 20-те.", "в -> във", {}},
      {"Дойде с 17 души.", "с -> със", {"с 17 -> със 17"}},
      {"Дойде с 150 души.", "с -> със", {"с 150 -> със 150"}},
      {"Дойде с 25 души.", "с -> със", {}},
      {"Дойде с сина.", "с -> със", {"с сина -> със сина"}},
      {"Дойде със 5 души.", "със -> с", {"със 5 -> с 5"}},
      {"Дойде със 150 души.", "със -> с", {}},
      {"Дойде със или без.", "със -> с", {}},
      {"Това е вярно . Друго", "<интервал><точка>", {"е вярно . -> е вярно."}},
      {"Да . Не", "<интервал><точка>", {"Да . -> Да."}},
      {"Край... Начало", "<точка><точка>", {}},
      {"Край.. Начало", "<точка><точка>", {".. -> . (one dot) | … (three dots)"}},
      {"Пиша еМАйл днес.", "<малка буква><главна буква>", {"еМАйл -> емайл | ЕМАЙЛ | Емайл"}},
      {"Пиша еМАйл днес.", "<главни букви><малка буква>", {}},
      {"Пиша ПЕтров днес.", "<главни букви><малка буква>", {"ПЕтров -> Петров | петров | ПЕТРОВ"}},
      {"Пиша анти-зАпад днес.", "<малка буква><главна буква>", {}},
      {"Пиша JavaScript днес.", "<малка буква><главна буква>", {}},  // a name in Latin letters
      {"Един cop тук.", "потенциална българска дума с латински букви", {}},  // "сор" is no word
      {"Един HTTP тук.", "потенциална българска дума с латински букви", {}},
      {"Един Hotel тук.", "потенциална българска дума с латински букви", {}},
      {"Един cop cap тук.", "потенциална българска дума с латински букви", {}},
      {"Един тук cop", "потенциална българска дума с латински букви", {}},
      {"Един i тук.", "потенциална българска дума с латински букви", {"i -> no suggestions"}},
  };
  for (const Finding& k : cases) {
    run(k.text);
    expect_findings(*this, k, section(k.heading));
  }
}

// The pronoun ѝ, which the analysis reads as и, is no conjunction to the
// checks: "ѝ и" is no doubled word, read from the pane or with its wide copy.
TEST_F(PunctuationBlockTest, PronounWithGraveIsNoConjunction) {
  // The control: with two plain и the finding is there, so the empty results below are due to the
  // ѝ.
  const Finding doubled{"Казах и и на него.", "повторение на дума", {"и и -> и й | й и | и | и, и"}};
  run(doubled.text);
  expect_findings(*this, doubled, section(doubled.heading));
  const Finding pronoun{"Казах ѝ и на него. Ѝ и тя.", "повторение на дума", {}};
  run(pronoun.text);
  expect_findings(*this, pronoun, section(pronoun.heading));
  run_wide(pronoun.text);
  expect_findings(*this, pronoun, section(pronoun.heading));
  // Far into a long text, one at the 64th character.
  std::string many;
  for (int k = 0; k < 10; ++k) many += "Казах ѝ и на него. ";
  // One sentence is 19 characters with its ѝ at 6, so the fourth ѝ is at 6 + 3 * 19 = 63. The
  // check keeps the text from drifting off that place if the sentence is edited.
  ASSERT_EQ(cp1251::utf8_to_utf16(many).find(u'\u045D', 60), 63u);
  // The row points into many, which must not change while the row is in use.
  const Finding far{many.c_str(), "повторение на дума", {}};
  run(far.text);
  expect_findings(*this, far, section(far.heading));
  run_wide(far.text);
  expect_findings(*this, far, section(far.heading));
}

// Only a Bulgarian word written in Latin look-alikes is reported.
TEST_F(PunctuationBlockTest, LatinLookAlikeOfABulgarianWord) {
  // All four letters of "cepa" in the text are Latin. The check needs the Cyrillic word to be
  // known, so it is put among the known words first.
  bulgarian_keys({"сера"});
  run("Един cepa тук.");
  const auto got = section("потенциална българска дума с латински букви");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, std::vector<std::string>{"cepa -> сера"});
  // Capitals are reported too, although the known word is given in small letters.
  run("Един CEPA тук.");
  EXPECT_TRUE(section("потенциална българска дума с латински букви"));
}

TEST_F(PunctuationBlockTest, TwoFullStopsCountAndMarks) {
  run("Край.. Начало.. Още.");
  EXPECT_EQ(heading_line("<точка><точка>"), "<точка><точка>  2");
  // "Край" fills 0 to 3, so its stops are at 4 and 5; "Начало" begins at 7, which puts the others
  // at 13 and 14. The single stop at the end is neither counted nor marked.
  EXPECT_EQ(underlined(), (std::vector<long>{4, 5, 13, 14}));
}

TEST_F(PunctuationBlockTest, RepeatedWordMarksFromThePreviousWord) {
  run("Той да да.");
  // The first "да" is at 4 and 5, the blank at 6 and the second at 7 and 8: one stretch of five.
  EXPECT_EQ(underlined(), range(4, 5));
}

// ------------------------------------------------------------ paragraphs, blanks, dashes

TEST_F(PunctuationBlockTest, ParagraphEndInBookTexts) {
  gl_NOVEL_MODE = 1;
  // A missing stop is added and a comma is replaced by one. The third row holds endings that are
  // accepted, among them a stop followed by a quote or a bracket. In the last row the paragraph
  // stands between the lines P> and P$, and the same missing stop is not reported.
  const Finding cases[] = {
      {"\tНачало.\r\tТой дойде\r\tКрай.", "потенциално грешен край на параграф", {"Той дойде -> Той дойде."}},
      {"\tНачало.\r\tТой дойде,\r\tКрай.", "потенциално грешен край на параграф",
       {"Той дойде, -> Той дойде."}},
      {"\tНачало.\r\tТой дойде!\r\tТой дойде:\r\tТой дойде…\r\tТой дойде.\"\r\tТой дойде.)\r\tКрай.",
       "потенциално грешен край на параграф", {}},
      {"\tНачало.\rP>\r\tТой дойде\rP$\r\tКрай.", "потенциално грешен край на параграф", {}},
  };
  for (const Finding& k : cases) {
    run(k.text);
    expect_findings(*this, k, section(k.heading));
  }
  // The first text again with the mode off: the finding belongs to the novel mode.
  gl_NOVEL_MODE = 0;
  run("\tНачало.\r\tТой дойде\r\tКрай.");
  EXPECT_FALSE(section("потенциално грешен край на параграф"));
}

TEST_F(PunctuationBlockTest, ParagraphEndInSubtitles) {
  // The line is judged by the one after it: that line has to begin with a known word written with
  // a capital first letter only. Hence "това" is made known here.
  bulgarian_keys({"това"});
  const char* head = "1\r00:00:01,000 --> 00:00:02,000\rТой дойде\r";
  run(std::string(head) + "Това е.\r\r2\r00:00:03,000 --> 00:00:04,000\rКрай.\r");
  const auto got = section("потенциално грешен край на параграф");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (std::vector<std::string>{"Той дойде -> Той дойде."}));
  // a word that is not a known word, or one written in capitals, is not reported
  run(std::string(head) + "Онова е.\r");
  EXPECT_FALSE(section("потенциално грешен край на параграф"));
  run(std::string(head) + "ТОВА е.\r");
  EXPECT_FALSE(section("потенциално грешен край на параграф"));
}

TEST_F(PunctuationBlockTest, ParagraphWithoutTab) {
  gl_NOVEL_MODE = 1;
  // The middle paragraph alone lacks the tab. The finding shows its first five words, leaving out
  // "рано.", and the suggestion is the same words with a tab in front.
  run("\tНачало.\rТой дойде тук днес вечерта рано.\r\tКрай.");
  const auto got = section("параграф без табулатор в началото");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (std::vector<std::string>{"Той дойде тук днес вечерта -> \tТой дойде тук днес вечерта"}));
  run("\tНачало.\r\tТой дойде.\r\tКрай.");
  EXPECT_FALSE(section("параграф без табулатор в началото"));
}

TEST_F(PunctuationBlockTest, BlanksAndDashes) {
  // These words decide several rows. "кра-" and "ят" join into a known word, so that hyphen is
  // accepted, while "пи-" and "ша" do not and are reported. "подобър" is offered because it is
  // known; "подобра" is not. "червено-бял" is known and comes first among its suggestions, while
  // "бяла-черна" comes last.
  bulgarian_keys({"краят", "подобър", "червено-бял"});
  const Finding cases[] = {
      {"Една дума \rдруга.", "опашен интервал", {"Една дума  -> Една дума"}},
      {"Една \rдруга.", "опашен интервал", {"Една  -> Една"}},
      {"Една кра-\rят.", "слепено опашно тире", {}},
      {"Една дума пи-\rша.", "слепено опашно тире", {"дума пи- -> дума пи"}},
      {"Тя е по -добра.", "грешно тире", {"по -добра -> по-добра | по добра"}},
      {"Тя е по -добър.", "грешно тире", {"по -добър -> подобър | по-добър | по добър"}},
      {"Тя е бяла -черна.", "грешно тире", {"бяла -черна -> бяла черна | бяла — черна | бяла - черна | бяла-черна"}},
      {"Тя е червено- бял.", "грешно тире", {"червено- бял -> червено-бял | червено — бял | червено - бял | червено бял"}},
      {"Една.\r две.", "водещ интервал", {" две -> две (remove leading space)"}},
      {"Една.\r две три.", "водещ интервал", {" две три -> две три (remove leading space)"}},
      {"Една.\r \tдве три.", "водещ интервал", {"две три -> no suggestions"}},
      {"Една две.\r три", "водещ интервал", {" три -> три (remove leading space)"}},
  };
  for (const Finding& k : cases) {
    run(k.text);
    expect_findings(*this, k, section(k.heading));
  }
}

TEST_F(PunctuationBlockTest, BlankAndDashMarks) {
  run("Една \rдруга.");
  // The mark is the blank at 4, just before the break.
  EXPECT_EQ(underlined(), range(4, 1));
  run("Една дума пи-\rша.");
  EXPECT_TRUE(underlined().empty());
  // The hyphen at the end of the line is at 12: "Една дума " is 10 characters and "пи" takes 10
  // and 11. It is coloured but not underlined, so underlined() cannot see it.
  EXPECT_EQ(colour_at(right_, 12), c::kReported);
}

// ------------------------------------------------------------ paired marks and paragraph statistics

TEST_F(PunctuationBlockTest, PairedMarksPerParagraph) {
  gl_NOVEL_MODE = 1;
  run("\tТой каза „да” и (не.\r\tТя каза \"може.\r\tКрай.");
  // the heading has two lines and two line breaks
  const auto got = section("*параграфи с различен брой отварящи и затварящи:");
  ASSERT_TRUE(got);
  // section() matches the first line of the heading, so the second line, the list of marks, comes
  // back as the content.
  EXPECT_EQ(*got, (std::vector<std::string>{"„“  «»  \"\"  ()  {}  []  _"}));
  const long h = line_at("*параграфи");
  EXPECT_EQ(colour_at(left_, h), c::kHeading);
  EXPECT_TRUE(bold_at(left_, h));
}

TEST_F(PunctuationBlockTest, PairedMarkLines) {
  gl_NOVEL_MODE = 1;
  run("\tТой каза „да” и (не.\r\tТя каза \"може.\r\tКрай.");
  const std::vector<std::string> all = lines(left_);
  const auto has_line = [&](const std::string& l) { return std::find(all.begin(), all.end(), l) != all.end(); };
  // The numbers are openings and closings: one ( and no ). In the next line „ is closed by ”, so “
  // counts as 0 and the note names the code found in its place. The straight quote has one form
  // for both ends, so only its total is given.
  EXPECT_TRUE(has_line("\tТой каза „да” и (не. -> ( )  1 и 0 пъти"));
  EXPECT_TRUE(has_line("\tТой каза „да” и (не. -> „ “  1 и 0 пъти (затваряща кавичка с код x93 вместо x94)"));
  EXPECT_TRUE(has_line("\tТя каза \"може. -> символът \" 1 път"));
}

TEST_F(PunctuationBlockTest, PoemModeCountsOnlyBrackets) {
  gl_NOVEL_MODE = 1;
  // Between the lines L> and L$ an unclosed « brings no section. The second run has the same
  // paragraph without those lines and does bring it.
  run("\tНачало.\rL>\r\tТой «каза.\rL$\r\tКрай.");
  EXPECT_FALSE(section("*параграфи с различен брой отварящи и затварящи:"));
  run("\tНачало.\r\tТой «каза.\r\tКрай.");
  EXPECT_TRUE(section("*параграфи с различен брой отварящи и затварящи:"));
}

TEST_F(PunctuationBlockTest, ParagraphStatisticsAndNewLineAtTheEnd) {
  gl_NOVEL_MODE = 1;
  run("\tЕдно две.\r\r\tТри четири пет шест седем осем.\r\tКрай.\r");
  const std::vector<std::string> all = lines(left_);
  const auto has_line = [&](const std::string& l) { return std::find(all.begin(), all.end(), l) != all.end(); };
  EXPECT_TRUE(has_line("Нов ред в края на текста!"));
  // The \r at the very end opens a fifth, empty paragraph. With the empty one after the first that
  // makes 2 empty and 3 with text.
  EXPECT_TRUE(has_line("Параграфи: 5, празни: 2, с текст: 3, средно 3.33 думи"));
  EXPECT_TRUE(has_line("Параграф с най-много думи (6):"));
  // The longest paragraph has six words and is shown by its first five.
  EXPECT_TRUE(has_line("Три четири пет шест седем"));
}

// ------------------------------------------------------------ article forms

class ArticleTest : public PunctuationBlockTest {
 protected:
  void SetUp() override {
    PunctuationBlockTest::SetUp();
    // Must come before the calls of type_id_of_code() below, which look their codes up among the
    // installed types.
    morphtest::install_real_types();
    const int noun = type_id_of_code("1");  // град: града, градът
    const int adj = type_id_of_code("76");  // нов: новия, новият
    const int fem = type_id_of_code("41");  // жена
    // The last number in a row is the form of the word. For стол and нов alike, 1 is the short
    // article (стола, новия) and 2 the full one (столът, новият), the pair that the article checks
    // tell apart and swap.
    table_ = std::make_unique<morphtest::HandTable>(std::initializer_list<morphtest::HandTable::Row>{
        {"варна", nullptr, "Варна", 485, 0},
        {"е", nullptr, "съм", 250, 2},
        {"жена", nullptr, "жена", fem, 0},
        {"новия", nullptr, "нов", adj, 1},
        {"новият", nullptr, "нов", adj, 2},
        {"са", nullptr, "съм", 250, 5},
        {"си", nullptr, "съм", 250, 1},
        {"стола", nullptr, "стол", noun, 1},
        {"столът", nullptr, "стол", noun, 2},
    });
    // The prepositions that the article check can find. "без" is among them so that the row with
    // "без столът да" tests the exception and not a missing word.
    set_b(list_tables::b_list_row("b_bulgarian_comma1"), {"без", "в", "на", "с"});
  }
  void TearDown() override {
    // Freed here and not with the members, so that the table is gone before the base TearDown
    // runs.
    table_.reset();
    PunctuationBlockTest::TearDown();
  }
  std::unique_ptr<morphtest::HandTable> table_;
};

TEST_F(ArticleTest, ProperNameInSmallLetters) {
  run("Отидох до варна днес.");
  const auto got = section("собствено име с малка буква");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (std::vector<std::string>{"варна -> Варна"}));
  // "Отидох до " is 10 characters, so the mark is the first letter of the name and nothing more.
  EXPECT_EQ(underlined(), range(10, 1));
  use_settings({{"LOAD_BG", "0"}});
  run("Отидох до варна днес.");
  EXPECT_FALSE(section("собствено име с малка буква"));
}

// A name used as the attribute of a noun after it is written small (a
// language: "суахили пословица"); after a preposition it is the object.
TEST_F(ArticleTest, ProperNameAsTheAttributeOfANoun) {
  for (const char* text : {"Това е варна жена.", "Това е варна\rжена."}) {
    SCOPED_TRACE(text);
    run(text);
    // The expected answer is taken from the text: in one paragraph "жена" makes the name its
    // attribute and there is no finding; with a break between them the name stands alone and is
    // reported.
    const bool attribute = std::string_view(text).find('\r') == std::string_view::npos;
    EXPECT_EQ(section("собствено име с малка буква").has_value(), !attribute);
  }
  // The noun still follows, but "в" before the name makes it the object, so it is reported.
  run("Отидох в варна жена.");
  EXPECT_EQ(section("собствено име с малка буква"), (std::vector<std::string>{"варна -> Варна"}));
}

TEST_F(ArticleTest, ArticleForms) {
  // Neighbouring rows differ in one thing. "си" counts as the verb after "Ти" or after a comma,
  // but not straight after "Той". The check before a form of съм wants the noun inside a sentence,
  // and the one for the start of a sentence wants it first. A "го" after the noun silences the
  // latter, and a paragraph break parts the words as elsewhere.
  const Finding cases[] = {
      {"Седна на столът.", "<предлог><пълен член>", {"на столът -> на стола"}},
      {"Седна на стола.", "<предлог><пълен член>", {}},
      {"Седна без столът да падне.", "<предлог><пълен член>", {}},
      {"Седна на\rстолът.", "<предлог><пълен член>", {}},  // a paragraph break between
      {"Той е новия шеф.", "непълен член след форма на \"съм\" (невинаги е грешка!)",
       {"е новия -> е новият"}},
      {"Те са новия шеф.", "непълен член след форма на \"съм\" (невинаги е грешка!)", {}},
      {"Ти си новия шеф.", "непълен член след форма на \"съм\" (невинаги е грешка!)", {"си новия -> си новият"}},
      {"Той си новия шеф.", "непълен член след форма на \"съм\" (невинаги е грешка!)", {}},
      {"Той, си новия шеф.", "непълен член след форма на \"съм\" (невинаги е грешка!)",
       {"си новия -> си новият"}},
      {"Видях, че стола е тук.", "непълен член пред форма на \"съм\" (невинаги е грешка!)",
       {"стола е -> столът е"}},
      {"Видях. Стола е тук.", "непълен член пред форма на \"съм\" (невинаги е грешка!)", {}},
      {"Видях, че стола\rе тук.", "непълен член пред форма на \"съм\" (невинаги е грешка!)", {}},
      {"Стола падна.", "непълен член в начало на изречение (невинаги е грешка!)", {"Стола падна -> Столът падна"}},
      {"Видях. Стола падна.", "непълен член в начало на изречение (невинаги е грешка!)",
       {"Стола падна -> Столът падна"}},
      {"Видях, стола падна.", "непълен член в начало на изречение (невинаги е грешка!)", {}},
      {"Стола го взе.", "непълен член в начало на изречение (невинаги е грешка!)", {}},
  };
  for (const Finding& k : cases) {
    run(k.text);
    expect_findings(*this, k, section(k.heading));
  }
}

}  // namespace
}  // namespace wb
