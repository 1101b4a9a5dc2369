// Runaway templates end: a request that goes beyond its work delivers what it
// rendered so far and reports it once; a value beyond the length limit is a
// failure of the clause that builds it; the next request starts with a full budget.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Navigation.h"
#include "data/QDBDatabaseUnit.h"

namespace vantrel {
namespace {

struct PageHost : IBrowserHost {
  std::string page;
  void DeliverToMainDocument(const std::string& html) override { page = html; }
  void DeliverToFrame(const std::string&, const std::string& html) override { page = html; }
  void OpenWithShell(const std::string&) override {}
};

class WorkBudgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantrel-budget-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/Select");
    std::string folder = dir_ + "/";
    for (char& c : folder)
      if (c == '/') c = '\\';
    nav_ = std::make_unique<TNavigationHandler>(folder, platform::RegionalSettings{}, host_);
    nav_->Engine.OnError = [this](const std::string& m) { errors_.push_back(m); };
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/Select/" + name, std::ios::binary) << text;
  }
  // The page body: what the page delivered between its prologue and its closing head.
  std::string Go(const std::string& page) {
    host_.page.clear();
    std::string url = "http://Select\\" + page;
    bool cancel = false;
    nav_->WebBrowser1BeforeNavigate2(url, "", cancel);
    const size_t css = host_.page.find("vantrel.css\">");
    const size_t head = host_.page.rfind("<head>");
    if (css == std::string::npos || head == std::string::npos) return "(no page) " + host_.page;
    return host_.page.substr(css + 13, head - css - 13);
  }

  std::string dir_;
  PageHost host_;
  std::unique_ptr<TNavigationHandler> nav_;
  std::vector<std::string> errors_;
};

TEST_F(WorkBudgetTest, TemplateIncludingItselfTwiceStopsAndTheNextRequestRuns) {
  // Without a bound on work this tree of includes has 2^150 leaves.
  Write("Bomb.qsp", "b<cfinclude template=\"Bomb.qsp\"><cfinclude template=\"Bomb.qsp\">");
  Write("Plain.qsp", "<cfloop index=\"i\" from=\"1\" to=\"3\">#i#</cfloop> plain");
  nav_->Engine.MaxWork = 5000000;
  const std::string body = Go("Bomb.qsp");
  EXPECT_EQ(body.rfind("b", 0), 0u);
  EXPECT_LT(nav_->Engine.Work, nav_->Engine.MaxWork + 1000000);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Rendering Stopped: the page takes more work than a page may take");

  errors_.clear();
  EXPECT_EQ(Go("Plain.qsp"), "123 plain\r\n");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(WorkBudgetTest, ValueGrowingInALoopEnds) {
  // A doubled value fails beyond the length limit and the clause gives the empty
  // text; a value tripled with each of a million passes exhausts the request.
  Write("Double.qsp",
        "<cfset x = \"abcdefgh\"><cfloop index=\"i\" from=\"1\" to=\"10\"><cfset x = x & x & \"\">"
        "<cfoutput>#len(x)# </cfoutput></cfloop>");
  Write("Triple.qsp",
        "<cfset y = \"ab\"><cfloop index=\"i\" from=\"1\" to=\"1000000\"><cfset y = \"#y##y##y#\">"
        "</cfloop><cfoutput>[#len(y)#]</cfoutput>after");
  nav_->Engine.MaxValueLength = 1024;
  EXPECT_EQ(Go("Double.qsp"), "16 32 64 128 256 512 1024 0 0 0 \r\n");

  nav_->Engine.MaxValueLength = 1 << 20;
  nav_->Engine.MaxWork = 20000000;
  EXPECT_EQ(Go("Triple.qsp"), "");
  EXPECT_LE(nav_->Engine.LoopPasses, 100000);
  ASSERT_FALSE(errors_.empty());
  EXPECT_EQ(errors_.back(), "Rendering Stopped: the page takes more work than a page may take");
}

TEST_F(WorkBudgetTest, QueryReadsNoMoreRowsThanTheRequestMayTake) {
  TDataModule1 data;
  nav_->Engine.Session = &data.Session;
  std::ofstream(dir_ + "/empty.db");  // an empty file is an empty database
  std::string db = dir_ + "/empty.db";
  for (char& c : db)
    if (c == '/') c = '\\';
  const std::string open = "<cfset r = dbsetfile(\"Project\", \"" + db + "\")>";
  // Two million rows of a few bytes: read whole, far beyond the request's work.
  Write("Many.qsp", open +
                        "<cfquery name=\"q\" datasource=\"Project\">WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                        "SELECT x + 1 FROM c WHERE x < 2000000) SELECT x, 'abc' AS y FROM c</cfquery>after");
  Write("Few.qsp", open +
                       "<cfquery name=\"q\" datasource=\"Project\">WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                       "SELECT x + 1 FROM c WHERE x < 3) SELECT x FROM c</cfquery><cfoutput query=\"q\">#x#</cfoutput>");
  nav_->Engine.MaxWork = 5000000;
  EXPECT_EQ(Go("Many.qsp"), "");
  EXPECT_LT(nav_->Engine.Work, nav_->Engine.MaxWork + 100000);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Rendering Stopped: the page takes more work than a page may take");

  errors_.clear();
  EXPECT_EQ(Go("Few.qsp"), "123\r\n");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace vantrel
