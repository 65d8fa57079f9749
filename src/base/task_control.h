#pragma once

#include <functional>
#include <string_view>

namespace tolvane {

// What long work gets from whoever runs it (the window's task runner, or
// nothing on the command line): a question to ask between steps, true when
// the user wants it to stop, and a place to say how far it has got. Both may
// be empty. They are called on the thread the work runs on.
struct TaskControl {
  std::function<bool()> cancelled;
  std::function<void(int done, int total)> progress;

  bool isCancelled() const { return cancelled && cancelled(); }
  void report(int done, int total) const {
    if (progress) progress(done, total);
  }
};

// Told when long work ended by an unexpected fault instead of with a result
// of its own. Every file it wrote was written whole, so the folder holds the
// old or the new state of each.
inline constexpr std::string_view kTaskFailedText =
    "操作因程序内部错误而中止，未能完成。已保存的文件均完整无损。";

}  // namespace tolvane
