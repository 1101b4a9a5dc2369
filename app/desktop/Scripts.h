// Running the window's scripts (app/desktop/*.js, compiled in) in the browser and
// reading what they return.
#pragma once

#include <functional>
#include <string>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;
typedef struct _GVariant GVariant;
typedef struct _GError GError;
typedef struct _JSCValue JSCValue;

namespace vantrel::desktop {

// Receives a script's value, or the error that stopped it (the value is then null).
// A cancelled call also arrives here, as the error G_IO_ERROR_CANCELLED.
using TScriptDone = std::function<void(JSCValue* value, const GError* error)>;

// Runs a function body in the main document with the named arguments (a GVariant
// dictionary, taken over; null for none), then done on the main loop.
void CallScript(WebKitWebView* view, const std::string& body, GVariant* arguments, GCancellable* cancellable,
                TScriptDone done);

// The body of a script that takes a frame path and a target (WriteFrame.js,
// DescribePage.js), with the target resolution in front of it.
std::string WithResolve(const char* body);

bool Cancelled(const GError* error);

// A string property of a script object; empty when it has none.
std::string JsString(JSCValue* object, const char* name);

// An array-of-numbers property of a script object (at most 64 of them).
std::vector<int> JsIntArray(JSCValue* object, const char* name);

// The element of a script array as text.
std::string JsItem(JSCValue* array, unsigned index);

}  // namespace vantrel::desktop
