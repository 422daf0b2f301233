// murcli's stand-in for libpcaudio, linked here ahead of espeak-ng as in
// murcli: espeak-ng speaks through it without the sound server's libraries
// being loaded, and the real library is loaded only when sound is asked for.
#include <gtest/gtest.h>
#include <pcaudiolib/audio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "murcli/pcaudio_proxy/pcaudio_proxy.h"
#include "tests/murcli_pcaudio/speak.h"

namespace {

std::string mapped_files() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream all;
  all << maps.rdbuf();
  return all.str();
}

std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Runs body in a child process (whatever it loads stays there); its exit
// code, 0 when every check in it held.
template <class Body>
int in_child(Body body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(PcaudioProxy, SpeaksTheSameAudioWithoutLoadingTheSoundServer) {
  const std::string ours = wb::testing::speak_line("Hello world");
  ASSERT_FALSE(ours.empty());
  const std::string maps = mapped_files();
  EXPECT_EQ(maps.find("libpulse"), std::string::npos);
  EXPECT_EQ(maps.find(WB_REAL_PCAUDIO), std::string::npos);
  EXPECT_FALSE(wb_pcaudio_proxy_loaded());
  // The same line through the system's own library, in a program of its own.
  EXPECT_EQ(output_of(std::string(WB_PLAIN_SPEAKER) + " 'Hello world'"), ours);
}

TEST(PcaudioProxy, CallsThatNeedNoSoundLoadNothing) {
  audio_object* object = create_audio_device_object(nullptr, "test", "test");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(audio_object_drain(object), 0);
  EXPECT_EQ(audio_object_flush(object), 0);
  EXPECT_EQ(audio_object_open(object, AUDIO_OBJECT_FORMAT_S16LE, 22050, 1), 0);
  audio_object_close(object);
  audio_object_destroy(object);
  EXPECT_FALSE(wb_pcaudio_proxy_loaded());
}

TEST(PcaudioProxy, AMissingRealLibraryIsNamedInTheError) {
  wb_pcaudio_proxy_use_library("/nonexistent/libpcaudio.so.0");
  audio_object* object = create_audio_device_object(nullptr, "test", "test");
  ASSERT_EQ(audio_object_open(object, AUDIO_OBJECT_FORMAT_S16LE, 22050, 1), 0);
  const short silence[64] = {};
  const int error = audio_object_write(object, silence, sizeof silence);
  EXPECT_NE(error, 0);
  const std::string message = audio_object_strerror(object, error);
  EXPECT_NE(message.find("/nonexistent/libpcaudio.so.0 cannot be loaded"), std::string::npos) << message;
  EXPECT_NE(audio_object_drain(object), 0);
  audio_object_destroy(object);
  EXPECT_FALSE(wb_pcaudio_proxy_loaded());
  wb_pcaudio_proxy_use_library(nullptr);
}

// Writing loads the real library and replays the object's creation and
// opening on it; without a sound server here, the write may fail, but
// with the real library's own message.
TEST(PcaudioProxy, TheFirstWriteLoadsTheRealLibrary) {
  const int failed = in_child([] {
    audio_object* object = create_audio_device_object(nullptr, "test", "test");
    if (audio_object_open(object, AUDIO_OBJECT_FORMAT_S16LE, 22050, 1) != 0) return 1;
    const short silence[64] = {};
    const int error = audio_object_write(object, silence, sizeof silence);
    if (!wb_pcaudio_proxy_loaded()) return 2;
    if (mapped_files().find(WB_REAL_PCAUDIO) == std::string::npos) return 3;
    const char* message = audio_object_strerror(object, error);
    if (error != 0 && (!message || !*message)) return 4;
    audio_object_close(object);
    audio_object_destroy(object);
    return 0;
  });
  EXPECT_EQ(failed, 0);
}

}  // namespace
