// The phrase exporter's text input: any file, read as far as the main token
// table takes it (UTF-16 and RTF decoded first), fills the table exactly as
// the whole file does (a file with a NUL in that part is refused, nothing
// else); the mark pass and the joining passes over it leave only known
// marks; and the phrases cut at the breaks hold every word once, in order,
// none longer than a phrase may be unless it is one word.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "devtools/export/clause_joining.h"
#include "devtools/export/export_input.h"
#include "devtools/export/phrase_exporter.h"
#include "devtools/export/phrase_marks.h"
#include "devtools/file_bytes.h"
#include "devtools/tool_world.h"
#include "foundation/settings.h"
#include "fuzz/fuzz_support.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/rtf.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

// Boxes answered and forgotten: a fuzz run shows millions.
class NoBoxes : public platform::MessageBoxHost {
 public:
  int show(const platform::MessageBoxCall& call) override {
    return (call.flags & 0xF) == platform::MB_YESNO ? platform::IDNO : platform::IDOK;
  }
};

platform::MemoryRichPane& pane() {
  static platform::MemoryRichPane p;
  return p;
}

// The exporter's fast run over a 1251 text; the table's tokens.
std::vector<std::string> tokenise(std::string text) {
  translate_text({.text = text, .src = &pane(), .text_given = true, .fast = true, .tag = kTagMainOriginal});
  std::vector<std::string> out;
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) out.push_back(std::string(t->separator) + '\x01' + t->word);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    static NoBoxes boxes;
    platform::set_message_box_host(&boxes);
    load_tool_world({});
    // A small table, so that inputs of a few kilobytes fill it.
    OP[opt_row::MAX_WORDS_IN_FILE].int_value = int32_t(kMinWordsInFile);
    reset_token_tables();
    smakeR();
    hBigReRight = &pane();
    gl_STRESS_MODE = 1;
    gl_STRESS_SILENT = 1;
    return true;
  }();
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path file = fuzz::put("text.txt", bytes);

  // UTF-16 and RTF are decoded first; the plain file's text is its bytes.
  const bool plain = utf16_mark(bytes) == Utf16Mark::none && !platform::rtf::looks_like_rtf(bytes);
  ExportInput in;
  std::string why;
  if (!read_export_input(file, words_in_file_capacity(), in, why, 64)) {
    fuzz::check(bytes.find('\0') != std::string::npos || !plain, "only a text with a NUL is refused", why);
    return 0;
  }
  fuzz::check(in.size == size && in.read <= size, "the sizes", bytes);
  fuzz::check(in.text.find('\0') == std::string::npos, "no NUL byte in the text", bytes);
  if (plain) {
    const std::string whole = cp1251::valid_utf8(bytes) ? cp1251::from_utf8_nearest(bytes) : bytes;
    if (!in.cut()) {
      fuzz::check(in.text == whole, "a file read whole is the whole text", bytes);
    } else {
      const std::vector<std::string> from_part = tokenise(in.text);
      fuzz::check(main_token_table.count() >= main_token_table.max_real, "the part read fills the table", bytes);
      fuzz::check(from_part == tokenise(whole), "the part fills the table as the whole file does", bytes);
    }
  } else if (in.cut()) {
    tokenise(in.text);
    fuzz::check(main_token_table.count() >= main_token_table.max_real, "the part read fills the table", bytes);
  }

  tokenise(in.text);
  if (text_end_token() == nullptr) return 0;
  mark_phrases({});
  join_clauses({});
  for (const TextToken* t = sen_floorR; t <= text_end_token(); ++t) {
    const uint8_t m = mark_of(t);
    fuzz::check(m == kMarkNone || m == kMarkClause || m == kMarkKept || m == kMarkSentence || m == kMarkInserted,
                "only known marks", bytes);
  }
  std::string words, joined;
  for (const TextToken* t = sen_floorR; t <= text_end_token(); ++t)
    if (t->word != nullptr && *t->word != 0) words += std::string(t->word) + '\x01';
  for (const ExportPhrase& p : cut_phrases()) {
    int n = 0;
    for (const TextToken* t = p.first; t < p.end; ++t)
      if (t->word != nullptr && *t->word != 0) {
        joined += std::string(t->word) + '\x01';
        ++n;
      }
    fuzz::check(p.text.size() <= kPhraseMaxLength || n == 1, "phrases stay short", p.text);
  }
  fuzz::check(joined == words, "every word in one phrase, in order", bytes);
  return 0;
}
