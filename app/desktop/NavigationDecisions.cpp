// The web view's navigation decisions; see WebView.h.
//
// Every navigation WebKit is about to make reaches the navigation handler first. A
// relative link resolved to a file under the application folder reaches it as the
// engine path of that file. The page script's reports (Hints.h) tell the frame and
// the target; a frame that asks for a template as its first document has no report
// and is found by its address among the frame elements. "javascript:back();" is no
// navigation in WebKit: the page script's back() reports it instead.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "DesktopTexts.h"
#include "app/DesktopUrls.h"
#include "app/desktop/Scripts.h"
#include "app/desktop/WebView.h"
#include "engine/Strings.h"

namespace vantrel::desktop {

int TWebView::OnDecidePolicy(GtkWidget*, WebKitPolicyDecision* decision, int type, void* data) {
  auto* self = static_cast<TWebView*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* requested = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = requested != nullptr ? requested : "";
  const WebKitNavigationType kind = webkit_navigation_action_get_navigation_type(action);

  if (uri == self->DeliveryBase_) {
    // The window's own delivery of a page into the main document.
    if (kind == WEBKIT_NAVIGATION_TYPE_OTHER && self->OwnLoads_ > 0) {
      --self->OwnLoads_;
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    // The browser's own history or reload would show the folder instead of a page
    // the engine made: steps back go through "javascript:back();" only.
    if (kind == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD || kind == WEBKIT_NAVIGATION_TYPE_RELOAD ||
        kind == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  // A relative link resolved to a file under the application folder reaches the
  // handler as the engine path of that file.
  std::string handlerUrl = EnginePathFromFileUrl(uri, self->AppFolder_);
  if (handlerUrl.empty()) handlerUrl = uri;

  const std::optional<TNavigationSource> hinted = self->Hints_.Take(uri, g_get_monotonic_time());
  TNavigationSource source = hinted.value_or(TNavigationSource{});
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // No second window: a template asked for in one is shown in the top document;
    // any other address is not opened.
    if (!hinted) source = TNavigationSource{{}, "_blank"};
    std::string url = handlerUrl;
    self->RunHandler(url, source);
    webkit_policy_decision_ignore(decision);
    self->FlushDeliveries();
    return TRUE;
  }
  const bool templateLike = Contains(handlerUrl, ".qsp") || Contains(handlerUrl, ".cfm");
  if (!hinted && kind == WEBKIT_NAVIGATION_TYPE_OTHER && templateLike && !self->Host_.Rendering()) {
    // Possibly a frame asking for its first document: look for it by its address.
    self->FindFrameAndDecide(decision, uri, handlerUrl);
    return TRUE;
  }
  self->Decide(decision, handlerUrl, source);
  return TRUE;
}

void TWebView::OnScriptMessage(WebKitUserContentManager*, void* result, void* data) {
  auto* self = static_cast<TWebView*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(static_cast<WebKitJavascriptResult*>(result));
  if (value == nullptr || !jsc_value_is_object(value)) return;
  const std::string kind = JsString(value, "kind");
  TNavigationSource source{JsIntArray(value, "frame"), JsString(value, "target")};
  if (kind == "target") {
    JSCValue* form = jsc_value_object_get_property(value, "form");
    const bool isForm = form != nullptr && jsc_value_to_boolean(form);
    if (form != nullptr) g_object_unref(form);
    self->Hints_.Add(THint{JsString(value, "url"), isForm, source, g_get_monotonic_time()});
  } else if (kind == "back") {
    std::string url = "javascript:back();";
    self->RunHandler(url, source);
    self->FlushDeliveries();
  }
}

bool TWebView::RunHandler(std::string& url, const TNavigationSource& source) {
  bool cancel = false;
  Current_ = source;
  Host_.BeforeNavigate(url, source.Target, cancel);
  return cancel;
}

void TWebView::Decide(WebKitPolicyDecision* decision, const std::string& handlerUrl, const TNavigationSource& source) {
  std::string url = handlerUrl;
  if (RunHandler(url, source))
    webkit_policy_decision_ignore(decision);
  else
    webkit_policy_decision_use(decision);
  FlushDeliveries();
}

void TWebView::FindFrameAndDecide(WebKitPolicyDecision* decision, const std::string& uri,
                                  const std::string& handlerUrl) {
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  g_variant_dict_insert(&args, "uri", "s", uri.c_str());
  // The decision is held until the script answered; a reference keeps it alive.
  auto held = std::shared_ptr<WebKitPolicyDecision>(WEBKIT_POLICY_DECISION(g_object_ref(decision)),
                                                    [](WebKitPolicyDecision* d) { g_object_unref(d); });
  CallScript(WEBKIT_WEB_VIEW(WebBrowser1_), kFindFrame, g_variant_dict_end(&args), Cancellable_,
             [this, held, handlerUrl](JSCValue* value, const GError* error) {
               if (Cancelled(error)) {
                 webkit_policy_decision_ignore(held.get());
                 return;
               }
               TNavigationSource source;
               if (value != nullptr && jsc_value_is_object(value)) {
                 // A frame that loads a template as its document gets the page written
                 // into it: the target is the frame's own name (or itself, when it has none).
                 source.FramePath = JsIntArray(value, "frame");
                 const std::string name = JsString(value, "name");
                 source.Target = name.empty() ? "_self" : name;
               }
               Decide(held.get(), handlerUrl, source);
             });
}

}  // namespace vantrel::desktop
