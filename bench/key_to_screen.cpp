// key_to_screen WINDOW X Y WIDTH HEIGHT DELAY_MS KEY_FILE
//
// Types the keys of KEY_FILE (UTF-8, one a line, "space" for a space) into
// the X window WINDOW with xdotool, one every DELAY_MS, and times each from
// the moment xdotool has handed it to the X server (xdotool has ended) to
// its character on the screen: the window's rectangle X, Y, WIDTH by HEIGHT
// pixels is read every half millisecond until it shows the typed key
// (bench/key_on_screen.h: ink where the picture before the key had the
// background, in two columns or more, or the caret moved), so that a
// run's colours written back and the caret's blinking, which change the
// pixels too, do not count. Prints one line a key: the milliseconds, or -1
// when the key did not show within 2 s, and beside them those to the first
// change of any pixel of the rectangle (-1: none), for comparison.
//
// The rectangle should hold the text's end, where the keys go.
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/key_on_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// The rectangle's pixels as the X server holds them now (no pixels on
// failure). A pixel is 4 bytes at the depths of 24 and 32 bits.
wb::bench::Frame pixels(xcb_connection_t* c, xcb_window_t w, int x, int y, int width, int height) {
  xcb_get_image_cookie_t cookie =
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, std::int16_t(x), std::int16_t(y), std::uint16_t(width),
                    std::uint16_t(height), ~0u);
  xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
  wb::bench::Frame f;
  if (!reply) return f;
  const size_t length = size_t(xcb_get_image_data_length(reply));
  if (length == size_t(width) * size_t(height) * 4) {
    f.width = width;
    f.height = height;
    f.pixels.resize(size_t(width) * size_t(height));
    std::memcpy(f.pixels.data(), xcb_get_image_data(reply), length);
  }
  std::free(reply);
  return f;
}

// xdotool with the arguments, waited for; false when it failed.
bool xdotool(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp("xdotool", argv.data());
    _exit(127);
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: key_to_screen WINDOW X Y WIDTH HEIGHT DELAY_MS KEY_FILE\n");
    return 2;
  }
  const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  const int delay_ms = std::atoi(argv[6]);
  std::ifstream keys_in(argv[7]);
  std::vector<std::string> keys;
  for (std::string line; std::getline(keys_in, line);)
    if (!line.empty()) keys.push_back(line);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "key_to_screen: no X display\n");
    return 1;
  }
  for (const std::string& key : keys) {
    wb::bench::Frame before = pixels(c, window, x, y, width, height);
    if (before.pixels.empty()) {
      std::fprintf(stderr, "key_to_screen: the window's pixels cannot be read (a depth of 24 or 32 bits)\n");
      return 1;
    }
    const wb::bench::TypedKeyWatch watch(std::move(before));
    const Clock::time_point start0 = Clock::now();
    if (!(key == "space" ? xdotool({"key", "space"}) : xdotool({"type", key}))) {
      std::fprintf(stderr, "key_to_screen: xdotool failed\n");
      return 1;
    }
    const Clock::time_point sent = Clock::now();
    double ms = -1, first_change_ms = -1;
    while (Clock::now() - sent < std::chrono::seconds(2)) {
      const wb::bench::Frame now = pixels(c, window, x, y, width, height);
      const double at = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
      if (first_change_ms < 0 && watch.changed(now)) first_change_ms = at;
      if (watch.shown(now)) {
        ms = at;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("%.1f %.1f\n", ms, first_change_ms);
    std::fflush(stdout);
    const auto spent = Clock::now() - start0;
    if (spent < std::chrono::milliseconds(delay_ms)) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms) - spent);
  }
  xcb_disconnect(c);
  return 0;
}
