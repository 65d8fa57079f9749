#pragma once

#include <QObject>
#include <array>

#include "balls/ball_panel.h"

class QLabel;
class QPushButton;

namespace tolvane {

class BallButton;
class FloatingPanel;
class MainWindow;

// The position ball panel Frame3 over the core BallPanel: three rows of ten
// balls, each with its digit in front (a click on the digit toggles the
// ball), the row captions, the count Label4 and the buttons "全", "反" and
// the order button. Presses on any of them never drag or close the panel.
class BallPanelView : public QObject {
  Q_OBJECT

 public:
  explicit BallPanelView(MainWindow& window);

  // Shows the core state (after every change made outside the panel).
  void refresh();

  BallButton* ball(size_t index) const { return balls_.at(index); }

 private:
  void changed();

  MainWindow& window_;
  std::array<BallButton*, BallPanel::kBalls> balls_{};
  QLabel* count_ = nullptr;             // Label4
  QPushButton* orderButton_ = nullptr;  // Command4(2)
};

// The panel Frame3 itself, hidden, at its designed place in the window's
// client area; BallPanelView fills it.
FloatingPanel* createBallPanelFrame(MainWindow& window);

}  // namespace tolvane
