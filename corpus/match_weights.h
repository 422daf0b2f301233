// Match weights of Bulgarian words for the aligner: a word that is rare
// tells more than one that occurs everywhere.
#pragma once

namespace wb {

// The number of tokens of the Bulgarian text under alignment (the Bulgarian
// text token table sets it; 0 while there is no text).
extern long gl_bg_text_token_ct;

// By how often the word and the other forms of its lemma occur in the
// Bulgarian text (G4 set 1 holds its words with their counts) relative to
// its length: 0.1 to 2.0.
double increase_match(const char* word);

// By the number b_bulgarian gives the word, with low fixed weights for
// very common words: 0.1 to 3.5.
double increase_match_alt(const char* word);

}  // namespace wb
