// key_to_screen WINDOW X Y WIDTH HEIGHT DELAY_MS KEY_FILE
//
// Types the keys of KEY_FILE (UTF-8, one a line, "space" for a space) into
// the X window WINDOW with xdotool, one every DELAY_MS, and times each from
// the moment xdotool has handed it to the X server (xdotool has ended) to
// the first change of the window's rectangle X, Y, WIDTH by HEIGHT pixels
// on the screen, which is read every half millisecond. Prints one line a
// key: the milliseconds, or -1 when nothing changed within 2 s.
//
// The rectangle should hold the caret's line: the typed character shows
// there. A blinking caret changes it too, but the editor shows its caret
// steadily for a while after each key: a key typed soon after the one
// before is timed by its character.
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
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The rectangle's pixels as the X server holds them now (empty on failure).
std::vector<unsigned char> pixels(xcb_connection_t* c, xcb_window_t w, int x, int y, int width, int height) {
  xcb_get_image_cookie_t cookie =
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, std::int16_t(x), std::int16_t(y), std::uint16_t(width),
                    std::uint16_t(height), ~0u);
  xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
  if (!reply) return {};
  const unsigned char* data = xcb_get_image_data(reply);
  std::vector<unsigned char> out(data, data + xcb_get_image_data_length(reply));
  std::free(reply);
  return out;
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
    const std::vector<unsigned char> before = pixels(c, window, x, y, width, height);
    if (before.empty()) {
      std::fprintf(stderr, "key_to_screen: the window's pixels cannot be read\n");
      return 1;
    }
    const Clock::time_point start0 = Clock::now();
    if (!(key == "space" ? xdotool({"key", "space"}) : xdotool({"type", key}))) {
      std::fprintf(stderr, "key_to_screen: xdotool failed\n");
      return 1;
    }
    const Clock::time_point sent = Clock::now();
    double ms = -1;
    while (Clock::now() - sent < std::chrono::seconds(2)) {
      if (pixels(c, window, x, y, width, height) != before) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("%.1f\n", ms);
    std::fflush(stdout);
    const auto spent = Clock::now() - start0;
    if (spent < std::chrono::milliseconds(delay_ms)) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms) - spent);
  }
  xcb_disconnect(c);
  return 0;
}
