// The main window on GTK with a WebKit browser; see Unit1.h.
//
// Start-up: the constructor builds the window and runs FormCreate; FormShow runs when
// the window first appears, publishes the screen and window sizes and the decimal
// separator, shows the title of the language the run starts in and navigates to
// "about:blank" and, once that document exists, to the start page. The language links
// set LangID, show their title, mark their link and request the last ".qsp" page again.
#include "app/Unit1.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/QSPGlobals.h"
#include "app/desktop/EngineWiring.h"
#include "app/desktop/WindowGeometry.h"

namespace vantrel {

namespace {

constexpr const char* kStartPage = "http://Select\\Index.qsp";

}  // namespace

TfrmQuillon::TfrmQuillon(std::string appFolder, platform::RegionalSettings regional, TDesktopTrace* trace)
    : Trace_(trace),
      Navigation_(std::make_unique<TNavigationHandler>(appFolder, std::move(regional), *this)),
      Browser_(std::make_unique<desktop::TWebView>(appFolder, static_cast<desktop::IWebViewHost&>(*this))),
      MessageBar_(std::make_unique<desktop::TMessageBar>()) {
  MessageBar_->Trace = [this](const std::string& line) { Trace(line); };
  WebBrowser1 = Browser_->Widget();
  InfoBar1 = MessageBar_->Widget();
  desktop::BuildWindow(*this);
  for (GtkWidget* link : {lblDeutsch, lblEnglish, lblFrench, lblItaliano})
    g_signal_connect(link, "button-press-event", G_CALLBACK(&TfrmQuillon::OnLinkPress), this);
  g_signal_connect(frmQuillon, "map-event", G_CALLBACK(&TfrmQuillon::OnMapEvent), this);
  g_signal_connect(frmQuillon, "configure-event", G_CALLBACK(&TfrmQuillon::OnConfigureEvent), this);
  g_signal_connect(frmQuillon, "delete-event", G_CALLBACK(&TfrmQuillon::OnDeleteEvent), this);
  FormCreate();
}

TfrmQuillon::~TfrmQuillon() {
  for (GtkWidget* w : {frmQuillon, lblDeutsch, lblEnglish, lblFrench, lblItaliano})
    g_signal_handlers_disconnect_by_data(w, this);
  UIHandler_.reset();  // before its browser goes
  Browser_.reset();
  MessageBar_.reset();
  gtk_widget_destroy(frmQuillon);
}

void TfrmQuillon::FormCreate() {
  UIHandler_ = std::make_unique<TDocHostUIHandler>();
  UIHandler_->OnSuppressed = [this] { Trace("context-menu suppressed"); };
  // The browser shows no menu of its own from its first document on.
  UIHandler_->Install(WEBKIT_WEB_VIEW(WebBrowser1));

  const desktop::TSize screen = desktop::ScreenSize(frmQuillon);
  const desktop::TStartSize size = desktop::StartSize(screen.Width, screen.Height);
  gtk_window_set_default_size(GTK_WINDOW(frmQuillon), size.Width, size.Height);
  gtk_window_set_position(GTK_WINDOW(frmQuillon), GTK_WIN_POS_CENTER);
  if (size.Maximised) gtk_window_maximize(GTK_WINDOW(frmQuillon));
  // NavigationHistory starts with its one entry in the navigation handler.
}

void TfrmQuillon::UseDatabases(TQDBSession& session) {
  desktop::TLineWriter trace;
  if (Trace_.On()) trace = [this](const std::string& line) { Trace(line); };
  desktop::ConnectEngine(Navigation_->Engine, session, GTK_WINDOW(frmQuillon), trace);
}

void TfrmQuillon::ReportMessages(std::function<void(const std::string&)> write, bool errors, bool diagnostics) {
  if (auto log = desktop::ReportEngineMessages(Navigation_->Engine, std::move(write), errors, diagnostics))
    Diagnostics_ = std::move(log);
}

void TfrmQuillon::Show() { gtk_widget_show_all(frmQuillon); }

void TfrmQuillon::FormShow() {
  WindowShown = false;
  const desktop::TSize screen = desktop::ScreenSize(frmQuillon);
  const desktop::TSize window = desktop::OuterSize(frmQuillon);
  Navigation_->FormShow(TScreenInfo{screen.Width, screen.Height, window.Width, window.Height});
  WindowShown = true;
  if (Trace_.On()) {
    std::string line = "sizes";
    for (const char* name : {"ScreenWidth", "ScreenHeight", "WindowWidth", "WindowHeight", "DecimalCode"})
      line += std::string(" ") + name + "=" + Navigation_->AppVariables.Value(name);
    Trace(line);
    Trace_.Widgets(frmQuillon, {imgLogo, lblTitle, lblDeutsch, lblEnglish, lblFrench, lblItaliano, WebBrowser1});
  }
  // The title shows from the start: the language LangID names, English when no
  // language was chosen.
  ShowLanguage(desktop::LanguageOf(Navigation_->AppVariables.Value("LangID")));
  // The start page is requested once the blank document exists.
  StartPending_ = true;
  Navigate("about:blank");
}

void TfrmQuillon::FormResize() {
  if (!WindowShown) return;
  const desktop::TSize window = desktop::OuterSize(frmQuillon);
  Navigation_->FormResize(window.Width, window.Height);
}

void TfrmQuillon::FormClose() { UIHandler_.reset(); }

void TfrmQuillon::lblDeutschClick() { SelectLanguage(1); }
void TfrmQuillon::lblFrenchClick() { SelectLanguage(2); }
void TfrmQuillon::lblItalianoClick() { SelectLanguage(3); }
void TfrmQuillon::lblEnglishClick() { SelectLanguage(4); }

void TfrmQuillon::SelectLanguage(int langId) {
  if (Rendering_) return;
  const std::string url = Navigation_->SelectLanguage(langId);
  ShowLanguage(desktop::LanguageOf(std::to_string(langId)));
  Navigate(url);
}

void TfrmQuillon::ShowLanguage(const desktop::TLanguage& language) {
  Language_ = &language;
  gtk_label_set_text(GTK_LABEL(lblTitle), language.Title);
  Trace(std::string("title ") + language.Title);
  GtkWidget* active = nullptr;
  for (GtkWidget* link : {lblDeutsch, lblEnglish, lblFrench, lblItaliano})
    if (gtk_widget_get_name(link) == std::string(language.Link)) active = link;
  desktop::MarkActiveLink({lblDeutsch, lblEnglish, lblFrench, lblItaliano}, active);
  Trace_.LanguageMark({lblDeutsch, lblEnglish, lblFrench, lblItaliano});
}

void TfrmQuillon::Navigate(const std::string& url) {
  // Before any ".qsp" page was requested the language links have no page to
  // request again: the current document stays.
  if (url.empty()) return;
  Browser_->Navigate(url);
}

void TfrmQuillon::WebBrowser1BeforeNavigate2(std::string& URL, const std::string& TargetFrameName, bool& Cancel) {
  if (Rendering_) {
    // A page is being made (a save dialog or a mail program is waiting): a second
    // page is never started inside it. The navigation is dropped.
    Trace("busy " + URL);
    Cancel = true;
    return;
  }
  Rendering_ = true;
  const std::string asked = URL;
  Navigation_->WebBrowser1BeforeNavigate2(URL, TargetFrameName, Cancel);
  Rendering_ = false;
  Trace("navigate " + asked + " target=" + TargetFrameName + " cancel=" + (Cancel ? "1" : "0"));
  // A close asked for while the page was being made happens now.
  if (CloseRequested_) CloseWhenIdle();
}

void TfrmQuillon::WebBrowser1NavigateComplete2() {
  if (UIHandler_) UIHandler_->Install(WEBKIT_WEB_VIEW(WebBrowser1));
  const std::string shown = Browser_->Uri();
  if (StartPending_ && shown == "about:blank") {
    StartPending_ = false;
    Navigate(kStartPage);
    return;
  }
  if (shown == Browser_->DeliveryBase()) {
    const int page = ++PagesShown_;
    Trace_.Page(*Browser_, frmQuillon, "page " + std::to_string(page), nullptr);
    if (OnPageShown) OnPageShown(page);
  }
}

void TfrmQuillon::DeliverToMainDocument(const std::string& html) { Browser_->QueueMainDocument(html); }

void TfrmQuillon::DeliverToFrame(const std::string&, const std::string& html) { Browser_->QueueFrame(html); }

void TfrmQuillon::OpenWithShell(const std::string& path) {
  Trace("open " + path);
  // The desktop's default program runs on its own; when it cannot open the file,
  // the information bar says so.
  Shell_.Launch(ShellOpenCommand(path), [this, path](int exitCode) {
    Trace("open failed " + std::to_string(exitCode) + " " + path);
    MessageBar_->Show(desktop::NotOpenedText(*Language_, path));
  });
}

bool TfrmQuillon::SaveScreenshot(const std::string& file, std::string& error) {
  if (!desktop::SaveWindowPicture(frmQuillon, file, error)) return false;
  Trace("screenshot " + file + " " + std::to_string(gtk_widget_get_allocated_width(frmQuillon)) + "x" +
        std::to_string(gtk_widget_get_allocated_height(frmQuillon)));
  return true;
}

void TfrmQuillon::AfterNextPaint(std::function<void()> then) { Browser_->AfterNextPaint(std::move(then)); }

void TfrmQuillon::CloseWhenIdle() {
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer self) -> gboolean {
        auto* window = static_cast<TfrmQuillon*>(self);
        // While a page is being made the close waits; the end of the page asks again.
        if (!window->Rendering_ && !window->Closed_) {
          window->Closed_ = true;
          window->FormClose();
          if (window->OnClosed) window->OnClosed();
        }
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

// ---- What the browser asks of the window ----

void TfrmQuillon::BeforeNavigate(std::string& url, const std::string& targetFrameName, bool& cancel) {
  WebBrowser1BeforeNavigate2(url, targetFrameName, cancel);
}

void TfrmQuillon::NavigateComplete() { WebBrowser1NavigateComplete2(); }

void TfrmQuillon::FrameWritten(const desktop::TNavigationSource& frame) {
  Trace_.Page(*Browser_, frmQuillon, "frame " + std::to_string(++FramesShown_), &frame);
}

void TfrmQuillon::Trace(const std::string& line) { Trace_.Line(line); }

// ---- Signal trampolines ----

int TfrmQuillon::OnMapEvent(GtkWidget*, void*, void* data) {
  auto* self = static_cast<TfrmQuillon*>(data);
  if (!self->FormShown_) {
    self->FormShown_ = true;
    self->FormShow();
  }
  return FALSE;
}

int TfrmQuillon::OnConfigureEvent(GtkWidget*, void*, void* data) {
  static_cast<TfrmQuillon*>(data)->FormResize();
  return FALSE;
}

int TfrmQuillon::OnDeleteEvent(GtkWidget*, void*, void* data) {
  auto* self = static_cast<TfrmQuillon*>(data);
  // A page being made finishes first; the window closes right after it.
  self->CloseRequested_ = true;
  if (!self->Rendering_) self->CloseWhenIdle();
  return TRUE;
}

int TfrmQuillon::OnLinkPress(GtkWidget* link, void* event, void* data) {
  auto* self = static_cast<TfrmQuillon*>(data);
  const auto* button = static_cast<GdkEventButton*>(event);
  if (button->type != GDK_BUTTON_PRESS || button->button != 1) return FALSE;
  if (link == self->lblDeutsch) self->lblDeutschClick();
  if (link == self->lblFrench) self->lblFrenchClick();
  if (link == self->lblItaliano) self->lblItalianoClick();
  if (link == self->lblEnglish) self->lblEnglishClick();
  return TRUE;
}

}  // namespace vantrel
