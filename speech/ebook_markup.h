// The markup of SFB e-book texts, removed in place before such a text is
// analysed: the line-start markers (remove_sfb_tags), and the note lines,
// pictures, sub- and superscript tags and soft hyphens (remove_sfb_img_suX).
// Both work on Windows-1251 text and only ever make it shorter; they are
// called together, remove_sfb_tags first.
#pragma once

#include <string>

namespace wb {

// Block markers of E, F, I, T and M blocks on lines of their own (A, C, D
// and P blocks keep theirs), M lines up to their line end, runs of '>',
// '@' and '#' before a tab at a line start, and a '|' before a tab there.
void remove_sfb_tags(std::string& text);

// Note lines ("\t[*...]" on a line of its own) only when note_lines is 1;
// picture lines and inline pictures ("{img:...}"), "{sub}"/"{sup}" (made a
// blank), "{/sub}"/"{/sup}" and soft hyphens (0xAD).
void remove_sfb_img_suX(std::string& text, int note_lines);

}  // namespace wb
