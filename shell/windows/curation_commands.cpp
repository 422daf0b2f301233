/*
 * Runs a curation command by looking its id up in the curation table, calling the editor the table
 * names and then refreshing the word information where the table asks for it. The sentence-set
 * editor is linked in directly, while the other two are pointers that stay null until
 * set_curation_writers fills them. One test of those pointers decides both which buttons are
 * enabled and which commands run.
 */
#include "shell/windows/curation_commands.h"

#include "dictionary/curation_table.h"
#include "dictionary/info/word_info.h"
#include "dictionary/sentence_set_editing.h"
#include "platform/window_host.h"
#include "shell/windows/control_groups.h"

namespace wb {

namespace {

CurationWriters g_writers;

constexpr int kRefreshCaller = 3;

}  // namespace

void set_curation_writers(const CurationWriters& writers) { g_writers = writers; }

bool curation_command_built(int id) {
  switch (curation_call(id).writer) {
    case CurationWriter::sentence_set: return true;
    case CurationWriter::translation_set: return g_writers.translation_set != nullptr;
    case CurationWriter::english_list: return g_writers.english_list != nullptr;
    case CurationWriter::none: return false;
  }
  return false;
}

bool curation_command(Window, int id) {
  // Keeps the two pointer calls below from going through null, because an editor not yet installed
  // ends here.
  if (!curation_command_built(id)) return false;
  const CurationCall c = curation_call(id);
  switch (c.writer) {
    case CurationWriter::sentence_set: write_to_cs(c.target, c.family); break;
    case CurationWriter::translation_set: g_writers.translation_set(c.target, c.first_free, c.lower_case); break;
    case CurationWriter::english_list: g_writers.english_list(c.target); break;
    case CurationWriter::none: return false;
  }
  // Also after a refusal or a declined question: the panes show the
  // entry as it now is.
  if (c.refresh && hBigReRight) GetCleanToken(hBigReRight, kRefreshCaller);
  return true;
}

void enable_curation_buttons(Window w) {
  for (const GroupControl& c : curation_group())
    if (is_curation_command(c.id)) platform::window_host().enable_item(w, c.id, curation_command_built(c.id));
}

}  // namespace wb
