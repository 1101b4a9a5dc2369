// The before-navigate handler; see Navigation.h.
#include "app/Navigation.h"

#include "engine/Strings.h"
#include "engine/TPBaseTag.h"

namespace vantrel {

std::string MapNavigationUrl(const std::string& URL, const std::string& appFolder) {
  if (LowerCase(URL.substr(0, 7)) != "http://") return URL;
  std::string s = URL.substr(7);
  const size_t slashQuery = s.find("/?");
  if (slashQuery != std::string::npos) s.erase(slashQuery, 1);
  std::string pathPart = s;
  std::string queryPart;
  const size_t q = s.find('?');
  if (q != std::string::npos) {
    pathPart = s.substr(0, q);
    queryPart = s.substr(q);
  }
  for (char& c : pathPart)
    if (c == '/') c = '\\';
  if (!pathPart.empty() && pathPart.back() == '\\') pathPart.pop_back();
  return appFolder + pathPart + queryPart;
}

TNavigationHandler::TNavigationHandler(std::string appFolder, platform::RegionalSettings regional,
                                       IBrowserHost& host)
    : Engine(std::move(appFolder), std::move(regional)), Host_(host) {
  // The start page is the first entry, so a back step from the first page has an address to return
  // to.
  NavigationHistory.push_back("http://select\\index.cfm");
}

void TNavigationHandler::FormShow(const TScreenInfo& screen) {
  AppVariables.Add("ScreenWidth", std::to_string(screen.ScreenWidth));
  AppVariables.Add("ScreenHeight", std::to_string(screen.ScreenHeight));
  AppVariables.Add("WindowWidth", std::to_string(screen.WindowWidth));
  AppVariables.Add("WindowHeight", std::to_string(screen.WindowHeight));
  AppVariables.Add("DecimalCode", std::string(1, Engine.Regional.DecimalSeparator));
}

// Only values that FormShow already added are replaced. Before FormShow a resize changes nothing.
void TNavigationHandler::FormResize(int windowWidth, int windowHeight) {
  int w = AppVariables.IndexOfName("WindowWidth");
  if (w >= 0) AppVariables.ReplaceValue(static_cast<size_t>(w), std::to_string(windowWidth));
  int h = AppVariables.IndexOfName("WindowHeight");
  if (h >= 0) AppVariables.ReplaceValue(static_cast<size_t>(h), std::to_string(windowHeight));
}

std::string TNavigationHandler::SelectLanguage(int langId) {
  AppVariables.SetValue("LangID", std::to_string(langId));
  // The returned value is the last .qsp URL recorded by the before-navigate handler, for showing
  // the current page again in the new language.
  return AppVariables.Value("URL");
}

void TNavigationHandler::WebBrowser1BeforeNavigate2(std::string& URL, const std::string& TargetFrameName,
                                                    bool& Cancel) {
  std::string Path = URL;
  if (Contains(URL, ".qsp")) AppVariables.SetValue("URL", URL);

  // History [start, A, B] with a back step from B: URL becomes A and both A and B are popped. The
  // step below pushes A again, leaving [start, A]. With a single entry, nothing is popped and that
  // entry is pushed a second time.
  if (Contains(URL, "javascript:back();")) {
    // The page being left and the one returned to both go; the history step below
    // adds the one returned to again.
    if (NavigationHistory.size() < 2) {
      URL = NavigationHistory.empty() ? std::string() : NavigationHistory.front();
    } else {
      URL = NavigationHistory[NavigationHistory.size() - 2];
      NavigationHistory.pop_back();
      NavigationHistory.pop_back();
    }
    AppVariables.SetValue("URL", URL);
    Path = URL;
  }

  // This is tested after the back rewrite, so the returned page is the one classed and recorded.
  const bool isTemplate = Contains(URL, ".qsp") || Contains(URL, ".cfm");
  if (isTemplate) NavigationHistory.push_back(URL);

  // An "http://" URL is mapped under the application folder; any other stays as it is.
  Path = MapNavigationUrl(URL, Engine.AppFolder);

  if (isTemplate) {
    // Cancel keeps the browser from loading the address itself, since the engine renders the page
    // instead.
    Cancel = true;
    std::string html;
    if (Engine.Diagnostics != nullptr) {
      Engine.Diagnostics->BeginPage();
      Engine.DiagnosticPage = Path.substr(0, Path.find('?'));
    }
    {
      // A page from Pages is reused when it has one for this path. After rendering it is handed
      // back for the next request.
      auto page = TPBaseTag::CreatePage(Engine, Path, nullptr, &AppVariables, &Cookies, &QueryList,
                                        Pages ? Pages->Take(Path) : nullptr);
      html = page->Render();
      page->EndRun();  // empties QueryList and drops the page's variables
      if (Pages) Pages->Give(std::move(page));
    }
    if (TargetFrameName.empty())
      Host_.DeliverToMainDocument(html);
    else
      Host_.DeliverToFrame(TargetFrameName, html);
  }

  // Checked separately from templates, on the URL. The mapped path is opened through the host.
  if (Contains(URL, ".pdf")) {
    Cancel = true;
    Host_.OpenWithShell(Path);
  }
}

}  // namespace vantrel
