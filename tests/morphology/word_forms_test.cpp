/*
 * Loads small Bulgarian lemma lists into the global table `bgmul_bottom` and checks the forms,
 * readings, counters and messages that come out. A typical test writes a list to a data folder,
 * reads the settings, runs the load and then looks words up in the sorted table. Table, settings,
 * type tables and message-box record are process-wide, so the fixture resets them around a test.
 * Literals are UTF-8 and the table is CP1251, so text is converted on the way in and out. A second
 * fixture checks how English type codes in the list store become numeric type ids.
 */
#include "morphology/word_forms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb {
namespace {

using testkit::DataBuilder;

// A missing text becomes "<null>", so a failed comparison prints something readable instead of
// building a string from a null pointer.
std::string u8(const char* s) { return s ? cp1251::to_utf8(s) : "<null>"; }
// The result points into `bgmul_bottom` itself, not at a copy, so the tests look a word up again
// after loading another table.
const WordForm* find(const char* utf8) { return find_word_form(cp1251::from_utf8(utf8).c_str()); }

// Copies the texts, so the result stays usable after the host's record is cleared.
std::vector<std::u16string> box_texts() {
  std::vector<std::u16string> t;
  for (auto& c : platform::default_message_box_host().calls) t.push_back(c.text);
  return t;
}

class WordFormsTest : public ::testing::Test {
 protected:
  // The type tables are installed here for each test because one test replaces them with the real
  // ones; otherwise what a code such as "1" means would depend on test order.
  void SetUp() override {
    morphtest::install_fixture_types();
    platform::default_message_box_host().clear();
    reset_bgmul();
  }
  // Settings must go too: a failed load leaves LOAD_BG at 0, and REGKEY changes how failures are
  // reported.
  void TearDown() override {
    reset_bgmul();
    reset_settings();
  }
  // Enough lines for the 100-byte minimum.
  static std::string padded(std::string lines) {
    // Twelve lemmas are added after the caller's lines. The counts in other tests rest on this
    // number (12 CRLF lines, 15 lemmas from 12 + 3), so a change here has to be carried over to
    // them.
    return lines + "жена 41\nсело 54\nхляб 2\nвяра 43\nнов 76\nтук 188\nплета 145az\nклас 1\n"
                   "звук 1\nсвят 1\nпреподавател 1\nсамолет 1\n";
  }
};

TEST_F(WordFormsTest, GeneratesSortsAndMergesEveryForm) {
  DataBuilder d;
  long n = morphtest::load_lemmas(d, morphtest::kLemmaLines);
  EXPECT_EQ(n, bgmul_ct);
  EXPECT_EQ(gl_a2_ct, 21);
  EXPECT_EQ(gl_bgmul_stats.source, "_a2.txt");
  EXPECT_FALSE(gl_bgmul_stats.trailer_differs);
  // Strictly less, not less or equal: the order ignores case, and two records equal apart from
  // case would mean that a merge was missed.
  for (long i = 1; i < bgmul_ct; ++i)
    ASSERT_LT(cp1251::icmp(bgmul_bottom[i - 1].form(), bgmul_bottom[i].form()), 0) << i;

  // A flag-1 slot repeats slot 1: one record with both readings, the own
  // fields those of the last.
  const WordForm* grada = find("града");
  ASSERT_NE(grada, nullptr);
  EXPECT_EQ(grada->analyses_ct, 2);
  EXPECT_EQ(u8(grada->analyses()), "(град 1 същ. м.р. suf:1), (град 1 същ. м.р. suf:5)");
  EXPECT_EQ(grada->suf(), 5);

  // Forms differing only in case share a record; an empty part-of-speech
  // text leaves two blanks.
  const WordForm* vyara = find("ВЯРА");
  ASSERT_NE(vyara, nullptr);
  EXPECT_EQ(u8(vyara->analyses()), "(вяра 43 същ. ж.р. suf:0), (Вяра name  suf:0)");
  EXPECT_EQ(vyara->type(), 498);
  EXPECT_EQ(u8(vyara->lemma()), "Вяра");

  // A record with one reading has no analyses text, though its count is 1. Code that reads
  // `analyses()` must expect null and take the lemma, type and slot from the record's own fields.
  const WordForm* one = find("градът");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->analyses(), nullptr);
  EXPECT_EQ(one->analyses_ct, 1);
  EXPECT_EQ(u8(one->lemma()), "град");

  EXPECT_EQ(find("плетялия"), nullptr);  // flag 2: never generated
  EXPECT_NE(find("плетял"), nullptr);
  EXPECT_NE(find("бъдете"), nullptr);
  EXPECT_EQ(find("очила")->suf(), 3);      // "1c" starts at the plural
  EXPECT_EQ(find("несъществуваща"), nullptr);
  EXPECT_TRUE(box_texts().empty());

  // The sizing passes give what the generation needed.
  long P = 0;
  std::string lines = cp1251::from_utf8(morphtest::kLemmaLines);
  // The sizing pass, the real generation and the R of the file's trailer have to agree on the
  // number of forms.
  EXPECT_EQ(make_bgmul_from_wordlist_FIRST_PASS(lines, &P), gl_bgmul_stats.generated);
  LemmaTrailer tr;
  ASSERT_TRUE(read_lemma_trailer(make_lemma_file_a2(lines), tr));
  EXPECT_EQ(long(tr.R), gl_bgmul_stats.generated);
  EXPECT_EQ(long(tr.P), P);
  // A is the room for the analyses texts with their closing zero bytes. Records with a single
  // reading have no text and add nothing.
  long A = 0;
  for (long i = 0; i < bgmul_ct; ++i)
    if (bgmul_bottom[i].analyses()) A += long(std::strlen(bgmul_bottom[i].analyses())) + 1;
  EXPECT_EQ(long(tr.A), A);
}

// Look-ups go through a filter of the forms made at the first one: every
// form of the table is found in any case, also after a new table replaced
// an asked one, and forms of the old table only are gone.
TEST_F(WordFormsTest, EveryFormIsFoundAfterATableIsReplaced) {
  DataBuilder d;
  ASSERT_GT(morphtest::load_lemmas(d, padded("")), 0);
  // These two look-ups also build the filter for the first table. Without them the second load
  // would meet no old filter, and one left stale would go unnoticed.
  EXPECT_EQ(find("плода"), nullptr);
  ASSERT_NE(find("жени"), nullptr);
  // The second list has плод in place of жена, so one word must appear and another must vanish.
  DataBuilder e;
  ASSERT_GT(morphtest::load_lemmas(e, "плод 1\nсело 54\nхляб 2\nвяра 43\nнов 76\nтук 188\nплета 145az\n"
                                      "клас 1\nзвук 1\nсвят 1\nпреподавател 1\nсамолет 1\n"),
            0);
  EXPECT_NE(find("плода"), nullptr);
  EXPECT_NE(find("ПЛОДЪТ"), nullptr);
  EXPECT_EQ(find("жени"), nullptr);
  for (long i = 0; i < bgmul_ct; ++i) {
    // Comparing addresses shows that the look-up lands on this very record, not on a neighbour
    // that merely compares equal.
    ASSERT_EQ(find_word_form(bgmul_bottom[i].form()), &bgmul_bottom[i]) << u8(bgmul_bottom[i].form());
    ASSERT_NE(find_word_form(cp1251::to_upper(bgmul_bottom[i].form()).c_str()), nullptr)
        << u8(bgmul_bottom[i].form());
  }
}

TEST_F(WordFormsTest, PackedListIsPreferredAndGivesTheSameTable) {
  DataBuilder d;
  morphtest::load_lemmas(d, morphtest::kLemmaLines);
  // The rows are copied into strings because the packed load below replaces the table they come
  // from. A null analyses text is written as empty, giving rows such as "градът|".
  std::vector<std::string> plain;
  for (long i = 0; i < bgmul_ct; ++i)
    plain.push_back(std::string(bgmul_bottom[i].form()) + "|" +
                    (bgmul_bottom[i].analyses() ? bgmul_bottom[i].analyses() : ""));
  // The plain file stays beside the packed one; only "_a3.d" is read.
  d.raw("alt/bgtypes2/_a2.txt", make_lemma_file_a2(cp1251::from_utf8(padded("x zz\n"))));
  morphtest::load_lemmas(d, morphtest::kLemmaLines, true);
  EXPECT_EQ(gl_bgmul_stats.source, "_a3.d");
  // Must hold before the loop, which indexes `plain` by the new table's count.
  ASSERT_EQ(size_t(bgmul_ct), plain.size());
  for (long i = 0; i < bgmul_ct; ++i)
    EXPECT_EQ(std::string(bgmul_bottom[i].form()) + "|" +
                  (bgmul_bottom[i].analyses() ? bgmul_bottom[i].analyses() : ""),
              plain[i]);
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(WordFormsTest, TrailerNumbersAreNeverTrustedBeyondTheLines) {
  std::string lines = cp1251::from_utf8(padded(""));
  // The trailer holds R, P, L and A in that order. The cases put R, P and A far below and far
  // above the real needs; the table must come out the same size, with the difference noted in the
  // stats.
  struct {
    const char* name;
    std::string trailer;
  } cases[] = {
      {"too small", " 1 1 5 1"},
      {"zero", " 0 0 0 0"},
      {"too big", " 99999999 99999999 0 99999999"},
  };
  DataBuilder full;
  morphtest::load_lemmas(full, padded(""));
  // Kept in a local because the loads in the loop overwrite `bgmul_ct`.
  long expected = bgmul_ct;
  for (auto& c : cases) {
    DataBuilder d;
    // `init_settings` has to run before `load_bgmul`, which obeys LOAD_BG. The list is written raw
    // here so that the wrong trailer reaches the loader unchanged.
    d.write_settings();
    init_settings(d.start_dir());
    d.raw("alt/bgtypes2/_a2.txt", lines + c.trailer);
    EXPECT_EQ(load_bgmul(d.alt_dir()), expected) << c.name;
    EXPECT_TRUE(gl_bgmul_stats.trailer_differs) << c.name;
    EXPECT_NE(find("плетете"), nullptr) << c.name;
  }
}

TEST_F(WordFormsTest, PackedLengthMismatchIsShownAndEverythingLoads) {
  std::string source = padded(std::string(morphtest::kLemmaLines));
  std::string lines = cp1251::from_utf8(source);
  std::string packed = make_lemma_file_a3(lines);
  LemmaTrailer tr;
  ASSERT_TRUE(read_lemma_trailer(packed, tr));
  DataBuilder reference;
  morphtest::load_lemmas(reference, source);
  long expected = bgmul_ct;
  // One length is 10 too small, one 7 too large, and the last does not fit in 32 bits, so it also
  // shows that the number is read and printed whole.
  for (uint64_t L : {tr.L - 10, tr.L + 7, uint64_t(999999999999)}) {
    platform::default_message_box_host().clear();
    DataBuilder d;
    d.write_settings();
    init_settings(d.start_dir());
    // The packed text is kept up to `text_end` and the four numbers are written anew with L alone
    // changed, so the mismatch in length is the one thing left to report.
    std::string bytes = packed.substr(0, tr.text_end) + " " + std::to_string(tr.R) + " " +
                        std::to_string(tr.P) + " " + std::to_string(L) + " " +
                        std::to_string(tr.A);
    d.raw("alt/bgtypes2/_a3.d", bytes);
    EXPECT_EQ(load_bgmul(d.alt_dir()), expected) << L;
    auto boxes = box_texts();
    ASSERT_EQ(boxes.size(), 1u);
    // The real length of the unpacked lines comes first, then the length the trailer claims.
    EXPECT_EQ(boxes[0], cp1251::to_utf16("|" + std::to_string(lines.size()) + " " +
                                         std::to_string(L) + "|"));
  }
}

// A plain list that lost a line (or gained one) under its old trailer is
// reported as the packed form is; what is there still loads.
TEST_F(WordFormsTest, PlainListLengthMismatchIsShownAndTheLinesLoad) {
  const std::string full = cp1251::from_utf8(padded("град 1\n"));
  const std::string file = make_lemma_file_a2(full);
  LemmaTrailer tr;
  ASSERT_TRUE(read_lemma_trailer(file, tr));
  ASSERT_EQ(tr.L, full.size());
  const std::string trailer = file.substr(tr.text_end);
  // Cuts through the first line end. "град 1\n" is 7 bytes in CP1251, so the box must show L - 7
  // against L; the added "котка 41\n" is 9 bytes and gives L + 9 against L.
  const std::string lost = full.substr(full.find('\n') + 1);  // "град 1" gone
  const std::string added = full + cp1251::from_utf8("котка 41\n");
  struct {
    const char* name;
    std::string lines;
    const char* gone;     // a form the lost line took with it
    const char* present;  // a form of the lines still there
  } cases[] = {
      {"a line lost", lost, "градът", "жената"},
      {"a line added", added, "няма", "котката"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::default_message_box_host().clear();
    DataBuilder d;
    d.write_settings();
    init_settings(d.start_dir());
    d.raw("alt/bgtypes2/_a2.txt", c.lines + trailer);
    EXPECT_GT(load_bgmul(d.alt_dir()), 0);
    EXPECT_EQ(box_texts(), std::vector<std::u16string>{cp1251::to_utf16(
                               "|" + std::to_string(c.lines.size()) + " " +
                               std::to_string(tr.L) + "|")});
    EXPECT_EQ(platform::default_message_box_host().calls.at(0).caption, u"Oops!");
    EXPECT_EQ(find(c.gone), nullptr);
    EXPECT_NE(find(c.present), nullptr);
  }
  // The intact file: no box.
  platform::default_message_box_host().clear();
  // The same list with its own trailer is the control: the boxes above come from the length alone.
  DataBuilder d;
  d.write_settings();
  init_settings(d.start_dir());
  d.raw("alt/bgtypes2/_a2.txt", file);
  EXPECT_GT(load_bgmul(d.alt_dir()), 0);
  EXPECT_TRUE(box_texts().empty());
  EXPECT_NE(find("градът"), nullptr);
}

TEST_F(WordFormsTest, CrlfLinesKeepTheirTypes) {
  std::string lines = padded("");
  std::string crlf;
  // If the carriage return stayed on the line, "хляб 2" would end in the code "2\r", which matches
  // no type. Hence the checks below for no unknown codes and for type 7 on хлеба.
  for (char c : lines) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  DataBuilder d;
  morphtest::load_lemmas(d, crlf);
  EXPECT_EQ(gl_bgmul_stats.crlf_lines, 12);
  EXPECT_EQ(gl_bgmul_stats.unknown_codes, 0);
  ASSERT_NE(find("хлеба"), nullptr);
  EXPECT_EQ(find("хлеба")->type(), 7);
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(WordFormsTest, UnknownCodesAndOddLinesLoseNothing) {
  DataBuilder d;
  // An unknown code, a line without a code, a line without a lemma, empty
  // lines, and the last line without its line end.
  morphtest::load_lemmas(d, padded("кукумявка 999\n\n\nбезкод\n 41\n") + "край 1");
  // The two are 999 and the missing code of безкод; both words are still loaded. The damaged line
  // is " 41", which has no lemma, and the empty lines count as neither.
  EXPECT_EQ(gl_bgmul_stats.unknown_codes, 2);
  EXPECT_EQ(gl_bgmul_stats.damaged_lines, 1);
  EXPECT_EQ(box_texts(), std::vector<std::u16string>{u"DDD"});  // once per load
  const WordForm* k = find("кукумявка");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->type(), kTypeUnclassified);
  ASSERT_NE(find("безкод"), nullptr);
  EXPECT_NE(find("край"), nullptr);
  EXPECT_NE(find("крайове"), nullptr);
  // The 12 padding lemmas plus кукумявка, безкод and край; a line without a lemma is not counted.
  EXPECT_EQ(gl_a2_ct, 15);
}

// The types added past the fixed 505 (ids 505 on) make the forms no fixed
// type makes: each form is its verb's, a verb reading, found at its slot,
// and a homograph lists both verbs by their codes.
TEST_F(WordFormsTest, AddedVerbTypesMakeTheFormsNoFixedTypeMakes) {
  // Replaces the fixture types from `SetUp`, and must come before the load, which resolves the
  // codes against the installed tables.
  morphtest::install_real_types();
  DataBuilder d;
  morphtest::load_lemmas(d, padded("държа 1784az\nзадържа 1784da\nмеля 1581az\nсмеля 1581da\nнадяна 1522da\n"
                                   "пребъда 1431\nпребия 163da\n"));
  EXPECT_EQ(gl_bgmul_stats.unknown_codes, 0);
  const struct {
    const char* form;
    const char* lemma;
    const char* code;
    // The slot within the type that the form must come from. It is compared with `suf()`, so a
    // form that is spelled right but made at the wrong slot fails as well.
    int suf;
  } cases[] = {
      {"дръж", "държа", "1784az", 18},       {"дръжте", "държа", "1784az", 19},
      {"държат", "държа", "1784az", 5},      {"задръжте", "задържа", "1784da", 19},
      {"млях", "меля", "1581az", 6},         {"мелех", "меля", "1581az", 12},
      {"мелеш", "меля", "1581az", 1},        {"смлени", "смеля", "1581da", 45},
      {"наденех", "надяна", "1522da", 12},   {"надянах", "надяна", "1522da", 6},
      {"пребидох", "пребъда", "1431", 57},   {"пребях", "пребъда", "1431", 62},
      {"пребидейки", "пребъда", "1431", 67},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    const WordForm* f = find(c.form);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->analyses_ct, 1);
    EXPECT_EQ(u8(f->lemma()), c.lemma);
    EXPECT_EQ(f->type(), type_id_of_code(c.code));
    EXPECT_GE(f->type(), kFixedTypeCount);
    EXPECT_EQ(f->suf(), c.suf);
    // Both flag tables are indexed by type id, so they must reach past the fixed types too; an
    // added type has to read as a verb and not as a noun.
    EXPECT_TRUE(ascii_verb[f->type()] && !ascii_noun[f->type()]);
  }
  // Slots the added types leave out are no forms: the perfective's present
  // participle, пребъда's second imperfect in -еше.
  EXPECT_EQ(find("задържащ"), nullptr);
  EXPECT_EQ(find("пребеше"), nullptr);
  EXPECT_EQ(find("държи")->analyses_ct, 1);  // the present only: 178az's imperative repeat is дръж now
  // Both verbs make this form at slot 6, so the code in the text is what tells the two types
  // apart.
  const WordForm* hit = find("пребих");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(u8(hit->analyses()), "(пребия 163da глагол suf:6), (пребъда 1431 глагол suf:6)");
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(WordFormsTest, DuplicateLemmasMergeIntoOneRecord) {
  DataBuilder d;
  morphtest::load_lemmas(d, padded("град 1\nград 1\n"));
  // Repeated readings are kept, not folded: the same lemma listed twice gives two identical
  // entries and a count of 2, but still one record.
  const WordForm* g = find("градове");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->analyses_ct, 2);
  EXPECT_EQ(u8(g->analyses()), "(град 1 същ. м.р. suf:3), (град 1 същ. м.р. suf:3)");
}

TEST_F(WordFormsTest, LoadBgOffOrNoMorphologyFolderReadsNothing) {
  DataBuilder d;
  // Has to be set before `load_lemmas`, since the load looks at it. The list is good, so the
  // setting alone is what makes the result 0.
  d.setting("LOAD_BG", "0");
  EXPECT_EQ(morphtest::load_lemmas(d, morphtest::kLemmaLines), 0);
  EXPECT_EQ(bgmul_ct, 0);
  EXPECT_EQ(find("град"), nullptr);

  EXPECT_TRUE(box_texts().empty());  // switched off on purpose: nothing to tell
}

// Without the word-form folder every Bulgarian result is poorer: the user is
// told once in the process, however often the dictionary is loaded.
TEST_F(WordFormsTest, MissingMorphologyFolderIsToldOnce) {
  // The "already told" mark outlives a test, so it is cleared first in case an earlier test used
  // it up, and again at the end for the tests that follow.
  reset_word_forms_notice();
  DataBuilder none;
  none.write_settings();
  init_settings(none.start_dir());
  EXPECT_EQ(load_bgmul(none.alt_dir()), 0);
  EXPECT_EQ(option_int(opt_row::LOAD_BG), 0);
  EXPECT_EQ(find("град"), nullptr);
  // The first load left LOAD_BG at 0. Reading the settings again turns it back on; otherwise the
  // second load would be silent just for being switched off, and would prove nothing about the
  // notice.
  init_settings(none.start_dir());
  EXPECT_EQ(load_bgmul(none.alt_dir()), 0);
  const auto& calls = platform::default_message_box_host().calls;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].caption, u"Bulgarian word forms");
  std::u16string want =
      u"The word-form dictionary is not installed, so Bulgarian spelling, stress and grammar "
      u"results will be poorer. Missing folder: " +
      cp1251::to_utf16(cp1251::from_utf8((none.alt_dir() / "bgtypes2").string()));
  EXPECT_EQ(calls[0].text, want);
  EXPECT_EQ(calls[0].flags, unsigned(platform::MB_OK | platform::MB_ICONWARNING));
  reset_word_forms_notice();
}

TEST_F(WordFormsTest, MissingOrTooSmallListsInMaintainerMode) {
  // The readme case exists to create the folder, since a missing folder is handled differently.
  // The next two lists are too short, while the 150 letters pass the 100-byte minimum and fail
  // later, for want of the four numbers.
  struct {
    const char* file;
    std::string bytes;
    const char16_t* box;
  } cases[] = {
      {"alt/bgtypes2/readme.txt", "x", u"Short hex"},
      {"alt/bgtypes2/_a3.d", "abc 1 2 3 4", u"Stuff missing (size = 0)!"},
      {"alt/bgtypes2/_a2.txt", "abc 1\n 1 2 3 4", u"Stuff missing (0)!"},
      {"alt/bgtypes2/_a2.txt", std::string(150, 'a'), u"_a2.txt: the four numbers at its end are damaged."},
  };
  for (auto& c : cases) {
    platform::default_message_box_host().clear();
    DataBuilder d;
    // With this setting the load tries the expanded list first and reports a failure in a box,
    // returning 0. Without it the same failures end the program, as the next test shows.
    d.setting("REGKEY", "47");
    d.write_settings();
    init_settings(d.start_dir());
    d.raw(c.file, c.bytes);
    EXPECT_EQ(load_bgmul(d.alt_dir()), 0) << c.file;
    EXPECT_EQ(option_int(opt_row::LOAD_BG), 0);
    auto boxes = box_texts();
    // Two boxes: one for the absent expanded list, one for the list tried in its place. The exact
    // count also guards the indexing below.
    ASSERT_EQ(boxes.size(), 2u) << c.file;  // the expanded list first
    EXPECT_EQ(boxes[0], u"Stuff missing, loading from alternative!");
    EXPECT_EQ(boxes[1], c.box);
  }
}

TEST_F(WordFormsTest, MissingListEndsAnOrdinaryRunWithTheReason) {
  DataBuilder d;
  d.write_settings();
  // Creates the folder without a list in it. With no folder the load would give the milder notice
  // and carry on.
  d.raw("alt/bgtypes2/readme.txt", "x");
  EXPECT_FATAL(
      {
        init_settings(d.start_dir());
        load_bgmul(d.alt_dir());
      },
      255, "^Oops!: The word-form dictionary is missing: neither _a3\\.d nor _a2\\.txt in .*bgtypes2\\.$");
  DataBuilder t;
  t.write_settings();
  t.raw("alt/bgtypes2/_a2.txt", std::string(150, 'a'));  // no trailer
  EXPECT_FATAL(
      {
        init_settings(t.start_dir());
        load_bgmul(t.alt_dir());
      },
      255,
      "^Oops!: The word-form dictionary .*bgtypes2/_a2\\.txt is damaged: the four numbers at "
      "its end are missing\\.$");
}

TEST_F(WordFormsTest, ExpandedListOfTheMaintainer) {
  DataBuilder d;
  d.setting("REGKEY", "47");
  d.write_settings();
  init_settings(d.start_dir());
  // Out of order on purpose, one damaged line, CRLF on one line.
  std::string list = cp1251::from_utf8(
      "6 40\n"
      "града град 0 5\n"
      "града град 0 1\n"
      "град град 0 0\r\n"
      "счупен ред\n"
      "очила очила 3 3\n"
      "вяра вяра 110 0\n"
      "Вяра Вяра 498 0\n"
      "градът град 0 2\n");
  // Blank lines bring the file over the minimum size and are not counted as damaged.
  list += std::string(100, '\n');
  d.raw("alt/bgtypes2/_D2_ungrouped_sorted.txt", list);
  // Seven lines are well formed; the two for града merge, and so do вяра and Вяра, which leaves 5
  // records.
  EXPECT_EQ(load_bgmul(d.alt_dir()), 5);
  EXPECT_EQ(gl_bgmul_stats.damaged_lines, 1);
  EXPECT_EQ(gl_a2_ct, 4);  // form index 0, or the citation slot of "1c"
  // The file gives slot 5 before slot 1, yet the readings come out in slot order.
  EXPECT_EQ(u8(find("града")->analyses()), "(град 1 същ. м.р. suf:1), (град 1 същ. м.р. suf:5)");
  EXPECT_EQ(find("вЯра")->analyses_ct, 2);
  EXPECT_TRUE(box_texts().empty());

  platform::default_message_box_host().clear();
  // This list exists but is too short. That gives a single box and no attempt at another list,
  // unlike an absent one. The settings need no new reading, as the load above succeeded and left
  // LOAD_BG on.
  d.raw("alt/bgtypes2/_D2_ungrouped_sorted.txt", "1 1\nа а 1 1\n");
  EXPECT_EQ(load_bgmul(d.alt_dir()), 0);
  EXPECT_EQ(box_texts(), std::vector<std::u16string>{u"Stuff missing!"});
  EXPECT_EQ(option_int(opt_row::LOAD_BG), 0);
}

TEST_F(WordFormsTest, ExpandedListFromAnotherVersionEndsTheProgram) {
  // Ids run from 0 to `kTypeCount` - 1, so this is the first one outside the table. The string is
  // named so that the pointer taken from it in the loop stays valid.
  const std::string past_the_table = "град град " + std::to_string(kTypeCount) + " 0\n";
  for (const char* line : {past_the_table.c_str(), "град град 0 7\n"}) {
    DataBuilder d;
    d.setting("REGKEY", "47");
    d.write_settings();
    // Padded past the minimum size, or the load would stop at the size check before looking at the
    // bad line.
    d.raw("alt/bgtypes2/_D2_ungrouped_sorted.txt", std::string("1 1\n") + line +
                                                       std::string(100, '\n'));
    SCOPED_TRACE(line);
    EXPECT_FATAL(
        {
          init_settings(d.start_dir());
          load_bgmul(d.alt_dir());
        },
        255, "^Oops!: _D2_ungrouped_sorted is not from the same version, now exiting\\.\\.\\.$");
  }
}

// ------------------------------------------------------ fix_english_types

class EnglishTypesTest : public WordFormsTest {
 protected:
  // Can be called more than once in a test: the old store is dropped before the new rows are
  // loaded, so rows of an earlier call do not remain.
  void load(const testkit::ListRows& rows) {
    testkit::store_size_settings(d_, "1000000", "100000");
    d_.list("b_english_types", rows, {.packed = true});
    reset_list_store();
    testkit::load_store_from(d_, 1);
  }
  void TearDown() override {
    reset_list_store();
    // The override hides the base version, so it is called by hand; without it the word-form table
    // and the size settings would reach the next test.
    WordFormsTest::TearDown();
  }
  DataBuilder d_;
};

TEST_F(EnglishTypesTest, CodesBecomeDecimalTypeIds) {
  load({{"dog", "1 a note"}, {"go", "145AZ x"}, {"here", std::nullopt}, {"name", "name_place place names"}});
  // Works on the loaded store in place: the first word of a value is taken as a type code and the
  // value becomes its id in decimal. "1 a note" becomes "0", "145AZ x" becomes "253" whatever the
  // letter case, and a row without a value keeps none.
  fix_english_types();
  EXPECT_STREQ(find_in_b(79, "dog")->value, "0");
  EXPECT_STREQ(find_in_b(79, "go")->value, "253");
  EXPECT_EQ(find_in_b(79, "here")->value, nullptr);
  EXPECT_STREQ(find_in_b(79, "name")->value, "499");
}

TEST_F(EnglishTypesTest, BrokenValuesEndTheProgram) {
  // A value needs a second word after the code, so a lone "1" is refused although the code itself
  // is valid.
  load({{"dog", "1"}});
  EXPECT_FATAL(fix_english_types(), 255,
               "^Oops!: english_types is broken for \"dog\" \\(1 is only one word\\)\\. Now exiting$");
  reset_list_store();
  // Two words pass the first check, so this one fails at the code, which names no type.
  load({{"cat", "zz1 x"}});
  EXPECT_FATAL(fix_english_types(), 255,
               "^Oops!: english_types is broken for \"cat\" \\(zz1 — type too big\\)\\. Now exiting$");
}

}  // namespace
}  // namespace wb
