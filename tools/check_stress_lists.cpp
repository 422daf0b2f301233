// check_stress_lists: how well a start folder stresses Bulgarian words,
// measured against the stress that Debian's English-Bulgarian dictionary
// prints (dict-freedict-eng-bul) and beside espeak-ng's Bulgarian voice, in
// one run.
//
//   check_stress_lists [--words N] START_FOLDER
//
// 1. Words of two or more vowels that the dictionary prints with a stress:
//    a tenth of them, drawn with a fixed seed, is held out of the stress
//    lists (the lists are made again without them and put in the folder's
//    place for the run); the folder's stress of each word said alone (its
//    phrase stress for speech) is compared with the dictionary's, for the
//    words in the lists and for the held-out ones (which the folder then
//    stresses through its paradigms or its guess for unknown words), and
//    espeak-ng's stress of the held-out words beside it.
// 2. N (300) running-text words of fortunes-bg drawn with a fixed seed
//    (words of two or more vowels): the folder's stress in its sentence and
//    espeak-ng's, their agreement, and every disagreement listed for a
//    reviewer.
// Figures come with the load average; the run is repeatable (fixed seeds).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "devtools/tool_world.h"
#include "foundation/char_classes.h"
#include "platform/fatal_error.h"
#include "stress/phrase_stress.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"
#include "stress/stressed_queries.h"
#include "text/cp1251.h"
#include "tools/speech_pack/speech_pack.h"
#include "tools/start_folder/debian_inputs.h"
#include "tools/start_folder/stress_lists.h"

namespace {

namespace fs = std::filesystem;
using namespace wb;
using namespace wb::start_folder;

constexpr unsigned kHoldOutSeed = 73, kRunningTextSeed = 300;

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

int vowels_of(const std::string& w) {
  return int(std::count_if(w.begin(), w.end(), [](char c) { return ascii_cyrillic_vowel.has(c); }));
}

// The folder's stress of a text (1251): its phrase stress for speech.
std::string folder_stress(const std::string& text) {
  std::string out;
  put_stress_on_phrase(text.c_str(), out, -1, 1, nullptr);
  return out;
}

bool agrees(const std::vector<std::string>& spellings, const std::vector<int>& stress) {
  return std::any_of(spellings.begin(), spellings.end(),
                     [&](const std::string& s) { return stressed_vowels(s) == stress; });
}

struct Share {
  long agree = 0, all = 0;
  double percent() const { return all ? 100.0 * double(agree) / double(all) : 0.0; }
};

// ------------------------------------------------------------ dictionary

void dictionary_figures(const std::vector<DictionaryStress>& words) {
  std::vector<const DictionaryStress*> measured;
  for (const DictionaryStress& w : words)
    if (vowels_of(w.word) >= 2) measured.push_back(&w);
  std::mt19937 rng(kHoldOutSeed);
  std::shuffle(measured.begin(), measured.end(), rng);
  const size_t tenth = measured.size() / 10;
  std::unordered_set<std::string> held_out;
  for (size_t i = 0; i < tenth; ++i) held_out.insert(cp1251::to_lower(measured[i]->word));

  StressListCounts counts;
  const InstalledStressLists lists(make_stress_lists(words, held_out, &counts));
  Share in_lists, held, held_paradigm, held_guess, espeak;
  long espeak_unmatched = 0;
  std::vector<std::string> missed;
  for (size_t i = 0; i < measured.size(); ++i) {
    const DictionaryStress& w = *measured[i];
    const std::string said = folder_stress(w.word);
    const bool ok = agrees(w.spellings, stressed_vowels(said));
    if (i >= tenth) {
      ++in_lists.all;
      in_lists.agree += ok;
      if (!ok && missed.size() < 40) missed.push_back(cp1251::to_utf8(w.spellings.front() + " -> " + said));
      continue;
    }
    ++held.all;
    held.agree += ok;
    char built[kStressWordSize] = {};
    const bool paradigm = get_stress_from_nonlemma(w.word.c_str(), built) == 1 && std::strchr(built, '`');
    Share& by = paradigm ? held_paradigm : held_guess;
    ++by.all;
    by.agree += ok;
    const std::vector<int> e = speech_pack::espeak_stressed_vowels(w.word);
    espeak_unmatched += e.empty();
    ++espeak.all;
    espeak.agree += agrees(w.spellings, e);
  }
  std::printf("dictionary: %zu stressed words of two or more vowels; %zu held out (seed %u); lists made "
              "without them: %ld words, %ld lemma stresses inferred, %ld taken as given, %ld variable\n",
              measured.size(), tenth, kHoldOutSeed, counts.words, counts.inferred, counts.prefer, counts.variable);
  std::printf("  in the lists: %.1f %% (%ld of %ld) get the dictionary's stress\n", in_lists.percent(),
              in_lists.agree, in_lists.all);
  std::printf("  held out:     %.1f %% (%ld of %ld): through the paradigms of a stressed lemma %.1f %% (%ld), "
              "through the guess for unknown words %.1f %% (%ld)\n",
              held.percent(), held.agree, held.all, held_paradigm.percent(), held_paradigm.all,
              held_guess.percent(), held_guess.all);
  std::printf("  espeak-ng on the held-out words: %.1f %% (%ld of %ld; %ld whose phonemes did not match the "
              "letters count as misses)\n",
              espeak.percent(), espeak.agree, espeak.all, espeak_unmatched);
  if (!missed.empty()) {
    std::printf("  words in the lists that miss (dictionary -> folder), the first %zu:\n", missed.size());
    for (const std::string& m : missed) std::printf("    %s\n", m.c_str());
  }
}

// ------------------------------------------------------------ running text

// The Cyrillic words of a text (letters, marks, inner hyphens).
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> out;
  std::string w;
  auto letter = [](char c) { return ascii_cyrillic.has(c) || c == '`' || c == '\''; };
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (letter(c) || (c == '-' && !w.empty() && i + 1 < text.size() && ascii_cyrillic.has(text[i + 1]))) {
      w += c;
    } else if (!w.empty()) {
      out.push_back(w);
      w.clear();
    }
  }
  return out;
}

// The sentences of the fortunes (1251): lines cut at . ! ? and …
std::vector<std::string> sentences(const DebianInputs& debian) {
  std::vector<std::string> out;
  for (const fs::path& f : fortune_files(debian)) {
    std::ifstream in(f, std::ios::binary);
    const std::string text = cp1251::from_utf8_nearest(
        fortune_text(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
    std::string s;
    for (char c : text) {
      s += c == '\n' || c == '\t' ? ' ' : c;
      if (c == '.' || c == '!' || c == '?' || c == '\x85' || c == '\n') {
        if (!words_of(s).empty()) out.push_back(s);
        s.clear();
      }
    }
    if (!words_of(s).empty()) out.push_back(s);
  }
  return out;
}

void running_text_figures(const DebianInputs& debian, size_t n) {
  const std::vector<std::string> text = sentences(debian);
  std::vector<std::pair<size_t, size_t>> tokens;  // sentence, word
  for (size_t s = 0; s < text.size(); ++s) {
    const std::vector<std::string> ws = words_of(text[s]);
    for (size_t i = 0; i < ws.size(); ++i)
      if (vowels_of(ws[i]) >= 2) tokens.push_back({s, i});
  }
  std::mt19937 rng(kRunningTextSeed);
  std::shuffle(tokens.begin(), tokens.end(), rng);
  if (tokens.size() > n) tokens.resize(n);
  Share agree;
  long alone = 0;
  std::vector<std::string> differ;
  for (const auto& [s, i] : tokens) {
    const std::vector<std::string> in = words_of(text[s]);
    std::vector<std::string> out = words_of(folder_stress(text[s]));
    std::string folder = out.size() == in.size() ? out[i] : std::string();
    if (folder.empty()) {  // respelled: the word alone
      folder = folder_stress(in[i]);
      ++alone;
    }
    const std::vector<int> f = stressed_vowels(folder), e = speech_pack::espeak_stressed_vowels(in[i]);
    ++agree.all;
    if (f == e) {
      ++agree.agree;
      continue;
    }
    std::string espeak = in[i];
    if (e.size() == 1) add_stress(espeak, e[0]);
    differ.push_back(cp1251::to_utf8(in[i] + ": folder " + folder + ", espeak-ng " +
                                     (e.empty() ? std::string("(no stress)") : espeak) + "  | " +
                                     text[s].substr(0, 100)));
  }
  std::printf("running text: %ld words of two or more vowels of fortunes-bg (seed %u; %ld stressed alone, "
              "their sentence respelled): the folder and espeak-ng agree on %.1f %% (%ld)\n",
              agree.all, kRunningTextSeed, alone, agree.percent(), agree.agree);
  std::printf("  where they differ (%zu):\n", differ.size());
  for (const std::string& d : differ) std::printf("    %s\n", d.c_str());
}

int usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "check_stress_lists: %s\n", why.c_str());
  std::fprintf(stderr, "usage: check_stress_lists [--words N] START_FOLDER\n");
  return 2;
}

int run(int argc, char** argv) {
  size_t n = 300;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--words" && i + 1 < argc) {
      const long words = std::atol(argv[++i]);
      if (words <= 0) return usage("--words takes a positive number");
      n = size_t(words);
    } else if (!a.empty() && a[0] == '-') {
      return usage(a == "-h" || a == "--help" ? "" : "unknown option " + a);
    } else {
      args.push_back(a);
    }
  }
  if (args.size() != 1) return usage("one start folder expected");
  if (!std::filesystem::is_directory(args[0])) return usage("no start folder " + args[0]);
  const DebianInputs debian = debian_inputs("/");
  for (const std::string& m : missing_packages(debian)) {
    std::fprintf(stderr, "check_stress_lists: %s\n", m.c_str());
    return 1;
  }
  std::string why;
  const speech_pack::Voice voice = speech_pack::espeak_bulgarian(why);
  if (!voice) {
    std::fprintf(stderr, "check_stress_lists: %s\n", why.c_str());
    return 1;
  }
  std::printf("load average at the start: %s\n", load_average().c_str());
  load_tool_world(args[0]);
  dictionary_figures(dictionary_stresses(read_dictd_text(debian.dictd_data)));
  running_text_figures(debian, n);
  std::printf("load average at the end: %s\n", load_average().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return wb::platform::run_or_exit([&] {
    try {
      return run(argc, argv);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "check_stress_lists: %s\n", e.what());
      return 1;
    }
  });
}
