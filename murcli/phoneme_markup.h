// The pronunciation markup that rule dictionaries put into a text (SAPI's
// "<pron sym=.../>" and SSML's "<phoneme alphabet="ipa" ph=.../>") in the
// form espeak-ng reads: its own phoneme input, "[[...]]" in its phoneme
// mnemonics (its SSML reader passes over both elements).
#pragma once

#include <string>
#include <string_view>

namespace wb::murcli {

// IPA to espeak-ng phoneme mnemonics: stress and length marks kept, tie
// bars, aspiration and other marks without a phoneme of their own left out,
// as is any symbol the table has no mnemonic for. The vowel mnemonics are
// those of espeak-ng's English and Bulgarian voices.
std::u16string IpaToEspeakPhonemes(std::u16string_view ipa);

// A SAPI pronunciation: blank-separated phones of the American English
// phone set ("t ax m ey 1 t ow"), stress digits after their vowels; any
// other text is taken as espeak-ng's own phoneme mnemonics.
std::u16string SapiPronToEspeakPhonemes(std::u16string_view sym);

// "[[" + phonemes + "]]"; empty for no phonemes.
std::u16string EspeakPhonemeInput(std::u16string_view phonemes);

// Text for espeak-ng's SSML with phoneme input on: "&", "<", ">" and '"'
// become entities, the two pronunciation elements become "[[...]]", and a
// "[[" of the text itself is broken ("[ [") so that it stays text.
std::u16string EspeakSsmlText(std::u16string_view text);

}  // namespace wb::murcli
