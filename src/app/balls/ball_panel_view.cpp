/*
 * Fills the ball panel with its controls and keeps them in step with the core BallPanel. A click
 * changes panel_ first, then changed() calls refresh(), which rewrites the balls, the count and
 * the order button from the core, so the widgets never decide the state. The designed places are
 * in twips and are converted once, while the constructor builds the controls. The core objects are
 * held by reference and must outlive the view.
 */
#include "app/balls/ball_panel_view.h"

#include <QLabel>
#include <QPushButton>

#include "app/balls/ball_button.h"
#include "app/feature_services.h"
#include "app/floating_panel.h"
#include "view/fonts.h"

namespace tolvane {

namespace {

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// Indexed by row; used for the visible captions and again in the balls' accessible names.
constexpr std::array<const char*, BallPanel::kPositions> kPositionNames = {"第一位", "第二位",
                                                                           "第三位"};
constexpr std::array<int, BallPanel::kPositions> kCaptionTops = {375, 855, 1350};

// Places inside Frame3, in twips.
constexpr int kBallLeft = 1130;
constexpr int kBallTop = 335;
// Smaller than kBallWidth, so neighbouring balls overlap by 375 - 350 = 25 twips.
constexpr int kBallStepX = 350;
constexpr int kBallStepY = 480;
constexpr int kBallWidth = 375;
constexpr int kBallHeight = 315;

}  // namespace

BallPanelView::BallPanelView(QObject* parent, FloatingPanel& panelFrame, ControlLayout& layout,
                             BallPanel& panel, HistoryDisplay& history, UserDialogue& user)
    : QObject(parent), frame_(panelFrame), panel_(panel), history_(history), user_(user) {
  FloatingPanel* frame = &panelFrame;
  frame->setAccessibleName(qs("定位选择号球盘"));
  const TwipScale scale = layout.twipScale();
  // At 96 dpi 15 twips make one pixel, so a ball of 375 by 315 twips measures 25 by 21 pixels.
  const auto px = [&](int twips) { return scale.toPixels(twips); };

  for (size_t position = 0; position < BallPanel::kPositions; ++position) {
    auto* caption = new QLabel(qs(kPositionNames[position]), frame);
    caption->setObjectName(QStringLiteral("Label2_%1").arg(position));
    caption->setStyleSheet(QStringLiteral("color: #00FF00; background: transparent;"));
    caption->setAccessibleName(qs(kPositionNames[position]));
    caption->move(px(300), px(kCaptionTops[position]));
    caption->adjustSize();
  }

  for (size_t ball = 0; ball < BallPanel::kBalls; ++ball) {
    // Balls are numbered row by row. With ten slots in a row, ball 12 is column 2 of row 1: left 2
    // * 350 + 1130 = 1830, top 1 * 480 + 335 = 815.
    const int left = static_cast<int>(ball % BallPanel::kSlots) * kBallStepX + kBallLeft;
    const int top = static_cast<int>(ball / BallPanel::kSlots) * kBallStepY + kBallTop;
    // One widget holds the ball and its digit, centred on the ball: the
    // designed label, 30 twips left of the ball and 50 below, put the digit
    // over the ball's edge, where it could hardly be read.
    const QRect ballRect(0, 0, px(kBallWidth), px(kBallHeight));
    auto* button = new BallButton(ballRect, ballRect, frame);
    // The object names count from 1, the core's ball index from 0.
    button->setObjectName(QStringLiteral("Labelhsz_%1").arg(ball + 1));
    button->setGeometry(px(left), px(top), ballRect.width(), ballRect.height());
    // The checkable button has already flipped its own state when clicked arrives; refreshing
    // afterwards sets it again from the core, so the two cannot drift apart.
    connect(button, &QAbstractButton::clicked, this, [this, ball] {
      panel_.toggle(ball);
      changed();
    });
    balls_[ball] = button;
  }

  // The text is a placeholder that refresh() replaces at the end of the constructor.
  count_ = new QLabel(qs("共1000注"), frame);
  count_->setObjectName(QStringLiteral("Label4"));
  count_->setFont(boldChineseFont(10.5));
  count_->setStyleSheet(QStringLiteral("color: #FFFF00; background: transparent;"));
  count_->setGeometry(px(1920), px(1980), px(1900), px(300));

  orderButton_ = new QPushButton(frame);
  orderButton_->setObjectName(QStringLiteral("Command4_2"));
  orderButton_->setStyleSheet(QStringLiteral("QPushButton { background-color: #C0FFC0; }"));
  orderButton_->setGeometry(px(330), px(1920), px(1455), px(375));
  // The order depends on the draws, so the current history is handed over with each click. Unlike
  // the other controls here, this one also plays a cue.
  connect(orderButton_, &QPushButton::clicked, this, [this] {
    panel_.toggleOrder(history_.history());
    user_.playCue(SoundCue::Ok);
    changed();
  });

  auto* all = new QPushButton(qs("全"), frame);
  all->setObjectName(QStringLiteral("Command4_0"));
  all->setAccessibleName(qs("全"));
  all->setStyleSheet(QStringLiteral("QPushButton { background-color: #FF8000; }"));
  all->setGeometry(px(3900), px(1920), px(375), px(375));
  connect(all, &QPushButton::clicked, this, [this] {
    panel_.lightAll();
    changed();
  });

  auto* invert = new QPushButton(qs("反"), frame);
  invert->setObjectName(QStringLiteral("Command4_1"));
  invert->setAccessibleName(qs("反"));
  invert->setStyleSheet(QStringLiteral("QPushButton { background-color: #00FFFF; }"));
  invert->setGeometry(px(4350), px(1920), px(375), px(375));
  connect(invert, &QPushButton::clicked, this, [this] {
    panel_.invert();
    changed();
  });

  // Has to come last: it writes to the balls, the count and the order button, which must all exist
  // by now.
  refresh();
}

void BallPanelView::changed() { refresh(); }

// isHidden() looks only at the frame's own hidden flag, so a frame opened inside a window that is
// itself not visible still counts as shown.
bool BallPanelView::shown() const { return !frame_.isHidden(); }

void BallPanelView::refresh() {
  const BallPanel& panel = panel_;
  // showBall uses setChecked, which does not emit clicked, so refreshing never toggles the core
  // again.
  for (size_t ball = 0; ball < BallPanel::kBalls; ++ball) {
    const QChar digit = QLatin1Char(panel.digit(ball));
    balls_[ball]->showBall(panel.lit(ball), digit, QColor::fromRgb(panel.digitColour(ball)),
                           qs(kPositionNames[ball / BallPanel::kSlots]) + QLatin1Char(' ') + digit);
  }
  // 投注需求
  count_->setText(QString::fromStdString(panel.betCountText()));
  // The accessible texts are set along with the visible ones, so a screen reader reads the current
  // count and order.
  count_->setAccessibleName(count_->text());
  const QString caption = QString::fromStdString(panel.orderCaption());
  orderButton_->setText(caption);
  orderButton_->setAccessibleName(caption);
}

// Must run before a BallPanelView is built, which takes the frame by reference and puts its
// controls into it.
FloatingPanel* createBallPanelFrame(ControlLayout& layout) {
  FloatingPanel* frame = createColouredPanel(layout, QStringLiteral("Frame3"),
                                             QStringLiteral("black"), 2820, 960, 4890, 2505);
  layout.setDesignedTip(frame, qs("定位选择号球，可拖动，右击关闭"));
  const TwipScale scale = layout.twipScale();
  frame->addCloseButton(qs("定位选择号球盘"), scale.toPixels(300), scale.toPixels(30));
  return frame;
}

}  // namespace tolvane
