// The web view's deliveries; see WebView.h. The main document is loaded from the
// page's bytes; a frame's document is opened, written and closed by WriteFrame.js,
// which finds the frame the navigation targets from the frame it came from.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "DesktopTexts.h"
#include "app/DesktopUrls.h"
#include "app/desktop/Scripts.h"
#include "app/desktop/WebView.h"
#include "platform/RegionalSettings.h"

namespace vantrel::desktop {

void TWebView::FlushDeliveries() {
  std::vector<TDelivery> deliveries;
  deliveries.swap(Pending_);
  for (const TDelivery& d : deliveries) {
    const std::string html = WithFileBase(d.Html);
    if (!d.Main) {
      WriteFrame(d.Target, html);
      continue;
    }
    GBytes* bytes = g_bytes_new(html.data(), html.size());
    ++OwnLoads_;
    webkit_web_view_load_bytes(WEBKIT_WEB_VIEW(WebBrowser1_), bytes, "text/html", "windows-1252",
                               DeliveryBase_.c_str());
    g_bytes_unref(bytes);
  }
}

void TWebView::WriteFrame(const TNavigationSource& target, const std::string& html) {
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  g_variant_dict_insert(&args, "path", "s", FramePathArgument(target.FramePath).c_str());
  g_variant_dict_insert(&args, "target", "s", target.Target.c_str());
  g_variant_dict_insert(&args, "html", "s", platform::AnsiToUtf8(html).c_str());
  CallScript(WEBKIT_WEB_VIEW(WebBrowser1_), WithResolve(kWriteFrame), g_variant_dict_end(&args), Cancellable_,
             [this, target](JSCValue* value, const GError* error) {
               if (Cancelled(error)) return;
               if (error != nullptr) {
                 Host_.Trace(std::string("frame-delivery failed: ") + error->message);
                 return;
               }
               char* text = jsc_value_to_string(value);
               const std::string outcome = text != nullptr ? text : "";
               g_free(text);
               Host_.Trace("frame-delivery " + target.Target + " from " + FramePathText(target.FramePath) + ": " +
                           outcome);
               if (outcome == "ok") Host_.FrameWritten(target);
             });
}

}  // namespace vantrel::desktop
