// The watched start of the desktop's default program; see ShellLauncher.h.
#include "app/desktop/ShellLauncher.h"

#include <glib.h>
#include <sys/wait.h>

#include <algorithm>

namespace vantrel::desktop {

// Ties one child watch to its launcher and its failure callback; Watches_ owns it and OnExit
// receives its address.
struct TShellLauncher::TWatch {
  TShellLauncher* Owner = nullptr;
  TFailed Failed;
  guint Source = 0;
};

TShellLauncher::TShellLauncher() = default;

TShellLauncher::~TShellLauncher() {
  // Removing the sources keeps OnExit from running against a destroyed launcher; the children
  // themselves keep running.
  for (const std::unique_ptr<TWatch>& watch : Watches_) g_source_remove(watch->Source);
}

size_t TShellLauncher::Running() const { return Watches_.size(); }

void TShellLauncher::Launch(const std::vector<std::string>& command, TFailed failed) {
  std::vector<char*> argv;
  // The words are copied because argv needs mutable char buffers, and the copy must outlive the
  // spawn call.
  std::vector<std::string> words = command;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  GPid pid = 0;
  GError* error = nullptr;
  // DO_NOT_REAP_CHILD is required so that g_child_watch_add can collect the exit status.
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                              G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  // An empty command is reported like a failed spawn, with -1, synchronously before Launch
  // returns.
  if (words.empty() || !g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, &pid, &error)) {
    if (error != nullptr) g_error_free(error);
    if (failed) failed(-1);
    return;
  }
  auto watch = std::make_unique<TWatch>();
  watch->Owner = this;
  watch->Failed = std::move(failed);
  // watch.get() stays valid after the move into Watches_, because only the unique_ptr moves, not
  // the object.
  watch->Source = g_child_watch_add(pid, &TShellLauncher::OnExit, watch.get());
  Watches_.push_back(std::move(watch));
}

void TShellLauncher::OnExit(int pid, int status, void* data) {
  auto* watch = static_cast<TWatch*>(data);
  TShellLauncher* self = watch->Owner;
  g_spawn_close_pid(pid);
  auto it = std::find_if(self->Watches_.begin(), self->Watches_.end(),
                         [watch](const std::unique_ptr<TWatch>& w) { return w.get() == watch; });
  // A watch that is not in the list belongs to no live launcher and is ignored.
  if (it == self->Watches_.end()) return;
  // The watch is moved out before it is erased, so it survives until Failed returns, even if
  // Failed launches again and changes Watches_.
  std::unique_ptr<TWatch> done = std::move(*it);
  self->Watches_.erase(it);
  int code = -1;
  // Exit 2 reports 2, a kill by signal 15 reports 143, a clean exit 0 reports nothing, and any
  // other status gives -1.
  if (WIFEXITED(status)) code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) code = 128 + WTERMSIG(status);
  if (code != 0 && done->Failed) done->Failed(code);
}

}  // namespace vantrel::desktop
