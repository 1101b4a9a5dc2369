// The template text cache: a kept text is used only while the file is the same
// version; any change the file's identity shows (a rewrite in place of the same
// size with its modification time set back, a replacement) reads it afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/PageKeeper.h"
#include "engine/Scramble.h"
#include "engine/TemplateCache.h"
#include "platform/FileSystem.h"
#include "tests/unit/TestFiles.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::WriteTestFile;

class TemplateCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("vantrel-template-cache-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string EnginePath(const std::string& name) const { return platform::EngineFolderFromHost(Dir) + name; }
  std::string Load(const std::string& name) {
    TTemplateCache::TLoaded loaded;
    std::string error;
    EXPECT_TRUE(Cache.Load(EnginePath(name), loaded, error)) << error;
    Last = loaded.Text;
    return loaded.Text ? *loaded.Text : std::string();
  }

  fs::path Dir;
  TTemplateCache Cache;
  std::shared_ptr<const std::string> Last;
};

TEST_F(TemplateCacheTest, KeepsTheTextWhileTheFileStaysTheSame) {
  WriteTestFile(Dir / "Page.qsp", "one\ntwo");
  EXPECT_EQ(Load("Page.qsp"), "one\r\ntwo\r\n");
  const auto first = Last;
  EXPECT_EQ(Load("Page.qsp"), "one\r\ntwo\r\n");
  EXPECT_EQ(Last.get(), first.get());  // the kept text itself
}

TEST_F(TemplateCacheTest, ReadsAgainAfterAnyChangeOfTheFile) {
  const fs::path file = Dir / "Page.qsp";
  WriteTestFile(file, "aaaa");
  EXPECT_EQ(Load("Page.qsp"), "aaaa\r\n");

  // Rewritten in place with the same size and its modification time set back.
  const fs::file_time_type modified = fs::last_write_time(file);
  WriteTestFile(file, "bbbb");
  fs::last_write_time(file, modified);
  EXPECT_EQ(Load("Page.qsp"), "bbbb\r\n");

  // Replaced by another file.
  WriteTestFile(Dir / "Other.qsp", "cccc");
  fs::rename(Dir / "Other.qsp", file);
  EXPECT_EQ(Load("Page.qsp"), "cccc\r\n");

  // Grown.
  WriteTestFile(file, "cccc and more");
  EXPECT_EQ(Load("Page.qsp"), "cccc and more\r\n");
}

TEST_F(TemplateCacheTest, ScrambledTemplatesAreKeptDescrambled) {
  WriteTestFile(Dir / "Secret.cfm", ScrambleTemplate("<b>hidden</b>\r\n"));
  EXPECT_EQ(Load("Secret.cfm"), "<b>hidden</b>\r\n");
  EXPECT_EQ(Load("Secret.cfm"), "<b>hidden</b>\r\n");
  // Other files are read as their bytes.
  WriteTestFile(Dir / "data.txt", "a\nb");
  EXPECT_EQ(Load("data.txt"), "a\nb");
}

TEST_F(TemplateCacheTest, AMissingFileIsAnError) {
  TTemplateCache::TLoaded loaded;
  std::string error;
  EXPECT_FALSE(Cache.Load(EnginePath("Missing.qsp"), loaded, error));
  EXPECT_FALSE(error.empty());
}

// The page keeper hands a kept page back for its file only, the most recently kept
// first, keeps no page that cannot be used again, and drops the oldest beyond its limit.
TEST_F(TemplateCacheTest, KeptPages) {
  TEngine engine(platform::EngineFolderFromHost(Dir), platform::RegionalSettings{});
  TStringList app;
  TCookieList cookies;
  TQueryList queries;
  auto page = [&](const std::string& name) {
    WriteTestFile(Dir / name, "<cfset x = 1>" + name);
    auto p = TPBaseTag::CreatePage(engine, EnginePath(name), nullptr, &app, &cookies, &queries);
    p->EndRun();
    return p;
  };
  TPageKeeper keeper;
  keeper.Give(page("A.qsp"));
  EXPECT_EQ(keeper.Take(EnginePath("B.qsp")), nullptr);
  auto a = keeper.Take(EnginePath("A.qsp") + "?q=1");  // the query string is not part of the file
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(keeper.Take(EnginePath("A.qsp")), nullptr);  // taken: one run at a time

  // A page rendered while it was parsed is not kept.
  engine.StreamingPageBytes = 0;
  keeper.Give(page("S.qsp"));
  EXPECT_EQ(keeper.Take(EnginePath("S.qsp")), nullptr);
  engine.StreamingPageBytes = std::size_t{1} << 20;

  for (size_t i = 0; i <= TPageKeeper::kMaxPages; ++i) keeper.Give(page("P" + std::to_string(i) + ".qsp"));
  EXPECT_EQ(keeper.Take(EnginePath("P0.qsp")), nullptr);  // the oldest went
  EXPECT_NE(keeper.Take(EnginePath("P1.qsp")), nullptr);
}

}  // namespace
}  // namespace vantrel
