/*
 * Compiles patterns with PCRE2 and replaces their matches in UTF-16 text. The library is bound
 * once into a table of function pointers that every call goes through. A Regex keeps the compiled
 * code, the match data and a context with the limits: compile must succeed before replace_all does
 * any work, and each match leaves its offsets in the match data, where expand reads them to fill
 * in the template. Because that match data is shared and overwritten, one Regex must not run two
 * replacements at once.
 */
#include "murcli/regex.h"

// Must come before the header, which uses it to map the plain names to their 16-bit forms.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <vector>

#include "murcli/rule_dictionary.h"
#include "murcli/icu_library.h"
#include "platform/shared_library.h"

namespace wb::murcli {
namespace {

// PCRE2 is opened when the first pattern is made rather than at every
// start: only the pronunciation dictionaries' rules need it. Its names are
// macros for the 16-bit ones, which the members take.
#define WB_PCRE2_FUNCTIONS(X)                                                                                   \
  X(pcre2_code_free) X(pcre2_compile) X(pcre2_get_error_message) X(pcre2_get_ovector_count)                     \
  X(pcre2_get_ovector_pointer) X(pcre2_jit_compile) X(pcre2_match) X(pcre2_match_context_create)                \
  X(pcre2_match_context_free) X(pcre2_match_data_create_from_pattern) X(pcre2_match_data_free)                  \
  X(pcre2_set_depth_limit) X(pcre2_set_match_limit) X(pcre2_substring_number_from_name)

// One pointer for each listed function, typed from the header's own declaration, so a function
// added to the list is declared and bound together.
struct Pcre2 {
#define WB_PCRE2_MEMBER(name) decltype(&::name) name = nullptr;
  WB_PCRE2_FUNCTIONS(WB_PCRE2_MEMBER)
#undef WB_PCRE2_MEMBER
};

#define WB_PCRE2_STRING(name) #name
// The extra step lets the argument expand before it is made a string, so pcre2_compile yields
// "pcre2_compile_16".
#define WB_PCRE2_NAME(name) WB_PCRE2_STRING(name)  // the 16-bit name

Pcre2 bind_pcre2() {
  // Static, so that the library object lives on after the pointers taken from it are returned.
  static platform::SharedLibrary library("libpcre2-16.so.0");
  Pcre2 api;
#define WB_PCRE2_BIND(name) library.bind(WB_PCRE2_NAME(name), api.name);
  WB_PCRE2_FUNCTIONS(WB_PCRE2_BIND)
#undef WB_PCRE2_BIND
  exit_unless_bound(library);
  return api;
}

// The first call binds, and later ones reuse the table. Constructing a Regex is enough to trigger
// it, since Impl creates its match context through this function.
const Pcre2& pcre2() {
  static const Pcre2 api = bind_pcre2();
  return api;
}

struct CodeDeleter {
  void operator()(pcre2_code* c) const { pcre2().pcre2_code_free(c); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* m) const { pcre2().pcre2_match_data_free(m); }
};
struct ContextDeleter {
  void operator()(pcre2_match_context* m) const { pcre2().pcre2_match_context_free(m); }
};

std::string pcre_message(int code) {
  PCRE2_UCHAR16 buf[256];
  // A negative n means that no full message was written; the loop then does not run and the result
  // is empty.
  int n = pcre2().pcre2_get_error_message(code, buf, 256);
  std::string out;
  for (int i = 0; i < n; ++i) out.push_back(buf[i] < 0x80 ? static_cast<char>(buf[i]) : '?');
  return out;
}

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// The context and limits belong to the object and survive a new compile, while code and match are
// replaced together, as the match data is sized for its pattern.
struct Regex::Impl {
  std::unique_ptr<pcre2_code, CodeDeleter> code;
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> match;
  std::unique_ptr<pcre2_match_context, ContextDeleter> context{pcre2().pcre2_match_context_create(nullptr)};
  uint32_t match_limit = kRegexMatchLimit;
  uint32_t depth_limit = kRegexDepthLimit;

  void apply_limits() {
    pcre2().pcre2_set_match_limit(context.get(), match_limit);
    pcre2().pcre2_set_depth_limit(context.get(), depth_limit);
  }

  // Appends the expansion of tmpl for the current match.
  void expand(std::u16string& out, std::u16string_view subject, std::u16string_view tmpl) const {
    // Offsets come in pairs, start and end of each group, and count from the start of subject,
    // which must therefore be the very text just matched.
    const PCRE2_SIZE* ov = pcre2().pcre2_get_ovector_pointer(match.get());
    const uint32_t pairs = pcre2().pcre2_get_ovector_count(match.get());
    auto group = [&](uint32_t n) {
      // A group that does not exist or took no part in the match expands to nothing.
      if (n >= pairs || ov[2 * n] == PCRE2_UNSET) return;
      out.append(subject.substr(ov[2 * n], ov[2 * n + 1] - ov[2 * n]));
    };
    for (size_t i = 0; i < tmpl.size(); ++i) {
      const char16_t c = tmpl[i];
      if (c != u'$' || i + 1 >= tmpl.size()) {
        out.push_back(c);
        continue;
      }
      const char16_t d = tmpl[i + 1];
      if (d == u'$') {
        out.push_back(u'$');
        ++i;
      } else if (d == u'&') {
        group(0);
        ++i;
      } else if (is_digit(d)) {
        // All the digits are taken, so "$12" is group 12 and not group 1 followed by "2". The
        // bound keeps n from overflowing: in "$1234567" reading stops at 123456 and the "7" stays
        // as text.
        uint32_t n = 0;
        size_t j = i + 1;
        while (j < tmpl.size() && is_digit(tmpl[j]) && n < 100000) n = n * 10 + (tmpl[j++] - u'0');
        group(n);
        i = j - 1;
      } else if (d == u'{') {
        size_t close = tmpl.find(u'}', i + 2);
        // With no closing brace, or nothing inside, the "$" is plain text and the rest is copied
        // as it stands.
        if (close == std::u16string_view::npos || close == i + 2) {
          out.push_back(c);
          continue;
        }
        std::u16string_view name = tmpl.substr(i + 2, close - i - 2);
        bool numeric = true;
        uint32_t n = 0;
        for (char16_t k : name) {
          numeric = numeric && is_digit(k) && n < 100000;
          if (numeric) n = n * 10 + (k - u'0');
        }
        if (!numeric) {
          // The lookup needs a zero-terminated name, which a view into the template is not.
          std::u16string z(name);
          int num = pcre2().pcre2_substring_number_from_name(code.get(), reinterpret_cast<PCRE2_SPTR>(z.c_str()));
          // An unknown name is left in the output as written, "$" and braces included.
          if (num < 0) {
            out.push_back(c);
            continue;
          }
          n = static_cast<uint32_t>(num);
        }
        group(n);
        i = close;
      } else {
        out.push_back(c);
      }
    }
  }
};

Regex::Regex() : impl_(std::make_unique<Impl>()) { impl_->apply_limits(); }
Regex::~Regex() = default;
// A moved-from Regex has no impl_, so it may only be assigned to or destroyed; even valid() reads
// through it.
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::compile(std::u16string_view pattern, bool ignore_case) {
  error_.clear();
  // The old pattern goes first, so a failed compile leaves valid() false and not the former
  // pattern in force.
  impl_->code.reset();
  impl_->match.reset();
  // PCRE2_MATCH_INVALID_UTF lets a text with a lone surrogate be searched, where PCRE2 would
  // otherwise report an error.
  uint32_t options = PCRE2_MULTILINE | PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (ignore_case) options |= PCRE2_CASELESS;
  int err = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2().pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &err,
                                   &offset, nullptr);
  if (!code) {
    error_ = pcre_message(err) + " at offset " + std::to_string(offset);
    return false;
  }
  impl_->code.reset(code);
  pcre2().pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when JIT is missing
  impl_->match.reset(pcre2().pcre2_match_data_create_from_pattern(code, nullptr));
  return true;
}

bool Regex::valid() const { return impl_->code != nullptr; }

void Regex::set_limits(uint32_t match_limit, uint32_t depth_limit) {
  impl_->match_limit = match_limit;
  impl_->depth_limit = depth_limit;
  impl_->apply_limits();
}

// True means no error, even when nothing matched. The result is built in out and text is assigned
// only at the end, so a failure midway leaves text whole, and subject stays valid throughout. With
// pattern "b+" and template "($&)", "abbc" gives "a", "(bb)" and the tail "c".
bool Regex::replace_all(std::u16string& text, std::u16string_view tmpl, bool case_escapes) {
  if (!valid()) return false;
  // Escapes are decoded before the groups are filled in, so a backslash in matched text is not
  // taken for one of these escapes.
  const std::u16string decoded = decode_template_escapes(tmpl);
  std::u16string out;
  size_t copied = 0, start = 0;
  bool changed = false;
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  while (start <= text.size()) {
    int rc = pcre2().pcre2_match(impl_->code.get(), subject, text.size(), start, 0, impl_->match.get(),
                         impl_->context.get());
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      error_ = rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT
                   ? "pattern stopped by the match limit"
                   : pcre_message(rc);
      return false;
    }
    const PCRE2_SIZE* ov = pcre2().pcre2_get_ovector_pointer(impl_->match.get());
    const size_t ms = ov[0], me = ov[1];
    if (me <= ms) {  // empty matches are passed over
      // The search must move on or it would find the same empty match forever. The next line steps
      // over the second half of a surrogate pair, so that it does not begin inside a character.
      start = ms + 1;
      if (start < text.size() && (text[start] & 0xFC00) == 0xDC00 && (text[start - 1] & 0xFC00) == 0xD800) ++start;
      continue;
    }
    out.append(text, copied, ms - copied);
    if (case_escapes) {
      // Expanded apart from out, so that the case escapes act on this one replacement and not on
      // text already written.
      std::u16string piece;
      impl_->expand(piece, text, decoded);
      out += ApplyCaseEscapes(piece);
    } else {
      impl_->expand(out, text, decoded);
    }
    copied = start = me;
    changed = true;
  }
  if (!changed) return true;
  out.append(text, copied, std::u16string::npos);
  text = std::move(out);
  return true;
}

// A pair of backslashes is consumed together, so two backslashes and an "n" give one backslash and
// the letter, not a line break. A backslash at the very end is kept.
std::u16string decode_template_escapes(std::u16string_view t) {
  std::u16string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != u'\\' || i + 1 >= t.size()) {
      out.push_back(t[i]);
      continue;
    }
    char16_t c = 0;
    switch (t[i + 1]) {
      case u'\\': c = u'\\'; break;
      case u'n': c = u'\n'; break;
      case u'r': c = u'\r'; break;
      case u't': c = u'\t'; break;
      case u'f': c = u'\f'; break;
      case u'v': c = u'\v'; break;
      case u'a': c = u'\a'; break;
      case u'e': c = 0x1B; break;
      default: break;
    }
    // Zero marks an escape not known here: the backslash is kept and the letter follows on the
    // next turn, so "\q" passes unchanged.
    if (c == 0) {
      out.push_back(t[i]);
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace wb::murcli
