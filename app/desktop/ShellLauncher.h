// Starting the desktop's default program on a file (xdg-open) without waiting for
// it, and learning whether it worked: the program is watched from the main loop, and
// a failure (it could not be started, or it ended with an exit code other than 0) is
// reported when it happens. The window never waits for the program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::desktop {

class TShellLauncher {
 public:
  // Receives the program's exit code (128 plus the signal number when a signal
  // ended it), or -1 when it could not be started.
  using TFailed = std::function<void(int exitCode)>;

  TShellLauncher();
  // Programs still running are no longer watched.
  ~TShellLauncher();
  TShellLauncher(const TShellLauncher&) = delete;
  TShellLauncher& operator=(const TShellLauncher&) = delete;

  // Starts the program (the first word, found on PATH) with its arguments, its
  // standard streams on the null device. A program that cannot be started is
  // reported at once, one that fails when it ends.
  void Launch(const std::vector<std::string>& command, TFailed failed);

  // The programs started and not yet ended.
  size_t Running() const;

 private:
  struct TWatch;
  static void OnExit(int pid, int status, void* watch);
  std::vector<std::unique_ptr<TWatch>> Watches_;
};

}  // namespace vantrel::desktop
