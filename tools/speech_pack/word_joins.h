// Words the recorded pack says by joining two of its clips: the start of
// a clip of another form of the word's lemma (its stem, with the stress
// where the word has it) and the end of a clip that ends in the phonemes
// the word ends in (its ending), cut inside a phoneme both share. A pack
// part is any range of the pack's bytes, so the joined word costs the pack
// no sound: two part names over the clips it has.
//
// The clips are cut where the voice's phoneme events place a phoneme: a
// voiceless stop in its closure (silence), another sound in its middle,
// just before a period of the voice (so that the periods of the two clips
// follow on). The join is chosen by the phoneme it falls in: a closure
// best, then a voiceless sound, a voiced consonant, a vowel last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wb::speech_pack {

// A phoneme as the voice says it in a word: its name, after "'" when it
// carries the word's stress and "," a secondary one ("'a", "t", ",o").
using Phonemes = std::vector<std::string>;

// A phoneme's name without its stress sign.
std::string phoneme_sound(const std::string& phoneme);
bool vowel_sound(const std::string& phoneme);

// Per phoneme of a clip (`starts`: the sample each begins at in the
// clip, 16-bit mono samples; `end`: the sample the last one ends at), the
// byte of the clip where it may be cut, or -1 where it may not (a phoneme
// too short to be cut inside, or one the events place outside the clip).
std::vector<int32_t> phoneme_cuts(const std::vector<uint8_t>& clip, const Phonemes& phonemes,
                                  const std::vector<size_t>& starts, size_t end, unsigned rate);

// A recorded word (a key of the pack) or a word to join: its phonemes and
// the lemmas it is a form of (numbers the caller gives).
struct JoinWord {
  std::string word;
  Phonemes phonemes;
  std::vector<int> lemmas;
};

// A way to join a word: the start of source `a` to its cut in phoneme
// `a_at`, then source `b` from its cut in phoneme `b_at` to its end.
struct JoinChoice {
  size_t a = 0, a_at = 0, b = 0, b_at = 0;
  bool operator==(const JoinChoice&) const = default;
};

// The ways to join words from the sources added so far (plan_joins, one
// source at a time: a pack's choice of the words it records asks after
// each word whether the words before it would join it).
class JoinPlanner {
 public:
  // Adds the next source (numbered from 0 in the order added).
  void add(JoinWord source);
  // The ways to join `wanted`, the best first, at most `most`.
  std::vector<JoinChoice> choices(const JoinWord& wanted, size_t most = 3) const;
  const std::vector<JoinWord>& sources() const { return sources_; }

 private:
  struct Scored {
    // join class, `a` goes on past the cut, the sound before the cut kept, the cut's place
    std::tuple<int, int, int, size_t> score;
    JoinChoice choice;
  };
  void add_choices(const JoinWord& wanted, size_t a, std::vector<Scored>& out) const;
  std::vector<JoinWord> sources_;
  // The sources' ends by their phonemes from a cut one on, alone and after
  // the phoneme before it: the first source that has each, and its cut.
  std::unordered_map<std::string, std::pair<size_t, size_t>> alone_, after_;
  std::unordered_map<int, std::vector<size_t>> by_lemma_;
};

// For each wanted word, the ways to join it from the sources, the best
// first (at most `most` of them): `a` a form of one of its lemmas whose
// phonemes, stress signs included, are the word's up to and with the cut
// one, at least two before it; `b` another source whose phonemes from the
// cut one on are the word's to its end, at least one before it. A source
// of the wanted word's own spelling is none of its parts.
std::vector<std::vector<JoinChoice>> plan_joins(const std::vector<JoinWord>& sources,
                                                const std::vector<JoinWord>& wanted, size_t most = 3);

}  // namespace wb::speech_pack
