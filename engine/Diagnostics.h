// Diagnostics for template authors: the engine's messages and the outcomes it passes
// over in silence, each with the place in a template file it comes from, in the form
// editors and build tools read ("FILE:LINE:COLUMN: error: MESSAGE").
//
// The engine's own behaviour does not depend on them: its error hooks still receive
// exactly the messages they always did. A host that wants the author's view gives
// the engine a sink (TEngine::Diagnostics), and the engine then also hands every
// message to the sink with its place, and reports as warnings what it otherwise
// drops without a word (a missing template, an unknown function, a variable read
// where it is not defined, a tag the parser cannot recognise, ...).
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace vantrel {

enum class TSeverity : unsigned char { Error, QueryError, Warning };

struct TDiagnostic {
  // The template's path relative to the application folder, with "/" separators
  // (an absolute path when the template lies outside the folder).
  std::string File;
  int Line = 1;
  int Column = 1;
  TSeverity Severity = TSeverity::Error;
  std::string Message;
  // The short name of the check that found it; warnings and checker findings only.
  std::string Rule;
};

// Warnings and checker findings, by the short names shown with them.
namespace rules {
inline constexpr std::string_view kMissingFile = "missing-file";
inline constexpr std::string_view kUnknownFunction = "unknown-function";
inline constexpr std::string_view kArgumentCount = "argument-count";
inline constexpr std::string_view kUndefinedVariable = "undefined-variable";
inline constexpr std::string_view kUnknownDatasource = "unknown-datasource";
inline constexpr std::string_view kTagNameBreak = "tag-name-break";
inline constexpr std::string_view kUnclosedTag = "unclosed-tag";
inline constexpr std::string_view kUnknownTag = "unknown-tag";
inline constexpr std::string_view kUnclosedHash = "unclosed-hash";
inline constexpr std::string_view kStrayClosingTag = "stray-closing-tag";
inline constexpr std::string_view kElseOutsideIf = "else-outside-if";
inline constexpr std::string_view kUnknownAttribute = "unknown-attribute";
inline constexpr std::string_view kLiteralName = "literal-name";
inline constexpr std::string_view kPostForm = "post-form";
inline constexpr std::string_view kUtf8Text = "utf8-text";
}  // namespace rules

// "FILE:LINE:COLUMN: error: MESSAGE", "query-error:" or "warning:" likewise; a rule
// is shown after the message in brackets.
std::string FormatDiagnostic(const TDiagnostic& d);

// The line and column (both from 1, the column counted in bytes) of offset in a
// template text. A line ends at CR LF, a lone CR or a lone LF.
void LineAndColumn(std::string_view text, size_t offset, int& line, int& column);

// An engine path as the author knows it: relative to the application folder (engine
// form, ending in "\"), with "/" separators.
std::string AuthorPath(std::string_view appFolder, std::string_view enginePath);

// AuthorPath of the file as it is named on disk: a path whose components match the
// files only without regard to case (a page requested as "http://select/index.qsp")
// is shown with the names the author gave the files.
std::string AuthorFile(std::string_view appFolder, std::string_view enginePath);

// Whether a name read where it is not defined is worth a warning: a variable name as
// authors write them (letters, digits, "_", and "." between scope or query and name),
// not a clause or a text that merely stands where a name could.
bool LooksLikeVariableName(std::string_view name);

// Where the engine hands its diagnostics.
class TDiagnosticSink {
 public:
  virtual ~TDiagnosticSink() = default;
  virtual void Report(const TDiagnostic& d) = 0;
  // The host starts building a new page.
  virtual void BeginPage() {}
};

// The sink of the hosts: writes each diagnostic as a line and keeps those of the
// page being built. A warning repeated at the same place for the same reason (a
// name read in every pass of a loop) is written once per page.
class TDiagnosticLog : public TDiagnosticSink {
 public:
  using Writer = std::function<void(const std::string& line)>;
  explicit TDiagnosticLog(Writer write) : Write_(std::move(write)) {}

  void Report(const TDiagnostic& d) override;
  // A new page: the kept diagnostics and the repeated-warning memory start afresh.
  void BeginPage() override;
  // The diagnostics since BeginPage, in order.
  const std::vector<TDiagnostic>& Page() const { return Page_; }

 private:
  Writer Write_;
  std::vector<TDiagnostic> Page_;
  std::set<std::tuple<std::string, int, int, std::string>> Warned_;
};

}  // namespace vantrel
