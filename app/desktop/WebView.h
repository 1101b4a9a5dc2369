// WebBrowser1: the WebKit web view that shows every page, and how it meets the
// navigation handler.
//
// WebKit asks "decide-policy" before it loads anything, for the main document and
// for every frame; the web view turns the address into the handler's URL text, finds
// the frame the navigation is for (Hints.h) and asks its host, which runs the
// navigation handler. The browser is told to ignore the navigation when the handler
// took it (the engine or the shell) and to go ahead otherwise. The pages the handler
// made are handed to the browser after that answer: the main document is loaded from
// the page's bytes as Windows-1252 text with a file:// base (see DesktopUrls.h), a
// frame's document is opened, written and closed by a script.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/Hints.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GCancellable GCancellable;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;

namespace vantrel::desktop {

// What the web view asks of the window it sits in.
class IWebViewHost {
 public:
  virtual ~IWebViewHost() = default;
  // A navigation the browser is about to make, as the navigation handler takes it.
  virtual void BeforeNavigate(std::string& url, const std::string& targetFrameName, bool& cancel) = 0;
  // A document finished loading in the main browser.
  virtual void NavigateComplete() = 0;
  // A page is being made: the browser's own questions wait for no page of their own.
  virtual bool Rendering() const = 0;
  // A page was written into a frame's document.
  virtual void FrameWritten(const TNavigationSource& frame) = 0;
  virtual void Trace(const std::string& line) = 0;
};

// What the trace records of a shown document.
struct TPageDescription {
  struct TLink {
    int X = 0, Y = 0;  // its centre in the browser
    std::string Href;
    std::string Text;
  };
  std::string Text;
  std::vector<TLink> Links;
};

class TWebView {
 public:
  TWebView(std::string appFolder, IWebViewHost& host);
  ~TWebView();
  TWebView(const TWebView&) = delete;
  TWebView& operator=(const TWebView&) = delete;

  GtkWidget* Widget() const { return WebBrowser1_; }
  // The file:// address of the application folder: every page the engine made is a
  // document at this address.
  const std::string& DeliveryBase() const { return DeliveryBase_; }
  // The address of the document shown.
  std::string Uri() const;

  // Navigates to a URL text of the navigation handler (a pseudo-URL, an engine path
  // or any other address).
  void Navigate(const std::string& url);

  // The deliveries of the navigation handler, handed to the browser once it has been
  // answered: a frame's page goes to the frame the running navigation is for.
  void QueueMainDocument(const std::string& html);
  void QueueFrame(const std::string& html);

  // Reads the text and links of the main document (frame null) or of a frame; done
  // gets them, or nothing and why; it is not called when the window went first.
  void DescribePage(const TNavigationSource* frame,
                    std::function<void(const std::optional<TPageDescription>&, const std::string& why)> done);

  // Runs then once the browser has painted what it shows now.
  void AfterNextPaint(std::function<void()> then);

 private:
  struct TDelivery {
    bool Main = true;
    TNavigationSource Target;
    std::string Html;
  };

  // NavigationDecisions.cpp: from the browser's question to the handler and back.
  static int OnDecidePolicy(GtkWidget*, WebKitPolicyDecision*, int type, void* self);
  static void OnScriptMessage(WebKitUserContentManager*, void* result, void* self);
  void Decide(WebKitPolicyDecision* decision, const std::string& handlerUrl, const TNavigationSource& source);
  void FindFrameAndDecide(WebKitPolicyDecision* decision, const std::string& uri, const std::string& handlerUrl);
  bool RunHandler(std::string& url, const TNavigationSource& source);

  // FrameDelivery.cpp
  void FlushDeliveries();
  void WriteFrame(const TNavigationSource& target, const std::string& html);

  static void OnLoadChanged(GtkWidget*, int event, void* self);

  IWebViewHost& Host_;
  std::string AppFolder_;
  std::string DeliveryBase_;
  GtkWidget* WebBrowser1_ = nullptr;
  WebKitUserContentManager* Scripts_ = nullptr;
  GCancellable* Cancellable_ = nullptr;
  THintList Hints_;
  TNavigationSource Current_;  // the navigation the handler is running
  std::vector<TDelivery> Pending_;
  int OwnLoads_ = 0;  // main-document deliveries the browser has yet to ask about
};

}  // namespace vantrel::desktop
