// The web view: its creation with the page script, loads and paint; see WebView.h.
// Its navigation decisions are in NavigationDecisions.cpp, the frame deliveries in
// FrameDelivery.cpp, the page descriptions for the trace in PageDescription.cpp.
#include "app/desktop/WebView.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "DesktopTexts.h"
#include "app/DesktopUrls.h"
#include "app/desktop/Scripts.h"
#include "platform/FileSystem.h"

namespace vantrel::desktop {

TWebView::TWebView(std::string appFolder, IWebViewHost& host) : Host_(host), AppFolder_(std::move(appFolder)) {
  DeliveryBase_ = FileUrlFromHostPath(platform::ToHostPath(AppFolder_), true);
  Cancellable_ = g_cancellable_new();
  Scripts_ = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(Scripts_, "vantrel");
  g_signal_connect(Scripts_, "script-message-received::vantrel", G_CALLBACK(&TWebView::OnScriptMessage), this);
  WebKitUserScript* script = webkit_user_script_new(kPageScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(Scripts_, script);
  webkit_user_script_unref(script);

  WebBrowser1_ = GTK_WIDGET(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", Scripts_, nullptr)));
  gtk_widget_set_name(WebBrowser1_, "WebBrowser1");
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(WebBrowser1_));
  // Pages, their frames and the files they name are all local: let them reach one
  // another as one site.
  webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
  g_signal_connect(WebBrowser1_, "decide-policy", G_CALLBACK(&TWebView::OnDecidePolicy), this);
  g_signal_connect(WebBrowser1_, "load-changed", G_CALLBACK(&TWebView::OnLoadChanged), this);
}

TWebView::~TWebView() {
  // Script calls still under way end as cancelled, without reaching the window.
  g_cancellable_cancel(Cancellable_);
  g_signal_handlers_disconnect_by_data(Scripts_, this);
  g_object_unref(Scripts_);
  g_signal_handlers_disconnect_by_data(WebBrowser1_, this);
  g_object_unref(WebBrowser1_);
  g_object_unref(Cancellable_);
}

std::string TWebView::Uri() const {
  const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(WebBrowser1_));
  return uri != nullptr ? uri : "";
}

void TWebView::Navigate(const std::string& url) {
  const std::string address = BrowserUrlFromHandlerUrl(url);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(WebBrowser1_), address.c_str());
}

void TWebView::QueueMainDocument(const std::string& html) { Pending_.push_back(TDelivery{true, {}, html}); }

void TWebView::QueueFrame(const std::string& html) { Pending_.push_back(TDelivery{false, Current_, html}); }

void TWebView::OnLoadChanged(GtkWidget*, int event, void* data) {
  if (event == WEBKIT_LOAD_FINISHED) static_cast<TWebView*>(data)->Host_.NavigateComplete();
}

void TWebView::AfterNextPaint(std::function<void()> then) {
  using TThen = std::function<void()>;
  CallScript(WEBKIT_WEB_VIEW(WebBrowser1_), kAfterPaint, nullptr, Cancellable_,
             [then = std::move(then)](JSCValue*, const GError* error) {
               if (Cancelled(error)) return;
               // The browser hands its picture to the window a moment after it painted.
               g_timeout_add_full(
                   G_PRIORITY_DEFAULT, 150,
                   [](gpointer data) -> gboolean {
                     (*static_cast<TThen*>(data))();
                     return G_SOURCE_REMOVE;
                   },
                   std::make_unique<TThen>(then).release(),
                   [](gpointer data) { std::unique_ptr<TThen>(static_cast<TThen*>(data)).reset(); });
             });
}

}  // namespace vantrel::desktop
