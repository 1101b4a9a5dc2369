// The window's rules that need no display: the languages and the titles, the start
// size on a screen, the matching of the page script's reports with the browser's
// questions, and the watched start of the desktop's default program.
#include <gtest/gtest.h>
#include <glib.h>

#include <string>
#include <vector>

#include "app/QSPGlobals.h"
#include "app/desktop/Hints.h"
#include "app/desktop/Languages.h"
#include "app/desktop/ShellLauncher.h"
#include "app/desktop/WindowGeometry.h"

namespace vantrel::desktop {
namespace {

TEST(DesktopLanguages, LangIdGivesLinkAndTitle) {
  struct Row {
    const char* langId;
    const char* link;
    const char* title;
  };
  const Row rows[] = {
      {"1", "lblDeutsch", "Quorvel Auslegung"},
      {"2", "lblFrench", "Quorvel S\xC3\xA9lection"},
      {"3", "lblItaliano", "Quorvel Selezione"},
      {"4", "lblEnglish", "Quorvel Sizer"},
      // No language chosen, or one the window does not know: English.
      {"", "lblEnglish", "Quorvel Sizer"},
      {"0", "lblEnglish", "Quorvel Sizer"},
      {"5", "lblEnglish", "Quorvel Sizer"},
      {" 1", "lblEnglish", "Quorvel Sizer"},
      {"de", "lblEnglish", "Quorvel Sizer"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("LangID=") + row.langId);
    const TLanguage& language = LanguageOf(row.langId);
    EXPECT_STREQ(language.Link, row.link);
    EXPECT_STREQ(language.Title, row.title);
  }
  for (const TLanguage& language : kLanguages) EXPECT_EQ(&LanguageOf(std::to_string(language.LangID)), &language);
}

TEST(DesktopLanguages, NotOpenedNamesTheFile) {
  struct Row {
    int language;  // index in kLanguages
    const char* path;
    const char* expected;
  };
  const Row rows[] = {
      {3, "\\tmp\\app\\Select\\Docs\\sheet.pdf", "The file \"sheet.pdf\" could not be opened."},
      {0, "\\tmp\\app\\Select\\Docs\\sheet.pdf", "Die Datei \"sheet.pdf\" konnte nicht ge\xC3\xB6" "ffnet werden."},
      {1, "/tmp/app/a b.pdf", "Le fichier \"a b.pdf\" n'a pas pu \xC3\xAAtre ouvert."},
      {2, "sheet.pdf", "Impossibile aprire il file \"sheet.pdf\"."},
      {3, "\\tmp\\odd%s.pdf", "The file \"odd%s.pdf\" could not be opened."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(NotOpenedText(kLanguages[row.language], row.path), row.expected);
  }
}

TEST(DesktopWindowGeometry, StartSizeFollowsTheScreen) {
  struct Row {
    int screenWidth, screenHeight;
    int width, height;
    bool maximised;
  };
  const Row rows[] = {
      {1024, 768, 1002, 673, false},   // the design size
      {800, 600, 1002, 673, true},     // too narrow: maximised
      {1920, 1080, 1002, 980, false},  // high: the screen less 100
      {1280, 1024, 1002, 924, false},
      {999, 881, 1002, 781, true},
      {1000, 880, 1002, 673, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.screenWidth) + "x" + std::to_string(row.screenHeight));
    const TStartSize size = StartSize(row.screenWidth, row.screenHeight);
    EXPECT_EQ(size.Width, row.width);
    EXPECT_EQ(size.Height, row.height);
    EXPECT_EQ(size.Maximised, row.maximised);
  }
}

THint Link(const std::string& url, std::vector<int> frame, const std::string& target, long long time) {
  return THint{url, false, TNavigationSource{std::move(frame), target}, time};
}

TEST(DesktopHints, LinkMatchesItsWholeAddress) {
  THintList hints;
  hints.Add(Link("file:///app/Select/Inner.qsp?n=2", {0}, "inner", 100));
  EXPECT_FALSE(hints.Take("file:///app/Select/Inner.qsp?n=3", 200));
  const auto source = hints.Take("file:///app/Select/Inner.qsp?n=2", 200);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->FramePath, std::vector<int>{0});
  EXPECT_EQ(source->Target, "inner");
  // A report is used once.
  EXPECT_FALSE(hints.Take("file:///app/Select/Inner.qsp?n=2", 300));
}

TEST(DesktopHints, FormMatchesWithoutItsQuery) {
  THintList hints;
  hints.Add(THint{"file:///app/Select/Result.qsp", true, TNavigationSource{{1, 0}, "_self"}, 100});
  const auto source = hints.Take("file:///app/Select/Result.qsp?q=12&dp=0.5", 200);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->FramePath, (std::vector<int>{1, 0}));
  EXPECT_EQ(source->Target, "_self");
}

TEST(DesktopHints, OlderReportsAreUsedUpAndOldOnesExpire) {
  THintList hints;
  hints.Add(Link("a.qsp", {}, "", 0));
  hints.Add(Link("b.qsp", {}, "", 1));
  hints.Add(Link("c.qsp", {}, "x", 2));
  ASSERT_TRUE(hints.Take("b.qsp", 10));
  EXPECT_FALSE(hints.Take("a.qsp", 10));  // older than the one taken
  EXPECT_TRUE(hints.Take("c.qsp", 10));

  hints.Add(Link("d.qsp", {}, "", 1000));
  EXPECT_FALSE(hints.Take("d.qsp", 1000 + THintList::kLifetime + 1));

  for (int i = 0; i < 20; ++i) hints.Add(Link("p" + std::to_string(i) + ".qsp", {}, "", 5000));
  EXPECT_FALSE(hints.Take("p3.qsp", 5000));  // beyond the latest kKept
  EXPECT_TRUE(hints.Take("p4.qsp", 5000));
}

TEST(DesktopHints, FramePathTexts) {
  EXPECT_EQ(FramePathArgument({}), "");
  EXPECT_EQ(FramePathArgument({0, 2}), "0,2");
  EXPECT_EQ(FramePathText({}), "top");
  EXPECT_EQ(FramePathText({0, 2}), "0.2");
}

TEST(DesktopShell, OpenCommandIsXdgOpenOnTheHostPath) {
  const std::vector<std::string> command = ShellOpenCommand("\\tmp\\app\\Select\\Docs\\sheet.pdf");
  ASSERT_EQ(command.size(), 2u);
  EXPECT_EQ(command[0], "xdg-open");
  EXPECT_EQ(command[1], "/tmp/app/Select/Docs/sheet.pdf");
}

// Runs the main loop until the launcher watches no program any more.
void RunUntilEnded(TShellLauncher& launcher) {
  const gint64 deadline = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
  while (launcher.Running() > 0 && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
}

TEST(DesktopShell, FailureIsReportedFromTheMainLoop) {
  TShellLauncher launcher;
  std::vector<int> failures;
  auto record = [&failures](int code) { failures.push_back(code); };

  launcher.Launch({"/bin/sh", "-c", "exit 0"}, record);
  launcher.Launch({"/bin/sh", "-c", "exit 3"}, record);
  // Started without waiting: nothing is known before the main loop runs.
  EXPECT_EQ(launcher.Running(), 2u);
  EXPECT_TRUE(failures.empty());
  RunUntilEnded(launcher);
  EXPECT_EQ(failures, std::vector<int>{3});

  // A program that cannot be started is reported at once.
  failures.clear();
  launcher.Launch({"/nonexistent/xdg-open", "x.pdf"}, record);
  EXPECT_EQ(failures, std::vector<int>{-1});
  EXPECT_EQ(launcher.Running(), 0u);

  // A program ended by a signal.
  failures.clear();
  launcher.Launch({"/bin/sh", "-c", "kill -TERM $$"}, record);
  RunUntilEnded(launcher);
  EXPECT_EQ(failures, std::vector<int>{128 + 15});
}

TEST(DesktopShell, ProgramsStillRunningAreLeftAlone) {
  std::vector<int> failures;
  {
    TShellLauncher launcher;
    launcher.Launch({"/bin/sh", "-c", "sleep 0.3; exit 1"}, [&failures](int code) { failures.push_back(code); });
    EXPECT_EQ(launcher.Running(), 1u);
  }
  // The launcher is gone: its program's end reaches nobody.
  const gint64 end = g_get_monotonic_time() + G_USEC_PER_SEC;
  while (g_get_monotonic_time() < end) g_main_context_iteration(nullptr, FALSE);
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace vantrel::desktop
