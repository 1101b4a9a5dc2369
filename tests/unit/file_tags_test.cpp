// The file tags on a full disk: a write that cannot be completed goes to the error
// hook, and a file that write or copy would have replaced stays as it was, with no
// temporary file left behind. A file size limit (RLIMIT_FSIZE, with its signal
// ignored) makes every write beyond 4 KiB fail the way a full disk does.
//
// What the page text cannot show on a working disk (modes, symbolic links, planted
// and stale temporary files) is checked by the template case file-tags-replace.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "engine/Engine.h"
#include "engine/QueryList.h"
#include "engine/TPBaseTag.h"
#include "engine/TStringList.h"
#include "TestFiles.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// While it lives, no file of the process may grow beyond limit bytes, and a write
// that would fails with EFBIG instead of ending the process.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t limit) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &oldAction_);
    ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
    const struct rlimit limited{limit, oldLimit_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
    ::sigaction(SIGXFSZ, &oldAction_, nullptr);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  struct rlimit oldLimit_ {};
  struct sigaction oldAction_ {};
};

// A fresh folder under the system's temporary folder, the process's current folder
// while it lives, and a page whose error hook collects the messages.
class FileTagsOnFullDisk : public ::testing::Test {
 protected:
  FileTagsOnFullDisk() {
    std::string pattern = (fs::temp_directory_path() / "vantrel-files-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    savedCurrent_ = fs::current_path();
    fs::current_path(folder_);
    engine.OnError = [this](const std::string& message) { errors.push_back(message); };
    page = TPBaseTag::CreatePage(engine, "\\nowhere\\p.qsp", nullptr, &app, &cookies, &queries);
  }
  ~FileTagsOnFullDisk() override {
    std::error_code ec;
    fs::current_path(savedCurrent_, ec);
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }

  static void Write(const fs::path& file, const std::string& text) { testing::WriteTestFile(file, text); }
  static std::string Read(const fs::path& file) { return testing::ReadTestFile(file); }

  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().find("vantrel-tmp") != std::string::npos)
        found.push_back(entry.path().filename().string());
    return found;
  }

  TEngine engine{"\\app\\", platform::RegionalSettings{}};
  TStringList app;
  TCookieList cookies;
  TQueryList queries;
  std::unique_ptr<TPBaseTag> page;
  std::vector<std::string> errors;

 private:
  fs::path folder_;
  fs::path savedCurrent_;
};

TEST_F(FileTagsOnFullDisk, FailedWritesAreReportedAndReplaceNothing) {
  const std::string big(8192, 'x');
  page->SetVariable("big", big);
  Write("big.txt", big);
  const struct {
    const char* Template;
    const char* Report;
    bool KeepsFile;  // an append is not replaced whole: only its report is checked
  } rows[] = {
      {R"(<cffile action="write" file="full.txt" output="#big#">)",
       R"(File Error: Action = write; Write error on file "full.txt". File too large)", true},
      {R"(<cf_file action="write" file="full.txt">#big#</cf_file>)",
       R"(File Error: Action = write; Write error on file "full.txt". File too large)", true},
      {R"(<cffile action="copy" source="big.txt" destination="full.txt">)",
       R"(File Error: Action = copy; Write error on file "full.txt". File too large)", true},
      {R"(<cffile action="append" file="full.txt" output="#big#">)",
       R"(File Error: Action = append; Write error on file "full.txt". File too large)", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Template);
    Write("full.txt", "old");
    fs::permissions("full.txt", fs::perms::owner_read | fs::perms::owner_write);
    errors.clear();
    auto fragment = TPBaseTag::CreateFragment(row.Template, page.get(), true, false);
    {
      const TFileSizeLimit disk(4096);
      EXPECT_EQ(fragment->Render(), "");
    }
    EXPECT_EQ(errors, std::vector<std::string>{row.Report});
    if (row.KeepsFile) {
      EXPECT_EQ(Read("full.txt"), "old");
      EXPECT_EQ(fs::status("full.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vantrel
