/*
 * Builds a floating panel of settings controls in one pass and returns raw pointers to those the
 * window needs later. The widgets inside are Qt children of the frame, which deletes them, so the
 * returned struct owns nothing. Positions are designed in twips and converted by one scale; only
 * the number box is placed from measured text, so its label must be built and sized first.
 */
#include "app/parameter_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/feature_services.h"
#include "app/floating_panel.h"
#include "view/fonts.h"
#include "view/qt_text.h"

namespace tolvane {

ParameterPanelControls createParameterPanel(ControlLayout& layout) {
  const TwipScale scale = layout.twipScale();
  ParameterPanelControls controls;
  auto* frame = new FloatingPanel(layout.clientArea());
  controls.frame = frame;
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setAccessibleName(qtText("参数设置面板"));
  frame->setFrameShape(QFrame::Box);
  frame->setAutoFillBackground(true);
  layout.setDesignedTip(frame, qtText("点击拖动，右击关闭"));
  layout.placeTwips(frame, 8010, 990, 4725, 2475);

  auto* caption = new QLabel(qtText("参数设置"), frame);
  caption->setStyleSheet(QStringLiteral("color: #0000FF;"));
  // Presses on the caption reach the frame beneath, so the panel can be grabbed there too.
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  caption->setGeometry(scale.toPixels(120, 30, 1800, 300));

  const auto checkBox = [&](const char* text, const char* name, int top, int width) {
    auto* box = new QCheckBox(qtText(text), frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(scale.toPixels(240, top, width, 330));
    return box;
  };
  controls.ballPanel = checkBox("显示定位选择号球盘", "Check1", 420, 2600);
  controls.noTips = checkBox("关闭功能提示", "Check3", 810, 2000);
  controls.noSounds = checkBox("关闭声音提示", "Check4", 1200, 2000);

  controls.regroup = new QPushButton(qtText("随机分组"), frame);
  controls.regroup->setObjectName(QStringLiteral("Command3_0"));
  controls.regroup->setGeometry(scale.toPixels(3000, 780, 1450, 420));

  // The box sits in the gap the label leaves between its two halves; the gap
  // is widened until a six-digit count shows whole in the box's own font.
  const QString before = qtText("欲出指数统计近");
  const int needed = QFontMetrics(boldChineseFont(12)).horizontalAdvance(QStringLiteral("000000")) +
                     scale.toPixels(120);
  QString gap = qtText("      ");
  // The label does not exist yet; it will inherit the frame's font, so that font stands in for
  // measuring.
  const QFontMetrics labelMetrics(frame->font());
  while (labelMetrics.horizontalAdvance(gap) < needed) gap += QLatin1Char(' ');
  auto* label = new QLabel(before + gap + qtText("次遗漏"), frame);
  label->setObjectName(QStringLiteral("Label3"));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  const int labelTop = scale.toPixels(1740);
  label->move(scale.toPixels(240), labelTop);
  label->adjustSize();
  // Created after the label, the box stacks above it and covers the gap.
  auto* box = new QLineEdit(QStringLiteral("1"), frame);
  controls.omissionDraws = box;
  box->setObjectName(QStringLiteral("Text3"));
  box->setAccessibleName(qtText("欲出指数统计近几次遗漏"));
  box->setFrame(false);
  box->setAlignment(Qt::AlignCenter);
  box->setFont(boldChineseFont(12));
  box->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFC0; color: red; }"));
  const QFontMetrics metrics(label->font());
  // Starts where the first half of the text ends and is as wide as the gap. It reaches three
  // pixels past the label above and below: a label 20 high gives a box 26 high. The height is
  // right only after adjustSize().
  box->setGeometry(label->x() + metrics.horizontalAdvance(before), labelTop - 3,
                   metrics.horizontalAdvance(gap), label->height() + 6);
  frame->addCloseButton(qtText("参数设置"), scale.toPixels(300), scale.toPixels(45));
  frame->hide();
  return controls;
}

}  // namespace tolvane
