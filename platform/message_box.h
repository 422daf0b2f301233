// Message boxes and the one fatal path that ends the process.
//
// Boxes go to the installed MessageBoxHost. The default host records every
// box and answers from a script, so tests read what a user would have seen;
// the windowed program installs a host that shows real dialogs.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace wb::platform {

// Flags and answers keep their Win32 values: callers and logs rely on them.
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageBoxCall {
  Window owner = 0;
  std::u16string caption;
  std::u16string text;
  unsigned flags = 0;
  // The buttons' captions in their order (Yes, No, Cancel; OK, Cancel);
  // empty: the system's own.
  std::vector<std::u16string> buttons;
  unsigned icon() const { return flags & 0xF0; }
};

class MessageBoxHost {
 public:
  virtual ~MessageBoxHost() = default;
  virtual int show(const MessageBoxCall& call) = 0;
};

// Records boxes; answers Yes/No/OK boxes from a queue, else the default
// button (IDOK, or IDYES for a Yes/No box).
class RecordingMessageBoxHost : public MessageBoxHost {
 public:
  int show(const MessageBoxCall& call) override;
  std::vector<MessageBoxCall> calls;
  std::deque<int> answers;
  void clear() {
    calls.clear();
    answers.clear();
  }
};

// The installed host; a process-wide RecordingMessageBoxHost until replaced.
MessageBoxHost& message_box_host();
void set_message_box_host(MessageBoxHost* host);  // nullptr restores the default
RecordingMessageBoxHost& default_message_box_host();

int message_box(Window owner, std::u16string_view text, std::u16string_view caption, unsigned flags);
// The same with the buttons' captions given (MessageBoxCall::buttons).
int message_box(Window owner, std::u16string_view text, std::u16string_view caption, unsigned flags,
                std::vector<std::u16string> buttons);
// Boxes shown since the start, whatever host showed them.
long message_boxes_shown();
// The same with Windows-1251 texts.
int message_box_a(Window owner, std::string_view text, std::string_view caption, unsigned flags);

// Shows the box, then ends the process with the exit code. The one place
// that ends the program on an error.
[[noreturn]] void fatal_exit(Window owner, std::u16string_view text, std::u16string_view caption,
                             int exit_code);
[[noreturn]] void fatal_exit_a(Window owner, std::string_view text, std::string_view caption,
                               int exit_code);

}  // namespace wb::platform
