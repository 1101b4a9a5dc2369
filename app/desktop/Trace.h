// Where the window reports what it did and showed, one line per event, when a trace
// file was asked for (the desktop tests read it).
#pragma once

#include <string>

namespace vantrel {

class TDesktopTrace {
 public:
  virtual ~TDesktopTrace() = default;
  virtual void Line(const std::string& line) = 0;
};

}  // namespace vantrel
