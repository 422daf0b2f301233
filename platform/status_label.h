// Status labels: the text of a static control of a window (SetDlgItemTextW).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/message_box.h"

namespace wb::platform {

// Control id 0 stands for the window itself: its text is the window title.
inline constexpr int kWindowTitle = 0;

class StatusLabels {
 public:
  virtual ~StatusLabels() = default;
  virtual void set_text(Window window, int control_id, std::u16string_view text) = 0;
  virtual std::u16string text(Window window, int control_id) const = 0;
};

class MemoryStatusLabels : public StatusLabels {
 public:
  struct Set {
    Window window;
    int control_id;
    std::u16string text;
  };
  void set_text(Window window, int control_id, std::u16string_view text) override;
  std::u16string text(Window window, int control_id) const override;
  const std::vector<Set>& history() const { return history_; }  // every set, in order
  void clear();

 private:
  std::map<std::pair<Window, int>, std::u16string> texts_;
  std::vector<Set> history_;
};

// The installed labels: a process-wide MemoryStatusLabels until replaced.
StatusLabels& status_labels();
void set_status_labels(StatusLabels* s);  // nullptr restores the default
MemoryStatusLabels& default_status_labels();
// The same with Windows-1251 text.
void set_status_text_a(Window window, int control_id, std::string_view text);

}  // namespace wb::platform
