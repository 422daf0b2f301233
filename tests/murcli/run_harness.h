// A whole run of murcli driven in the test's process: engines that record
// what the run asks of them, other copies that record the calls, a memory
// clipboard, and the run's streams as strings.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "murcli/main_flow.h"
#include "murcli/unicode_text.h"
#include "platform/clipboard.h"
#include "tests/kit/temp_dir.h"

namespace wb::murcli::testing {

// Engines that record what the run asks of them.
class FakeEngines : public SpeechEngines {
 public:
  VoiceLists lists{{}, {u"Anna", u"Boris"}, {}};
  std::vector<std::u16string> outputs{u"Speakers", u"Headphones"};
  int engine = 1;
  bool init_ok = true;
  bool render_ok = true;
  // Recorded.
  std::u16string selected_name;
  // Stays -1 until SelectVoice is called, so a test can tell that a run was refused before it
  // chose a voice.
  int selected_id = -1;
  bool freed = false;
  int renders = 0;
  // Starts as device, so this value says something about the run only when renders is above 0.
  OutputRoad road = OutputRoad::device;
  std::vector<std::u16string> spoken;
  Options seen;
  bool dictionaries_loaded = false;

  // Records the request before judging it, so a refused name is kept too. An empty name is
  // accepted; others must match an entry of Sapi5Voices, ignoring case, and the other lists are
  // not searched.
  bool SelectVoice(const std::u16string& name, int32_t id, bool) override {
    selected_name = name;
    selected_id = id;
    if (name.empty()) return true;
    for (const auto& v : lists.Sapi5Voices)
      if (lower_units(v) == lower_units(name)) return true;
    return false;
  }
  VoiceLists voices() const override { return lists; }
  std::vector<std::u16string> ListAudioOutputs() override { return outputs; }
  int SpeechEngine() const override { return engine; }
  bool InitVoice(Options&) override { return init_ok; }
  void PrintVoiceParams(std::ostream& out) override { out << "params\n"; }
  // The request holds pointers, so the lines and options are copied to stay readable after the
  // run. A second call overwrites them while renders counts both, and a call that reports failure
  // is recorded just the same.
  bool Render(const RenderRequest& r) override {
    ++renders;
    road = r.road;
    spoken = *r.lines;
    seen = *r.options;
    dictionaries_loaded = r.dictionaries->DictionariesLoaded;
    return render_ok;
  }
  void FreeEngines() override { freed = true; }
};

// All three calls go into one vector, so a test can check their order as well as their presence.
class FakeCopies : public CopyControl {
 public:
  std::vector<std::string> calls;
  bool stop_in_queue = false;
  bool KillOtherCopies(bool only_one) override {
    calls.push_back(only_one ? "kill one" : "kill all");
    return true;
  }
  void WaitInQueue(RunFlags& flags) override {
    calls.push_back("queue");
    // Assigns rather than only sets: with stop_in_queue false, a stop requested earlier is
    // cleared.
    flags.StopRequested = stop_in_queue;
  }
  void PostPause() override { calls.push_back("pause"); }
};

struct Harness {
  testkit::TempDir dir;
  FakeEngines engines;
  FakeCopies copies;
  platform::MemoryClipboard clipboard;
  bool no_display = false;
  std::ostringstream out, warnings;
  std::istringstream in;
  // Independent of the text in the stream above: a test that wants standard input to be a given
  // file sets both.
  std::optional<FileIdentity> stdin_file;  // the file standard input stands for
  std::optional<FileIdentity> stdout_file;  // the file standard output writes
  int exit_code = -1;

  // The context points into this object, and the streams and records are not reset, so a second
  // run on the same harness adds to the output of the first.
  int run(std::vector<std::string> args) {
    RunContext c;
    c.args = std::move(args);
    c.program_path = (dir.path() / "murcli").string();
    c.out = &out;
    c.warnings = &warnings;
    c.in = &in;
    c.stdin_file = stdin_file;
    c.stdout_file = stdout_file;
    c.engines = &engines;
    c.copies = &copies;
    // The display flag is read when the run asks for the clipboard; the reason is filled in only
    // when null is returned.
    c.clipboard = [this](std::string& reason) -> platform::Clipboard* {
      if (no_display) reason = "no display (DISPLAY is not set)";
      return no_display ? nullptr : &clipboard;
    };
    return exit_code = Main(c);
  }
  std::string file(const std::string& name, const std::string& bytes) { return dir.write(name, bytes).string(); }
};

}  // namespace wb::murcli::testing
