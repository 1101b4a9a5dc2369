// Script calls and script values; see Scripts.h.
#include "app/desktop/Scripts.h"

#include <webkit2/webkit2.h>

#include <memory>

#include "DesktopTexts.h"

namespace vantrel::desktop {

// The callback is moved to the heap and its pointer passed as the call's user data; the completion
// handler owns it again at once, so it is freed exactly once on success, error or cancellation.
void CallScript(WebKitWebView* view, const std::string& body, GVariant* arguments, GCancellable* cancellable,
                TScriptDone done) {
  // The callback takes the function back and frees it.
  auto* call = std::make_unique<TScriptDone>(std::move(done)).release();
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), -1, arguments, nullptr, nullptr, cancellable,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<TScriptDone> done(static_cast<TScriptDone*>(data));
        GError* error = nullptr;
        // Finish yields either a referenced value or an error, and the value is released after
        // done returns, so done must take its own reference to keep it.
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        (*done)(error == nullptr ? value : nullptr, error);
        if (value != nullptr) g_object_unref(value);
        if (error != nullptr) g_error_free(error);
      },
      call);
}

// Puts kResolveTarget in front of the script body, so the resolution code runs before the script's
// own statements.
std::string WithResolve(const char* body) { return std::string(kResolveTarget) + body; }

// Only the cancellation error counts; any other error, or null, gives false.
bool Cancelled(const GError* error) { return error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

// A property that is missing or is not a string gives an empty string; numbers are not converted.
std::string JsString(JSCValue* object, const char* name) {
  std::string out;
  JSCValue* v = jsc_value_object_get_property(object, name);
  if (v != nullptr && jsc_value_is_string(v)) {
    char* s = jsc_value_to_string(v);
    out = s;
    g_free(s);
  }
  if (v != nullptr) g_object_unref(v);
  return out;
}

// At most 64 items are read: a length of 100 yields the first 64, a non-array yields nothing, and
// an item that cannot be fetched counts as 0.
std::vector<int> JsIntArray(JSCValue* object, const char* name) {
  std::vector<int> out;
  JSCValue* v = jsc_value_object_get_property(object, name);
  if (v != nullptr && jsc_value_is_array(v)) {
    JSCValue* length = jsc_value_object_get_property(v, "length");
    const int n = length != nullptr ? jsc_value_to_int32(length) : 0;
    if (length != nullptr) g_object_unref(length);
    for (int i = 0; i < n && i < 64; ++i) {
      JSCValue* item = jsc_value_object_get_property_at_index(v, static_cast<guint>(i));
      out.push_back(item != nullptr ? jsc_value_to_int32(item) : 0);
      if (item != nullptr) g_object_unref(item);
    }
  }
  if (v != nullptr) g_object_unref(v);
  return out;
}

// Unlike JsString, any value is converted to text, so the number 120 gives "120"; a missing
// element gives "".
std::string JsItem(JSCValue* array, unsigned index) {
  JSCValue* v = jsc_value_object_get_property_at_index(array, index);
  if (v == nullptr) return "";
  char* s = jsc_value_to_string(v);
  std::string out = s != nullptr ? s : "";
  g_free(s);
  g_object_unref(v);
  return out;
}

}  // namespace vantrel::desktop
