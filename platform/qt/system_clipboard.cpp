/*
 * Tries the X display with a short xcb connection, starts a Qt application only on a platform that
 * passed or needs no display, and gives out one shared clipboard object. An application that
 * already runs is used as it is, without these checks. missing_display() makes the same trial for
 * windowed programs, but starts nothing and only returns the reason.
 */
#include "platform/qt/system_clipboard.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "platform/qt/qt_services.h"

namespace wb::platform {
namespace {

// The X server of DISPLAY answers.
bool display_reachable(const char* display) {
  // xcb_connect gives back an object even when the connection fails, so the error state decides,
  // and the object is released either way.
  xcb_connection_t* c = xcb_connect(display, nullptr);
  const bool ok = c && xcb_connection_has_error(c) == 0;
  if (c) xcb_disconnect(c);
  return ok;
}

QtClipboard& qt_clipboard() {
  static QtClipboard clip;
  return clip;
}

}  // namespace

std::string usable_qt_platform(std::string& reason) {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (chosen && (std::strcmp(chosen, "offscreen") == 0 || std::strcmp(chosen, "minimal") == 0)) return chosen;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    reason = "no display (DISPLAY is not set)";
    return {};
  }
  if (!display_reachable(display)) {
    reason = std::string("cannot connect to display ") + display;
    return {};
  }
  return "xcb";
}

std::string missing_display() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
  };
  const char* chosen = set("QT_QPA_PLATFORM");
  const bool x_only = chosen && std::strncmp(chosen, "xcb", 3) == 0;
  if (chosen && !x_only) return {};  // offscreen, or a platform Qt is told to try
  const char* display = set("DISPLAY");
  if (!x_only && set("WAYLAND_DISPLAY")) return {};
  if (!display) return x_only ? "DISPLAY is not set" : "neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (!display_reachable(display)) return std::string("the X display ") + display + " does not answer";
  return {};
}

Clipboard* system_clipboard(std::string& reason) {
  if (QCoreApplication::instance()) return &qt_clipboard();
  // QGuiApplication keeps using argc and argv after its constructor, so they and the strings they
  // point to must outlive this call.
  static int argc = 3;
  static char name[] = "murcli", option[] = "-platform";
  static std::string platform;
  platform = usable_qt_platform(reason);
  // Nothing has been started yet, so a later call tries the display afresh.
  if (platform.empty()) return nullptr;
  static char* argv[] = {name, option, platform.data(), nullptr};
  // Kept for the life of the process: Qt's own globals go first at exit.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
  return &qt_clipboard();
}

}  // namespace wb::platform
