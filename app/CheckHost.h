// `vantrel check`: finds mistakes in templates without running them. Every template
// is parsed by the engine's own parser (what the parser drops or cannot close is an
// error there), and the tree it builds is walked for what would fail or pass
// unnoticed when the page runs: calls of functions that do not exist or with a
// wrong number of arguments, templates and pages that are not there, databases no
// query can reach, attributes no tag reads, names a set tag stores as text, posted
// forms and text saved in the wrong character set.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct TCheckOptions {
  std::string AppDir;
  // Files or folders to check, relative to the current folder; none: the whole
  // application folder.
  std::vector<std::string> Paths;
};

// Writes one line per finding and a summary line to out, usage problems to err.
// Returns 0 when nothing is an error, 1 when something is, 2 for bad usage (a
// missing application folder, a path that does not exist).
int RunCheck(const TCheckOptions& options, std::ostream& out, std::ostream& err);

// The edit distance of two names without regard to letter case: each inserted,
// deleted or replaced character, and each swap of two neighbours, counts one.
size_t EditDistance(std::string_view a, std::string_view b);

// The candidate closest to name when it is close enough to be a misspelling of it
// (at most two edits, and at most one edit per three characters); the empty text
// otherwise, and for a name that is itself a candidate.
std::string_view ClosestName(std::string_view name, const std::vector<std::string_view>& candidates);

}  // namespace vantrel
