/*
 * Reads aloud text by syllables or by letter names, handing each piece as a key to read_8 or
 * read_8_no_search. read_sylables8 takes either a whole word, which it splits and speaks with its
 * stress, or a key starting with '3', a single syllable that it retries with an added ъ. Where
 * neither way works it falls back to read_letter_by_letter. Both functions register their text in
 * in_progress for as long as they run, so a fall-back that returns to the same text ends with a
 * log line instead of endless recursion.
 */
#include "speech/letters.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

#include "foundation/char_classes.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "speech/speech_lists.h"
#include "speech/syllable_stress.h"
#include "speech/syllables.h"
#include "speech/wav_output.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// A key taken directly (not through the fall-backs) starts with '!'.
struct LetterName {
  std::string_view bytes;  // the bytes that share the name
  std::string_view keys;   // ';'-separated
};

// Each entry serves all its bytes, usually both cases of a letter. The keys are spoken in order,
// so "Йй" gives "1и" and then "кратко"; a leading digit is passed on as part of the key.
constexpr LetterName kBulgarian[] = {
    {"Аа"_cp, "3а"_cp},   {"Бб"_cp, "3бъ"_cp},  {"Вв"_cp, "3въ"_cp},  {"Гг"_cp, "3гъ"_cp},
    {"Дд"_cp, "3дъ"_cp},  {"Ее"_cp, "3е"_cp},   {"Жж"_cp, "3жъ"_cp},  {"Зз"_cp, "3зъ"_cp},
    {"Ии"_cp, "3и"_cp},   {"Йй"_cp, "1и;кратко"_cp}, {"Кк"_cp, "3къ"_cp}, {"Лл"_cp, "3лъ"_cp},
    {"Мм"_cp, "3мъ"_cp},  {"Нн"_cp, "3нъ"_cp},  {"Оо"_cp, "3о"_cp},   {"Пп"_cp, "3пъ"_cp},
    {"Рр"_cp, "3ръ"_cp},  {"Сс"_cp, "3съ"_cp},  {"Тт"_cp, "3тъ"_cp},  {"Уу"_cp, "3у"_cp},
    {"Фф"_cp, "3фъ"_cp},  {"Хх"_cp, "3хъ"_cp},  {"Цц"_cp, "3цъ"_cp},  {"Чч"_cp, "3чъ"_cp},
    {"Шш"_cp, "3шъ"_cp},  {"Щщ"_cp, "3щъ"_cp},  {"Ъъ"_cp, "3ъ"_cp},   {"Ьь"_cp, "1ер;малък"_cp},
    {"Юю"_cp, "3ю"_cp},   {"Яя"_cp, "3я"_cp},
    // Russian letters and the other Cyrillic letters of the code page.
    {"Ээ"_cp, "3е"_cp},   {"Ыы"_cp, "3ъй"_cp},  {"Ёё"_cp, "3йо"_cp},  {"Ђђ"_cp, "3джъ"_cp},
    {"Ѓѓ"_cp, "3ждъ"_cp}, {"Ўў"_cp, "3у"_cp},   {"Ґґ"_cp, "3гъ"_cp},  {"Єє"_cp, "3йе"_cp},
    {"Її"_cp, "3ий"_cp},  {"Іі"_cp, "3и"_cp},   {"Јј"_cp, "3йъ"_cp},  {"Ћћ"_cp, "3чъ"_cp},
    {"Љљ"_cp, "3лйъ"_cp}, {"Њњ"_cp, "3нйъ"_cp}, {"Ќќ"_cp, "3кйъ"_cp}, {"Џџ"_cp, "3джъ"_cp},
    {"Ѕѕ"_cp, "3дзъ"_cp},
    // Latin letters.
    {"Aa", "3ей"_cp},  {"Bb", "3би"_cp},  {"Cc", "3си"_cp},  {"Dd", "3ди"_cp},  {"Ee", "3и"_cp},
    {"Ff", "3еф"_cp},  {"Gg", "3джи"_cp}, {"Hh", "3ейч"_cp}, {"Ii", "3ай"_cp},  {"Jj", "3джей"_cp},
    {"Kk", "3кей"_cp}, {"Ll", "3ел"_cp},  {"Mm", "3ем"_cp},  {"Nn", "3ен"_cp},  {"Oo", "3оу"_cp},
    {"Pp", "3пи"_cp},  {"Qq", "3кю"_cp},  {"Rr", "3ар"_cp},  {"Ss", "3ес"_cp},  {"Tt", "3ти"_cp},
    {"Uu", "3ю"_cp},   {"Vv", "3ви"_cp},  {"Ww", "дабъл;3ю"_cp}, {"Xx", "3екс"_cp}, {"Yy", "3уай"_cp},
    {"Zz", "3зет"_cp},
    // Digits.
    {"0", "нула"_cp}, {"1", "едно"_cp}, {"2", "две"_cp},   {"3", "три"_cp},  {"4", "четири"_cp},
    {"5", "пет"_cp},  {"6", "шест"_cp}, {"7", "седем"_cp}, {"8", "осем"_cp}, {"9", "девет"_cp},
    // Signs.
    {"-", "тире"_cp}, {".", "точка"_cp}, {",", "запетайка"_cp}, {":", "двоеточие"_cp},
    {";", "точка;!и;запетая"_cp}, {"@", "маймунско;3а"_cp}, {"/", "наклонена;черта"_cp},
    {"\\", "обратна;наклонена;черта"_cp}, {"\x82\x84\x91\x93\x94", "кавичка"_cp}, {"\x92'", "апостроф"_cp},
    {"`", "ударение"_cp}, {"\x7F", "1ъ"_cp}, {"#", "диез"_cp}, {"%", "процент"_cp}, {"$", "долар"_cp},
    {"|", "отвесна;черта"_cp}, {"^", "карета"_cp}, {"&", "амперсанд"_cp},
};

// These words are still read by syllables; only their log line is left out. Entries must be in
// lower case, because the comparison lowers the word but not the entry.
constexpr std::string_view kQuietWords[] = {"е"_cp,  "а"_cp,  "ми"_cp,  "я"_cp,  "под"_cp, "бе"_cp,  "не"_cp,
                                            "без"_cp, "те"_cp, "ти"_cp, "щат"_cp, "ама"_cp, "де"_cp, "край"_cp};

const std::array<std::vector<std::string_view>, 256>& letter_table() {
  // Built once, on first use. A byte that no entry names keeps an empty list, which
  // read_letter_by_letter treats as a missing character.
  static const auto table = [] {
    std::array<std::vector<std::string_view>, 256> t;
    for (const auto& name : kBulgarian) {
      std::vector<std::string_view> keys;
      size_t at = 0;
      while (at < name.keys.size()) {
        size_t end = name.keys.find(';', at);
        if (end == std::string_view::npos) end = name.keys.size();
        keys.push_back(name.keys.substr(at, end - at));
        at = end + 1;
      }
      // The unsigned type matters: Cyrillic bytes lie above 127 and would be negative indexes as
      // signed chars.
      for (unsigned char b : name.bytes) t[b] = keys;
    }
    return t;
  }();
  return table;
}

void log_line(std::FILE* log, const std::string& line) {
  if (log) std::fwrite(line.data(), 1, line.size(), log);
}

void maintainer_box(std::string_view text) {
  if (is_maintainer_mode()) platform::message_box_a(0, text, platform::kOopsTitle, platform::MB_ICONERROR);
}

// Words being read by syllables or spelled right now: a missing letter or
// syllable whose fall-back leads back to itself stops there.
std::set<std::string>& in_progress() {
  static std::set<std::string> words;
  return words;
}

// Holds a text's mark in in_progress for the life of the object. fresh() is false when the text
// was already marked, and then the destructor leaves the mark alone, since it belongs to an outer
// reading that is still running.
class Reading {
 public:
  explicit Reading(const std::string& word) : word_(word), fresh_(in_progress().insert(word).second) {}
  ~Reading() {
    if (fresh_) in_progress().erase(word_);
  }
  bool fresh() const { return fresh_; }

 private:
  std::string word_;
  bool fresh_;
};

// Counts words that reach the syllable split, including those that generate_syllables turns down
// and that are then spelled.
long g_words_by_syllables = 0;

bool vowel(char c) { return ascii_cyrillic_vowel.has(c); }
bool consonant(char c) { return ascii_cyrillic_conson.has(c); }

void speak(std::string_view key, std::FILE* log) { read_8(std::string(key), 0, log); }

// The syllable of the split that carries the word's stress, as the word's
// marks give it (a reading run's words come stressed); -1 for one
// syllable or no mark.
int stressed_of(const std::string& word, const std::string& syllables) {
  if (syllables.find(' ') == std::string::npos) return -1;
  return stressed_syllable(word, syllables);
}

// Says the syllables of one word: its stressed syllable stressed and the
// others unstressed; all as recorded when the word has no mark.
class SyllableSpeaker {
 public:
  SyllableSpeaker(const std::string& word, const std::string& syllables, std::FILE* log)
      : stressed_(stressed_of(word, syllables)), log_(log) {}
  void syllable(const std::string& syllable, int k) const {
    // The scope must be a named local: it has to last until the recording has been read.
    const SyllableStressScope scope(way(k == stressed_));
    speak("3" + syllable, log_);
  }
  // Two syllables recorded together as a word.
  void joined(const std::string& key, int first, int second) const {
    // A joined pair has one recording, so it is stressed when either half is: with stressed_ 1,
    // joining syllables 0 and 1 gives a stressed reading.
    const SyllableStressScope scope(way(first == stressed_ || second == stressed_));
    read_8_no_search(key, 0, log_);
  }

 private:
  SyllableStress way(bool stressed) const {
    // This test comes first, so that a word without a known stress is not read with every syllable
    // unstressed.
    if (stressed_ < 0) return SyllableStress::as_recorded;
    return stressed ? SyllableStress::stressed : SyllableStress::unstressed;
  }
  int stressed_;
  std::FILE* log_;
};

}  // namespace

std::vector<std::string_view> letter_name_keys(unsigned char byte) { return letter_table()[byte]; }

long words_read_by_syllables() { return g_words_by_syllables; }
void reset_letters() { g_words_by_syllables = 0; }

void read_letter_by_letter(const std::string& text, std::FILE* log) {
  if (text.empty()) {
    maintainer_box("Empty string for read_letter_by_letter");
    return;
  }
  // Alone, this byte is read as "и"; inside a longer text it takes its name from the table.
  if (text == "\x7F") {
    speak("и"_cp, log);
    return;
  }
  // The prefix keeps spelling marks apart from syllable marks. read_sylables8 marks a word and may
  // then spell that same word; with equal marks the spelling would be refused and nothing spoken.
  const Reading reading("\x01" + text);
  if (!reading.fresh()) {
    log_line(log, "spelling leads back to itself: |" + text + "|\r\n");
    return;
  }
  for (unsigned char b : text) {
    const auto& keys = letter_table()[b];
    // A byte without a name is still heard, as "чук", and is logged; the loop over its keys then
    // does nothing.
    if (keys.empty()) {
      speak("чук"_cp, log);
      log_line(log, std::string("Missing char: |") + static_cast<char>(b) + "|\r\n");
    }
    for (auto key : keys) {
      if (key.starts_with('!'))
        read_8_no_search(std::string(key.substr(1)), 0, log);
      else
        speak(key, log);
    }
    // The pause follows each byte, not each key, so a name of several keys is read without it in
    // between.
    read_8_silence(4);
  }
}

// Returns -1 only for an empty word or one with an underscore, before anything is spoken. Every
// other path returns 1, even when the word is spelled or the reading stops because it leads back
// to itself.
int read_sylables8(const std::string& word, std::FILE* log) {
  if (word.empty()) {
    maintainer_box("Empty string for sylables");
    return -1;
  }
  if (word.find('_') != std::string::npos) return -1;
  const Reading reading(word);
  if (!reading.fresh()) {
    log_line(log, "syllable reading leads back to itself: |" + word + "|\r\n");
    return 1;
  }
  if (word[0] == '3') {
    const std::string rest = word.substr(1);
    const size_t length = word.size();
    if (!IsCyrrilicOnlyStrict(rest.c_str())) {
      log_line(log, std::string("некирилски символ в сричката (чете по букви): "_cp) + word + "|\r\n");
      read_letter_by_letter(rest, log);
      return 1;
    }
    // The length includes the leading '3', so this means two to seven letters. The lower bound
    // also keeps word[1], word[2] and word[length - 2] on letters of the syllable.
    const bool fits = length >= 3 && length <= 8;
    std::string tried = word;
    std::string_view why;
    // The end is tried before the beginning, and one ъ is added at most: "3абр" becomes "3абър",
    // "3бра" becomes "3бъра" and "3ар" becomes "3аръ".
    if (fits && consonant(word[length - 1]) && consonant(word[length - 2])) {
      tried.insert(length - 1, "ъ"_cp);
      why = "между крайните съгласни"_cp;
    } else if (fits && consonant(word[1]) && consonant(word[2])) {
      tried.insert(2, "ъ"_cp);
      why = "между началните съгласни"_cp;
    } else if (fits && consonant(word[length - 1])) {
      tried += "ъ"_cp;
      why = "след последната буква"_cp;
    }
    if (!why.empty()) {
      log_line(log, std::string("липсва сричка \""_cp) + word + std::string("\", пробва с добавено Ъ "_cp) +
                        std::string(why) + ": " + tried + "\r\n");
      // The '3' is dropped, so the lengthened text is looked up as a word and no longer as a
      // syllable.
      speak(std::string_view(tried).substr(1), log);
      return 1;
    }
    log_line(log, std::string("липсва сричка (чете буква по буква): "_cp) + word + "\r\n");
    read_letter_by_letter(rest, log);
    return 1;
  }
  ++g_words_by_syllables;
  std::string syllables;
  if (generate_syllables(word, syllables) == -1) {
    read_letter_by_letter(word, log);
    return 1;
  }
  const bool quiet = std::any_of(std::begin(kQuietWords), std::end(kQuietWords), [&](std::string_view q) {
    std::string a(q), b = word;
    cp1251::lower_in_place(b);
    return a == b;
  });
  if (!quiet) log_line(log, std::string("чете срички: |"_cp) + word + "| -> |" + syllables + "|\r\n");
  const SyllableSpeaker speaker(word, syllables, log);
  // A syllable ending in a vowel waits for the next: the two may be
  // recorded together as a word.
  int held = -1;
  std::vector<std::string> cut;
  size_t at = 0;
  while (at < syllables.size()) {
    size_t end = syllables.find(' ', at);
    if (end == std::string::npos) end = syllables.size();
    cut.push_back(syllables.substr(at, end - at));
    at = end + 1;
  }
  for (int k = 0; k < int(cut.size()); ++k) {
    const std::string& syllable = cut[size_t(k)];
    if (syllable.empty()) continue;
    const bool ends_vowel = vowel(syllable.back());
    // Traced on "те а тър": "те" is held, "а" starts with a vowel, so "теа" is looked up and
    // spoken as one recording or as two syllables; "тър" is then spoken at once.
    if (held >= 0 && vowel(syllable.front())) {
      const std::string joined = cut[size_t(held)] + syllable;
      if (find_part_list(joined)) {
        speaker.joined(joined, held, k);
      } else {
        speaker.syllable(cut[size_t(held)], held);
        speaker.syllable(syllable, k);
      }
      // Both syllables are spoken by now, so the second is not held even if it ends in a vowel;
      // otherwise it would be heard twice.
      held = -1;
    } else {
      // The held syllable goes out before the current one to keep the word's order.
      if (held >= 0) speaker.syllable(cut[size_t(held)], held);
      held = -1;
      if (ends_vowel)
        held = k;
      else
        speaker.syllable(syllable, k);
    }
  }
  // A word whose last syllable ends in a vowel may still have it waiting here.
  if (held >= 0) speaker.syllable(cut[size_t(held)], held);
  return 1;
}

}  // namespace wb
