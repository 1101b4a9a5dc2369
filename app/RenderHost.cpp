// The command-line host; see RenderHost.h.
#include "app/RenderHost.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/Navigation.h"
#include "app/QSPGlobals.h"
#include "app/StartUp.h"
#include "data/QDBDatabaseUnit.h"
#include "engine/Scramble.h"
#include "platform/FileSystem.h"
#include "platform/RegionalSettings.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;

// Records what each navigation delivered; the shell is only reported.
class TCommandLineHost : public IBrowserHost {
 public:
  explicit TCommandLineHost(std::ostream& err) : err_(err) {}
  // Both deliveries fill the one slot, so only the last HTML of a navigation is kept and the frame
  // name is dropped.
  void DeliverToMainDocument(const std::string& html) override { Delivered = html; }
  void DeliverToFrame(const std::string&, const std::string& html) override { Delivered = html; }
  void OpenWithShell(const std::string& path) override { err_ << "open: " << path << "\n"; }

  // Empty when the navigation delivered no HTML; RunRender resets it before each URL and skips the
  // URL when it stays empty.
  std::optional<std::string> Delivered;

 private:
  std::ostream& err_;
};

// Creates or truncates the file; false when it could not be opened or the write failed, since a
// failed open leaves the stream failed.
bool WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream o(file, std::ios::binary | std::ios::trunc);
  o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(o);
}

}  // namespace

// Returns 1 as well when the folder cannot be entered or a page file cannot be written; every
// other path ends with 0.
int RunRender(const TRenderOptions& given, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // Paths on the command line are relative to where the command was given, not to
  // the application folder the run changes into.
  TRenderOptions options = given;
  for (std::string* p : {&options.OutDir, &options.MailLog, &options.SaveAs})
    if (!p->empty()) *p = fs::absolute(*p).string();
  if (!fs::is_directory(options.AppDir, ec)) {
    err << "vantrel: application folder not found: " << options.AppDir << "\n";
    return 1;
  }
  const std::optional<std::string> entered = EnterApplicationFolder(options.AppDir, err);
  if (!entered) return 1;
  const std::string& appFolder = *entered;
  const std::string localeId = ChooseLocaleId(options.LocaleId);
  const platform::RegionalSettings regional = platform::RegionalSettings::FromLocale(localeId);
  // A failure here is ignored; it shows later as a failed page write.
  if (!options.OutDir.empty()) fs::create_directories(options.OutDir, ec);

  // The data module lives for the whole process, across repeated runs.
  TDataModule1 dataModule;
  // So are the parsed pages: each run uses the trees of the runs before it.
  const auto keptPages = std::make_shared<TPageKeeper>();
  // The compiled clauses and the template cache are shared across runs in the same way.
  const auto clauses = std::make_shared<TClauseCompiler>();
  const auto templates = std::make_shared<TTemplateCache>();
  // Repeat below 1 counts as one run, e.g. 0 or -3 gives a single run.
  const int repeat = options.Repeat < 1 ? 1 : options.Repeat;
  long pages = 0;
  std::optional<std::string> last;
  TDiagnosticLog diagnostics([&err](const std::string& line) { err << line << "\n"; });
  const auto start = std::chrono::steady_clock::now();
  for (int run = 0; run < repeat; ++run) {
    const bool lastRun = run == repeat - 1;
    // Each run has a fresh host and handler, so app variables, cookies, queries and history start
    // anew; only the shared pages, clauses, templates, data module and diagnostic log carry over.
    TCommandLineHost host(err);
    TNavigationHandler handler(appFolder, regional, host);
    handler.Pages = keptPages;
    handler.Engine.Clauses = clauses;
    handler.Engine.Templates = templates;
    if (options.Errors) {
      handler.Engine.OnError = [&err](const std::string& m) { err << "error: " << m << "\n"; };
      handler.Engine.OnQueryError = [&err](const std::string& m) { err << "query-error: " << m << "\n"; };
    }
    if (options.Diagnostics) handler.Engine.Diagnostics = &diagnostics;
    handler.Engine.Session = &dataModule.Session;
    handler.Engine.WritePauseMs = options.WritePauseMs;
    handler.Engine.StreamingPageBytes = static_cast<size_t>(options.StreamAboveBytes);
    // The save dialog answers with --save-as, else as if the user cancelled.
    handler.Engine.SaveDialog = [&options](const TSaveDialogRequest&, std::string& chosen) {
      if (options.SaveAs.empty()) return false;
      chosen = options.SaveAs;
      return true;
    };
    if (!options.MailLog.empty())
      handler.Engine.MailProgram = [&options](const TMailMessage& m) { return WriteMailLog(options.MailLog, m); };
    else
      handler.Engine.MailProgram = SendWithMailProgram;
    // The default sizes: screen 1920 by 1080, window 1018 by 980.
    handler.FormShow(TScreenInfo{});
    // Set after FormShow, so a given value replaces a start entry of the same name.
    for (const auto& [name, value] : options.Sets) handler.AppVariables.SetValue(name, value);
    for (size_t i = 0; i < options.Urls.size(); ++i) {
      host.Delivered.reset();
      std::string url = options.Urls[i];
      bool cancel = false;
      handler.WebBrowser1BeforeNavigate2(url, "", cancel);
      // Files are numbered by URL position, not by pages delivered: the third URL writes 3.html
      // even when the second delivered nothing.
      if (!host.Delivered) continue;
      ++pages;
      // Only the last run writes files; earlier runs only add to the page count and the time.
      if (lastRun && !options.OutDir.empty()) {
        fs::path file = fs::path(options.OutDir) / (std::to_string(i + 1) + ".html");
        if (!WriteBytes(file, *host.Delivered)) {
          err << "vantrel: cannot write " << file.string() << "\n";
          return 1;
        }
      }
      // The page for standard output is the last one delivered in any run.
      last = std::move(host.Delivered);
    }
  }
  // The time covers every run, file writing included.
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  if (options.OutDir.empty() && last) out.write(last->data(), static_cast<std::streamsize>(last->size()));
  if (options.Repeat > 1 || repeat > 1) {
    err << "rendered " << pages << " pages in " << static_cast<long long>(elapsed.count()) << " ms\n";
  }
  out.flush();
  return 0;
}

// Reads the whole file and joins its template lines before scrambling or descrambling.
int RunScramble(const std::string& in, const std::string& outFile, bool scramble, std::ostream& err) {
  std::ifstream i(in, std::ios::binary);
  if (!i) {
    err << "vantrel: cannot read " << in << "\n";
    return 1;
  }
  std::string bytes((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
  std::string text = JoinTemplateLines(bytes);
  std::string result;
  if (scramble) {
    result = ScrambleTemplate(text);
  } else {
    std::string plain = DescrambleTemplate(text);
    // A descrambled template must begin with the "<crypt>" marker; substr(7) drops its seven
    // characters.
    if (plain.rfind("<crypt>", 0) != 0) {
      err << "vantrel: " << in << " is not a scrambled template\n";
      return 1;
    }
    result = plain.substr(7);
  }
  if (!WriteBytes(outFile, result)) {
    err << "vantrel: cannot write " << outFile << "\n";
    return 1;
  }
  return 0;
}

}  // namespace vantrel
