// Report output into the Qt pane (offscreen): 100,000 coloured report lines
// appended and coloured line by line through the pane layer, beside the
// same lines written into a bare QTextEdit by Qt's own cursor (kept at the
// end, each line inserted with its colour and weight, the heading once in
// magenta), the plain form of the same output; and the in-memory pane.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <cstdlib>
#include <memory>

#include "foundation/pane_output.h"
#include "text/cp1251.h"
#include "platform/qt/qt_rich_pane.h"
#include "bench/qt_main.h"

using namespace wb;

namespace {

const std::string kLine = std::string("думата"_cp) + " -> suggestion | other";

template <typename P>
void BM_AppendColouredLines(benchmark::State& state) {
  const long lines = state.range(0);
  for (auto _ : state) {
    auto pane = std::make_unique<P>();
    PaneSection section(pane.get(), u"грешки");
    for (long i = 0; i < lines; ++i) section.line(kLine, 0x2A00FF, true);
    // Counting the lines asks the document: the Qt pane's holds every line.
    benchmark::DoNotOptimize(pane->line_count());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AppendColouredLines<platform::MemoryRichPane>)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendColouredLines<platform::QtRichPane>)->Arg(100'000)->Unit(benchmark::kMillisecond);

QTextCharFormat format_of(QColor colour, bool bold) {
  QTextCharFormat f;
  f.setForeground(colour);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// The same document made by Qt alone: a QTextEdit and its cursor.
void BM_AppendColouredLinesPlainQt(benchmark::State& state) {
  const long lines = state.range(0);
  const QString line = QString::fromStdU16String(cp1251::to_utf16(kLine)) + QLatin1Char('\n');
  const QTextCharFormat heading = format_of(QColor(0xFF, 0x00, 0xFF), true);
  const QTextCharFormat red = format_of(QColor(0xFF, 0x00, 0x2A), true);
  for (auto _ : state) {
    auto edit = std::make_unique<QTextEdit>();
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(u"грешки\n"), heading);
    for (long i = 0; i < lines; ++i) cursor.insertText(line, red);
    benchmark::DoNotOptimize(edit->document()->blockCount());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AppendColouredLinesPlainQt)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return wb::bench::qt_benchmark_main(argc, argv); }
