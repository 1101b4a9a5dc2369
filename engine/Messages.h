// The engine's fixed message texts, composed in one place. Every failure the engine
// reports to its error hooks is one of these; the texts are part of what a host
// shows (`vantrel render --errors`), so they change only here and only on purpose.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::messages {

// A clause that could not be evaluated: its element list as text and the number of
// elements it had.
inline std::string ClauseResults(std::string_view text, std::size_t elementCount) {
  return "Error Parsing Clause Results, text = " + std::string(text) + "; element count = " +
         std::to_string(elementCount);
}

// A failure of the database or of a result set, with the query it concerns; detail
// continues the message where the site has more to say (", In File ...").
inline std::string InQuery(std::string_view what, std::string_view query, std::string_view detail = {}) {
  return std::string(what) + "  In Query: " + std::string(query) + std::string(detail);
}

// A built-in that failed: its label and the text of its argument list.
inline std::string Function(std::string_view label, std::string_view argumentList) {
  return "Fn: " + std::string(label) + "(" + std::string(argumentList) + ")";
}

// A built-in that failed, with what its arguments were read as.
inline std::string FunctionCalledAs(std::string_view label, std::string_view argumentList, std::string_view calledAs) {
  return Function(label, argumentList) + " called as (" + std::string(calledAs) + ")";
}

inline std::string GetVariable(std::string_view name) {
  return "Get Variable Error: Variable = " + std::string(name);
}

inline std::string DeleteVariable(std::string_view name) {
  return "Delete Variable Error: Variable = " + std::string(name);
}

inline constexpr std::string_view kRenderingStopped = "Rendering Stopped: the page takes more work than a page may take";

}  // namespace vantrel::messages
