/*
 * Keeps status texts in memory, the latest per window and control plus a log of each set until
 * clear, and routes callers to the installed implementation or, without one, to this default. The
 * installed pointer is not owned, so its object must live until it is replaced.
 */
#include "platform/status_label.h"

#include "text/cp1251.h"

namespace wb::platform {
namespace {
StatusLabels* g_labels = nullptr;
}

void MemoryStatusLabels::set_text(Window window, int control_id, std::u16string_view text) {
  texts_[{window, control_id}] = std::u16string(text);
  history_.push_back({window, control_id, std::u16string(text)});
}

std::u16string MemoryStatusLabels::text(Window window, int control_id) const {
  auto it = texts_.find({window, control_id});
  return it == texts_.end() ? std::u16string() : it->second;
}

void MemoryStatusLabels::clear() {
  texts_.clear();
  history_.clear();
}

MemoryStatusLabels& default_status_labels() {
  static MemoryStatusLabels labels;
  return labels;
}
StatusLabels& status_labels() { return g_labels ? *g_labels : default_status_labels(); }
void set_status_labels(StatusLabels* s) { g_labels = s; }

void set_status_text_a(Window window, int control_id, std::string_view text) {
  status_labels().set_text(window, control_id, cp1251::to_utf16(text));
}

}  // namespace wb::platform
