// The verdict tables of the separator inventory, in display form (CR, LF
// and FF written "·", TAB written "›"): separators that are good, risky or
// wrong in ordinary (press) text and in books, the parts around a line
// break of a book, and the sequences that are wrong anywhere in a book
// separator. Sorted at first use.
#include "pipeline/reports/separator_inventory.h"

#include "text/cp1251.h"

namespace wb::separator_tables {

namespace {
// Table::has compares the whole separator, so each accepted combination needs its own entry: "\".
// " and ".\" " are listed apart. Entries may stand in any order and may repeat, since the Table
// constructor sorts them and drops duplicates. CR and LF each become one "·", so ".··" is a full
// stop before a CR LF pair, ".·" one before a single break character.
constexpr std::string_view gl_press_good[] = {
    " "_cp, ", "_cp, ". "_cp, "! "_cp, "? "_cp, "?! "_cp, ") "_cp, "), "_cp, " ("_cp, "\", "_cp,
    ".··"_cp, "?··"_cp, "!··"_cp, "\".··"_cp, "\"?··"_cp, "\"!··"_cp, "?\".··"_cp, "\" "_cp,
    " \""_cp, ". \""_cp, ".\" "_cp, "?\" "_cp, "!\" "_cp, "\". "_cp, "\"? "_cp, "\"! "_cp,
    "\".·"_cp, "\"?·"_cp, "\"!·"_cp, " - "_cp, "% "_cp, "%. "_cp, "%, "_cp, ".·"_cp, ".·\""_cp,
    ": \""_cp, ".\"··"_cp, "?\"··"_cp, "!\"··"_cp, "... "_cp, "… "_cp, "\", \""_cp, ". - "_cp,
    "!\" - "_cp, "\" - "_cp, ")? "_cp, "\" ("_cp, ").··"_cp, "). "_cp, ") - "_cp, "\": \""_cp,
    " (\""_cp, "\"), "_cp, " - \""_cp,
};
// Typographic quotes and the long dash appear here and not among the good press forms: " „" is
// risky where the same form with a straight quote is good. One byte can move a separator to
// another table: ".··" is good, ".···›" risky and ".···" an error.
constexpr std::string_view gl_press_risk[] = {
    "·"_cp, "··"_cp, "; "_cp, ": "_cp, "··›"_cp, "\"; "_cp, "); "_cp, ", \""_cp, ".···›"_cp,
    " — „"_cp, ", „"_cp, "…“ "_cp, "·›"_cp, ". ("_cp, "* "_cp, "* — "_cp, "*·›[* "_cp,
    ":·›[* "_cp, "_"_cp, "··\""_cp, ".··\""_cp, "!··\""_cp, ":··\""_cp, ".··- "_cp, "?··- "_cp,
    "!··- "_cp, ":··- "_cp, ":··"_cp, "\":··"_cp, ".\"··- "_cp, " „"_cp, "” "_cp,
};
// Runs of two, three, four and five spaces are separate entries because nothing is matched by
// pattern; a run of six is in none of the press tables. A lone "." is found only when it is the
// entire separator, as in "one.Two", and has no effect on ". ".
constexpr std::string_view gl_press_error[] = {
    "."_cp, "\""_cp, "|"_cp, ":\""_cp, ". ··"_cp, ".  ··"_cp, "  "_cp, "   "_cp, "    "_cp,
    "     "_cp, "···"_cp, ".···"_cp, "····"_cp, ".····"_cp, ",····"_cp, ".... "_cp, " .. "_cp,
    ".. "_cp, " .."_cp, " ..·"_cp, " ..··"_cp, " ..···"_cp, " ..····"_cp, "%,"_cp, " %,"_cp,
    "\" , "_cp,
};
// The order of the marks counts: "_. " and "._ " are different entries. A form missing here can
// still be covered by a left part and a right part from the four tables below, so look there
// before adding a whole form with a line break.
constexpr std::string_view gl_novel_good[] = {
    " "_cp, ", "_cp, ". "_cp, "! "_cp, "? "_cp, "?! "_cp, "!? "_cp, "!! "_cp, ") "_cp, "), "_cp,
    " ("_cp, "… "_cp, "!… "_cp, "?… "_cp, "?!… "_cp, "!… — "_cp, "?… — "_cp, "“… "_cp, "!“… "_cp,
    " — "_cp, "). "_cp, ")! "_cp, ".) "_cp, "!) "_cp, ") — "_cp, ")… "_cp, "), — "_cp,
    "). — "_cp, "“). — "_cp, ".) „"_cp, ".) — "_cp, "“), "_cp, ")“, "_cp, "!), "_cp, " — „"_cp,
    " — «"_cp, ", „"_cp, ", «"_cp, "“) "_cp, " („"_cp, "“ ("_cp, "“ („"_cp, "!“ („"_cp, "_ ("_cp,
    " (_"_cp, "_ — _"_cp, "_. _"_cp, "_, _"_cp, "_ (_"_cp, "_.)·›— "_cp, "… ("_cp, "!… ("_cp,
    ". — "_cp, "? — "_cp, "! — "_cp, "?! — "_cp, "!? — "_cp, "“ — "_cp, ", — "_cp, ": — "_cp,
    "… — "_cp, ". — _"_cp, "? — _"_cp, "! — _"_cp, "?! — _"_cp, "“ — _"_cp, ", — _"_cp,
    ": — _"_cp, "… — _"_cp, "…? — "_cp, "…! — "_cp, "_? — "_cp, "_! — "_cp, "_?! — "_cp,
    "_“ — "_cp, "_… — "_cp, ".“ — "_cp, "?“ — "_cp, "!“ — "_cp, "…“ — "_cp, "“. — "_cp,
    "“? — "_cp, "“! — "_cp, ". — „"_cp, "… — „"_cp, ": — „"_cp, "?…“ — "_cp, "!…“ — "_cp,
    "!…“ "_cp, "?“. "_cp, "!“. "_cp, "!“, "_cp, "?“, "_cp, "…“, "_cp, ". „"_cp, "? „"_cp,
    "! „"_cp, ": „"_cp, ".“ "_cp, "?“ "_cp, "!“ "_cp, "_.“ "_cp, "_?“ "_cp, "_!“ "_cp, ".“ „"_cp,
    "…“ „"_cp, ": „… "_cp, ": _"_cp, "_ "_cp, " _"_cp, " „"_cp, "“ "_cp, " _„"_cp, "“_ "_cp,
    "“ _"_cp, "“_, "_cp, " «"_cp, "» "_cp, ": «"_cp, ".» "_cp, "?» "_cp, "!» "_cp, "». "_cp,
    "»? "_cp, "», "_cp, "“. "_cp, "“? "_cp, "“! "_cp, "“, "_cp, "“_. "_cp, "?»“ — "_cp,
    "»*“ "_cp, "»“ — "_cp, "»“. "_cp, "»“! "_cp, ".··>›"_cp, "··>›"_cp, ".“··>›"_cp, ".···>›"_cp,
    "?···>›"_cp, "!···>›"_cp, "··›— "_cp, "·|›"_cp, "|›"_cp, ">·›"_cp, ">·›«"_cp, ">·›„"_cp,
    ">·›— "_cp, ">·›„… "_cp, ".·>›"_cp, "·>›"_cp, "·#›"_cp, ">·#›"_cp, "$···>›"_cp, "_. "_cp,
    "_? "_cp, "_! "_cp, "_, "_cp, "_… "_cp, "._ "_cp, "?_ "_cp, "!_ "_cp, ". _"_cp, "? _"_cp,
    "! _"_cp, ", _"_cp, "… _"_cp, "!“_ "_cp, "_ — "_cp, "“_ — "_cp, "?_ — "_cp, "!_ — "_cp,
    "_. — "_cp, " — _"_cp, "* "_cp, "* — "_cp, "_* "_cp, "*. "_cp, "*? "_cp, "*! "_cp, "*, "_cp,
    "*… "_cp, "_*, "_cp, "*. _"_cp, "*? _"_cp, "*! _"_cp, "*, _"_cp, "* ("_cp, "* „"_cp,
    "* _"_cp, ".* "_cp, "?* "_cp, "!* "_cp, "…* "_cp, "*. „"_cp, "*!… "_cp, "!…* — "_cp,
    "*… — "_cp, "*? — "_cp, "*! — "_cp, "*, — "_cp, "*) — "_cp, "_* — "_cp, "!_* — "_cp,
    "_*. "_cp, ".* — "_cp, "?* — "_cp, "!* — "_cp, "…* — "_cp, ".* „"_cp, ".“* — „"_cp,
    "!*… — "_cp, "?“* — "_cp, "…“* — "_cp, "“* — "_cp, "“* "_cp, ".“* "_cp, "?“* "_cp, "!“* "_cp,
    "…“* "_cp, "“*. "_cp, "“*, "_cp, "*“ — "_cp, "»*, "_cp, "*… ("_cp, "** "_cp, "** — "_cp,
    "“** "_cp, "“**, "_cp, "**? "_cp, ".** "_cp, "?** "_cp, "!** "_cp, ".** — "_cp, "!** — "_cp,
    "…** — "_cp, "**. "_cp, "**, "_cp, "**), "_cp, "“**,"_cp, "*** "_cp, "“.*** "_cp,
    ".]·›[** "_cp, "!]·›[** "_cp, "…]·›[** "_cp, "]·›[** "_cp, "]·›[** „"_cp, "]·›[*** "_cp,
    ".]·›[*** "_cp, ".**“·›[* "_cp, ".“**·›[* "_cp, "“. „"_cp, "“, „"_cp, "!“, „"_cp, "… „"_cp,
    "», «"_cp, " — … "_cp, ". _„"_cp, ".“ — „"_cp, "?“ — „"_cp, "!“ — „"_cp, ". — … "_cp,
    " №"_cp, ". №"_cp, "://"_cp, ".·@›"_cp, ":·@›"_cp, "·@›"_cp, "·@@›"_cp, ".·@@›"_cp,
    "?·@@›"_cp, "{"_cp, "{/"_cp, "}"_cp, "}, "_cp,
};
// Parts before the break, to be read with novel_goodR1: 31 left parts and 4 right parts describe
// up to 124 separators. No entry ends in "]"; those forms are listed whole, ".]·›[** " in
// novel_good and ".]·›[* " in novel_error. Split around "·›", the form ":·›[* " fits both part
// tables yet also stands whole in novel_risk, so its verdict depends on which lookup comes first.
constexpr std::string_view gl_novel_goodL1[] = {
    "."_cp, "?"_cp, "!"_cp, ":"_cp, "…"_cp, "_."_cp, "*."_cp, "*?"_cp, "*!"_cp, "…*"_cp, ".*"_cp,
    "?*"_cp, "!*"_cp, "… *"_cp, "_*."_cp, ".“*"_cp, "“*."_cp, "“*?"_cp, ".**"_cp, "…**"_cp,
    "**."_cp, "**?"_cp, "“**."_cp, "“**?"_cp, ".“"_cp, "!“"_cp, "“."_cp, "?…"_cp, "_.**"_cp,
    ".)"_cp, ")."_cp,
};
// The single star and the space after it are both significant: ".·›[*" without the space is in
// novel_risk, and ".·›[** " with two stars is in novel_error.
constexpr std::string_view gl_novel_goodR1[] = {
    "[* "_cp, "[* _"_cp, "[* „"_cp, "[* … "_cp,
};
// Left parts for novel_goodR2: ".·›— " splits around "·›" into "." here and "— " there. Bare ")"
// and "“" are absent although ")." and "“." are present; their breaks, ")·›" and "“·›", are in
// novel_risk2.
constexpr std::string_view gl_novel_goodL2[] = {
    "."_cp, "?"_cp, "!"_cp, "?!"_cp, "!?"_cp, ":"_cp, "…"_cp, "._"_cp, "?_"_cp, "!_"_cp, "…_"_cp,
    "_."_cp, "_?"_cp, "_!"_cp, "_…"_cp, "?…"_cp, "!…"_cp, "…?"_cp, "…!"_cp, "?…“"_cp, "!…“"_cp,
    "!“."_cp, ".“"_cp, "?“"_cp, "!“"_cp, "…“"_cp, ".“_"_cp, "!“_"_cp, "“."_cp, "“?"_cp, "“!"_cp,
    "“…"_cp, "“_."_cp, "“_?"_cp, "_.“"_cp, "_?“"_cp, "_!“"_cp, "?_“"_cp, "]"_cp, ".]"_cp,
    "?]"_cp, "!]"_cp, "…]"_cp, ")]"_cp, ").]"_cp, "_.]"_cp, ".“]"_cp, "?“]"_cp, "“.]"_cp,
    "!…]"_cp, ".)"_cp, ")."_cp, "».“"_cp, "»?“"_cp, "»!“"_cp, ".»“"_cp, "?»“"_cp, "!»“"_cp,
    "»“…"_cp, "$"_cp,
};
// Two entries contain a further "·›", so a right part can run past a second break. They can match
// only if the separator is cut at an earlier break than that one.
constexpr std::string_view gl_novel_goodR2[] = {
    ""_cp, "„"_cp, "("_cp, "— "_cp, "— „"_cp, "— … "_cp, "_"_cp, "„_"_cp, "— _"_cp, "— …·›— "_cp,
    "— …·›"_cp,
};
// A stop with a single break character, ".·", is risky in a book but good in press text. Trailing
// spaces decide here too: "*" is risky, "* " is good.
constexpr std::string_view gl_novel_risk[] = {
    "; "_cp, ": "_cp, "_; "_cp, "*; "_cp, "*: "_cp, "): "_cp, "“: "_cp, "; _"_cp, "_: _"_cp,
    "··›"_cp, ".·"_cp, "!·"_cp, "…·"_cp, ".“·"_cp, ":·"_cp, "“; "_cp, "…“ "_cp, "·›"_cp,
    "_·›"_cp, ". ("_cp, "? ("_cp, "! ("_cp, "_. ("_cp, "_? ("_cp, "_! ("_cp, ".“ ("_cp,
    "*. ("_cp, ", ("_cp, " —·›"_cp, " „_"_cp, ". „_"_cp, ": „_"_cp, ".·›… "_cp, "*·›[* "_cp,
    ":·›[* "_cp, "_"_cp, "/"_cp, ",·›"_cp, ";·›"_cp, "., "_cp, "); "_cp, "` "_cp, "`! — "_cp,
    "`, "_cp, "`; "_cp, "“-"_cp, "“ — „"_cp, "*"_cp, ".*"_cp, "?*"_cp, "!*"_cp, "…*"_cp, "“*"_cp,
    "]·›[*"_cp, ".]·›[*"_cp, "!]·›[*"_cp, "!·›[*"_cp, "…]·›[*"_cp, "“.]·›[*"_cp, "·›[*"_cp,
    ".·›[*"_cp, "?·›[*"_cp, "…·›[*"_cp, ".“·›[*"_cp, "!“·›[*"_cp, "›["_cp, "–"_cp,
};
// A table apart from novel_risk, with no entry in common, so a search of one does not cover the
// other: "; " is there, "; — " here.
constexpr std::string_view gl_novel_risk2[] = {
    "; — "_cp, ",*"_cp, ",* "_cp, "·›_"_cp, ".»·›"_cp, "·›__"_cp, ":__·›"_cp, "“·›"_cp, ")·›"_cp,
    "_·›_"_cp, "“]·›— "_cp, "“, — "_cp, "!“?·›"_cp, "!“?·›— "_cp,
};
// ".··" is an error in a book, though good in press text. "·›— " matches only when nothing
// precedes the break; with a full stop in front, the separator is a different string.
constexpr std::string_view gl_novel_error[] = {
    ".··"_cp, "."_cp, "\""_cp, ":\""_cp, "·- "_cp, "|"_cp, "·› "_cp, "·›— "_cp, ".  ··"_cp,
    ". ··"_cp, "  "_cp, "   "_cp, "    "_cp, "     "_cp, "···"_cp, ".···"_cp, "····"_cp,
    ".····"_cp, ".... "_cp, " .. "_cp, ".. "_cp, " .."_cp, " ..·"_cp, " ..··"_cp, " ..···"_cp,
    " ..····"_cp, "?.·›— "_cp, "%,"_cp, " %,"_cp, "\" , "_cp, ".·›[** "_cp, ".]·›[* "_cp,
};

// Fragments to look for inside a separator, so short entries cover longer forms: six spaces, in no
// table as a whole, still contain the pair "  ". A third byte narrows an entry: " ' " and " '·"
// are listed but " '" alone is not, which leaves an apostrophe directly before a word unmatched.
// Press rules differ: " - " is good there but contains " -".
constexpr std::string_view kWrongSequences[] = {
    "  "_cp, " ·"_cp, "· "_cp, "!.·"_cp, "?.·"_cp, "!. "_cp, "?. "_cp, "·,"_cp, "--"_cp, "„ "_cp,
    " “"_cp, " '·"_cp, " ' "_cp, " ."_cp, " ?"_cp, " !"_cp, " ,"_cp, " :"_cp, " ;"_cp, " *"_cp,
    " )"_cp, "( "_cp, "(·"_cp, " ]"_cp, ",,"_cp, "““"_cp, "„„"_cp, "“„"_cp, "„“"_cp, ",“"_cp,
    ":-"_cp, ":."_cp, ":,"_cp, ",:"_cp, "?,"_cp, ",?"_cp, "!,"_cp, ",!"_cp, ";,"_cp, ".-"_cp,
    ",-"_cp, ", ."_cp, " ›"_cp, "› "_cp, "››"_cp, "-·"_cp, " -"_cp,
};
}  // namespace

// The constructors copy and sort during static initialization, so a static initializer in another
// source file must not rely on these tables being filled yet. Each Table keeps views, not text, so
// the entries' characters must outlive it. The extern declarations in the header give these const
// objects external linkage.
const Table press_good{gl_press_good}, press_risk{gl_press_risk}, press_error{gl_press_error},
    novel_good{gl_novel_good}, novel_goodL1{gl_novel_goodL1}, novel_goodR1{gl_novel_goodR1},
    novel_goodL2{gl_novel_goodL2}, novel_goodR2{gl_novel_goodR2}, novel_risk{gl_novel_risk},
    novel_risk2{gl_novel_risk2}, novel_error{gl_novel_error};
// Not a Table: the span refers to the array itself, in written order and with any duplicates kept,
// and has no has() lookup. A caller walks it entry by entry.
const std::span<const std::string_view> wrong_sequences{kWrongSequences};

}  // namespace wb::separator_tables
