#pragma once

#include <QObject>
#include <array>

#include "balls/ball_panel.h"

class QLabel;
class QPushButton;

namespace tolvane {

class BallButton;
class FloatingPanel;
class ControlLayout;
class HistoryDisplay;
class UserDialogue;

// The position ball panel Frame3 over the core BallPanel: three rows of ten
// balls, each with its digit in front (a click on the digit toggles the
// ball), the row captions, the count Label4 and the buttons "全", "反" and
// the order button. Presses on any of them never drag or close the panel.
class BallPanelView : public QObject {
  Q_OBJECT

 public:
  // Fills the panel frame with its controls.
  BallPanelView(QObject* parent, FloatingPanel& frame, ControlLayout& layout, BallPanel& panel,
                HistoryDisplay& history, UserDialogue& user);

  // Shows the core state (after every change made outside the panel).
  void refresh();

  BallButton* ball(size_t index) const { return balls_.at(index); }
  bool shown() const;

 private:
  void changed();

  FloatingPanel& frame_;
  BallPanel& panel_;
  HistoryDisplay& history_;
  UserDialogue& user_;
  std::array<BallButton*, BallPanel::kBalls> balls_{};
  QLabel* count_ = nullptr;             // Label4
  QPushButton* orderButton_ = nullptr;  // Command4(2)
};

// The panel Frame3 itself, hidden, at its designed place in the window's
// client area; BallPanelView fills it.
FloatingPanel* createBallPanelFrame(ControlLayout& layout);

}  // namespace tolvane
