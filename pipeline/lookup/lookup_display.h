// The look-up display: a run over one English word or a short phrase shows
// the stretch of the English dictionary around it in the run's report
// pane (its line highlighted), the word's spellings in the dictionary
// window's hyphen panel, its entry and definitions in the information
// panes, logs the search and fills the tray balloon.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "pipeline/run/text_run.h"

namespace wb {

// Entries shown on each side of the key.
inline constexpr long kLookupHalf = 110;
// A key without a bracket must be shorter than this.
inline constexpr size_t kLookupKeyMax = 65;

inline constexpr std::string_view kSearchLogName = "search_log.txt";
inline constexpr std::string_view kSearchLogHeader = "//RECENT SEARCHES:\r\n\r\n";
// The log grows with every search: the dictionary pane shows at most its
// last 4 MiB.
inline constexpr std::int64_t kSearchLogShown = std::int64_t{4} << 20;

// The key of a look-up text, or empty when the text shows nothing: blanks
// squeezed and made "_", a bracketed transcription or label cut off, a long
// text without a bracket refused.
std::string lookup_key(std::string_view text, bool squeeze_first);

// A key found exactly: the previous one goes into the log (header first in
// an empty log) unless this key only grew from it; the key becomes
// previous_exact. The log is rewritten through a temporary file; a failed
// write keeps the old log and says so.
void log_exact_search(const std::filesystem::path& log, const std::string& key);

// The phase (PhaseId::lookup).
void lookup_display(TextRun& run);
void register_lookup_phase();

}  // namespace wb
