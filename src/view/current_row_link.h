#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <optional>

class QAbstractItemView;

namespace tolvane {

// Keeps a view's current index and a core list's current row in step: the
// core object keeps the current row (operations read and set it there), the
// view shows it, and a row the user makes current is written to the core.
class CurrentRowLink {
 public:
  using Read = std::function<std::optional<size_t>()>;
  using Write = std::function<void(std::optional<size_t>)>;

  CurrentRowLink(QAbstractItemModel& model, Read read, Write write);

  void attach(QAbstractItemView* view);
  // The view selects the core's current row and scrolls it into sight, or
  // selects nothing.
  void showCoreCurrent();
  // Around a model reset, which forgets the view's current index.
  template <typename Reset>
  void keepAcross(Reset&& reset) {
    const std::optional<size_t> current = read_();
    reset();
    write_(current);
    showCoreCurrent();
  }

 private:
  QAbstractItemModel& model_;
  Read read_;
  Write write_;
  QPointer<QAbstractItemView> view_;
  bool following_ = false;  // the view is being set from the core
};

}  // namespace tolvane
