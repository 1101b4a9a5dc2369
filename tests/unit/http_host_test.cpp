// Tests of the HTTP host's request checks (key, Host header, paths inside the
// application folder) and of the preparation of delivered pages.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/HttpHost.h"
#include "app/HttpServer.h"
#include "app/HttpShell.h"
#include "platform/FileSystem.h"

namespace vantrel::http {
namespace {

namespace fs = std::filesystem;

// Only two consecutive keys are compared, so this shows that a fresh key is 32 lowercase hex
// digits and is not repeated at once. It does not test randomness.
TEST(HttpHostSecret, FreshKeysAreHexAndDistinct) {
  const std::string a = MakeSecret();
  const std::string b = MakeSecret();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

// The wrong keys differ from the right one in length (empty, one short, one extra) or in a single
// character at either end. One differs only in letter case, so equality must check the length and
// every character, case-sensitively.
TEST(HttpHostSecret, ComparesWholeKeys) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  EXPECT_TRUE(SecretEquals(key, key));
  const std::vector<std::string> wrong = {std::string(), key.substr(0, 31), key + "0",
                                         "1123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdeF",
                                         std::string(32, '\0')};
  for (const std::string& given : wrong) {
    SCOPED_TRACE(given);
    EXPECT_FALSE(SecretEquals(given, key));
  }
  EXPECT_FALSE(SecretEquals("", ""));  // no key configured admits nobody
}

TEST(HttpHostSecret, CookieValue) {
  struct Row {
    const char* Header;
    const char* Name;
    const char* Expected;
  };
  // A name counts only as a whole cookie name: a longer name that ends with it, or a shorter name
  // that starts it, does not match. Pairs may be split by "; " or ";", a pair without "=" gives
  // nothing, and an empty result stands for "no such cookie".
  const Row rows[] = {
      {"vantrel_key_8080=abc", "vantrel_key_8080", "abc"},
      {"a=1; vantrel_key_8080=abc; b=2", "vantrel_key_8080", "abc"},
      {"a=1;vantrel_key_8080=abc", "vantrel_key_8080", "abc"},
      {"xvantrel_key_8080=abc", "vantrel_key_8080", ""},
      {"vantrel_key_80=abc", "vantrel_key_8080", ""},
      {"vantrel_key_8080", "vantrel_key_8080", ""},
      {"", "vantrel_key_8080", ""},
      {";;;=;", "vantrel_key_8080", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Header);
    EXPECT_EQ(CookieValue(row.Header, row.Name), row.Expected);
  }
}

TEST(HttpHostHeader, OnlyNamesNoForeignDnsCanPointHere) {
  struct Row {
    const char* Host;
    bool Allowed;
  };
  // With port 8080 and the extra name "myhost", the header must end in exactly ":8080". Loopback
  // names match in any letter case, and IPv6 literals need brackets and a port. Names that only
  // begin or end with a loopback address or name are refused.
  const Row rows[] = {
      {"127.0.0.1:8080", true},
      {"localhost:8080", true},
      {"LOCALHOST:8080", true},
      {"[::1]:8080", true},
      {"192.0.2.7:8080", true},  // an address literal: typed by the user, never a rebound name
      {"myhost:8080", true},     // the machine's own name, given as extra
      {"evil.example:8080", false},
      {"127.0.0.1.nip.io:8080", false},
      {"localhost.evil.example:8080", false},
      {"127.0.0.1:8081", false},
      {"127.0.0.1", false},
      {"127.0.0.1:", false},
      {"127.0.0.1:80x", false},
      {"127.0.0.1:8080:8080", false},
      {"[::1]", false},
      {"[::1:8080", false},
      {"[evil]:8080", false},
      {"", false},
      {":8080", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Host);
    EXPECT_EQ(IsAllowedHost(row.Host, 8080, {"myhost"}), row.Allowed);
  }
  // A bare "localhost" with no port passes when the port is 80.
  EXPECT_TRUE(IsAllowedHost("localhost", 80, {}));
  // Without the extras list the machine's own name is refused, so it passes only when the caller
  // names it.
  EXPECT_FALSE(IsAllowedHost("myhost:8080", 8080, {}));
}

TEST(HttpHostHeader, LoopbackAddresses) {
  for (const char* a : {"127.0.0.1", "127.1.2.3", "::1", "localhost"}) EXPECT_TRUE(IsLoopbackAddress(a)) << a;
  for (const char* a : {"0.0.0.0", "::", "192.168.1.2", "128.0.0.1", "", "localhost.example"})
    EXPECT_FALSE(IsLoopbackAddress(a)) << a;
}

TEST(HttpHostPaths, RequestPathToEnginePath) {
  const std::string app = "\\srv\\app\\";
  struct Row {
    const char* Path;
    const char* Expected;  // empty: refused
  };
  // The path must be the application folder in slash form followed by a non-empty rest, and the
  // prefix must end at a separator, so "/srv/apple" fails. Any "." or ".." segment is refused,
  // even one split by backslashes, and so are control characters and relative paths. Example:
  // "/srv/app/Select/vantrel.css" becomes "\\srv\\app\\Select\\vantrel.css".
  const Row rows[] = {
      {"/srv/app/Select/vantrel.css", "\\srv\\app\\Select\\vantrel.css"},
      {"/srv/app/a b.pdf", "\\srv\\app\\a b.pdf"},
      {"/srv/app/Caf\xC3\xA9.png", "\\srv\\app\\Caf\xE9.png"},  // UTF-8 in the URL, Windows-1252 in the engine
      {"/srv/app/", ""},
      {"/srv/app", ""},
      {"/srv/apple/x.css", ""},
      {"/srv/other/x.css", ""},
      {"/srv/app/../secret.css", ""},
      {"/srv/app/Select/../../secret.css", ""},
      {"/srv/app/Select/..\\..\\secret.css", ""},
      {"/srv/app/./x.css", ""},
      {"/srv/app/x/..", ""},
      {"/srv/app/x\ty.css", ""},
      {"srv/app/x.css", ""},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Path);
    EXPECT_EQ(EnginePathFromRequestPath(row.Path, app), row.Expected);
  }
  // The explicit length of 16 keeps the NUL inside the string, where a plain literal would end it;
  // a path holding a NUL is refused.
  EXPECT_EQ(EnginePathFromRequestPath(std::string("/srv/app/x\0y.css", 16), app), "");
  // "..x.css" is a file name, not a ".." segment, so it is accepted.
  EXPECT_EQ(EnginePathFromRequestPath("/srv/app/..x.css", app), "\\srv\\app\\..x.css");
}

TEST(HttpHostPaths, EnginePathToRequestPath) {
  // Backslashes become "/" and bytes such as space, "?" and "#" are percent-encoded while "/"
  // stays. A Windows-1252 byte is first turned into its UTF-8 bytes.
  EXPECT_EQ(RequestPathFromEnginePath("\\srv\\app\\Docs\\a b.pdf"), "/srv/app/Docs/a%20b.pdf");
  EXPECT_EQ(RequestPathFromEnginePath("\\srv\\app\\Caf\xE9?#.pdf"), "/srv/app/Caf%C3%A9%3F%23.pdf");
  // PercentEncode, by contrast, encodes every separator too: ":", "/", "\\", "?", "=", "&" and
  // "+".
  EXPECT_EQ(PercentEncode("http://Select\\P.qsp?x=1&y=a+b"), "http%3A%2F%2FSelect%5CP.qsp%3Fx%3D1%26y%3Da%2Bb");
}

TEST(HttpHostPaths, NavigationFileAsTheHandlerMapsIt) {
  const std::string app = "\\srv\\app\\";
  struct Row {
    const char* Url;
    const char* Expected;
  };
  // The scheme is matched in any letter case and dropped, and everything from "?" on goes, as does
  // a trailing "/". Slashes become backslashes and the application folder goes in front. ".."
  // segments are kept here, so containment is left to InsideAppFolder. A path without the scheme
  // is returned without its query and gets no prefix.
  const Row rows[] = {
      {"http://Select\\Index.qsp", "\\srv\\app\\Select\\Index.qsp"},
      {"HTTP://select/sub/page.cfm/?id=5", "\\srv\\app\\select\\sub\\page.cfm"},
      {"http://a/p.qsp?x=a/b", "\\srv\\app\\a\\p.qsp"},
      {"http://..\\..\\etc\\passwd?.qsp", "\\srv\\app\\..\\..\\etc\\passwd"},
      {"\\srv\\app\\Select\\Page.qsp?x=1", "\\srv\\app\\Select\\Page.qsp"},
      {"Select\\Page.qsp", "Select\\Page.qsp"},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Url);
    EXPECT_EQ(NavigationFile(row.Url, app), row.Expected);
  }
}

// A scratch application folder with a file, a folder, a link inside and links out.
class HttpHostFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Eight characters of a fresh key name the root, so separate runs get separate folders.
    root_ = fs::temp_directory_path() / ("vantrel-http-test-" + MakeSecret().substr(0, 8));
    fs::create_directories(root_ / "app" / "Select");
    Write(root_ / "app" / "Select" / "vantrel.css");
    Write(root_ / "outside.css");
    fs::create_directories(root_ / "elsewhere");
    // escape.css and away are links leading out of the application folder, and inside.css is a
    // link to a file inside it.
    fs::create_symlink(root_ / "outside.css", root_ / "app" / "Select" / "escape.css");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "app" / "away");
    fs::create_symlink(root_ / "app" / "Select" / "vantrel.css", root_ / "app" / "inside.css");
    // The tests append names straight to app_, so it is used as the folder with its closing
    // separator.
    app_ = platform::EngineFolderFromHost(root_ / "app");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Only the file's existence matters; its content is not read.
  static void Write(const fs::path& p) { std::ofstream(p) << "x\n"; }

  fs::path root_;
  std::string app_;
};

// A path is resolved through links and letter case, and it has a value only when its real target
// is an existing regular file inside the folder. Links out, a folder, a missing file, an absolute
// path elsewhere and an empty path are all refused.
TEST_F(HttpHostFolder, OnlyFilesInsideAreResolved) {
  EXPECT_TRUE(ResolveAppFile(app_ + "Select\\vantrel.css", app_).has_value());
  EXPECT_TRUE(ResolveAppFile(app_ + "select\\VANTREL.CSS", app_).has_value());  // letter case as on the desktop
  EXPECT_TRUE(ResolveAppFile("Select\\vantrel.css", app_).has_value());          // relative: from the folder
  EXPECT_TRUE(ResolveAppFile(app_ + "inside.css", app_).has_value());
  const std::vector<std::string> refused = {app_ + "Select\\escape.css", app_ + "away\\..\\outside.css", app_ + "..\\outside.css",
                              app_ + "Select", app_ + "missing.css", app_ + "Select\\..\\..\\outside.css",
                                            std::string("\\etc\\passwd"), std::string()};
  for (const std::string& p : refused) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(ResolveAppFile(p, app_).has_value());
  }
}

// Unlike ResolveAppFile, a missing target is allowed, and ".." that stays inside passes. The away
// link still fails, so existing parts are followed through links before the check.
TEST_F(HttpHostFolder, NavigationsStayInside) {
  EXPECT_TRUE(InsideAppFolder(app_ + "Select\\Index.qsp", app_));  // missing files are the engine's business
  EXPECT_TRUE(InsideAppFolder(app_ + "Select\\..\\Other\\P.qsp", app_));
  EXPECT_TRUE(InsideAppFolder("Select\\Index.qsp", app_));
  EXPECT_FALSE(InsideAppFolder(app_ + "..\\outside.qsp", app_));
  EXPECT_FALSE(InsideAppFolder(app_ + "away\\x.qsp", app_));
  EXPECT_FALSE(InsideAppFolder(NavigationFile("http://..\\..\\etc\\passwd?.qsp", app_), app_));
  EXPECT_FALSE(InsideAppFolder("\\etc\\x.qsp", app_));
}

// Only page files run, never anything in the Database folder, whatever the URL
// carries beyond the file name.
TEST_F(HttpHostFolder, OnlyPagesOutsideTheDatabaseFolderRun) {
  fs::create_directories(root_ / "app" / "Database");
  Write(root_ / "app" / "Database" / "Local.QDB");
  Write(root_ / "app" / "Database" / "Page.qsp");
  // The data link inside Select points at the Database folder, so the refusal has to follow links
  // and not just look at folder names.
  fs::create_directory_symlink(root_ / "app" / "Database", root_ / "app" / "Select" / "data");
  struct Row {
    std::string Url;
    bool Served;
  };
  // Whether a page is served depends on the file's own extension: qsp, cfm, htm and html in any
  // case. A ".qsp" placed after "?" does not make a css file or a backup name a page, and a name
  // that is only an extension is refused. Database is matched in any letter case, also through
  // ".." or the data link.
  const std::vector<Row> rows = {
      {"http://Select\\Index.qsp", true},
      {"http://select/index.QSP?.qsp", true},
      {"http://Select\\Page.cfm/?id=5", true},
      {"http://Select\\Help.htm?.qsp", true},
      {"http://Select\\Help.HTML?.cfm", true},
      {app_ + "Select\\Page.qsp?x=1", true},
      {"http://Database\\Local.QDB?.qsp", false},
      {"http://Database\\Local.sql?.qsp", false},
      {"http://Database\\Page.qsp", false},
      {"http://DATABASE/page.qsp", false},
      {"http://Select\\..\\Database\\Page.qsp", false},
      {"http://Select\\data\\Page.qsp", false},
      {app_ + "database\\Page.qsp", false},
      {"http://Select\\vantrel.css?.qsp", false},
      {"http://Select\\.qsp", false},
      {"http://Select\\Index.qsp.bak?.qsp", false},
      {"http://..\\outside.css?.qsp", false},
      {"javascript:x()//.qsp", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Url);
    EXPECT_EQ(IsServedPage(row.Url, app_), row.Served);
  }
  // A relative path is taken from the application folder. The match is on the folder segment, so a
  // file merely named Database.css is outside it.
  EXPECT_TRUE(InDatabaseFolder(app_ + "Database\\Local.QDB", app_));
  EXPECT_TRUE(InDatabaseFolder("database\\x.css", app_));
  EXPECT_FALSE(InDatabaseFolder(app_ + "Select\\Database.css", app_));
}

TEST(HttpHostOrigin, OnlyTheHostsOwnPagesPass) {
  using O = std::optional<std::string>;
  struct Row {
    O Origin;
    O FetchSite;
    bool Own;
  };
  const Row rows[] = {
      {std::nullopt, std::nullopt, true},  // not a browser
      {O("http://127.0.0.1:8080"), O("same-origin"), true},
      {O("HTTP://127.0.0.1:8080"), std::nullopt, true},
      {std::nullopt, O("none"), true},  // typed or opened by the user
      {O("http://127.0.0.1:8081"), O("same-site"), false},
      {O("http://127.0.0.1:8081"), std::nullopt, false},
      {O("http://localhost:8080"), std::nullopt, false},
      {O("https://127.0.0.1:8080"), std::nullopt, false},
      {O("null"), std::nullopt, false},
      {O(""), std::nullopt, false},
      {std::nullopt, O("same-site"), false},
      {std::nullopt, O("cross-site"), false},
      {std::nullopt, O(""), false},
      {O("http://127.0.0.1:8080"), O("cross-site"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Origin.value_or("(none)") + " / " + row.FetchSite.value_or("(none)"));
    EXPECT_EQ(IsOwnOriginRequest(row.Origin, row.FetchSite, "127.0.0.1:8080"), row.Own);
  }
}

TEST(HttpShell, PreparedPagesCarryTheRoutingScriptFirst) {
  const std::string prologue =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><head><BASE HREF=\"\\a\\Select\\\">";
  // The script goes right after a leading DOCTYPE and before the head. Its data-url attribute
  // escapes the quote and "<" of the page URL.
  const std::string page = PreparePage(prologue + "<p>x</p>", "\\a\\", "http://Select\\P.qsp?q=\"<", "", "/s.js");
  EXPECT_EQ(page,
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"
            "<script src=\"/s.js\" data-app=\"\\a\\\" data-url=\"http://Select\\P.qsp?q=&quot;&lt;\"></script>"
            "<head><BASE HREF=\"\\a\\Select\\\"><p>x</p>");
  // rfind with start 0 works as a starts-with test: without a DOCTYPE the script comes first.
  EXPECT_EQ(PreparePage("<p>", "\\a\\", "u", "", "/s.js").rfind("<script src=\"/s.js\"", 0), 0u);
  EXPECT_EQ(PreparePage("", "\\a\\", "u", "", "/s.js"), "<script src=\"/s.js\" data-app=\"\\a\\\" data-url=\"u\"></script>");
}

TEST(HttpShell, RefreshToAPseudoUrlGoesToTheHost) {
  struct Row {
    const char* Html;
    const char* Target;
    const char* Expected;
  };
  // Refresh targets that are pseudo-URLs are percent-encoded into "/navigate?url=", and a target
  // frame is added as "&amp;target=". Attribute quoting and the quotes around the URL are kept as
  // written.
  const Row rows[] = {
      // The redirect page of a location tag.
      {"<html><head><meta HTTP-EQUIV=Refresh CONTENT=\"0; URL=http://Select/Index.qsp?a=1\"></head></html>", "",
       "<html><head><meta HTTP-EQUIV=Refresh CONTENT=\"0; URL=/navigate?url=http%3A%2F%2FSelect%2FIndex.qsp%3Fa%3D1\">"
       "</head></html>"},
      {"<meta http-equiv='refresh' content='2;url=http://S\\P.cfm'>", "detail",
       "<meta http-equiv='refresh' content='2;url=/navigate?url=http%3A%2F%2FS%5CP.cfm&amp;target=detail'>"},
      {"<meta http-equiv=\"refresh\" content=\"0; url='http://S/P.qsp'\">", "",
       "<meta http-equiv=\"refresh\" content=\"0; url='/navigate?url=http%3A%2F%2FS%2FP.qsp'\">"},
      // Left alone: relative addresses, other sites, other meta elements, broken tags.
      {"<meta http-equiv=\"refresh\" content=\"0; URL=Page.qsp\">", "",
       "<meta http-equiv=\"refresh\" content=\"0; URL=Page.qsp\">"},
      {"<meta http-equiv=\"refresh\" content=\"0; URL=http://example.com/\">", "",
       "<meta http-equiv=\"refresh\" content=\"0; URL=http://example.com/\">"},
      {"<meta name=\"refresh\" content=\"http://S/P.qsp\">", "", "<meta name=\"refresh\" content=\"http://S/P.qsp\">"},
      {"<meta http-equiv=\"refresh\" content=\"0; URL=http://S/P.qsp", "",
       "<meta http-equiv=\"refresh\" content=\"0; URL=http://S/P.qsp"},
      {"<meta http-equiv=refresh content=", "", "<meta http-equiv=refresh content="},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Html);
    std::string page = PreparePage(row.Html, "\\a\\", "u", row.Target, "/s.js");
    const size_t script = page.find("<script");
    ASSERT_NE(script, std::string::npos);
    // Nine is the length of "</script>". Cutting out the inserted script leaves only the refresh
    // rewrite to compare.
    page.erase(script, page.find("</script>") + 9 - script);
    EXPECT_EQ(page, row.Expected);
  }
}

TEST(HttpShell, StaticFileKinds) {
  // Extensions match in any letter case, and text types carry the windows-1252 charset.
  EXPECT_EQ(StaticContentType("a.PDF"), "application/pdf");
  EXPECT_EQ(StaticContentType("\\x\\vantrel.css"), "text/css; charset=windows-1252");
  EXPECT_EQ(StaticContentType("a.html"), "text/html; charset=windows-1252");
  // Pages, database files and names with no extension, only a dot, an extension on a folder part,
  // or a trailing extra extension all give the empty string, which means no static type.
  for (const char* name : {"Index.qsp", "application.cfm", "VantrelKVT.QDB", "x", "x.", "dir.css\\file", ".css.bak"})
    EXPECT_EQ(StaticContentType(name), "") << name;
}

TEST(HttpShell, HeaderStrip) {
  const std::string page = ShellPage(0);
  EXPECT_NE(page.find("<title>Vantrel</title>"), std::string::npos);
  const char* order[] = {">Deutsch<", " | ", ">English<", " | ", ">Fran\xE7" "ais<", " | ", ">Italiano<"};
  size_t at = 0;
  for (const char* piece : order) {
    // Each piece is searched from where the previous one was found, so the links must appear in
    // this order.
    at = page.find(piece, at);
    ASSERT_NE(at, std::string::npos) << piece;
  }
  ASSERT_NE(LanguageLinkById(1), nullptr);
  EXPECT_STREQ(LanguageLinkById(1)->Title, "Quorvel Auslegung");
  EXPECT_STREQ(LanguageLinkById(2)->Title, "Quorvel S\xE9lection");
  EXPECT_STREQ(LanguageLinkById(3)->Title, "Quorvel Selezione");
  EXPECT_STREQ(LanguageLinkById(4)->Title, "Quorvel Sizer");
  // Ids run from 1 to 4, and 0 gives no link.
  EXPECT_EQ(LanguageLinkById(0), nullptr);
  EXPECT_NE(ShellPage(2).find("<span id=\"lblTitle\">Quorvel S\xE9lection</span>"), std::string::npos);
  // Before a language is chosen the strip shows the initial language's title and marks its link.
  EXPECT_NE(page.find("<span id=\"lblTitle\">Quorvel Sizer</span>"), std::string::npos);
  EXPECT_NE(page.find("data-title=\"Quorvel Sizer\" aria-current=\"true\">English<"), std::string::npos);
  // For language 1 no mark follows the first link, and the next line puts it on that link, so only
  // the chosen language is marked.
  EXPECT_EQ(ShellPage(1).find("aria-current", ShellPage(1).find(">Deutsch<")), std::string::npos);
  EXPECT_NE(ShellPage(1).find("aria-current=\"true\">Deutsch<"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::http

namespace vantrel::http {
namespace {

// A port taken by another program: serving on it fails at once with exit code 1 and
// says why, in the system's words and with what to do.
TEST(HttpHostListen, ABusyPortNamesItsReason) {
  // Port 0 from the zeroed address lets the system pick a free port, which getsockname then reads
  // back. The listening socket keeps it busy until it is closed after the checks.
  const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(taken, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(taken, 1), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);

  EXPECT_NE(BindFailureReason("127.0.0.1", port).find("Address already in use (another program listens"),
            std::string::npos);
  const fs::path app = fs::temp_directory_path() / ("vantrel-busy-port-" + std::to_string(::getpid()));
  fs::create_directories(app);
  TServeOptions options;
  options.AppDir = app.string();
  options.Port = port;
  std::ostringstream out, err;
  // Serving fails with exit code 1. The whole message is one line on the error stream built from
  // the address, the port and BindFailureReason, and nothing else is written there.
  EXPECT_EQ(RunServe(options, out, err), 1);
  EXPECT_EQ(err.str(), "vantrel: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                           BindFailureReason("127.0.0.1", port) + "\n");
  ::close(taken);
  fs::remove_all(app);
  // Names under the reserved .invalid domain never resolve, so this always reaches the resolution
  // failure.
  EXPECT_NE(BindFailureReason("no-such-host.invalid", 8080).find("cannot be resolved"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::http
