/*
 * Turns one English word into a Result by cutting off its ending and testing the remaining stem
 * against the word lists. inflect picks a routine by the ending; the routine tries its cuts in a
 * fixed order, and the last stem tried stays in r.stem, which the entry, the log and the review
 * lines then read. The Result is handed by value from helper to helper, so notes and review lines
 * stand in the order of those calls. The -ness and -ly routines look for the stem in b_en_bg, the
 * others in wl_english. No file is written here: a Write only names the file and its text.
 */
#include "dictionary/inflection_entries.h"

#include <cstdarg>
#include <cstdio>
#include <optional>

#include "foundation/string_format.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"

namespace wb::inflection {

// file_name indexes this table with the OutFile value, so the names must keep the order of the
// enum. Two names swapped would still compile and send lines to the wrong review file.
const std::array<std::string_view, kOutFileCount> kOutFileNames{
    "inflect_output_ly.txt",
    "inflect_output_ness.txt",
    "inflect_output.txt",
    "inflect_output_MANUAL.txt",
    "inflect_output_MANUAL_S_FOUND_PLUS_MISSING.txt",
    "inflect_output_MANUAL_S_root_missing.txt",
    "inflect_output_MANUAL_S_root_missing_clean.txt",
    "inflect_output_MANUAL_S_root_found.txt",
    "inflect_output_MANUAL_NO_DEF.txt",
    "inflect_output_MANUAL_NO_V_N.txt",
    "inflect_output_MANUAL_NOT_FOUND.txt",
};

namespace {

constexpr int kEnBg = list_tables::b_row::b_en_bg;
constexpr int kFixedStems = list_tables::b_list_row("b_ospd_defs_fixed_stems");
constexpr int kWlEnglish = 0;
constexpr int kWlEnglish2 = 2;

// Stored transcription letters the plural ending depends on.
constexpr char kTheta = '\x8E';
constexpr char kEsh = '\xA7';
constexpr char kEzh = '\xAA';

// Null stands both for a list without entries and for a key that is not found. The count is tested
// first, so an empty list is never searched.
const WordPair* in_b(int row, const std::string& key) {
  return b_glob[size_t(row)].count > 0 ? find_in_b(row, key.c_str()) : nullptr;
}
const WordPair* in_m(int row, const std::string& key) {
  return m_glob[size_t(row)].count > 0 ? find_in_m(row, key.c_str()) : nullptr;
}
bool accepted(const std::string& stem) { return in_m(kWlEnglish, stem) != nullptr; }

bool ends(std::string_view w, std::string_view tail) {
  return w.size() >= tail.size() && w.substr(w.size() - tail.size()) == tail;
}
bool sxz(char c) { return c == 's' || c == 'x' || c == 'z' || c == 'S' || c == 'X' || c == 'Z'; }

// "stem value" or its no-definition note, when the stem is in b_en_bg.
void show_found(Result& r, const std::string& stem, const WordPair* p) {
  // Callers pass the lookup result untested, so a miss has to leave the log unchanged.
  if (!p) return;
  if (p->value.get())
    r.log.push_back(strf("%s %s\r\n", stem.c_str(), p->value.get()));
  else
    r.log.push_back(
        strf("%s is FOUND in the en_bg dictionary, but no definition is available.\r\n", stem.c_str()));
}

Result rejected(Result r, std::string message) {
  r.outcome = Outcome::rejected;
  // The file line is built while message still holds its text; moving it into r.message first
  // would leave nothing dependable to write.
  r.writes.push_back({OutFile::output, message + "\r\n"});
  r.message = std::move(message);
  return r;
}

std::string not_found_message(const std::string& w, const std::string& stem, const char* the_case) {
  return strf("%s - %s NOT in the Dictionary. Removing %s%s", w.c_str(), stem.c_str(), w.c_str(), the_case);
}

Result stem_missing(Result r, const std::string& w) {
  r.outcome = Outcome::stem_missing;
  r.writes.push_back({OutFile::not_found, strf("%s %s not found\r\n", w.c_str(), r.stem.c_str())});
  return r;
}

// p must not be null, as its value is read at once. A stem found without a value gives an empty
// transcription, printed as "[]". For gently with the stem gentle and a value starting "[dzentl]",
// t is "[dzentl" and the line reads "gently ['dzentli] adv see gentle [B]; ".
Result see_line(Result r, const std::string& w, const WordPair* p, bool ness) {
  const std::string t = usable_transcription(p->value.get() ? p->value.get() : "");
  r.outcome = Outcome::see_line;
  r.line_file = ness ? OutFile::ness : OutFile::ly;
  r.line = strf(ness ? "%s %s n see %s [B]; \r\n" : "%s %s adv see %s [B]; \r\n", w.c_str(),
                (ness ? ness_transcription(t) : ly_transcription(t)).c_str(), r.stem.c_str());
  r.writes.push_back({r.line_file, r.line});
  return r;
}

// Needs at least 5 bytes for w[n - 5]; inflect sends 7 or more. For happiness the first cut gives
// "happi"; if that is missing, the i before -ness allows a second try with "happy". Without that i
// the word is only noted as missing, while a failed -y stem is a rejection.
Result ness(std::string w) {
  const size_t n = w.size();
  Result r;
  r.stem = w.substr(0, n - 4);
  const WordPair* p = in_b(kEnBg, r.stem);
  show_found(r, r.stem, p);
  if (!p) {
    if (w[n - 5] != 'i') return stem_missing(std::move(r), w);
    r.stem = w.substr(0, n - 5) + "y";
    p = in_b(kEnBg, r.stem);
    if (!p) {
      std::string message = not_found_message(w, r.stem, " (case: -y => -iness).");
      return rejected(std::move(r), std::move(message));
    }
  }
  return see_line(std::move(r), w, p, true);
}

// The first stem found wins, so the order of the cuts decides the base word. Swapping the final y
// for e comes first: gently gives "gentle" before "gent" can be tried.
Result ly(std::string w) {
  const size_t n = w.size();
  Result r;
  r.stem = w.substr(0, n - 1) + "e";
  const WordPair* p = in_b(kEnBg, r.stem);
  show_found(r, r.stem, p);
  // For basically this tries "basical", then "basic". The length test leaves at least three
  // letters in the shorter stem.
  if (!p && n >= 7 && ends(w, "cally")) {
    r.stem = w.substr(0, n - 2);
    p = in_b(kEnBg, r.stem);
    if (!p) {
      r.stem = w.substr(0, n - 4);
      p = in_b(kEnBg, r.stem);
      show_found(r, r.stem, p);
    }
  }
  // After a failed -cally try this looks up the plain cut again, which also sets r.stem back to
  // the word without -ly for the "not found" line.
  if (!p) {
    r.stem = w.substr(0, n - 2);
    p = in_b(kEnBg, r.stem);
    show_found(r, r.stem, p);
  }
  if (!p) {
    if (w[n - 3] != 'i') return stem_missing(std::move(r), w);
    // happily reaches this with "happi" not found and becomes "happy".
    r.stem = w.substr(0, n - 3) + "y";
    p = in_b(kEnBg, r.stem);
    if (!p) {
      std::string message = not_found_message(w, r.stem, " (case: -y => -ily).");
      return rejected(std::move(r), std::move(message));
    }
  }
  return see_line(std::move(r), w, p, false);
}

// A candidate base word, through the fixed stems: a listed form gives its
// base word (and becomes the copy the later tests read).
struct Candidates {
  // Both references point at locals or parameters of the calling routine, so take must not be
  // called once r has been moved into a helper. working starts as the word itself and changes only
  // when the fixed stems list gives a base.
  const std::string& word;
  std::string working;
  Result& r;
  std::string take(std::string candidate) {
    // The lookup uses the whole word, not the candidate, so a listed word yields the same base at
    // each call, whatever cut was passed. If wives is listed with wife, take("wive") returns
    // "wife". A listed word without a base leaves the candidate as it was.
    if (const WordPair* f = in_b(kFixedStems, word)) {
      if (f->value) {
        working = f->value;
        candidate = f->value;
      } else {
        r.log.push_back("BUG, STEM MISSING\r\n");
      }
    }
    r.stem = candidate;
    return candidate;
  }
};

enum class Kind { plural, third, both, past, present, bare };

// The formats hold two, one or no %s. entry passes the stem twice for all of them, and
// printf-style formatting ignores arguments left over; a kind that needs a third value would need
// a change there too.
const char* appended(Kind k) {
  switch (k) {
    case Kind::plural: return " pl. of %s [BULK]";
    case Kind::third: return " 3rd of %s [BULK]";
    case Kind::both: return " # pl. of %s # 3rd of %s [BULK]";
    case Kind::past: return " pt/pp of %s [BULK]";
    case Kind::present: return " prp of %s [BULK]";
    case Kind::bare: return "";
  }
  return "";
}

Result entry(Result r, const std::string& w, Kind k) {
  r.outcome = Outcome::entry;
  r.entry = w + strf(appended(k), r.stem.c_str(), r.stem.c_str());
  // This lookup only chooses the log note; the entry is made even when the stem is missing from
  // b_en_bg.
  const WordPair* p = in_b(kEnBg, r.stem);
  if (p) show_found(r, r.stem, p);
  else
    r.log.push_back(strf("???????? %s not FOUND in the en_bg dictionary.\r\n", r.stem.c_str()));
  return r;
}

// " v " or " n " in a definition, unless the byte three places before the
// first one is "W".
bool marks(std::string_view def, std::string_view label) {
  // Only the first occurrence is tested, and at is the position of the label's leading blank. In
  // "Wxy v " the label starts at 3 and byte 0 is W, so the result is false even if another " v "
  // follows.
  const size_t at = def.find(label);
  return at != std::string_view::npos && (at < 3 || def[at - 3] != 'W');
}

// The message is used for three review lines and moved into the result only after them. The base
// is then looked up in b_en_bg, a different list from the one that brought the caller here, and
// that lookup alone decides between the root found and root missing files.
Result manual_fix(Result r, const std::string& w, std::string message, OutFile file) {
  r.outcome = Outcome::manual_fix;
  r.writes.push_back({file, message});
  r.writes.push_back({OutFile::output, message + "\r\n"});
  r.writes.push_back({OutFile::manual, message});
  r.message = std::move(message);
  const WordPair* p = in_b(kEnBg, r.stem);
  // plural_transcription needs a non-empty transcription, so an absent one is kept as an empty
  // string and the line is written without it.
  const std::string t = p && p->value.get() ? usable_transcription(p->value.get()) : std::string();
  const std::string line =
      t.empty() ? strf("%s pl. of %s (M)\r\n", w.c_str(), r.stem.c_str())
                : strf("%s %s pl. of %s (M)\r\n", w.c_str(), plural_transcription(t).c_str(), r.stem.c_str());
  if (p) {
    r.writes.push_back({OutFile::s_root_found, line});
  } else {
    r.writes.push_back({OutFile::s_root_missing, line});
    r.writes.push_back({OutFile::s_root_missing_clean, r.stem + "\r\n"});
  }
  r.writes.push_back({OutFile::s_found_plus_missing, line});
  return r;
}

// Expects r.stem to be an accepted base. The three -s buttons force the kind whatever the
// definition says; the other two let the " n " and " v " labels decide. With "[kat] n x" as the
// definition of cat, cats becomes "cats pl. of cat [BULK]".
Result plural_or_third(Result r, const std::string& w, Button button) {
  const WordPair* p = in_m(kWlEnglish2, r.stem);
  const char* def = p && p->value ? p->value : nullptr;
  const bool verb = def && marks(def, " v ");
  const bool noun = def && marks(def, " n ");
  if (p)
    r.log.push_back(
        strf("v:%u, n:%u, %s %s\r\n", unsigned(verb), unsigned(noun), r.stem.c_str(), def ? def : ""));
  switch (button) {
    case Button::s_plural: return entry(std::move(r), w, Kind::plural);
    case Button::s_third: return entry(std::move(r), w, Kind::third);
    case Button::s_both: return entry(std::move(r), w, Kind::both);
    case Button::automatic:
    case Button::one: break;
  }
  if (noun && verb) {
    r.dispatch = true;
    return entry(std::move(r), w, Kind::both);
  }
  if (noun) return entry(std::move(r), w, Kind::plural);
  if (verb) return entry(std::move(r), w, Kind::third);
  if (def) {
    std::string message = strf("%s %s  MANUAL FIX, definition found, but NEITHER V NOR N, %s\r\n", w.c_str(),
                               r.stem.c_str(), def);
    return manual_fix(std::move(r), w, std::move(message), OutFile::no_v_n);
  }
  // Here the base is in wl_english2 but has no definition, which goes to a different review file
  // from a definition lacking both labels.
  if (p) {
    r.dispatch = true;
    std::string message =
        strf("%s %s  MANUAL FIX, FOUND in the engl2 dictionary, but no definition is available.\r\n",
             w.c_str(), r.stem.c_str());
    return manual_fix(std::move(r), w, std::move(message), OutFile::no_def);
  }
  // A base absent from wl_english2 gives no part of speech, so the entry is the bare word.
  return entry(std::move(r), w, Kind::bare);
}

Result s_form(const std::string& w, Button button) {
  const size_t n = w.size();
  Result r;
  // Words such as glass stop here, before any stem is tried. inflect guarantees 3 bytes, so n - 2
  // is in range.
  if (sxz(w[n - 2]))
    return rejected(std::move(r), strf("%s ends in s, but it's not a valid inflection. Removing %s.\r\n",
                                       w.c_str(), w.c_str()));
  Candidates c{w, w, r};
  std::string stem = c.take(w.substr(0, n - 1));
  if (!accepted(stem)) {
    // x refers to c.working, not to a copy: if the first take found a listed base, the ending
    // tests below read that base instead of the word. Each substr makes its own string before take
    // can overwrite working.
    const std::string& x = c.working;
    const size_t m = x.size();
    const char* the_case;
    // Reached only when cutting the bare s failed. boxes has m = 5, an e at 3 and an x at 2, so
    // "boxe" is followed by "box".
    if (m >= 4 && x[m - 2] == 'e' && sxz(x[m - 3])) {
      stem = c.take(x.substr(0, m - 2));
      the_case = " (case: -ses,-xes,-zes).";
    } else if (m >= 4 && ends(x, "oes")) {
      stem = c.take(x.substr(0, m - 2));
      the_case = " (case: -oes ).";
    } else if (m >= 5 && (ends(x, "ches") || ends(x, "shes"))) {
      stem = c.take(x.substr(0, m - 2));
      the_case = " (case: -ches, shes ).";
    } else if (m >= 5 && ends(x, "ies")) {
      // cities gives "cit" and then "city". A four-letter word such as ties has only the first
      // cut, "tie".
      stem = c.take(x.substr(0, m - 3) + "y");
      the_case = " (case: -y => -ies).";
    } else {
      return rejected(std::move(r), not_found_message(w, stem, "."));
    }
    // the_case is set in each branch that gets this far; the last branch has already returned.
    if (!accepted(stem)) return rejected(std::move(r), not_found_message(w, stem, the_case));
  }
  return plural_or_third(std::move(r), w, button);
}

// Cuts are tried from the shortest: baked gives "bake" by losing only the d, walked needs the loss
// of -ed. An i before -ed leads to the -y stem alone, so carried becomes "carry" and a miss there
// is final.
Result ed_form(const std::string& w) {
  const size_t n = w.size();
  Result r;
  Candidates c{w, w, r};
  std::string stem = c.take(w.substr(0, n - 1));
  if (!accepted(stem)) {
    if (w[n - 3] == 'i') {
      stem = c.take(w.substr(0, n - 3) + "y");
      if (!accepted(stem)) return rejected(std::move(r), not_found_message(w, stem, " (case: -y => -ied)."));
    } else {
      stem = c.take(w.substr(0, n - 2));
      if (!accepted(stem)) {
        const std::string& x = c.working;
        const size_t m = x.size();
        // stopped has failed as "stoppe" and "stopp"; with m = 7 the bytes at 4 and 3 are both p,
        // so the stem is cut to "stop". The length test keeps m - 4 in range.
        if (!(m >= 4 && x[m - 3] == x[m - 4]))
          return rejected(std::move(r), not_found_message(w, stem, " (case: - => -ed)."));
        stem = c.take(x.substr(0, m - 3));
        if (!accepted(stem)) return rejected(std::move(r), not_found_message(w, stem, " (case: -2 => -ed)."));
      }
    }
  }
  return entry(std::move(r), w, Kind::past);
}

// The plain cut comes first, so playing is settled as "play" before the y rule can see it.
Result ing_form(const std::string& w) {
  const size_t n = w.size();
  Result r;
  Candidates c{w, w, r};
  std::string stem = c.take(w.substr(0, n - 3));
  if (!accepted(stem)) {
    const std::string& x = c.working;
    const size_t m = x.size();
    // Exactly one of the three repairs is tried. dying gives "die", running with its equal bytes
    // at 3 and 2 gives "run", and making gives "make"; a doubled letter therefore never leads to a
    // try with -e.
    if (w[n - 4] == 'y') {
      stem = c.take(w.substr(0, n - 4) + "ie");
      if (!accepted(stem)) return rejected(std::move(r), not_found_message(w, stem, " (case: -y => -ing)."));
    } else if (m >= 5 && x[m - 4] == x[m - 5]) {
      stem = c.take(x.substr(0, m - 4));
      if (!accepted(stem)) return rejected(std::move(r), not_found_message(w, stem, " (case: -2 => -ing)."));
    } else {
      stem = c.take(w.substr(0, n - 3) + "e");
      if (!accepted(stem)) return rejected(std::move(r), not_found_message(w, stem, " (case: -e => -ing)."));
    }
  }
  return entry(std::move(r), w, Kind::present);
}

}  // namespace

// npos is the largest size_t, so the comparison also covers a missing blank or CR; with neither
// present the whole text is returned.
std::u16string first_word(std::u16string_view list) {
  const size_t cr = list.find(u'\r');
  const size_t blank = list.find(u' ');
  return std::u16string(list.substr(0, blank < cr ? blank : cr));
}

// -ness has to be tested before -s, because such a word also ends in s. The length limits keep the
// fixed offsets in the routines within the word. Endings are compared exactly, so DOGS matches
// none of them.
Result inflect(std::string_view word_view, Button button) {
  const std::string w(word_view);
  const size_t n = w.size();
  if (n >= 7 && ends(w, "ness")) return ness(w);
  if (n >= 5 && ends(w, "ly")) return ly(w);
  if (n >= 3 && ends(w, "s")) return s_form(w, button);
  if (n >= 5 && ends(w, "ed")) return ed_form(w);
  if (n >= 5 && ends(w, "ing")) return ing_form(w);
  Result r;
  r.outcome = Outcome::not_inflection;
  r.message = strf("%s not ending in \"s -ed or -ing\" or too short to be an inflection. Removing %s.\r\n",
                   w.c_str(), w.c_str());
  r.writes.push_back({OutFile::output, r.message});
  return r;
}

std::string usable_transcription(std::string_view value) {
  const size_t open = value.find('[');
  if (open == std::string_view::npos) return {};
  const size_t close = value.find(']', open + 1);
  if (close == std::string_view::npos) return {};
  // A position at or past the closing bracket reads as '\0', so "[A]" counts as an A without a D
  // and is refused.
  const char after = open + 1 < close ? value[open + 1] : '\0';
  const char next = open + 2 < close ? value[open + 2] : '\0';
  if (after == 'B' || (after == 'A' && next != 'D')) return {};
  return std::string(value.substr(open, close - open));
}

namespace {
bool stressed(std::string_view t) { return t.find('\'') != std::string_view::npos; }
// t must start with "[", since its first byte is replaced by "['" when no stress mark is present:
// "[gud" with "nis]" becomes "['gudnis]". A mark anywhere in t leaves it as it is.
std::string with_stress(std::string_view t, std::string_view suffix) {
  if (stressed(t)) return std::string(t) + std::string(suffix);
  return "['" + std::string(t.substr(1)) + std::string(suffix);
}
}  // namespace

std::string ness_transcription(std::string_view t) { return t.empty() ? "[]" : with_stress(t, "nis]"); }

std::string ly_transcription(std::string_view t) {
  if (t.empty()) return "[]";
  // A final l already supplies the l of -ly, so only the i is added.
  return with_stress(t, t.back() == 'l' ? "i]" : "li]");
}

std::string plural_transcription(std::string_view t) {
  const char last = t.empty() ? '\0' : t.back();
  const char before = t.size() >= 2 ? t[t.size() - 2] : '\0';
  const auto in = [](char c, std::string_view set) { return c != '\0' && set.find(c) != std::string_view::npos; };
  // z is the default and the first matching test wins: "[kat" gives "[kats]", "[dog" gives
  // "[dogz]" and "[dish" gives "[dishiz]", where the h counts only together with the s before it.
  const char* suffix = "z]";
  if (in(last, "fkpt") || last == kTheta) suffix = "s]";
  else if (in(last, "sz") || last == kEsh || last == kEzh || (in(last, "hH") && in(before, "cCsS"))) suffix = "iz]";
  return std::string(t) + suffix;
}

}  // namespace wb::inflection
