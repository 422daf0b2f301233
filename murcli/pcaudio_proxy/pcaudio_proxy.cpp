// A stand-in for libpcaudio (same SONAME, same functions) that murcli loads
// ahead of libespeak-ng. espeak-ng creates and opens its audio object at
// every start, though murcli takes the samples itself and never has it
// write: the real library (and the sound server's client libraries behind
// it) is loaded only when a call first needs sound, and the object's
// creation and opening are then replayed on it.
#include <dlfcn.h>
#include <errno.h>
#include <pcaudiolib/audio.h>

#include <cstring>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

#include "murcli/pcaudio_proxy/pcaudio_proxy.h"

namespace {

struct RealLibrary {
  decltype(&create_audio_device_object) create = nullptr;
  decltype(&audio_object_open) open = nullptr;
  decltype(&audio_object_close) close = nullptr;
  decltype(&audio_object_destroy) destroy = nullptr;
  decltype(&audio_object_write) write = nullptr;
  decltype(&audio_object_drain) drain = nullptr;
  decltype(&audio_object_flush) flush = nullptr;
  decltype(&audio_object_strerror) strerror = nullptr;
  std::string error;  // empty once loaded
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDeepBind = 0;  // the address sanitizer refuses it
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDeepBind = 0;
#else
constexpr int kDeepBind = RTLD_DEEPBIND;
#endif
#else
constexpr int kDeepBind = RTLD_DEEPBIND;
#endif

std::mutex g_mutex;
std::string g_path = WB_REAL_PCAUDIO;
// Every library tried stays, for the objects made on it.
std::list<RealLibrary> g_libraries;
const RealLibrary* g_real = nullptr;
// Our own objects. The real library calls some of its functions through
// the loader; where that reaches these (no deep binding), they forward
// whatever is not ours.
std::unordered_set<const void*> g_ours;

bool ours(const void* object) {
  std::lock_guard lock(g_mutex);
  return g_ours.count(object) != 0;
}

template <class Function>
void bind(void* handle, const char* name, Function& function, std::string& error) {
  void* found = dlsym(handle, name);
  if (!found && error.empty()) error = g_path + " has no function " + name;
  static_assert(sizeof(Function) == sizeof(void*));
  std::memcpy(&function, &found, sizeof found);  // POSIX: function addresses fit a void*
}

RealLibrary load_real() {
  RealLibrary real;
  void* handle = dlopen(g_path.c_str(), RTLD_NOW | RTLD_LOCAL | kDeepBind);
  if (!handle) {
    const char* why = dlerror();
    real.error = "the sound library " + g_path + " cannot be loaded: " + (why ? why : "not found");
    return real;
  }
  bind(handle, "create_audio_device_object", real.create, real.error);
  bind(handle, "audio_object_open", real.open, real.error);
  bind(handle, "audio_object_close", real.close, real.error);
  bind(handle, "audio_object_destroy", real.destroy, real.error);
  bind(handle, "audio_object_write", real.write, real.error);
  bind(handle, "audio_object_drain", real.drain, real.error);
  bind(handle, "audio_object_flush", real.flush, real.error);
  bind(handle, "audio_object_strerror", real.strerror, real.error);
  return real;
}

const RealLibrary& real_library() {
  std::lock_guard lock(g_mutex);
  if (!g_real) g_real = &g_libraries.emplace_back(load_real());
  return *g_real;
}

// The library that made the objects that are not ours.
const RealLibrary& foreign() {
  std::lock_guard lock(g_mutex);
  for (auto it = g_libraries.rbegin(); it != g_libraries.rend(); ++it)
    if (it->error.empty()) return *it;
  return *g_real;
}

std::optional<std::string> copy_of(const char* text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}
const char* c_str(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

}  // namespace

// What espeak-ng asked for, kept until the real object is needed.
struct audio_object {
  std::optional<std::string> device, application, description;
  bool opened = false;
  audio_object_format format = AUDIO_OBJECT_FORMAT_S16LE;
  uint32_t rate = 0;
  uint8_t channels = 0;
  struct audio_object* real = nullptr;
  const RealLibrary* library = nullptr;  // the one real was made by
  std::string error;  // why the real object could not be made
};

namespace {

// The real object, created (and opened, if ours is) on first need; null
// with object->error set when that fails.
audio_object* real_object(audio_object* object) {
  if (object->real) return object->real;
  const RealLibrary& real = real_library();
  object->library = &real;
  if (!real.error.empty()) {
    object->error = real.error;
    return nullptr;
  }
  object->real = real.create(c_str(object->device), c_str(object->application), c_str(object->description));
  if (!object->real) {
    object->error = "no sound device could be opened";
    return nullptr;
  }
  if (object->opened) {
    if (const int error = real.open(object->real, object->format, object->rate, object->channels); error != 0) {
      object->error = real.strerror(object->real, error);
      real.destroy(object->real);
      object->real = nullptr;
      return nullptr;
    }
  }
  return object->real;
}

}  // namespace

extern "C" {

struct audio_object* create_audio_device_object(const char* device, const char* application_name,
                                                const char* description) {
  auto* object = new (std::nothrow) audio_object;
  if (!object) return nullptr;
  object->device = copy_of(device);
  object->application = copy_of(application_name);
  object->description = copy_of(description);
  std::lock_guard lock(g_mutex);
  g_ours.insert(object);
  return object;
}

int audio_object_open(struct audio_object* object, enum audio_object_format format, uint32_t rate,
                      uint8_t channels) {
  if (!ours(object)) return foreign().open(object, format, rate, channels);
  if (object->real) return object->library->open(object->real, format, rate, channels);
  object->opened = true;
  object->format = format;
  object->rate = rate;
  object->channels = channels;
  return 0;
}

void audio_object_close(struct audio_object* object) {
  if (!ours(object)) return foreign().close(object);
  if (object->real) object->library->close(object->real);
  object->opened = false;
}

void audio_object_destroy(struct audio_object* object) {
  if (!object) return;
  if (!ours(object)) return foreign().destroy(object);
  if (object->real) object->library->destroy(object->real);
  {
    std::lock_guard lock(g_mutex);
    g_ours.erase(object);
  }
  delete object;
}

int audio_object_write(struct audio_object* object, const void* data, size_t bytes) {
  if (!ours(object)) return foreign().write(object, data, bytes);
  audio_object* real = real_object(object);
  return real ? object->library->write(real, data, bytes) : ENODEV;
}

int audio_object_drain(struct audio_object* object) {
  if (!ours(object)) return foreign().drain(object);
  if (!object->real && !object->opened) return 0;
  audio_object* real = real_object(object);
  return real ? object->library->drain(real) : ENODEV;
}

int audio_object_flush(struct audio_object* object) {
  if (!ours(object)) return foreign().flush(object);
  if (!object->real && !object->opened) return 0;
  audio_object* real = real_object(object);
  return real ? object->library->flush(real) : ENODEV;
}

const char* audio_object_strerror(struct audio_object* object, int error) {
  if (object && !ours(object)) return foreign().strerror(object, error);
  if (object && object->real) return object->library->strerror(object->real, error);
  if (object && !object->error.empty()) return object->error.c_str();
  return error == 0 ? "no error" : "the sound device is not open";
}

void wb_pcaudio_proxy_use_library(const char* path) {
  std::lock_guard lock(g_mutex);
  g_path = path ? path : WB_REAL_PCAUDIO;
  g_real = nullptr;
}

int wb_pcaudio_proxy_loaded() {
  std::lock_guard lock(g_mutex);
  return g_real && g_real->error.empty();
}

}  // extern "C"
