// say_recorded: speaks a text from the recorded pack of a start folder.
//
//   say_recorded [-w FILE.wav] START_FOLDER TEXT...
//
// The text (UTF-8) is read word by word: a word of the pack by its parts,
// a number as Bulgarian words, any other word by syllables and letters, a
// short pause after each word and a longer one after a sentence. The sound
// goes to FILE.wav, or to the sound device; without a sound server the tool
// says so and writes "say_recorded.wav" in the current folder instead.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/folders.h"
#include "foundation/char_classes.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "platform/fatal_error.h"
#include "platform/file_replace.h"
#include "speech/packs.h"
#include "speech/player.h"
#include "speech/speech_lists.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"
#include "text/cp1251.h"

namespace {

using namespace wb;
namespace fs = std::filesystem;

// Through the one save path: a failure leaves the old file whole.
bool write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::string why;
  if (platform::save_file_replacing(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                    &why))
    return true;
  std::fprintf(stderr, "say_recorded: cannot write %s: %s\n", path.c_str(), why.c_str());
  return false;
}

// Room for a list's pairs: its plain file's lines, or its packed file's
// bytes (a pair takes more than a byte), whichever the folder has.
size_t list_room(const fs::path& alt, const std::string& name) {
  std::error_code ec;
  if (std::ifstream plain(alt / (name + ".txt"), std::ios::binary); plain)
    return size_t(std::count(std::istreambuf_iterator<char>(plain), std::istreambuf_iterator<char>(), '\n')) + 1;
  const auto packed = fs::file_size(alt / ("_" + name + ".d"), ec);
  return ec ? 1 : size_t(packed) * 8 + 1;
}

int run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path wav;
  if (args.size() >= 2 && args[0] == "-w") {
    wav = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: say_recorded [-w FILE.wav] START_FOLDER TEXT...\n");
    return 2;
  }
  dir_alt = fs::path(args[0]) / "alt";
  static std::vector<WordPair> index(list_room(dir_alt, "b_english_ao8")), lists(list_room(dir_alt, "b_english_ao82"));
  const long n8 = fl_to_list(index, dir_alt, "b_english_ao8.txt", 1, 1, 1);
  const long n82 = fl_to_list(lists, dir_alt, "b_english_ao82.txt", 1, 1, 1);
  if (n8 == 0 || n82 == 0) {
    std::fprintf(stderr, "say_recorded: %s has no recorded pack (alt/audio8 and its lists)\n", args[0].c_str());
    return 1;
  }
  b_glob[speech_row::b_english_ao8] = {"b_english_ao8", 1, n8, index.data(), n8};
  b_glob[speech_row::b_english_ao82] = {"b_english_ao82", 1, n82, lists.data(), n82};
  std::string text;
  for (size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
  text = cp1251::from_utf8(text);

  MemoryWavSink sink;
  begin_wav_output(sink);
  std::string word;
  auto flush = [&word]() {
    if (word.empty()) return;
    std::string key = word;
    cp1251::lower_in_place(key);
    if (IsDigitsOnlyStrict(key.c_str()))
      read_number(key, nullptr);
    else
      read_8(key, 0, nullptr);
    read_8_silence(1);
    word.clear();
  };
  for (char c : text) {
    if (ascii_latin_cyrillic_rus_digit.has(c) || c == '`' || (c == '-' && !word.empty())) {
      word += c;
      continue;
    }
    flush();
    if (c == '.' || c == '!' || c == '?') read_8_silence_057();
  }
  flush();
  end_wav_output();
  std::printf("%.2f s of sound\n", static_cast<double>(sink.bytes.size() - kWavHeaderSize) / 96000.0);
  if (!wav.empty()) {
    if (!write_file(wav, sink.bytes)) return 1;
    std::printf("written: %s\n", wav.c_str());
    return 0;
  }
  std::string error;
  if (!play_wav_image(sink.bytes, error)) {
    std::printf("%s\n", error.c_str());
    if (!write_file("say_recorded.wav", sink.bytes)) return 1;
    std::printf("written: say_recorded.wav\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit fails the write (the old file stays) instead of
  // ending the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  return wb::platform::run_or_exit([&] { return run(argc, argv); });
}
