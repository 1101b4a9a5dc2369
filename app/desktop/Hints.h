// Which frame a navigation is for. WebKit asks about a navigation without saying
// which frame it comes from or which target the link named, so the page script
// reports every clicked link and submitted form (its address, target and frame) in
// the moment it happens; the report arrives before WebKit's question, and the window
// matches the two by address. Free of any browser code, so it is tested on its own.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::desktop {

// The frame a navigation comes from, as indexes of frames from the top window down
// (empty: the main document), and the target the link or form named.
struct TNavigationSource {
  std::vector<int> FramePath;
  std::string Target;
};

// What the page script reported just before the browser asked about a navigation.
struct THint {
  std::string Url;
  bool Form = false;
  TNavigationSource Source;
  long long Time = 0;  // microseconds of the monotonic clock
};

class THintList {
 public:
  static constexpr size_t kKept = 16;                       // the latest reports kept
  static constexpr long long kLifetime = 10'000'000;        // microseconds a report stays valid

  void Add(THint hint);

  // The source of the report that matches the address the browser asks about: a link
  // by its whole address, a form by its address without the query string (the browser
  // adds the form's fields). The report and all older ones are used up; reports older
  // than kLifetime at now are dropped first. Nothing when no report matches.
  std::optional<TNavigationSource> Take(const std::string& uri, long long now);

 private:
  std::deque<THint> Hints_;
};

// A frame path as a script argument: its indexes joined by "," ("" for the main document).
std::string FramePathArgument(const std::vector<int>& path);

// A frame path for the trace: its indexes joined by ".", "top" for the main document.
std::string FramePathText(const std::vector<int>& path);

}  // namespace vantrel::desktop
