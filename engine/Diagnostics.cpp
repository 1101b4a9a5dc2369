// Diagnostics for template authors; see Diagnostics.h.
#include "engine/Diagnostics.h"

#include "engine/Strings.h"
#include "platform/FileSystem.h"

namespace vantrel {

std::string FormatDiagnostic(const TDiagnostic& d) {
  std::string line = d.File + ":" + std::to_string(d.Line) + ":" + std::to_string(d.Column) + ": ";
  // A severity outside the three cases gets no label.
  switch (d.Severity) {
    case TSeverity::Error:
      line += "error: ";
      break;
    case TSeverity::QueryError:
      line += "query-error: ";
      break;
    case TSeverity::Warning:
      line += "warning: ";
      break;
  }
  // One line per diagnostic: the line breaks inside a message (argument lists
  // carry CR LF) are written as escapes.
  for (char c : d.Message) {
    // CR and LF become the two-character escapes \r and \n.
    if (c == '\r')
      line += "\\r";
    else if (c == '\n')
      line += "\\n";
    else
      line += c;
  }
  if (!d.Rule.empty()) line += " [" + d.Rule + "]";
  return line;
}

void LineAndColumn(std::string_view text, size_t offset, int& line, int& column) {
  // An offset past the end is clamped and gives the position just after the last byte.
  if (offset > text.size()) offset = text.size();
  line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    const char c = text[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  }
  column = static_cast<int>(offset - lineStart) + 1;
}

std::string AuthorPath(std::string_view appFolder, std::string_view enginePath) {
  std::string path(enginePath);
  // A path outside the folder is kept whole; only the folder prefix is removed.
  if (!appFolder.empty() && path.size() >= appFolder.size() &&
      SameText(std::string_view(path).substr(0, appFolder.size()), appFolder))
    path.erase(0, appFolder.size());
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string AuthorFile(std::string_view appFolder, std::string_view enginePath) {
  std::string onDisk = platform::ToHostPath(enginePath).string();
  for (char& c : onDisk)
    if (c == '/') c = '\\';
  return AuthorPath(appFolder, onDisk);
}

bool LooksLikeVariableName(std::string_view name) {
  if (name.empty()) return false;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  // A leading digit or dot, or a trailing dot, rules the name out. "q.name" passes; "a b" and "x."
  // do not.
  if (!letter(name.front()) || name.back() == '.') return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '.') return false;
  return true;
}

void TDiagnosticLog::Report(const TDiagnostic& d) {
  // Warnings are told apart by file, line, column and message; the rule is not part of the key.
  // Errors and query errors are always kept and written.
  if (d.Severity == TSeverity::Warning && !Warned_.emplace(d.File, d.Line, d.Column, d.Message).second) return;
  Page_.push_back(d);
  if (Write_) Write_(FormatDiagnostic(d));
}

void TDiagnosticLog::BeginPage() {
  // Clearing Warned_ lets a warning silenced on the last page be written again on this one.
  Page_.clear();
  Warned_.clear();
}

}  // namespace vantrel
