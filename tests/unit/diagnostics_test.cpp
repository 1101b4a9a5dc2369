// The pieces of a located diagnostic: line and column of an offset over every kind of
// line end, the author's path, the one-line form, and a warning written once per page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Diagnostics.h"

namespace vantrel {
namespace {

TEST(DiagnosticsTest, LineAndColumnOverEveryLineEnd) {
  struct Case {
    std::string Text;
    size_t Offset;
    int Line, Column;
  };
  const std::vector<Case> cases = {
      {"abc", 0, 1, 1},          {"abc", 2, 1, 3},           {"ab\r\ncd", 4, 2, 1}, {"ab\r\ncd", 5, 2, 2},
      {"ab\rcd", 3, 2, 1},       {"ab\ncd\nef", 7, 3, 2},    {"\r\n\r\nx", 4, 3, 1}, {"ab\r\n", 2, 1, 3},
      {"abc", 99, 1, 4},  // past the end: the end of the text
  };
  for (const Case& c : cases) {
    int line = 0, column = 0;
    LineAndColumn(c.Text, c.Offset, line, column);
    EXPECT_EQ(line, c.Line) << c.Offset;
    EXPECT_EQ(column, c.Column) << c.Offset;
  }
}

TEST(DiagnosticsTest, AuthorPathIsRelativeToTheApplicationFolder) {
  EXPECT_EQ(AuthorPath("\\srv\\app\\", "\\srv\\app\\Select\\Index.qsp"), "Select/Index.qsp");
  EXPECT_EQ(AuthorPath("\\srv\\app\\", "\\SRV\\App\\Select\\a.cfm"), "Select/a.cfm");
  EXPECT_EQ(AuthorPath("\\srv\\app\\", "\\elsewhere\\a.cfm"), "/elsewhere/a.cfm");
}

TEST(DiagnosticsTest, OneLinePerDiagnostic) {
  TDiagnostic d{"Select/a.qsp", 3, 7, TSeverity::Error, "Fn: left(\"abc\"\r\n)", ""};
  EXPECT_EQ(FormatDiagnostic(d), "Select/a.qsp:3:7: error: Fn: left(\"abc\"\\r\\n)");
  d.Severity = TSeverity::QueryError;
  d.Message = "no such table";
  EXPECT_EQ(FormatDiagnostic(d), "Select/a.qsp:3:7: query-error: no such table");
  d.Severity = TSeverity::Warning;
  d.Rule = "unknown-tag";
  EXPECT_EQ(FormatDiagnostic(d), "Select/a.qsp:3:7: warning: no such table [unknown-tag]");
}

TEST(DiagnosticsTest, LogWritesARepeatedWarningOncePerPage) {
  std::vector<std::string> lines;
  TDiagnosticLog log([&lines](const std::string& line) { lines.push_back(line); });
  const TDiagnostic warning{"a.qsp", 1, 2, TSeverity::Warning, "x is not defined", "undefined-variable"};
  const TDiagnostic error{"a.qsp", 1, 2, TSeverity::Error, "Fn: len()", ""};
  for (int pass = 0; pass < 3; ++pass) {
    log.Report(warning);
    log.Report(error);  // messages of the error hooks are all written
  }
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_EQ(log.Page().size(), 4u);
  log.BeginPage();
  EXPECT_TRUE(log.Page().empty());
  log.Report(warning);
  EXPECT_EQ(lines.size(), 5u);
}

}  // namespace
}  // namespace vantrel
