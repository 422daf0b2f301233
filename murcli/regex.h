// Regular expressions of the pronunciation dictionaries, over UTF-16 text
// (PCRE2, 16-bit). Patterns are compiled once, multi-line ("^" and "$" match
// at line breaks), with Unicode character properties. Every match runs under
// a match limit, so a pattern that would backtrack without end fails with an
// error instead of hanging the run.
//
// Replacement templates: "$n" (one or more digits), "${n}" or "${name}" give
// a group, "$&" and "$0" the whole match, "$$" a dollar sign; a group that
// did not take part gives nothing; any other "$" is copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace wb::murcli {

inline constexpr uint32_t kRegexMatchLimit = 1'000'000;
inline constexpr uint32_t kRegexDepthLimit = 10'000;

class Regex {
 public:
  Regex();
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // Compiles the pattern; false with error() set when it is invalid.
  bool compile(std::u16string_view pattern, bool ignore_case);
  bool valid() const;
  const std::string& error() const { return error_; }

  // Replaces every non-empty match, left to right, with the template. The
  // template's escapes are decoded first (decode_template_escapes); with
  // case_escapes each expansion then goes through ApplyCaseEscapes. False
  // (and error() set, text untouched) when the match limit or another matching
  // error stops the search.
  bool replace_all(std::u16string& text, std::u16string_view tmpl, bool case_escapes);

  // Limits of this object (defaults above).
  void set_limits(uint32_t match_limit, uint32_t depth_limit);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

// The engine's own escape decoding of a template: "\\" gives one backslash;
// "\n", "\r", "\t", "\f", "\v", "\a", "\e" give their control characters;
// any other backslash is copied with what follows.
std::u16string decode_template_escapes(std::u16string_view tmpl);

}  // namespace wb::murcli
