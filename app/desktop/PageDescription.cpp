// What the trace records of a shown document, read by DescribePage.js; see WebView.h.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>

#include "DesktopTexts.h"
#include "app/desktop/Scripts.h"
#include "app/desktop/WebView.h"

namespace vantrel::desktop {

void TWebView::DescribePage(const TNavigationSource* frame,
                            std::function<void(const std::optional<TPageDescription>&, const std::string& why)> done) {
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  // A null frame sends an empty path and an empty target, which the header's contract reads as the
  // main document.
  g_variant_dict_insert(&args, "path", "s", frame != nullptr ? FramePathArgument(frame->FramePath).c_str() : "");
  g_variant_dict_insert(&args, "target", "s", frame != nullptr ? frame->Target.c_str() : "");
  // The dictionary's variant is handed to CallScript, which takes it over, so it is not freed
  // here.
  CallScript(WEBKIT_WEB_VIEW(WebBrowser1_), WithResolve(kDescribePage), g_variant_dict_end(&args), Cancellable_,
             [done = std::move(done)](JSCValue* value, const GError* error) {
               // Cancellation comes from the web view's destructor, so done is skipped rather than
               // reaching a window that is going away.
               if (Cancelled(error)) return;
               if (error != nullptr || value == nullptr) {
                 done(std::nullopt, error != nullptr ? error->message : "no value");
                 return;
               }
               TPageDescription page;
               page.Text = JsString(value, "text");
               JSCValue* links = jsc_value_object_get_property(value, "links");
               JSCValue* length = links != nullptr ? jsc_value_object_get_property(links, "length") : nullptr;
               // With no links array or no length, the loop runs zero times and the page keeps
               // only its text.
               const int n = length != nullptr ? jsc_value_to_int32(length) : 0;
               for (int i = 0; i < n; ++i) {
                 JSCValue* link = jsc_value_object_get_property_at_index(links, static_cast<guint>(i));
                 // Each link arrives as an array [x, y, href, text], and atoi reads the first two
                 // as text; for example "120" and "45" give X 120 and Y 45, and a non-number gives
                 // 0.
                 page.Links.push_back(TPageDescription::TLink{std::atoi(JsItem(link, 0).c_str()),
                                                              std::atoi(JsItem(link, 1).c_str()), JsItem(link, 2),
                                                              JsItem(link, 3)});
                 // Every property fetched here is a new reference and is released once it has been
                 // read.
                 g_object_unref(link);
               }
               if (length != nullptr) g_object_unref(length);
               if (links != nullptr) g_object_unref(links);
               // The empty reason marks success.
               done(page, "");
             });
}

}  // namespace vantrel::desktop
