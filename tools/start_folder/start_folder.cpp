#include "tools/start_folder/start_folder.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "foundation/list_tables.h"
#include "foundation/packed.h"
#include "foundation/run_count.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "platform/file_replace.h"
#include "text/cp1251.h"
#include "tools/start_folder/folder_steps.h"
#include "tools/start_folder/pack_words.h"
#include "tools/start_folder/sort_on_cores.h"
#include "tools/start_folder/text_fields.h"
#include "tools/start_folder/translation_sets.h"
#include "tools/start_folder/word_ranks.h"

namespace wb::start_folder {

namespace fs = std::filesystem;

namespace {

constexpr long kCapacityMargin = 5000;
// Only verb paradigms have this many forms (nouns and adjectives at most 9).
constexpr int kVerbForms = 20;
// The sentence slots beyond the pairs: the spare room of every sentence set.
constexpr long kSentenceSpare =
    long(list_tables::kSentenceFamilies * list_tables::kSentencesPerFamily + list_tables::kBulkCount) *
    list_tables::kSpareSet;  // the store's size advice starts at 20,000 over

struct Line {
  std::string key, value;
};

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    pos = end + 1;
  }
  return out;
}

// One word a line, UTF-8, to 1251; words 1251 cannot hold are counted and
// left out, and so are blanks and empty lines. The text is converted at
// once ('?' for each character 1251 lacks), then cut into its lines.
std::vector<std::string> words_1251(std::string_view utf8, long& skipped) {
  const std::string text = cp1251::from_utf8(utf8);
  std::vector<std::string> out;
  for (std::string_view line : line_views(text)) {
    if (line.empty()) continue;
    if (line.find_first_of("? \t") != std::string_view::npos) {
      ++skipped;
      continue;
    }
    out.emplace_back(line);
  }
  return out;
}

// The store's order (key, then value, without regard to case), made total
// by the bytes; long lists are sorted on every core.
void sort_lines(std::vector<Line>& lines) {
  constexpr size_t kLongList = 100'000;
  const auto less = [](const Line& a, const Line& b) {
    if (int c = cp1251::icmp(a.key, b.key)) return c < 0;
    if (a.value.empty() != b.value.empty()) return a.value.empty();
    if (int c = cp1251::icmp(a.value, b.value)) return c < 0;
    if (a.key != b.key) return a.key < b.key;
    return a.value < b.value;
  };
  if (lines.size() < kLongList) std::sort(lines.begin(), lines.end(), less);
  else sort_on_cores(lines, less, build_threads());
  lines.erase(std::unique(lines.begin(), lines.end(),
                          [](const Line& a, const Line& b) { return a.key == b.key && a.value == b.value; }),
              lines.end());
}

std::string list_text(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& l : lines) {
    out += l.key;
    if (!l.value.empty()) out += ' ' + l.value;
    out += "\r\n";
  }
  return out;
}

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::string why;
  if (!platform::save_file_replacing(path, bytes, &why))
    throw std::runtime_error("cannot write " + path.string() + ": " + why);
}

// The word slots the store takes beyond the pairs with these settings:
// the spare room of the general lists, the translation sets (their folder
// exists) and the English lists that load.
long spare_slots() {
  using namespace list_tables;
  long spare = 0;
  for (const BRule& rule : kBRuleOf)
    spare += rule.spare == Spare::small ? kSpareSmall : rule.spare == Spare::big ? kSpareBig : 0;
  spare += long(kCCount) * kSpareSet;
  spare += long(kMCount - 1) * kSpareM;  // wl_english2 stays unloaded
  return spare;
}

// A step run on a thread of its own from its start; join() waits for it
// and throws what it threw. One left unjoined (the build failed before)
// is waited for all the same.
class SideStep {
 public:
  explicit SideStep(std::function<void()> step)
      : thread_([this, step = std::move(step)] {
          try {
            step();
          } catch (...) {
            failure_ = std::current_exception();
          }
        }) {}
  SideStep(const SideStep&) = delete;
  SideStep& operator=(const SideStep&) = delete;
  ~SideStep() {
    if (thread_.joinable()) thread_.join();
  }
  void join() {
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace

std::string set_setting(const std::string& settings, const std::string& key, const std::string& value) {
  std::vector<std::string> lines = lines_of(settings);
  const std::string wanted = key + " " + value;
  size_t insert_at = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '/') continue;
    std::string k = line.substr(0, line.find_first_of(" \t"));
    int c = cp1251::icmp(k, key);
    if (c == 0) {
      lines[i] = wanted;
      insert_at = std::string::npos;
      break;
    }
    if (c > 0 && insert_at == lines.size()) insert_at = i;
  }
  if (insert_at != std::string::npos) lines.insert(lines.begin() + long(insert_at), wanted);
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::string packed_list(const std::string& text) {
  build_codec_tables();
  std::string out(packed_capacity(text.size()), '\0');
  out.resize(malloc_co2(text.data(), uint32_t(text.size()), uint32_t(uint64_t(text.size()) >> 32),
                        out.data(), out.size()));
  return out + " " + std::to_string(text.size());
}

std::string sorted_list_text(const std::vector<ListEntry>& entries) {
  std::vector<Line> lines;
  for (const auto& [key, value] : entries) lines.push_back({key, value});
  sort_lines(lines);
  return list_text(lines);
}

FolderBuild::FolderBuild(const FolderInputs& inputs, const fs::path& to)
    : in(inputs), folder(to), alt(to / "alt"), last_phase_(std::chrono::steady_clock::now()) {}

void FolderBuild::phase(const char* name) {
  const auto t = std::chrono::steady_clock::now();
  report.phases.emplace_back(name, std::chrono::duration<double>(t - last_phase_).count());
  last_phase_ = t;
}

void read_bulgarian_words(FolderBuild& b) {
  b.bulgarian = words_1251(b.in.bulgarian_words, b.report.skipped_words);
  b.folded.resize(b.bulgarian.size());
  b.known.reserve(b.bulgarian.size());
  for (size_t i = 0; i < b.bulgarian.size(); ++i) b.known.insert(b.folded[i] = cp1251::to_lower(b.bulgarian[i]));
  for (const std::string& text : b.in.corpus) count_words(cp1251::from_utf8(text), b.prose, &b.known);
  for (const std::string& text : b.in.message_texts) count_words(cp1251::from_utf8(text), b.messages, &b.known);
  b.counts = b.prose;  // all the running text, for the lemma induction
  for (const auto& [w, n] : b.messages.counts) b.counts.counts[w] += n;
  b.counts.tokens += b.messages.tokens;
  b.report.corpus_tokens = b.counts.tokens;
  b.report.corpus_distinct = long(b.counts.counts.size());
  for (const std::string& list : b.in.bulgarian_ordered)
    b.sources.push_back({"subtitles", ordered_frequencies(cp1251::from_utf8(list)), true});
  b.sources.push_back({"fortunes", counted_frequencies(b.prose), true});
  b.sources.push_back({"messages", counted_frequencies(b.messages), false});
  b.frequencies = combine_frequencies(b.sources);
  b.phase("Bulgarian words and frequencies");
}

void induce_folder_lemmas(FolderBuild& b, const InductionOptions& options) {
  const FolderInputs& in = b.in;
  // The English-Bulgarian dictionary's one-word translations are lemmas.
  const std::unordered_set<std::string> attested = one_word_translations(in.en_bg_list);
  const std::unordered_set<std::string> verbs = verb_translations(in.en_bg_list);
  InductionOptions with_attested = options;
  if (!with_attested.attested) with_attested.attested = &attested;
  if (!with_attested.verbs) with_attested.verbs = &verbs;
  if (!with_attested.given && !in.closed_words.empty()) with_attested.given = &in.closed_words;
  if (!with_attested.fixed && !in.irregular.empty()) with_attested.fixed = &in.irregular;
  if (!with_attested.intransitive && !in.intransitive.empty()) with_attested.intransitive = &in.intransitive;
  if (!with_attested.perfective && !in.perfective.empty()) with_attested.perfective = &in.perfective;
  if (!with_attested.counts) with_attested.counts = &b.counts.counts;
  if (!with_attested.figures) with_attested.figures = &b.frequencies;
  AffixData affix;
  if (!with_attested.affix && !in.affix_words.empty()) {
    affix = read_affix_data(in.affix_rules, in.affix_words);
    with_attested.affix = &affix;
  }
  b.phase("affix groups read");
  b.report.induction = induce_lemmas(b.bulgarian, with_attested);
  b.phase("lemma induction");
}

void write_lemma_file_pair(const FolderBuild& b) {
  const std::string lemma_text = lemma_lines(b.report.induction.lemmas);
  write_file(b.alt / "bgtypes2" / "_a2.txt", make_lemma_file_a2(lemma_text));
  write_file(b.alt / "bgtypes2" / "_a3.d", make_lemma_file_a3(lemma_text));
}

void write_lemma_files(FolderBuild& b, const InductionOptions& options) {
  induce_folder_lemmas(b, options);
  write_lemma_file_pair(b);
}

void add_lemma_figures(FolderBuild& b) {
  b.families = lemma_families(b.report.induction.lemmas);
  b.word_figures = with_lemma_totals(b.frequencies, b.families);
}

void add_pack_ranks(FolderBuild& b) {
  b.report.pack_evidence = pack_evidence(mean_frequencies(b.sources), b.report.induction.lemmas, b.known,
                                         translated_use(b.in.en_bg_list, b.english_frequencies), &b.families);
  b.report.pack_ranks = pack_ranks(b.report.pack_evidence);
}

void write_ranked_bulgarian(FolderBuild& b) {
  FolderReport& report = b.report;
  const long shown = long(b.frequencies.size());
  // A form that no source shows is ranked through its lemma, but for one
  // that only the paradigm makes where real text should show its group
  // and the dictionary does not hold it.
  const std::unordered_set<std::string> unborne =
      unborne_forms(b.report.induction.lemmas, b.counts.counts, translation_words(b.in.en_bg_list));
  inherit_frequencies(b.frequencies, b.families, b.known, general_floor(b.sources), &unborne);
  report.unborne_forms = long(unborne.size());
  report.ranks = rank_frequencies(b.frequencies, b.known);
  if (b.in.rank_table_rows)
    report.rank_tables = rank_table("Bulgarian", b.sources, b.frequencies, report.ranks, b.in.rank_table_rows);
  std::vector<Line> lines;
  lines.reserve(b.bulgarian.size());
  // The forms written by hand are the grammar's, whatever the lists hold.
  for (const std::string& form : b.in.irregular_forms)
    if (!b.known.count(cp1251::to_lower(form))) lines.push_back({form, ""});
  // Each word with its rank, in slices side by side.
  const size_t first = lines.size();
  lines.resize(first + b.bulgarian.size());
  constexpr size_t kSlice = 1 << 16;
  for_each_on_cores((b.bulgarian.size() + kSlice - 1) / kSlice, build_threads(), [&](size_t slice) {
    for (size_t i = slice * kSlice; i < std::min(b.bulgarian.size(), (slice + 1) * kSlice); ++i) {
      auto r = report.ranks.find(b.folded[i]);
      lines[first + i] = {std::move(b.bulgarian[i]), r == report.ranks.end() ? std::string() : std::to_string(r->second)};
    }
  });
  for (const auto& [abbreviation, value] : b.in.abbreviations) lines.push_back({abbreviation, ""});
  sort_lines(lines);
  report.bulgarian_words = long(lines.size());
  report.ranked_words = long(std::count_if(lines.begin(), lines.end(),
                                           [](const Line& l) { return !l.value.empty(); }));
  report.inherited_ranks = long(b.frequencies.size()) - shown;
  b.pairs += report.bulgarian_words;
  write_file(b.alt / "_b_bulgarian.d", packed_list(list_text(lines)));
}

void write_bulgarian_list(FolderBuild& b) {
  add_lemma_figures(b);
  write_ranked_bulgarian(b);
}

void write_english_lists(FolderBuild& b) {
  FolderReport& report = b.report;
  std::vector<Line> english, names, capitals;
  long skipped_english = 0;
  for (std::string& w : words_1251(b.in.english_words, skipped_english)) {
    if (w.size() > 2 && w.compare(w.size() - 2, 2, "'s") == 0) continue;  // possessives
    bool lower_first = cp1251::is_lower(w[0]);
    bool all_capitals = w.size() > 1 && std::none_of(w.begin(), w.end(), [](char c) {
                          return cp1251::is_lower(c);
                        });
    (lower_first ? english : all_capitals ? capitals : names).push_back({w, ""});
  }
  report.skipped_words += skipped_english;
  std::vector<FrequencySource> english_sources;
  for (const std::string& list : b.in.english_ordered)
    english_sources.push_back({"common", ordered_frequencies(cp1251::from_utf8(list)), true});
  for (const std::string& json : b.in.english_counts_json)
    english_sources.push_back({"subtlex", json_count_frequencies(json), true});
  b.english_frequencies = combine_frequencies(english_sources);
  const Frequencies& english_frequencies = b.english_frequencies;
  std::unordered_set<std::string> english_known;
  for (const Line& l : english) english_known.insert(cp1251::to_lower(l.key));
  const auto english_ranks = rank_frequencies(english_frequencies, english_known);
  if (b.in.rank_table_rows)
    report.rank_tables +=
        "\n" + rank_table("English", english_sources, english_frequencies, english_ranks, b.in.rank_table_rows);
  for (Line& l : english)
    if (auto r = english_ranks.find(cp1251::to_lower(l.key)); r != english_ranks.end()) {
      l.value = std::to_string(r->second);
      ++report.english_ranked;
    }
  for (auto* list : {&english, &names, &capitals}) sort_lines(*list);
  report.english_words = long(english.size());
  report.english_names = long(names.size());
  report.english_abbreviations = long(capitals.size());
  b.pairs += report.english_words + report.english_names + report.english_abbreviations;
  write_file(b.alt / "_wl_english.d", packed_list(list_text(english)));
  write_file(b.alt / "_wl_surname.d", packed_list(list_text(names)));
  write_file(b.alt / "_wl_abbreviation.d", packed_list(list_text(capitals)));
}

void write_en_bg_dictionary(FolderBuild& b) {
  for (const std::string& line : lines_of(b.in.en_bg_list))
    b.report.en_bg_entries += !line.empty() && line[0] != '/';
  b.pairs += b.report.en_bg_entries;
  write_file(b.alt / "_b_en_bg.d", packed_list(b.in.en_bg_list));
}

void write_report_lists(FolderBuild& b) {
  ListSources list_sources = b.in.lists;
  list_sources.bulgarian_words = b.in.bulgarian_words;
  list_sources.closed_words = b.in.closed_words;
  for (ReportList& list : report_lists(list_sources)) {
    std::vector<Line> entries;
    for (auto& [key, value] : list.entries) entries.push_back({std::move(key), std::move(value)});
    sort_lines(entries);
    b.report.report_lists.emplace_back(list.name, long(entries.size()));
    b.pairs += long(entries.size());
    write_file(b.alt / ("_" + list.name + ".d"), packed_list(list_text(entries)));
  }
}

// The translation sets the aligner and the example search read, from the
// same dictionary. Their folder is made even when no set is written.
void make_translation_sets(const FolderBuild& b, TranslationCounts& report) {
  fs::create_directories(b.alt / "__c");
  const FolderInputs& in = b.in;
  const IrregularVerbs irregular = parse_irregular_verbs(in.english_irregular_verbs, "english_irregular_verbs.txt");
  const IrregularNouns irregular_nouns = parse_irregular_nouns(in.english_irregular_nouns, "english_irregular_nouns.txt");
  std::unordered_set<std::string> verbs, perfective;
  for (const InducedLemma& l : b.report.induction.lemmas) {
    if (fixed_suff_ct(l.type) < kVerbForms) continue;
    verbs.insert(cp1251::to_lower(l.lemma));
    if (std::string_view(kTypeCodes[size_t(l.type)]).find("da") != std::string_view::npos)
      perfective.insert(cp1251::to_lower(l.lemma));
  }
  const FunctionWords function_words = parse_function_words(in.function_words, "function_words.txt");
  const TranslationSets sets =
      translation_sets(in.en_bg_list, {&irregular, &irregular_nouns, {&b.known, &verbs, &b.word_figures, &perfective},
                                       &function_words, &b.english_frequencies});
  for (const TranslationSetFile& f : sets.files) {
    write_file(b.alt / "__c" / ("_" + f.name + ".d"), packed_list(f.text));
    report.entries += f.entries;
    ++report.sets;
  }
  report.left_out = sets.left_out;
  report.first_left_out = sets.first_left_out;
}

void add_translation_counts(FolderBuild& b, const TranslationCounts& sets) {
  b.report.translation_entries += sets.entries;
  b.report.translation_sets += sets.sets;
  b.report.translations_left_out += sets.left_out;
  if (b.report.first_left_out.empty()) b.report.first_left_out = sets.first_left_out;
  b.pairs += sets.entries;
}

void write_translation_sets(FolderBuild& b) {
  TranslationCounts sets;
  make_translation_sets(b, sets);
  add_translation_counts(b, sets);
}

void write_sentence_pairs(FolderBuild& b) {
  int next_text = 1;
  const struct {
    const std::vector<std::string>* catalogues;
    PairCounts* counts;
    const char* file;
  } bulk[] = {{&b.in.program_catalogues, &b.report.program_pairs, "_csb_11_(9_end).1.d"},
              {&b.in.code_catalogues, &b.report.code_pairs, "_csb_12_(good_9).1.d"}};
  for (const auto& list : bulk) {
    std::vector<std::vector<CataloguePair>> sources;
    for (const std::string& po : *list.catalogues) sources.push_back(catalogue_pairs(po, *list.counts));
    const std::string text = bulk_list_text(sources, next_text, *list.counts);
    list.counts->pairs -= list.counts->repeated + list.counts->bad_line;
    b.sentence_pairs += list.counts->pairs;
    if (!text.empty()) write_file(b.alt / "__c" / list.file, packed_list(text));
  }
}

// The store holds every pair and the spare room.
void write_settings(FolderBuild& b) {
  FolderReport& report = b.report;
  report.capacity = b.pairs + spare_slots() + kCapacityMargin +
                    list_tables::maintainer_extra_slots(list_tables::kCCount, list_tables::kMCount);
  write_file(b.folder / "settings_common.txt", b.in.settings_common);
  // The run counter starts at 0 runs; a folder already used keeps its count.
  if (std::error_code ec; !fs::exists(b.alt / kCounterFileName, ec))
    write_file(b.alt / kCounterFileName, std::to_string(encode_run_count(0)));
  report.sentence_capacity = b.sentence_pairs + kSentenceSpare + kCapacityMargin +
                             list_tables::maintainer_extra_slots(kSentenceSpare / list_tables::kSpareSet, 0);
  std::string settings = set_setting(b.in.settings, "MAX_TOKENS_IN_ALL_DICTIONARIES",
                                     std::to_string(report.capacity));
  settings = set_setting(settings, "MAX_TOKENS_IN_SENTENCE_DICTIONARIES",
                         std::to_string(report.sentence_capacity));
  // The deeper suggestion pass (two edits) fits the typing goal on this
  // folder's list (bench/real_folder_report_bench: a 500-word page under
  // 16 ms with it).
  settings = set_setting(settings, "DEEP_SPELL", "1");
  write_file(b.folder / "settings.txt", settings);
}

FolderReport write_start_folder(const FolderInputs& in, const fs::path& folder, const InductionOptions& options,
                                const LemmaStep& beside_lemmas) {
  // The tables every step reads are filled, and the folders made, before
  // any step runs on a thread of its own.
  if (slab_id_bot.empty()) init_inflection_types();
  build_codec_tables();
  for (const char* sub : {"bgtypes2", "__c"}) fs::create_directories(folder / "alt" / sub);
  FolderBuild b(in, folder);
  read_bulgarian_words(b);
  write_report_lists(b);
  b.phase("report lists written");
  // The English lists, the dictionary and the sentence pairs read the
  // inputs alone: they are made beside the lemma induction, in a build
  // state of their own that is added to this one once they are done.
  FolderBuild english(in, folder);
  SideStep english_step([&] {
    write_english_lists(english);
    write_en_bg_dictionary(english);
    write_sentence_pairs(english);
    english.phase("English lists, dictionary and sentence pairs (beside the lemma induction)");
  });
  induce_folder_lemmas(b, options);
  // The caller's step reads the lemmas alone, as long as the steps below.
  std::optional<SideStep> callers_step;
  if (beside_lemmas) callers_step.emplace([&] { beside_lemmas(b.report.induction.lemmas); });
  add_lemma_figures(b);
  // The lemma files, the pack's order and the translation sets each read
  // what the induction left and write their own files and figures, beside
  // the ranks and b_bulgarian.
  SideStep lemma_files([&] { write_lemma_file_pair(b); });
  english_step.join();
  b.english_frequencies = std::move(english.english_frequencies);
  SideStep pack_order([&] { add_pack_ranks(b); });
  TranslationCounts sets;
  SideStep translation_step([&] { make_translation_sets(b, sets); });
  write_ranked_bulgarian(b);
  lemma_files.join();
  pack_order.join();
  translation_step.join();
  if (callers_step) callers_step->join();
  b.phase("lemma files, ranks, b_bulgarian and translation sets written");
  FolderReport& report = b.report;
  report.english_words = english.report.english_words;
  report.english_names = english.report.english_names;
  report.english_abbreviations = english.report.english_abbreviations;
  report.english_ranked = english.report.english_ranked;
  report.en_bg_entries = english.report.en_bg_entries;
  report.skipped_words += english.report.skipped_words;
  report.program_pairs = english.report.program_pairs;
  report.code_pairs = english.report.code_pairs;
  if (!english.report.rank_tables.empty()) report.rank_tables += english.report.rank_tables;
  for (auto& p : english.report.phases) report.phases.push_back(std::move(p));
  add_translation_counts(b, sets);
  b.pairs += english.pairs;
  b.sentence_pairs += english.sentence_pairs;
  write_settings(b);
  return std::move(b.report);
}

}  // namespace wb::start_folder
