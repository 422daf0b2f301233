// check_stress_lists: how well a start folder stresses Bulgarian words,
// measured against the stress that Debian's English-Bulgarian dictionary
// prints (dict-freedict-eng-bul) and beside espeak-ng's Bulgarian voice, in
// one run.
//
//   check_stress_lists [--words N] [--development]
//                      [--prose FILE [--prose-words N] [--without-guesses]]
//                      [--show WORD]... [--judged FILE]...
//                      [--paradigms verbs|nouns|adjectives N] [--lemma-review N]
//                      [--reviewed FILE] START_FOLDER
//
// 1. Words of two or more vowels that the dictionary prints with a stress:
//    a tenth of them, drawn with a fixed seed, is held out of the stress
//    lists (the lists are made again without them and put in the folder's
//    place for the run); the folder's stress of each word said alone (its
//    phrase stress for speech) is compared with the dictionary's, for the
//    words in the lists and for the held-out ones (which the folder then
//    stresses through its paradigms or its guess for unknown words), and
//    espeak-ng's stress of the held-out words beside it. A held-out word
//    whose every reading the dictionary's parts of speech rule out counts
//    with the words the word forms lack (the figures with it among the
//    paradigms are printed beside).
// 2. N (300) running-text words of fortunes-bg drawn with a fixed seed
//    (words of two or more vowels): the folder's stress in its sentence and
//    espeak-ng's, their agreement, and every disagreement listed for a
//    reviewer.
// 3. With --prose: the first M (2,000) words of a text of one message a
//    line (UTF-8), its lines drawn in an order fixed by a seed, stressed
//    phrase by phrase as the phrase exporter cuts them: the known words of two or more
//    vowels (word forms or b_bulgarian) that come out without a mark are
//    counted and listed, apart from the words left unstressed on purpose
//    (gl_fixed_without_stress); --without-guesses measures the lists made
//    without the guessed stresses instead of the folder's own.
// With --development the second tenth of the same draw is held out and
// measured instead, and the misses are listed: rules are worked out on it,
// never on the first tenth. --show prints how the folder stresses a word.
// --judged (instead of the figures above): texts judged word by word by a
// reader (tools/stress_check/judged_texts.h), each line stressed as the
// phrase exporter stresses it and by espeak-ng said whole; the share of
// judged words and of judged word types each gets right, and the folder's
// misses. --paradigms prints the N best-ranked lemmas of a part of speech
// with their stressed forms in a few slots, for review by eye;
// --lemma-review the N best-ranked lemmas whose stress espeak-ng gives
// otherwise than the folder, with the evidence of their printed forms, and
// whether the reviewed table (tools/lists/reviewed_stress.txt, or the
// --reviewed FILE) settles each.
// Figures come with the load average; the run is repeatable (fixed seeds).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "devtools/tool_world.h"
#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/word_forms.h"
#include "platform/fatal_error.h"
#include "stress/phrase_stress.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/stressed_queries.h"
#include "text/cp1251.h"
#include "tools/speech_pack/speech_pack.h"
#include "tools/start_folder/debian_inputs.h"
#include "tools/start_folder/reading_use.h"
#include "tools/start_folder/stress_guess.h"
#include "tools/start_folder/stress_lists.h"
#include "tools/stress_check/judged_texts.h"
#include "tools/tool_main.h"

namespace {

namespace fs = std::filesystem;
using namespace wb;
using namespace wb::start_folder;

constexpr unsigned kHoldOutSeed = 73, kRunningTextSeed = 300, kProseSeed = 2000;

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

// Whether a marked word stresses what one of the dictionary's spellings
// does (stress_agrees: a mark on a one-vowel part the spelling leaves
// unmarked, н`ай-м`алко for най-м`алко, is no miss).
bool agrees(const std::vector<std::string>& spellings, const std::string& said) {
  return std::any_of(spellings.begin(), spellings.end(),
                     [&](const std::string& s) { return stress_agrees(said, s); });
}

// The same, every mark counted as the dictionary prints it (the figures
// before the comparison by parts).
bool agrees_strictly(const std::vector<std::string>& spellings, const std::vector<int>& stress) {
  return std::any_of(spellings.begin(), spellings.end(),
                     [&](const std::string& s) { return stressed_vowels(s) == stress; });
}

// An espeak-ng stress (vowel numbers) as a marked word.
std::string marked_at(const std::string& word, const std::vector<int>& vowels) {
  std::string out = word;
  for (int v : vowels) add_stress2(out, v);
  return out;
}

struct Share {
  long agree = 0, all = 0;
  double percent() const { return all ? 100.0 * double(agree) / double(all) : 0.0; }
};

// ------------------------------------------------------------ dictionary

// The held-out words the paradigms stress from a lemma stress the
// dictionary gives (its own or inferred from its forms), or from a lemma's
// only vowel: the lists without the guessed lemma stresses installed.
std::vector<char> through_listed_lemmas(const StressLists& lists, const std::vector<const DictionaryStress*>& words) {
  StressLists listed = lists;
  listed.guessed.clear();
  const InstalledStressLists installed(listed);
  std::vector<char> out;
  for (const DictionaryStress* w : words) {
    char built[kStressWordSize] = {};
    out.push_back(get_stress_from_nonlemma(w->word.c_str(), built) == 1 && std::strchr(built, '`'));
  }
  return out;
}

// The readings of a word with the lemma stress each finds and where that
// comes from: "<lemma>_<type> <built form> (<source>)" joined by " | ".
std::string readings_of(const std::string& word, const StressLists& lists) {
  std::unordered_map<std::string, const char*> source;
  const std::pair<const std::vector<ListEntry>*, const char*> kinds[] = {
      {&lists.lemma, "printed"}, {&lists.inferred, "inferred"}, {&lists.guessed, "guessed"}};
  for (const auto& [list, name] : kinds)
    for (const ListEntry& e : *list) source.emplace(cp1251::to_lower(e.first), name);
  std::string out;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    const std::string key = std::string(a.lemma) + "_" + kTypeCodes[size_t(a.type)];
    const auto at = source.find(cp1251::to_lower(key));
    char built[kStressWordSize] = {};
    const std::u16string lemma = cp1251::to_utf16(std::string(a.lemma));
    get_stress_from_lemma_type_and_suff(lemma.c_str(), built, a.type, a.suf);
    if (!out.empty()) out += " | ";
    out += key + " " + built + " (" + (at != source.end() ? at->second : "no entry") + ")";
    return false;
  });
  return out;
}

// Whether the word forms know the word only as other words of its
// spelling: every reading is of a part of speech the dictionary never
// prints it under.
bool forms_lack(const DictionaryStress& w) {
  bool any = false, fits = false;
  walk_analyses(w.word.c_str(), [&](const Analysis& a) {
    any = true;
    fits = fits || printed_as_allows(w.printed_as, a.type, a.lemma);
    return fits;
  });
  return any && !fits;
}

void dictionary_figures(const std::vector<DictionaryStress>& words, bool development,
                        const std::vector<ReviewedStress>& reviewed) {
  std::vector<const DictionaryStress*> measured;
  for (const DictionaryStress& w : words)
    if (vowels_of(w.word) >= 2) measured.push_back(&w);
  std::mt19937 rng(kHoldOutSeed);
  std::shuffle(measured.begin(), measured.end(), rng);
  const size_t tenth = measured.size() / 10;
  // The held-out tenth, or for development the next one.
  const size_t from = development ? tenth : 0, to = from + tenth;
  const std::vector<const DictionaryStress*> out_of_lists(measured.begin() + long(from), measured.begin() + long(to));
  std::unordered_set<std::string> held_out;
  for (const DictionaryStress* w : out_of_lists) held_out.insert(cp1251::to_lower(w->word));

  StressListCounts counts;
  const StressLists lists = make_stress_lists(words, held_out, &counts, speech_pack::espeak_stressed_vowels, &reviewed);
  const std::vector<char> listed_lemma = through_listed_lemmas(lists, out_of_lists);
  const InstalledStressLists installed(lists);
  Share in_lists, held, held_paradigm, held_guess, guess_known, guess_unknown, espeak;
  Share strict_paradigm, strict_guess, strict_espeak;  // every mark counted
  long espeak_unmatched = 0, moved = 0, moved_agree = 0;
  std::vector<std::string> missed, missed_paradigm, missed_known, missed_unknown;
  for (size_t i = 0; i < measured.size(); ++i) {
    const DictionaryStress& w = *measured[i];
    const bool out = i >= from && i < to;
    if (!out && development && i < tenth) continue;  // the measured tenth stays out of development runs
    const std::string said = folder_stress(w.word);
    const bool ok = agrees(w.spellings, said);
    std::string line = cp1251::to_utf8(w.spellings.front() + " -> " + said);
    if (!out) {
      ++in_lists.all;
      in_lists.agree += ok;
      if (!ok && missed.size() < 40) missed.push_back(line);
      continue;
    }
    ++held.all;
    held.agree += ok;
    // A word whose every reading the parts of speech the dictionary prints
    // it under rule out (крило́ printed as a noun, known only as крия's
    // participle) is no form of those lemmas: the word forms lack it.
    const bool lacked = forms_lack(w);
    moved += lacked && listed_lemma[i - from] != 0;
    moved_agree += lacked && listed_lemma[i - from] != 0 && ok;
    const bool paradigm = listed_lemma[i - from] != 0 && !lacked;
    Share& by = paradigm ? held_paradigm : held_guess;
    ++by.all;
    by.agree += ok;
    Share& strict = paradigm ? strict_paradigm : strict_guess;
    ++strict.all;
    strict.agree += agrees_strictly(w.spellings, stressed_vowels(said));
    const bool known = GetType(w.word.c_str()) >= 0 && !lacked;
    if (!paradigm) {
      Share& kind = known ? guess_known : guess_unknown;
      ++kind.all;
      kind.agree += ok;
    }
    if (!ok && development && known) line += "   " + cp1251::to_utf8(readings_of(w.word, lists));
    if (!ok) (paradigm ? missed_paradigm : known ? missed_known : missed_unknown).push_back(line);
    const std::vector<int> e = speech_pack::espeak_stressed_vowels(w.word);
    espeak_unmatched += e.empty();
    ++espeak.all;
    espeak.agree += agrees(w.spellings, marked_at(w.word, e));
    ++strict_espeak.all;
    strict_espeak.agree += agrees_strictly(w.spellings, e);
  }
  std::printf("dictionary: %zu stressed words of two or more vowels; %zu held out (seed %u%s); lists made "
              "without them: %ld words, %ld lemma stresses inferred, %ld guessed (%ld moved by espeak-ng's "
              "opinion), %ld taken as given, %ld unprinted words stressed as their own lemma, %ld variable\n",
              measured.size(), tenth, kHoldOutSeed, development ? ", the development tenth" : "", counts.words,
              counts.inferred, counts.guessed, counts.seconded, counts.prefer, counts.own_lemma, counts.variable);
  std::printf("  the reviewed table: %zu entries, its corrections set %ld lemma readings and %ld word forms\n",
              reviewed.size(), counts.reviewed, counts.reviewed_forms);
  if (moved)
    std::printf("  %ld held-out words the paradigms stress as another word of their spelling (the dictionary "
                "prints them under no part of speech of their readings) count with the words the word forms "
                "lack; with the paradigms, as before: paradigms %.1f %% (%ld of %ld), the guess %.1f %% (%ld of "
                "%ld)\n",
                moved, 100.0 * double(held_paradigm.agree + moved_agree) / double(held_paradigm.all + moved),
                held_paradigm.agree + moved_agree, held_paradigm.all + moved,
                100.0 * double(held_guess.agree - moved_agree) / double(held_guess.all - moved),
                held_guess.agree - moved_agree, held_guess.all - moved);
  std::printf("  in the lists: %.1f %% (%ld of %ld) get the dictionary's stress\n", in_lists.percent(),
              in_lists.agree, in_lists.all);
  std::printf("  held out:     %.1f %% (%ld of %ld): through the paradigms of a stressed lemma %.1f %% (%ld), "
              "through the guess for unknown words %.1f %% (%ld)\n",
              held.percent(), held.agree, held.all, held_paradigm.percent(), held_paradigm.all,
              held_guess.percent(), held_guess.all);
  std::printf("    the guess: known words (their lemma's stress guessed) %.1f %% (%ld of %ld), words the word "
              "forms lack %.1f %% (%ld of %ld)\n",
              guess_known.percent(), guess_known.agree, guess_known.all, guess_unknown.percent(),
              guess_unknown.agree, guess_unknown.all);
  std::printf("  espeak-ng on the held-out words: %.1f %% (%ld of %ld; %ld whose phonemes did not match the "
              "letters count as misses)\n",
              espeak.percent(), espeak.agree, espeak.all, espeak_unmatched);
  std::printf("  every mark counted (a one-vowel part's own mark a miss): paradigms %.1f %% (%ld of %ld), the "
              "guess %.1f %% (%ld of %ld), espeak-ng %.1f %% (%ld)\n",
              strict_paradigm.percent(), strict_paradigm.agree, strict_paradigm.all, strict_guess.percent(),
              strict_guess.agree, strict_guess.all, strict_espeak.percent(), strict_espeak.agree);
  if (!missed.empty()) {
    std::printf("  words in the lists that miss (dictionary -> folder), the first %zu:\n", missed.size());
    for (const std::string& m : missed) std::printf("    %s\n", m.c_str());
  }
  if (!development) return;  // the measured tenth's misses stay unseen
  const std::pair<const char*, const std::vector<std::string>*> groups[] = {
      {"through the paradigms of a stressed lemma", &missed_paradigm},
      {"known words, their lemma's stress guessed", &missed_known},
      {"words the word forms lack", &missed_unknown}};
  for (const auto& [name, list] : groups) {
    std::printf("  development misses, %s (%zu):\n", name, list->size());
    for (const std::string& m : *list) std::printf("    %s\n", m.c_str());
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

// ------------------------------------------------------------ prose

bool known_word(const std::string& w) {
  const std::string lower = cp1251::to_lower(w);
  return GetType(w.c_str()) >= 0 || GetType(lower.c_str()) >= 0 ||
         find_in_b(list_tables::b_list_row("b_bulgarian"), lower.c_str()) != nullptr;
}

void prose_figures(const fs::path& file, size_t n, const StressLists* lists) {
  std::unique_ptr<InstalledStressLists> installed;
  if (lists) installed = std::make_unique<InstalledStressLists>(*lists);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(cp1251::from_utf8_nearest(line));
  std::mt19937 rng(kProseSeed);
  std::shuffle(lines.begin(), lines.end(), rng);
  size_t words = 0, lines_read = 0;
  long measured = 0, known = 0, purposely = 0;
  std::vector<std::string> unstressed;
  for (const std::string& line : lines) {
    if (words >= n) break;
    ++lines_read;
    for (const std::string& phrase : prose_phrases(line)) {
      const std::vector<std::string> in_words = words_of(phrase);
      const std::vector<std::string> out = words_of(folder_stress(phrase));
      for (size_t i = 0; i < in_words.size() && words < n; ++i, ++words) {
        const std::string& w = in_words[i];
        if (vowels_of(w) < 2) continue;
        ++measured;
        if (!known_word(w)) continue;
        ++known;
        // The word in its phrase, unless the phrase was said with other words
        // (respelled, joined): then alone.
        std::string said = out.size() == in_words.size() ? out[i] : std::string();
        std::string plain = said;
        std::erase(plain, '`');
        std::erase(plain, '\'');
        if (cp1251::icmp(plain, w) != 0) said = folder_stress(w);
        if (said.find('`') != std::string::npos) continue;
        if (is_in_fixed_without_stress(cp1251::to_lower(w).c_str())) {
          ++purposely;
          continue;
        }
        unstressed.push_back(cp1251::to_utf8(w + " -> " + said));
      }
    }
  }
  std::printf("prose: %zu words of %s (%zu lines, seed %u): %ld of two or more vowels, %ld of them known; "
              "%zu known words come out without a stress (%ld more left unstressed on purpose)\n",
              words, file.filename().c_str(), lines_read, kProseSeed, measured, known, unstressed.size(), purposely);
  for (const std::string& u : unstressed) std::printf("    %s\n", u.c_str());
}

// How the folder stresses a word: its analyses, the lemma stress each
// finds, the built form and the word said alone.
void show_word(const std::string& utf8) {
  const std::string w = cp1251::from_utf8_nearest(utf8);
  std::printf("%s: said alone %s\n", utf8.c_str(), cp1251::to_utf8(folder_stress(w)).c_str());
  walk_analyses(w.c_str(), [&](const Analysis& a) {
    char built[kStressWordSize] = {};
    const std::u16string lemma = cp1251::to_utf16(std::string(a.lemma));
    get_stress_from_lemma_type_and_suff(lemma.c_str(), built, a.type, a.suf);
    const std::string key = std::string(a.lemma) + "_" + kTypeCodes[size_t(a.type)];
    const WordPair* l3 = find_in_b(list_tables::b_list_row("b_stress_file3"), key.c_str());
    const WordPair* l32 = find_in_b(list_tables::b_list_row("b_stress_file32"), key.c_str());
    std::printf("  %s form %d: built %s; lemma stress %s\n", cp1251::to_utf8(key).c_str(), a.suf,
                cp1251::to_utf8(built).c_str(),
                l3 && l3->value ? cp1251::to_utf8(l3->value.get()).c_str()
                : l32 && l32->value ? (cp1251::to_utf8(l32->value.get()) + " (b_stress_file32)").c_str()
                                    : "none");
    return false;
  });
  static ReadingUse use(word_form_lemmas());
  const std::vector<StressUse> by_stress = use.by_stress(cp1251::to_lower(w));
  if (by_stress.empty()) return;
  std::string line = "  expected use of its readings by stress (per million):";
  for (const StressUse& s : by_stress)
    line += " " + s.form + " " + std::to_string(s.use * 1e6) + (s.evidence ? "" : " (no ranked form of its own)");
  std::printf("%s\n", cp1251::to_utf8(line).c_str());
}

// ------------------------------------------------------------ judged texts

// The folder's stressed words of a line, phrase by phrase as the exporter
// cuts it.
std::vector<std::string> folder_words(const std::string& line) {
  std::vector<std::string> out;
  for (const std::string& phrase : prose_phrases(line))
    for (std::string& w : stress_check::cyrillic_words(folder_stress(phrase))) out.push_back(std::move(w));
  return out;
}

// espeak-ng's stressed words of a line said whole (its primary stress in a
// word, else its secondary one); where its vowels do not pair with the
// line's (numbers said as words), each word said alone.
std::vector<std::string> espeak_words(const std::string& line, long& alone) {
  const std::vector<std::string> words = stress_check::cyrillic_words(line);
  const std::vector<int> marks = speech_pack::espeak_text_vowel_stress(line);
  size_t vowels = 0;
  for (const std::string& w : words) vowels += size_t(vowels_of(w));
  std::vector<std::string> out;
  if (vowels != marks.size()) {
    ++alone;
    for (const std::string& w : words) out.push_back(marked_at(w, speech_pack::espeak_stressed_vowels(w)));
    return out;
  }
  size_t at = 0;
  for (const std::string& w : words) {
    const auto n = size_t(vowels_of(w));
    int primary = 0, secondary = 0;
    for (size_t v = 0; v < n; ++v) {
      if (marks[at + v] == 2 && !primary) primary = int(v) + 1;
      if (marks[at + v] == 1 && !secondary) secondary = int(v) + 1;
    }
    at += n;
    const int stressed = primary ? primary : secondary;
    out.push_back(stressed ? marked_at(w, {stressed}) : w);
  }
  return out;
}

void judged_figures(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    const std::vector<stress_check::JudgedLine> lines = stress_check::read_judged(in);
    long alone = 0;
    const stress_check::JudgedScore folder = stress_check::score_judged(lines, folder_words);
    const stress_check::JudgedScore espeak =
        stress_check::score_judged(lines, [&](const std::string& line) { return espeak_words(line, alone); });
    std::printf("judged %s (%zu lines): the folder %.1f %% of %ld words (%ld), %.1f %% of %ld types (%ld); "
                "espeak-ng %.1f %% (%ld), %.1f %% of the types (%ld; %ld lines word by word)\n",
                fs::path(file).filename().c_str(), lines.size(), folder.percent(), folder.words, folder.right,
                folder.type_percent(), folder.types, folder.types_right, espeak.percent(), espeak.right,
                espeak.type_percent(), espeak.types_right, alone);
    for (const std::string& m : folder.misses) std::printf("    %s\n", m.c_str());
  }
}

// ------------------------------------------------------------ paradigms

// The lemmas of the folder's word forms ("<lemma> <type code>" lines of
// alt/bgtypes2/_a2.txt) of a part of speech, the best ranked first (a
// lemma ranks by its best-ranked form of b_bulgarian), at most n, each with
// its stressed forms in the slots given: for reviewing the paradigms'
// stress by eye.
struct RankedLemma {
  long rank;
  std::string lemma;
  int type;
};

// The lemmas of the folder's word forms ("<lemma> <type code>" lines of
// alt/bgtypes2/_a2.txt) that `keep` takes, the best ranked first (a lemma
// ranks by its best-ranked form of b_bulgarian; unranked ones left out).
std::vector<RankedLemma> ranked_lemmas(const fs::path& folder, const std::function<bool(int type)>& keep) {
  std::ifstream in(folder / "alt" / "bgtypes2" / "_a2.txt", std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the lemma list of " + folder.string());
  const int row = list_tables::b_list_row("b_bulgarian");
  std::vector<RankedLemma> lemmas;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t blank = line.rfind(' ');
    if (blank == std::string::npos) continue;
    const std::string lemma = line.substr(0, blank);
    const int type = type_id_of_code(std::string_view(line).substr(blank + 1));
    if (type < 0 || !keep(type)) continue;
    long best = 0;
    std::string form;
    for (int k = 0; k < fixed_suff_ct(type); ++k) {
      if (!build_form(lemma, type, k, form)) continue;
      const WordPair* e = find_in_b(row, cp1251::to_lower(form).c_str());
      const long r = e && e->value ? std::atol(e->value.get()) : 0;
      if (r > 0 && (best == 0 || r < best)) best = r;
    }
    if (best > 0) lemmas.push_back({best, lemma, type});
  }
  std::stable_sort(lemmas.begin(), lemmas.end(),
                   [](const RankedLemma& a, const RankedLemma& b) { return a.rank < b.rank; });
  return lemmas;
}

// The N best-ranked lemmas of a part of speech with their stressed forms in
// a few slots: for reviewing the paradigms' stress by eye.
void paradigm_lines(const fs::path& folder, const std::string& kind, size_t n) {
  const bool verbs = kind == "verbs", nouns = kind == "nouns";
  const std::vector<int> slots = verbs ? std::vector<int>{0, 2, 6, 8, 9, 20, 23, 27, 38}
                                       : nouns ? std::vector<int>{0, 1, 2, 3, 4} : std::vector<int>{0, 3, 5, 7};
  std::vector<RankedLemma> lemmas = ranked_lemmas(folder, [&](int type) {
    return verbs ? ascii_verb[type] != 0 : nouns ? ascii_noun[type] != 0 : ascii_adj[type] != 0;
  });
  if (lemmas.size() > n) lemmas.resize(n);
  for (const RankedLemma& l : lemmas) {
    std::string out = std::to_string(l.rank) + " " + l.lemma + "_" + kTypeCodes[size_t(l.type)];
    const std::string key = l.lemma + "_" + kTypeCodes[size_t(l.type)];
    const bool printed = find_in_b(list_tables::b_list_row("b_stress_file3"), key.c_str()) != nullptr;
    out += printed ? " (printed)" : " (inferred or guessed)";
    const std::u16string lemma16 = cp1251::to_utf16(l.lemma);
    for (int k : slots) {
      char built[kStressWordSize] = {};
      if (k >= fixed_suff_ct(l.type) || stressed_form_of_lemma(lemma16.c_str(), built, l.type, k) != 1) continue;
      out += std::string(" ") + built;
    }
    std::printf("%s\n", cp1251::to_utf8(out).c_str());
  }
}

// The folder's lemma stress of the N best-ranked lemmas of two or more
// vowels beside espeak-ng's stress of the lemma said alone; where they
// differ, a line for the reviewer: rank, lemma and type, the folder's
// stress and where it comes from (printed, inferred from printed forms,
// guessed), espeak-ng's, and the printed forms of the lemma that the
// folder's stress builds as printed (+) or not (-).
void lemma_review(const fs::path& folder, const std::vector<DictionaryStress>& printed,
                  const std::vector<ReviewedStress>& reviewed, size_t n) {
  std::vector<RankedLemma> lemmas = ranked_lemmas(folder, [](int) { return true; });
  std::erase_if(lemmas, [](const RankedLemma& l) {
    return vowels_of(l.lemma) < 2 || is_in_fixed_without_stress(cp1251::to_lower(l.lemma).c_str());
  });
  if (lemmas.size() > n) lemmas.resize(n);
  std::unordered_set<std::string> inferred;
  const StressLists made = make_stress_lists(printed);
  for (const ListEntry& e : made.inferred) inferred.insert(cp1251::to_lower(e.first));
  // The lemmas of each type that the dictionary stresses (printed or
  // inferred from printed forms), by their endings.
  EndingStress by_type;
  for (const std::vector<ListEntry>* list : {&made.lemma, &made.inferred})
    for (const ListEntry& e : *list) {
      const size_t cut = lemma_key_cut(e.first);
      if (cut != std::string::npos) by_type.learn(e.second, std::string_view(e.first).substr(cut + 1));
    }
  // The place the other lemmas of the type sharing its endings give a
  // lemma (its own stress taken out of the counts when it is learned), when
  // they give one with at least kTypeSure of their weight; 0 otherwise.
  constexpr double kTypeSure = 0.75;
  const auto type_opinion = [&](const std::string& lemma, int type, const std::string& own_marked, bool learned) {
    const int v = vowels_of(lemma);
    const int places = std::min(v, EndingStress::kPlaces);
    const std::vector<int> own = stressed_vowels(own_marked);
    const int own_place = learned && own.size() == 1 ? v - own[0] : -1;
    std::array<double, EndingStress::kPlaces> share{};
    if (!EndingStress::shares(by_type.shared(cp1251::to_lower(lemma), kTypeCodes[size_t(type)]), places, own_place,
                              share))
      return 0;
    const int best = int(std::max_element(share.begin(), share.begin() + places) - share.begin());
    return share[size_t(best)] >= kTypeSure ? v - best : 0;
  };
  // The printed words by lemma key (folded).
  std::unordered_map<std::string, std::vector<const DictionaryStress*>> forms;
  for (const DictionaryStress& w : printed)
    walk_analyses(w.word.c_str(), [&](const Analysis& a) {
      forms[cp1251::to_lower(std::string(a.lemma) + "_" + kTypeCodes[size_t(a.type)])].push_back(&w);
      return false;
    });
  long differ = 0, silent = 0, kept = 0, corrected = 0;
  for (const RankedLemma& l : lemmas) {
    const std::string key = l.lemma + "_" + kTypeCodes[size_t(l.type)];
    const WordPair* p = find_in_b(list_tables::b_list_row("b_stress_file3"), key.c_str());
    const WordPair* g = p ? nullptr : find_in_b(list_tables::b_list_row("b_stress_file32"), key.c_str());
    const char* source = p ? "printed" : !g ? "none" : inferred.count(cp1251::to_lower(key)) ? "inferred" : "guessed";
    const std::string folder_stress = p && p->value ? p->value.get() : g && g->value ? g->value.get() : l.lemma;
    const std::vector<int> e = speech_pack::espeak_stressed_vowels(l.lemma);
    const int by_others = type_opinion(l.lemma, l.type, folder_stress, p != nullptr || std::string(source) == "inferred");
    const std::vector<int> f_stress = stressed_vowels(folder_stress);
    const bool espeak_differs = !e.empty() && f_stress != e;
    const bool others_differ = by_others > 0 && f_stress != std::vector<int>{by_others};
    silent += e.empty();
    if (!espeak_differs && !others_differ) continue;
    ++differ;
    const auto entry = std::find_if(reviewed.begin(), reviewed.end(),
                                    [&](const ReviewedStress& r) { return reviewed_reading(r, l.lemma, l.type); });
    const char* settled = entry == reviewed.end() ? "unsettled" : entry->corrected ? "corrected" : "kept";
    kept += entry != reviewed.end() && !entry->corrected;
    corrected += entry != reviewed.end() && entry->corrected;
    std::string line = std::to_string(l.rank) + " " + key + " " + std::string(reviewed_part(l.type)) + " " + settled +
                       " " + folder_stress + " (" + source + ") espeak " +
                       (e.empty() ? std::string("-") : marked_at(l.lemma, e)) + " type " +
                       (by_others > 0 ? marked_at(l.lemma, {by_others}) : std::string("-"));
    const auto f = forms.find(cp1251::to_lower(key));
    if (f != forms.end()) {
      std::string agree, disagree;
      for (const DictionaryStress* w : f->second) {
        char built[kStressWordSize] = {};
        if (get_stress_from_nonlemma(w->word.c_str(), built) != 1) continue;
        const bool same = std::any_of(w->spellings.begin(), w->spellings.end(),
                                      [&](const std::string& s) { return stress_agrees(built, s); });
        (same ? agree : disagree) += " " + w->spellings.front();
      }
      if (!agree.empty()) line += " | printed as built:" + agree;
      if (!disagree.empty()) line += " | printed otherwise:" + disagree;
    }
    std::printf("%s\n", cp1251::to_utf8(line).c_str());
  }
  std::printf("lemma review: %zu best-ranked lemmas of two or more vowels; espeak-ng names no stress for %ld; "
              "espeak-ng or the type's other lemmas differ from the folder on %ld: the reviewed table settles %ld "
              "(%ld kept, %ld corrected), %ld unsettled\n",
              lemmas.size(), silent, differ, kept + corrected, kept, corrected, differ - kept - corrected);
}

// The reviewed table of lemma stresses (empty without a file).
std::vector<ReviewedStress> reviewed_table(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the reviewed table " + file);
  std::vector<ReviewedStress> table =
      read_reviewed_stress(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), file);
  // As the build reads it: a correction that names no second source holds nothing.
  for (const std::string& w : drop_unsupported_corrections(table, file)) std::printf("reviewed table: %s\n", w.c_str());
  return table;
}

int usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "check_stress_lists: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: check_stress_lists [--words N] [--development] [--prose FILE [--prose-words N] [--without-guesses]] "
               "[--show WORD]... [--judged FILE]... [--paradigms verbs|nouns|adjectives N] [--lemma-review N] "
               "[--reviewed FILE] START_FOLDER\n");
  return 2;
}

int run(int argc, char** argv) {
  size_t n = 300, prose_words = 2000;
  bool development = false, without_guesses = false;
  std::string prose;
  std::vector<std::string> args, show, judged;
  std::string paradigms, reviewed_file = std::string(WB_LIST_DIR) + "/reviewed_stress.txt";
  size_t paradigm_count = 0, review_count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--words" || a == "--prose-words") && i + 1 < argc) {
      const long words = std::atol(argv[++i]);
      if (words <= 0) return usage(a + " takes a positive number");
      (a == "--words" ? n : prose_words) = size_t(words);
    } else if (a == "--paradigms" && i + 2 < argc) {
      paradigms = argv[++i];
      paradigm_count = size_t(std::atol(argv[++i]));
      if (paradigm_count == 0 || (paradigms != "verbs" && paradigms != "nouns" && paradigms != "adjectives"))
        return usage("--paradigms takes verbs, nouns or adjectives and a positive number");
    } else if (a == "--reviewed" && i + 1 < argc) {
      reviewed_file = argv[++i];
    } else if (a == "--lemma-review" && i + 1 < argc) {
      review_count = size_t(std::atol(argv[++i]));
      if (review_count == 0) return usage("--lemma-review takes a positive number");
    } else if (a == "--development") {
      development = true;
    } else if (a == "--without-guesses") {
      without_guesses = true;
    } else if ((a == "--prose" || a == "--show" || a == "--judged") && i + 1 < argc) {
      if (a == "--prose") prose = argv[++i];
      else (a == "--show" ? show : judged).push_back(argv[++i]);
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
  const std::vector<ReviewedStress> reviewed = reviewed_table(reviewed_file);
  if (review_count > 0) {
    lemma_review(args[0], dictionary_stresses(read_dictd_text(debian.dictd_data)), reviewed, review_count);
    return 0;
  }
  if (!paradigms.empty()) {
    paradigm_lines(args[0], paradigms, paradigm_count);
    return 0;
  }
  if (!show.empty() || !judged.empty()) {
    for (const std::string& w : show) show_word(w);
    judged_figures(judged);
    return 0;
  }
  dictionary_figures(dictionary_stresses(read_dictd_text(debian.dictd_data)), development, reviewed);
  if (!prose.empty()) {
    std::unique_ptr<StressLists> old;
    if (without_guesses) {
      // The lists as the dictionary alone makes them, as before the guessed
      // stresses were made.
      old = std::make_unique<StressLists>(make_stress_lists(dictionary_stresses(read_dictd_text(debian.dictd_data))));
      old->guessed.clear();
      old->unmade.clear();
    }
    prose_figures(prose, prose_words, old.get());
  }
  running_text_figures(debian, n);
  std::printf("load average at the end: %s\n", load_average().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return wb::tools::tool_main("check_stress_lists", [&] { return run(argc, argv); });
}
