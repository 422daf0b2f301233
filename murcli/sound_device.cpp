/*
 * Lists the PulseAudio outputs through a client library loaded at run time, and feeds speech to a
 * device in short blocks. The listing drives its own main loop until the server has sent every
 * output, fails or takes too long. Playback checks the shared run flags before each block; a skip
 * is remembered across writes until EndOfChunk clears it, so that call has to follow each chunk.
 */
#include "murcli/sound_device.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <algorithm>
#include <thread>

#include "murcli/unicode_text.h"
#include "platform/shared_library.h"

namespace wb::murcli {
namespace {

// libpulse is opened when the outputs are first listed.
struct Pulse {
  // The types come from the PulseAudio headers, so each pointer has the signature of the function
  // bound to it.
  decltype(&pa_mainloop_new) mainloop_new = nullptr;
  decltype(&pa_mainloop_free) mainloop_free = nullptr;
  decltype(&pa_mainloop_get_api) mainloop_get_api = nullptr;
  decltype(&pa_mainloop_iterate) mainloop_iterate = nullptr;
  decltype(&pa_context_new) context_new = nullptr;
  decltype(&pa_context_unref) context_unref = nullptr;
  decltype(&pa_context_connect) context_connect = nullptr;
  decltype(&pa_context_disconnect) context_disconnect = nullptr;
  decltype(&pa_context_get_state) context_get_state = nullptr;
  decltype(&pa_context_get_sink_info_list) get_sink_info_list = nullptr;
  decltype(&pa_operation_unref) operation_unref = nullptr;
  std::string error;
};

const Pulse& pulse() {
  // Declared before the table because the table's initialiser binds from it. Both are static, so
  // loading happens once and the functions stay loaded for later calls.
  static platform::SharedLibrary library("libpulse.so.0");
  static const Pulse api = [] {
    Pulse a;
    library.bind("pa_mainloop_new", a.mainloop_new);
    library.bind("pa_mainloop_free", a.mainloop_free);
    library.bind("pa_mainloop_get_api", a.mainloop_get_api);
    library.bind("pa_mainloop_iterate", a.mainloop_iterate);
    library.bind("pa_context_new", a.context_new);
    library.bind("pa_context_unref", a.context_unref);
    library.bind("pa_context_connect", a.context_connect);
    library.bind("pa_context_disconnect", a.context_disconnect);
    library.bind("pa_context_get_state", a.context_get_state);
    library.bind("pa_context_get_sink_info_list", a.get_sink_info_list);
    library.bind("pa_operation_unref", a.operation_unref);
    a.error = library.error();
    return a;
  }();
  return api;
}

struct SinkList {
  std::vector<AudioOutput> outputs;
  bool done = false;
};

// PulseAudio calls this once per sink and then once with eol set, which is negative on an error;
// either way the listing is over.
void on_sink(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto* list = static_cast<SinkList*>(data);
  if (eol) {
    list->done = true;
    return;
  }
  if (info && info->name)
    list->outputs.push_back({info->name, utf8_to_utf16(info->description ? info->description : info->name)});
}

}  // namespace

std::vector<AudioOutput> ListPulseOutputs() {
  // Without the client library there is no server to list.
  const Pulse& pa = pulse();
  if (!pa.error.empty()) return {};
  // The loop is declared before the context so that the context is released first, while its loop
  // still exists.
  std::unique_ptr<pa_mainloop, void (*)(pa_mainloop*)> loop(pa.mainloop_new(), pa.mainloop_free);
  if (!loop) return {};
  std::unique_ptr<pa_context, void (*)(pa_context*)> context(
      pa.context_new(pa.mainloop_get_api(loop.get()), "murcli"), pa.context_unref);
  // Listing must not start a server, hence the no-autospawn flag.
  if (!context || pa.context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return {};
  SinkList list;
  pa_operation* operation = nullptr;
  // A bounded number of rounds: a server that does not answer ends the listing.
  for (int round = 0; round < 2000 && !list.done; ++round) {
    // The iteration does not block, so the sleep below paces the rounds: 2000 of them wait about
    // two seconds at least.
    if (pa.mainloop_iterate(loop.get(), 0, nullptr) < 0) break;
    const pa_context_state_t state = pa.context_get_state(context.get());
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) break;
    // The request is valid only once the context is ready, and a pending operation keeps it from
    // being sent again.
    if (state == PA_CONTEXT_READY && !operation)
      operation = pa.get_sink_info_list(context.get(), on_sink, &list);
    if (!list.done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (operation) pa.operation_unref(operation);
  pa.context_disconnect(context.get());
  // A list cut short by a failure or the round limit is dropped whole.
  return list.done ? list.outputs : std::vector<AudioOutput>{};
}

void DeviceTarget::poll() {
  if (pause_) pause_->poll(flags_);
}

bool DeviceTarget::keep_playing() {
  poll();
  while (true) {
    // Tested before skip and pause, so that a stop also gets through while paused.
    if (flags_.Stopping()) {
      device_.Flush();
      return false;
    }
    // A skip needs both flags. They are cleared here so that it acts once, and the pause is lifted
    // so that the next chunk can be heard.
    if (flags_.PauseChanged && flags_.SkipRequested) {
      flags_.PauseChanged = flags_.SkipRequested = false;
      flags_.Paused = false;
      if (tray_) tray_->ResetPauseState();
      device_.Flush();
      skipping_ = true;
      return false;
    }
    if (!flags_.Paused) {
      flags_.PauseChanged = false;
      // Stays false for further writes of a skipped chunk.
      return !skipping_;
    }
    std::this_thread::sleep_for(pause_poll);
    if (on_wait) on_wait();
    poll();
  }
}

bool DeviceTarget::Write(std::span<const uint8_t> bytes, std::string& error) {
  // Blocks of a tenth of a second, so that the flags take effect soon.
  const size_t block = std::max<size_t>(format_.AvgBytesPerSec / 10 / std::max<size_t>(format_.BlockAlign, 1), 1) *
                       std::max<size_t>(format_.BlockAlign, 1);
  // At 44100 bytes per second with 2-byte frames a block is 4410 bytes; rounding to whole frames
  // keeps samples intact.
  for (size_t at = 0; at < bytes.size(); at += block) {
    // Dropped audio counts as success, since only a device failure is an error.
    if (!keep_playing()) return true;
    const auto part = bytes.subspan(at, std::min(block, bytes.size() - at));
    if (!device_.Play(part, error)) return false;
    played_ += part.size();
  }
  return true;
}

bool DeviceTarget::EndOfChunk(std::string&) {
  skipping_ = false;
  return true;
}

}  // namespace wb::murcli
