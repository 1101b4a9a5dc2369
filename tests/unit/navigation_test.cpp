// The navigation handler's decisions: URL classes, mapping to engine paths, the
// history and its back steps, and the two kinds of delivery.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Navigation.h"
#include "platform/FileSystem.h"

namespace vantrel {
namespace {

// Each host call is logged as one string tagged with its kind, in call order, so the tests can
// compare the whole sequence.
struct RecordingHost : IBrowserHost {
  std::vector<std::string> log;
  void DeliverToMainDocument(const std::string& html) override { log.push_back("main:" + html); }
  void DeliverToFrame(const std::string& frame, const std::string& html) override {
    log.push_back("frame " + frame + ":" + html);
  }
  void OpenWithShell(const std::string& path) override { log.push_back("open:" + path); }
};

class NavigationTest : public ::testing::Test {
 protected:
  RecordingHost host;
  TNavigationHandler nav{"\\App\\", platform::RegionalSettings{}, host};

  // The returned cancel flag is true when the handler took the navigation over (ran a page or
  // opened a file) and false when it leaves the browser to navigate.
  bool Go(std::string url, const std::string& frame = "") {
    bool cancel = false;
    nav.WebBrowser1BeforeNavigate2(url, frame, cancel);
    return cancel;
  }
};

// The page a template request runs is visible through the entries the page sets:
// referrer (its path) and cgiformdata (its query string).
TEST_F(NavigationTest, MapsPseudoUrlsToEnginePaths) {
  // Letter case of the path is kept, a slash before "?" is dropped, and the text after "?" becomes
  // cgiformdata.
  const struct {
    const char* url;
    const char* path;
    const char* query;
  } rows[] = {
      {"http://Select\\Index.qsp", "\\App\\Select\\Index.qsp", ""},
      {"http://select/sub/page.cfm/?id=5", "\\App\\select\\sub\\page.cfm", "id=5"},
      {"http://a/p.qsp?x=a/b", "\\App\\a\\p.qsp", "x=a/b"},
      {"HTTP://A/B.cfm", "\\App\\A\\B.cfm", ""},
      {"\\App\\Select\\Rel.qsp?z=1", "\\App\\Select\\Rel.qsp", "z=1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.url);
    EXPECT_TRUE(Go(row.url));
    EXPECT_EQ(nav.AppVariables.Value("referrer"), row.path);
    EXPECT_EQ(nav.AppVariables.Value("cgiformdata"), row.query);
  }
}

TEST_F(NavigationTest, UrlClasses) {
  EXPECT_TRUE(Go("http://Select\\Index.qsp"));
  EXPECT_EQ(nav.AppVariables.Value("URL"), "http://Select\\Index.qsp");
  EXPECT_TRUE(Go("http://select/sub/page.cfm/?id=5"));
  // Only ".qsp" requests set the URL entry; the ".cfm" request runs but leaves it unchanged.
  EXPECT_EQ(nav.AppVariables.Value("URL"), "http://Select\\Index.qsp");  // ".cfm" leaves it
  EXPECT_FALSE(Go("http://select/sub/"));
  // The extension check is case-sensitive here: ".QSP" is left to the browser.
  EXPECT_FALSE(Go("http://Select\\Index.QSP"));
  EXPECT_FALSE(Go("about:blank"));
  EXPECT_TRUE(Go("http://docs\\manual.pdf"));
  EXPECT_TRUE(Go("other.pdf"));
  // The two pages deliver, the two PDFs open with the shell, and the three refused URLs add
  // nothing. A pseudo-URL is mapped into the application folder, while a bare name is passed on
  // unchanged.
  ASSERT_EQ(host.log.size(), 4u);
  EXPECT_EQ(host.log[2], "open:\\App\\docs\\manual.pdf");
  EXPECT_EQ(host.log[3], "open:other.pdf");
  EXPECT_EQ(nav.NavigationHistory,
            (std::vector<std::string>{"http://select\\index.cfm", "http://Select\\Index.qsp",
                                      "http://select/sub/page.cfm/?id=5"}));
}

// Going back drops the last entry and runs the one before it, which updates both the URL and
// referrer entries.
TEST_F(NavigationTest, BackSteps) {
  Go("http://p1.qsp");
  Go("http://p2.qsp");
  EXPECT_TRUE(Go("javascript:back();"));
  EXPECT_EQ(nav.AppVariables.Value("URL"), "http://p1.qsp");
  EXPECT_EQ(nav.AppVariables.Value("referrer"), "\\App\\p1.qsp");
  EXPECT_EQ(nav.NavigationHistory, (std::vector<std::string>{"http://select\\index.cfm", "http://p1.qsp"}));

  Go("javascript:back();");
  EXPECT_EQ(nav.NavigationHistory, (std::vector<std::string>{"http://select\\index.cfm"}));
  Go("javascript:back();");  // fewer than two entries: the first entry, history kept
  EXPECT_EQ(nav.AppVariables.Value("URL"), "http://select\\index.cfm");
  // The first entry was navigated to again and so appended once more.
  EXPECT_EQ(nav.NavigationHistory,
            (std::vector<std::string>{"http://select\\index.cfm", "http://select\\index.cfm"}));
}

TEST_F(NavigationTest, DeliveryIntoMainDocumentOrNamedFrame) {
  // An empty frame name delivers to the main document and a named one to that frame. A missing
  // page yields only the no-cache head.
  Go("http://Missing.qsp");
  Go("http://Missing.qsp", "detail");
  const std::string closingHead =
      "<head><meta http-equiv=\"Pragma\" content=\"no-cache\"><meta http-equiv=\"expires\" content=\"0\"></head>";
  ASSERT_EQ(host.log.size(), 2u);
  EXPECT_EQ(host.log[0], "main:" + closingHead);
  EXPECT_EQ(host.log[1], "frame detail:" + closingHead);
}

TEST_F(NavigationTest, StartUpAndLanguages) {
  nav.FormShow(TScreenInfo{1024, 768, 1018, 712});
  // FormShow writes these five entries in this order with CRLF line ends. The default regional
  // settings give "." as the decimal code.
  EXPECT_EQ(nav.AppVariables.Text(),
            "ScreenWidth=1024\r\nScreenHeight=768\r\nWindowWidth=1018\r\nWindowHeight=712\r\nDecimalCode=.\r\n");
  nav.FormResize(800, 600);
  EXPECT_EQ(nav.AppVariables.Value("windowwidth"), "800");
  // SelectLanguage returns the last ".qsp" URL, which is empty before any page, and stores the
  // language as LangID.
  EXPECT_EQ(nav.SelectLanguage(2), "");  // no ".qsp" page requested yet
  Go("http://Select\\Index.qsp");
  EXPECT_EQ(nav.SelectLanguage(4), "http://Select\\Index.qsp");
  EXPECT_EQ(nav.AppVariables.Value("LangID"), "4");
}

// Handlers that share a page keeper (the render command's runs, the HTTP host's
// sessions) render a page from a tree another run kept exactly as from a fresh parse:
// with their own variables, rows and query string.
TEST(KeptPages, AnotherRunRendersAKeptTreeAsAFreshParse) {
  namespace fs = std::filesystem;
  // The process id in the name keeps concurrent runs apart.
  const fs::path dir = fs::temp_directory_path() / ("vantrel-kept-pages-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Select");
  std::ofstream(dir / "application.cfm") << "<cfset session.visits = session.visits + 1>";
  std::ofstream(dir / "Select" / "Part.cfm") << "<cfoutput>(part #who#)</cfoutput>";
  std::ofstream(dir / "Select" / "P.qsp")
      << "<cfparam name=\"who\" default=\"nobody\"><cfoutput>#who# #session.visits#</cfoutput>"
         "<cfloop index=\"i\" list=\"#who#;x\">[#i#]<cfinclude template=\"Part.cfm\"></cfloop>"
         "<cfif who is \"ann\"><cflocation url=\"Select\\Other.qsp\"></cfif>end";
  const std::string app = platform::EngineFolderFromHost(dir);
  // Each call builds a fresh host and handler, so the page keeper is the only thing two runs
  // share.
  auto render = [&](const std::shared_ptr<TPageKeeper>& pages, const std::vector<std::string>& urls) {
    RecordingHost host;
    TNavigationHandler nav(app, platform::RegionalSettings::FromLocale("en-US"), host);
    nav.Pages = pages;
    nav.FormShow(TScreenInfo{});
    for (std::string url : urls) {
      bool cancel = false;
      nav.WebBrowser1BeforeNavigate2(url, "", cancel);
    }
    return host.log;
  };
  const std::vector<std::string> first = {"http://Select\\P.qsp?who=ann", "http://Select\\P.qsp"};
  const std::vector<std::string> second = {"http://Select\\P.qsp?who=bob", "http://Select\\P.qsp?who=ann",
                                           "http://Select\\P.qsp?who=cy"};
  // The first run leaves parsed trees in the shared keeper. The second list must then render the
  // same from those trees as with an empty keeper.
  auto shared = std::make_shared<TPageKeeper>();
  (void)render(shared, first);
  const auto fromKept = render(shared, second);
  const auto fresh = render(std::make_shared<TPageKeeper>(), second);
  EXPECT_EQ(fromKept, fresh);
  ASSERT_EQ(fresh.size(), 3u);
  // bob's visit count reads 0 and cy's reads 2 in both runs, so the session does not carry over
  // with a kept tree. ann's request yields the Refresh redirect page.
  EXPECT_NE(fresh[0].find("bob 0[bob](part bob)"), std::string::npos) << fresh[0];
  EXPECT_NE(fresh[1].find("Refresh"), std::string::npos) << fresh[1];
  EXPECT_NE(fresh[2].find("cy 2[cy](part cy)"), std::string::npos) << fresh[2];
  EXPECT_NE(fresh[2].find("end"), std::string::npos) << fresh[2];
  // After the run the keeper holds the page's tree again, so Take finds it.
  EXPECT_NE(shared->Take(app + "Select\\P.qsp"), nullptr);  // given back after the run
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vantrel
