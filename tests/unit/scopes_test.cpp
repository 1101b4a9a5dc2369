// Scopes, name resolution and quote stripping, where a page cannot show the result:
// IsDefined, DeleteVariable, the list rules and the error reports.
#include <gtest/gtest.h>

#include "engine/TPBaseTag.h"

namespace vantrel {
namespace {

class ScopesTest : public ::testing::Test {
 protected:
  TEngine engine{"\\app\\", platform::RegionalSettings{}};
  TStringList app;
  TCookieList cookies;
  TQueryList queries;
  // Collects each message the engine reports through OnError.
  std::vector<std::string> errors;

  // The error hook is set before the page is created so that reports made during creation are
  // caught. The path may carry a query string.
  std::unique_ptr<TPBaseTag> Page(const char* path = "\\nowhere\\p.qsp") {
    engine.OnError = [this](const std::string& m) { errors.push_back(m); };
    return TPBaseTag::CreatePage(engine, path, nullptr, &app, &cookies, &queries);
  }
};

// The rows show that a double-quoted value keeps its inner single quotes while a single-quoted
// value loses its inner double quotes, and spaces inside the quotes stay.
TEST(StripQuotes, Table) {
  const std::pair<const char*, const char*> rows[] = {
      {"", ""},           {"  abc \r\n", "abc"}, {"'abc'", "abc"},   {"\"abc\"", "abc"},
      {"\"'a'\"", "'a'"}, {"'\"a\"'", "a"},      {"'''", ""},        {"''x", "x"},
      {"\"a\" b\"", "a\" b"}, {" ' x ' ", " x "},
  };
  for (const auto& [in, out] : rows) {
    SCOPED_TRACE(in);
    EXPECT_EQ(StripQuotes(in), out);
  }
}

TEST(ListRules, EmptyValueRemovesExistingLineButKeepsNewOne) {
  TStringList l;
  // An empty value for a name not yet present still adds the line "Y=".
  l.SetValue("Y", "");
  EXPECT_TRUE(l.HasName("y"));
  EXPECT_EQ(l.Text(), "Y=\r\n");
  l.SetValue("y", "1");
  EXPECT_EQ(l.Value("Y"), "1");
  // An empty value for a name already present removes its line instead.
  l.SetValue("y", "");
  EXPECT_FALSE(l.HasName("y"));
  // AddLine does not look for an existing name, so both lines are kept.
  l.AddLine("a=1");
  l.AddLine("A=2");
  EXPECT_EQ(l.Value("a"), "1");  // the first line with a name wins
}

TEST_F(ScopesTest, ResolveAndDefine) {
  // The query string supplies id=7, which is seen once no row column hides it.
  auto page = Page("\\nowhere\\p.qsp?x=5&id=7");
  page->SetVariable("X", "1");
  EXPECT_EQ(page->GetValue("x", false), "1");
  EXPECT_EQ(page->GetValue("'x'", false), "1");
  // With the second argument true the value comes back quoted; "#x#" and "'x'" resolve like "x".
  EXPECT_EQ(page->GetValue("#x#", true), "\"1\"");
  EXPECT_EQ(page->GetValue("nosuch", true), "\"\"");
  EXPECT_TRUE(page->IsDefined("x"));
  EXPECT_FALSE(page->IsDefined("(1+2)"));  // never evaluated as a clause

  page->SetVariable("session.LangID", "2");
  // Names match without regard to case.
  EXPECT_EQ(page->GetValue("application.langid", false), "2");
  EXPECT_TRUE(page->IsDefined("session.langid"));
  page->SetVariable("cookie.c", "v");
  // Setting a cookie through SetVariable does not make IsDefined report it.
  EXPECT_FALSE(page->IsDefined("cookie.c"));

  // A column of the current row hides a page variable unless the column is empty.
  engine.CurrentRow = std::make_unique<TStringList>();
  engine.CurrentRow->Add("id", "row");
  engine.CurrentRow->Add("x", "");
  EXPECT_EQ(page->GetValue("id", false), "row");
  // The row's x column is empty, so the page variable "1" shows through.
  EXPECT_EQ(page->GetValue("x", false), "1");
  engine.CurrentRow.reset();
  // With the row gone, id falls back to the query-string value.
  EXPECT_EQ(page->GetValue("id", false), "7");
}

TEST_F(ScopesTest, DeleteVariable) {
  auto page = Page();
  page->SetVariable("x", "1");
  page->SetVariable("session.s", "1");
  cookies.Add("c", "1");
  EXPECT_FALSE(page->DeleteVariable("x"));  // a plain name deletes nothing
  EXPECT_TRUE(page->DeleteVariable("local.x"));
  EXPECT_FALSE(page->IsDefined("x"));
  // application.s deletes the value stored as session.s, the same entry seen by lookup.
  EXPECT_TRUE(page->DeleteVariable("application.s"));
  EXPECT_TRUE(page->DeleteVariable("cookie.c"));
  // The cookie is already gone, so the second delete reports false.
  EXPECT_FALSE(page->DeleteVariable("cookie.c"));
  EXPECT_FALSE(page->DeleteVariable(""));
}

TEST_F(ScopesTest, IsParamDefinedTreatsBlankAsMissing) {
  auto page = Page();
  // A value of spaces only counts as missing for IsParamDefined.
  page->SetVariable("blank", "  ");
  page->SetVariable("full", "v");
  EXPECT_EQ(page->IsParamDefined("blank"), "false");
  EXPECT_EQ(page->IsParamDefined("'full'"), "true");
  EXPECT_EQ(page->IsParamDefined("missing"), "false");
}

TEST_F(ScopesTest, MissingScopeIsReportedNotFatal) {
  // A page made without the run-wide lists.
  engine.OnError = [this](const std::string& m) { errors.push_back(m); };
  // Both the application list and the cookie list are null.
  auto page = TPBaseTag::CreatePage(engine, "\\nowhere\\p.qsp", nullptr, nullptr, nullptr, &queries);
  EXPECT_EQ(page->GetValue("session.x", true), "\"\"");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Get Variable Error: Variable = session.x");
  EXPECT_FALSE(page->IsDefined("session.x"));
  // No report is checked here; errors.back at the next check comes from the delete.
  page->SetVariable("session.x", "1");  // ignored
  EXPECT_FALSE(page->DeleteVariable("cookie.x"));
  EXPECT_EQ(errors.back(), "Delete Variable Error: Variable = cookie.x");
}

TEST_F(ScopesTest, QueryStringEntriesAndReferrer) {
  auto page = Page("\\nowhere\\Sub\\Page.qsp?a=1");
  // The folder keeps its trailing backslash, and the query string is left out of both the folder
  // and the file name.
  EXPECT_EQ(page->GetFolder(), "\\nowhere\\Sub\\");
  EXPECT_EQ(page->GetFileName(), "Page.qsp");
  // Creating the page records the path without its query as referrer and the query string as
  // cgiformdata in the application list.
  EXPECT_EQ(app.Value("referrer"), "\\nowhere\\Sub\\Page.qsp");
  EXPECT_EQ(app.Value("cgiformdata"), "a=1");
  auto second = Page("\\nowhere\\Other.qsp");
  EXPECT_FALSE(app.HasName("cgiformdata"));  // the empty query string removes the entry
}

}  // namespace
}  // namespace vantrel
