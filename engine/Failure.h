// The one failure the engine raises inside itself: a built-in, an operator, a
// lookup or a tag that cannot give its value throws it, and the boundary that runs
// the built-in, the clause or the tag catches it, gives the fallback value and
// reports the fixed message of that boundary (engine/Messages.h). A failure whose
// text reaches a message (a query error names it) carries that text.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace vantrel {

class TEngineFailure : public std::exception {
 public:
  TEngineFailure() = default;
  explicit TEngineFailure(std::string message) : Message_(std::move(message)) {}
  const char* what() const noexcept override { return Message_.c_str(); }

 private:
  std::string Message_;
};

}  // namespace vantrel
