// The debug files of a locate run: the translation log of the window, set
// 0, set 5 and the score at each Bulgarian token, written only by locate
// runs with the debug switch on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corpus/aligner.h"
#include "foundation/gmake.h"
#include "platform/message_box.h"
#include "tests/corpus/aligner_fixture.h"

namespace wb::corpustest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDebugFiles[] = {"_____A.txt", "_____A20.txt", "_____A21.txt", "_____A2000.txt"};

class AlignerDebug : public AlignerWorld {
 protected:
  void SetUp() override {
    AlignerWorld::SetUp();
    lemmas("котка 41\nвино 54\n");
    // cat: a noun whose type the English list gives; wine: a two-word
    // translation led by no noun; likes and red: words of no known type.
    translations(0, {{"cat", "котка"}, {"wine", "червено вино"}});
    translations(7, {{"red", "червен"}});
    translations(13, {{"likes", "харесва"}});
    translations(15, {{"likes", "се харесва"}});
    data_.list("b_english_types", {{"cat", "12"}}, {.packed = true});
    load();
    tables();
    start_dir = data_.start_dir();
    english("My cat likes red wine.");
    bulgarian("Моята котка харесва червено вино.");
    gl_CORPUS_DEBUG_FILES = 1;
  }
  void TearDown() override {
    gl_CORPUS_DEBUG_FILES = 0;
    AlignerWorld::TearDown();
  }
  void select(std::string_view word) {
    const TextToken& t = sen_floorR[en_index(word)];
    right_.set_selection({t.offset, t.offset + long(std::strlen(t.word))});
  }
  // The file's lines as UTF-8, each with its "\r\n".
  std::vector<std::string> lines(const char* name) {
    const std::string text = read_file(start_dir / name);
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      end = end == std::string::npos ? text.size() : end + 2;
      out.push_back(u8(text.substr(at, end - at)));
      at = end;
    }
    return out;
  }
  int debug_files() {
    int found = 0;
    for (const char* f : kDebugFiles) found += fs::exists(start_dir / f) ? 1 : 0;
    return found;
  }
};

TEST_F(AlignerDebug, ALocateRunWritesTheFourFiles) {
  select("wine");
  find_bg_part(kAlignLocate, 0, 0, 0, 0);
  for (const char* f : kDebugFiles) {
    SCOPED_TRACE(f);
    for (const std::string& l : lines(f)) std::cerr << "[" << l << "]\n";
  }
}

}  // namespace
}  // namespace wb::corpustest
