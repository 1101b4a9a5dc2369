// The main window: a white header strip with the maker's logo, the product title
// and the four language links, an information bar for what the window could not do,
// and below them the embedded browser that shows every page. Every navigation of the
// browser reaches WebBrowser1BeforeNavigate2 before anything loads; template
// requests are answered by the engine and their HTML is put into the browser's
// document (the main document, or the document of a named frame).
//
// The pieces: the members and their look (desktop/WindowMembers.*, Window.css), the
// browser and how its navigations reach the handler (desktop/WebView.*), the
// languages (desktop/Languages.*), the information bar (desktop/MessageBar.*), the
// desktop's default program (desktop/ShellLauncher.*), the engine's services
// (desktop/EngineWiring.*, desktop/SaveDialog.*) and the trace (desktop/WindowTrace.*).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/IEDocHostUIHandler.h"
#include "app/Navigation.h"
#include "app/desktop/Languages.h"
#include "app/desktop/MessageBar.h"
#include "app/desktop/ShellLauncher.h"
#include "app/desktop/Trace.h"
#include "app/desktop/WebView.h"
#include "app/desktop/WindowMembers.h"
#include "app/desktop/WindowTrace.h"
#include "platform/RegionalSettings.h"

namespace vantrel {

class TQDBSession;

class TfrmQuillon : public desktop::TWindowMembers, public IBrowserHost, private desktop::IWebViewHost {
 public:
  // Builds the window and runs FormCreate.
  TfrmQuillon(std::string appFolder, platform::RegionalSettings regional, TDesktopTrace* trace);
  ~TfrmQuillon() override;
  TfrmQuillon(const TfrmQuillon&) = delete;
  TfrmQuillon& operator=(const TfrmQuillon&) = delete;

  // The databases of the process's data module, for every page of the run.
  void UseDatabases(TQDBSession& session);
  // Where the engine's messages go besides the trace: write receives "error: ..."
  // and "query-error: ..." lines with errors, located diagnostics with diagnostics.
  void ReportMessages(std::function<void(const std::string&)> write, bool errors, bool diagnostics);
  // Shows the window; FormShow runs when it first appears.
  void Show();

  // The window was closed: the host ends its message loop.
  std::function<void()> OnClosed;
  // A page delivered into the main document finished loading (its number from 1).
  std::function<void(int page)> OnPageShown;

  // Draws the whole window into a PNG file.
  bool SaveScreenshot(const std::string& file, std::string& error);
  // Runs then once the browser has painted what it shows now.
  void AfterNextPaint(std::function<void()> then);

  // ---- Event handlers ----
  void FormCreate();
  void FormShow();
  void FormResize();
  void FormClose();
  void lblDeutschClick();
  void lblFrenchClick();
  void lblItalianoClick();
  void lblEnglishClick();
  void WebBrowser1BeforeNavigate2(std::string& URL, const std::string& TargetFrameName, bool& Cancel);
  void WebBrowser1NavigateComplete2();

  // ---- Deliveries of the navigation handler ----
  void DeliverToMainDocument(const std::string& html) override;
  void DeliverToFrame(const std::string& frameName, const std::string& html) override;
  void OpenWithShell(const std::string& path) override;

 private:
  // The title, the marked link and the information bar's language.
  void ShowLanguage(const desktop::TLanguage& language);
  void SelectLanguage(int langId);
  void Navigate(const std::string& url);
  void CloseWhenIdle();

  // What the browser asks of the window (desktop::IWebViewHost).
  void BeforeNavigate(std::string& url, const std::string& targetFrameName, bool& cancel) override;
  void NavigateComplete() override;
  bool Rendering() const override { return Rendering_; }
  void FrameWritten(const desktop::TNavigationSource& frame) override;
  void Trace(const std::string& line) override;

  // Signal trampolines.
  static int OnMapEvent(GtkWidget*, void*, void* self);
  static int OnConfigureEvent(GtkWidget*, void*, void* self);
  static int OnDeleteEvent(GtkWidget*, void*, void* self);
  static int OnLinkPress(GtkWidget*, void*, void* self);

  desktop::TWindowTrace Trace_;
  std::unique_ptr<TNavigationHandler> Navigation_;
  std::unique_ptr<desktop::TWebView> Browser_;
  std::unique_ptr<desktop::TMessageBar> MessageBar_;
  desktop::TShellLauncher Shell_;
  std::unique_ptr<TDocHostUIHandler> UIHandler_;
  std::unique_ptr<TDiagnosticLog> Diagnostics_;
  const desktop::TLanguage* Language_ = &desktop::LanguageOf("");

  bool WindowShown = false;
  bool FormShown_ = false;
  bool StartPending_ = false;
  bool Rendering_ = false;
  bool CloseRequested_ = false;
  bool Closed_ = false;
  int PagesShown_ = 0;   // main-document deliveries that finished loading
  int FramesShown_ = 0;  // frame deliveries written
};

}  // namespace vantrel
