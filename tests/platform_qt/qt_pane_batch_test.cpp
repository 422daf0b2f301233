// Changes in a batch on the Qt pane: the document takes each at once (what
// is read in between is right) and reports them as one change at the end,
// so that it lays out once; a copy written back through the mirror is one
// batch.
#include <gtest/gtest.h>

#include <QObject>
#include <QTextDocument>
#include <random>
#include <string>
#include <vector>

#include "platform/pane_mirror.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/rich_pane.h"
#include "tests/kit/pane_view.h"
#include "tests/platform_qt/qt_app.h"

using namespace wb;
using namespace wb::platform;

namespace {

using testkit::colour;
using testkit::paint;
using testkit::view;
using View = testkit::PaneView;

// Counts the document's change reports (one per outermost edit block).
struct ChangeCount {
  int seen = 0;
  QMetaObject::Connection c;
  explicit ChangeCount(QtRichPane& q) {
    c = QObject::connect(q.widget()->document(), &QTextDocument::contentsChange, [this](int, int, int) { ++seen; });
  }
  ~ChangeCount() { QObject::disconnect(c); }
};

// Records the document's change reports: where each was and how much it
// took away and added.
struct ChangeReports {
  struct Report {
    int from, removed, added;
  };
  std::vector<Report> seen;
  QMetaObject::Connection c;
  explicit ChangeReports(QtRichPane& q) {
    c = QObject::connect(q.widget()->document(), &QTextDocument::contentsChange,
                         [this](int from, int removed, int added) { seen.push_back({from, removed, added}); });
  }
  ~ChangeReports() { QObject::disconnect(c); }
};

const char16_t kText[] = u"едно две три\rчетири пет\rшест седем осем\rдевет десет\r";

}  // namespace

TEST(QtPaneBatch, ChangesAreMadeAtOnceAndReportedOnceAtTheOuterEnd) {
  wb::testing::qt_app();
  QtRichPane q;
  MemoryRichPane m;
  for (RichPane* p : {static_cast<RichPane*>(&q), static_cast<RichPane*>(&m)}) p->set_text(kText);
  ChangeCount changes(q);
  for (PaneCore* p : {static_cast<PaneCore*>(&q), static_cast<PaneCore*>(&m)}) {
    PaneBatch outer(*p);
    paint(*p, 0, 4, testkit::colour(0x2A00FF, true));
    {
      PaneBatch inner(*p);  // nested: the outer pair counts
      paint(*p, 13, 19, testkit::colour(0x007F00));
      p->set_selection({24, 28});
      p->replace_selection(u"шести", false);
    }
    paint(*p, 30, 36, testkit::colour(0xFF00FF, true));
    // Read inside the batch: already changed.
    EXPECT_EQ(p->char_format_at(14).color, COLORREF(0x007F00));
    EXPECT_EQ(p->get_text_range(24, 29), u"шести");
  }
  EXPECT_EQ(changes.seen, 1) << "the document reported the batch as one change";
  EXPECT_EQ(view(q), view(m));
  // Outside a batch every change is reported on its own.
  paint(q, 0, 4, testkit::colour(0));
  paint(q, 13, 19, testkit::colour(0));
  EXPECT_EQ(changes.seen, 3);
}

TEST(QtPaneBatch, WriteBackOfRandomWorkLeavesThePaneAsTheCopyInOneChange) {
  wb::testing::qt_app();
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    QtRichPane q;
    q.set_text(kText);
    q.set_text_limit(1 << 20);
    PaneMirror mirror;
    for (int round = 0; round < 6; ++round) {
      MemoryRichPane& copy = mirror.catch_up(q);
      // The work: colours here and there, and now and then a word replaced.
      for (int k = 1 + int(rng() % 8); k > 0; --k) {
        const long len = copy.text_length();
        const long at = long(rng() % std::uint32_t(len));
        const long to = std::min(len, at + 1 + long(rng() % 12));
        if (rng() % 4 == 0) {
          copy.set_selection({at, to});
          copy.replace_selection(u"слово", false);
        } else {
          paint(copy, at, to, testkit::colour(COLORREF(rng() % 4 * 0x400000), rng() % 2));
        }
      }
      const View want = view(copy);
      ChangeCount changes(q);
      const PaneMirror::Written w = mirror.write_back(q, false);
      ASSERT_EQ(view(q), want) << "round " << round;
      EXPECT_LE(changes.seen, 1) << "round " << round << ": one change report for the whole write-back";
      if (w.restyled + w.replaced > 0) {
        EXPECT_EQ(changes.seen, 1) << "round " << round;
      }
    }
  }
}

// A kept result given back after catch_up: when many stretches take other
// colours, the document reports one change (and lays out once).
TEST(QtPaneBatch, GivingBackAKeptResultIsOneChange) {
  wb::testing::qt_app();
  QtRichPane q;
  std::u16string text;
  for (int i = 0; i < 10; ++i) text += kText;
  q.set_text(text);
  PaneMirror mirror;
  // The kept result: every other word coloured.
  MemoryRichPane& copy = mirror.catch_up(q);
  for (long at = 0; at + 4 < copy.text_length(); at += 8) paint(copy, at, at + 4, testkit::colour(0x2A00FF, true));
  mirror.write_back(q, false);
  const PaneMirror::Content kept = mirror.content();
  const View want = view(q);
  // Another run leaves other colours; then the kept one is given back.
  MemoryRichPane& again = mirror.catch_up(q);
  paint(again, 0, again.text_length(), testkit::colour(0x007F00));
  mirror.write_back(q, false);
  mirror.catch_up(q);
  ChangeCount changes(q);
  const PaneMirror::Written w = mirror.give_back(q, kept);
  EXPECT_EQ(view(q), want);
  EXPECT_GT(w.restyled, 0);
  EXPECT_EQ(changes.seen, 1) << "one change report for the whole give-back";
}

// Changes far apart in one batch (the report's first line and a line added
// near its end): the document lays out the stretch of each, not the text
// between them, while close changes and changes all over the text still
// make one report.
TEST(QtPaneBatch, FarChangesAreLaidOutEachOnItsOwn) {
  wb::testing::qt_app();
  std::u16string text;
  while (text.size() < 12000) text += kText;
  QtRichPane q;
  MemoryRichPane m;
  ChangeReports changes(q);
  std::vector<ChangeReports::Report>& reports = changes.seen;
  for (PaneCore* p : {static_cast<PaneCore*>(&q), static_cast<PaneCore*>(&m)}) {
    p->set_text(text);
    p->set_text_limit(1 << 20);
  }
  q.widget();  // the text goes into the document
  reports.clear();
  const long end = long(text.size());
  for (PaneCore* p : {static_cast<PaneCore*>(&q), static_cast<PaneCore*>(&m)}) {
    PaneBatch batch(*p);
    // From the end to the start, as the mirror writes: a line added near the end...
    p->set_selection({end - 24, end - 24});
    p->replace_selection(u"нов ред\r", false);
    paint(*p, end - 20, end - 16, testkit::colour(0x0000FF));
    // ...and the first line's count changed.
    p->set_selection({0, 4});
    p->replace_selection(u"седем", false);
    paint(*p, 5, 8, testkit::colour(0x2A00FF, true));
  }
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_GT(reports[0].from, end - 100) << "the end's stretch, alone";
  EXPECT_LT(reports[0].added, 100);
  EXPECT_EQ(reports[1].from, 0) << "the start's stretch, alone";
  EXPECT_LT(reports[1].added, 100);
  EXPECT_EQ(view(q), view(m));

  // Close changes (every word of a paragraph) and changes all over the text
  // (more far stretches than it lays out on their own): few reports.
  reports.clear();
  {
    PaneBatch batch(q);
    for (long at = 0; at + 4 < 200; at += 8) paint(q, at, at + 4, testkit::colour(0x007F00));
  }
  EXPECT_EQ(reports.size(), 1u);
  reports.clear();
  {
    PaneBatch batch(q);
    for (long at = end - 8; at > 0; at -= 2500) paint(q, at, at + 4, testkit::colour(0x7F0000));
  }
  EXPECT_EQ(reports.size(), 5u);
  reports.clear();
  std::u16string longer;
  while (longer.size() < 200000) longer += kText;
  q.set_text(longer);
  q.widget();
  reports.clear();
  {
    PaneBatch batch(q);
    for (long at = long(longer.size()) - 8; at > 0; at -= 2500) paint(q, at, at + 4, testkit::colour(0x7F0000));
  }
  EXPECT_LE(reports.size(), 17u) << "a bounded number of layouts";
}

// How far apart two changes must be to be laid out each on its own grows
// with the document's paragraphs (each layout walks them all): in a short
// report two lines a thousand positions apart are laid out apart, in a
// long text the thousand positions between them are laid out with them.
TEST(QtPaneBatch, TheGapBetweenLayoutsGrowsWithTheParagraphs) {
  wb::testing::qt_app();
  struct Case {
    size_t length;  // of the text, whole copies of kText
    long apart;     // positions between the two changes
    size_t reports;
  };
  const Case cases[] = {{1500, 1000, 2}, {1500, 200, 1}, {12000, 1000, 1}, {12000, 4000, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.length << " positions, changes " << k.apart << " apart");
    std::u16string text;
    while (text.size() < k.length) text += kText;
    QtRichPane q;
    q.set_text_limit(1 << 20);
    q.set_text(text);
    q.widget();
    ChangeReports changes(q);
    {
      PaneBatch batch(q);
      paint(q, 20, 24, testkit::colour(0x0000FF));
      paint(q, 24 + k.apart, 28 + k.apart, testkit::colour(0x0000FF));
    }
    EXPECT_EQ(changes.seen.size(), k.reports);
  }
}

// A run that colours every word of a long text again and changes two, far
// apart: the document reports a change at each of the two words only (it
// lays out their paragraphs), not over the text between them.
TEST(QtPaneBatch, ARunColouringEverythingAgainChangesTheDocumentOnlyWhereItDiffers) {
  wb::testing::qt_app();
  std::u16string text;
  while (text.size() < 12000) text += kText;
  QtRichPane q;
  q.set_text_limit(1 << 20);
  q.set_text(text);
  paint(q, 0, q.text_length(), testkit::colour(0));
  q.widget();
  PaneMirror mirror;
  MemoryRichPane& copy = mirror.catch_up(q);
  for (long at = 0; at + 4 <= copy.text_length(); at += 5) paint(copy, at, at + 4, testkit::colour(0));
  paint(copy, 13, 19, testkit::colour(0x2A00FF, true));
  const long far = copy.text_length() - 20;
  paint(copy, far, far + 3, testkit::colour(0x0000FF));
  std::vector<ChangeReports::Report> reports;
  PaneMirror::Written w;
  {
    ChangeReports changes(q);
    w = mirror.write_back(q, false);
    reports = changes.seen;
  }
  EXPECT_EQ(view(q), view(copy));
  EXPECT_EQ(w.restyled, 9);
  ASSERT_EQ(reports.size(), 2u);
  for (const ChangeReports::Report& r : reports) {
    const bool first = r.from == 13 && r.added == 6, last = r.from == far && r.added == 3;
    EXPECT_TRUE(first || last) << r.from << " +" << r.added;
  }
}

namespace {

// A numbered report: line i reads "<i>. <word>  1 -> ...", its word coloured.
void write_numbered(RichPane& pane, const std::vector<std::u16string>& words) {
  std::u16string r = u"ДУМИ\r";
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    r += std::u16string(n.begin(), n.end()) + u". " + words[i] + u"  1 -> дума | думи\r";
  }
  pane.set_text(r);
  for (size_t at = r.find(u". "); at != std::u16string::npos; at = r.find(u". ", at + 1))
    paint(pane, long(at + 2), long(r.find(u' ', at + 2)), testkit::colour(0x0000FF, true));
}

}  // namespace

// Reports written back line by line and digit by digit (a word in or out
// renumbers the lines after it) read back from the document exactly as the
// same reports written whole into a fresh pane.
TEST(QtPaneBatch, ReportsWrittenBackInPiecesReadBackAsWrittenWhole) {
  wb::testing::qt_app();
  std::vector<std::u16string> words;
  for (int i = 0; i < 60; ++i) words.push_back(u"дума" + std::u16string(1, char16_t(u'а' + i % 30)));
  QtRichPane q;
  q.set_text_limit(1 << 20);
  write_numbered(q, words);
  PaneMirror mirror;
  std::mt19937 rng(7);
  const std::u16string kinds[] = {u"ааа", u"🙂а", u"🙃а", u"а\u0301"};
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const size_t at = rng() % words.size();
    if (rng() % 2) words.insert(words.begin() + long(at), kinds[rng() % 4]);
    else if (words.size() > 1) words.erase(words.begin() + long(at));
    words[rng() % words.size()] = kinds[rng() % 4] + u"б";
    write_numbered(mirror.catch_up(q), words);
    mirror.write_back(q, false);
    MemoryRichPane fresh;
    write_numbered(fresh, words);
    ASSERT_EQ(view(q), view(fresh));
    ASSERT_EQ(q.widget()->document()->blockCount(), long(words.size()) + 2);
  }
}

// The user's typing stays undoable when a run's colours are written back
// into the text pane.
TEST(QtPaneBatch, ColoursWrittenBackLeaveTheUsersTypingUndoable) {
  wb::testing::qt_app();
  QtRichPane q;
  q.set_text(kText);
  q.set_selection({q.text_length(), q.text_length()});
  ASSERT_TRUE(q.type_text(u"девет"));
  PaneMirror mirror;
  MemoryRichPane& copy = mirror.catch_up(q);
  paint(copy, 0, copy.text_length(), testkit::colour(0));
  paint(copy, copy.text_length() - 5, copy.text_length(), testkit::colour(0x0000FF, true));
  const PaneMirror::Written w = mirror.write_back(q, false);
  EXPECT_EQ(view(q), view(copy));
  EXPECT_EQ(w.replaced, 0);
  ASSERT_TRUE(q.can_undo());
  ASSERT_TRUE(q.undo());
  EXPECT_EQ(q.get_text(), kText);
}
