/*
 * Every box takes one path: the text is copied into a MessageBoxCall, counted, and handed to the
 * current host, whose answer goes back to the caller. The Windows-1251 forms convert their texts
 * and join that path. Without an installed host the recording one answers, from its queue first
 * and then by the kind of box. The fatal path shows its box the same way, then writes to standard
 * error and ends the process.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "text/cp1251.h"

namespace wb::platform {
namespace {
MessageBoxHost* g_host = nullptr;
}

int RecordingMessageBoxHost::show(const MessageBoxCall& call) {
  calls.push_back(call);
  if (!answers.empty()) {
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  // The low four bits hold the button set: 0x24 (MB_YESNO with a question icon) gives 4, so IDYES.
  unsigned kind = call.flags & 0xF;
  return kind == MB_YESNO || kind == MB_YESNOCANCEL ? IDYES : IDOK;
}

RecordingMessageBoxHost& default_message_box_host() {
  static RecordingMessageBoxHost host;
  return host;
}

MessageBoxHost& message_box_host() { return g_host ? *g_host : default_message_box_host(); }
// The pointer is not owned: the host must outlive its installation.
void set_message_box_host(MessageBoxHost* host) { g_host = host; }

namespace {
long g_boxes_shown = 0;
}  // namespace

long message_boxes_shown() { return g_boxes_shown; }

int message_box(Window owner, std::u16string_view text, std::u16string_view caption, unsigned flags) {
  return message_box(owner, text, caption, flags, {});
}

int message_box(Window owner, std::u16string_view text, std::u16string_view caption, unsigned flags,
                std::vector<std::u16string> buttons) {
  ++g_boxes_shown;
  MessageBoxCall call{owner, std::u16string(caption), std::u16string(text), flags, std::move(buttons)};
  return message_box_host().show(call);
}

int message_box_a(Window owner, std::string_view text, std::string_view caption, unsigned flags) {
  return message_box(owner, cp1251::to_utf16(text), cp1251::to_utf16(caption), flags);
}

void fatal_exit(Window owner, std::u16string_view text, std::u16string_view caption, int exit_code) {
  message_box(owner, text, caption, MB_OK | MB_ICONERROR);
  // A box nobody sees must still reach the user: repeat it on standard error.
  std::string line = cp1251::utf16_to_utf8(caption) + ": " + cp1251::utf16_to_utf8(text) + "\n";
  std::fputs(line.c_str(), stderr);
  // _Exit runs no destructors or exit handlers and need not flush, so all open output streams are
  // flushed here first.
  std::fflush(nullptr);
  std::_Exit(exit_code);
}

void fatal_exit_a(Window owner, std::string_view text, std::string_view caption, int exit_code) {
  fatal_exit(owner, cp1251::to_utf16(text), cp1251::to_utf16(caption), exit_code);
}

}  // namespace wb::platform
