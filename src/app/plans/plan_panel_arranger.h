#pragma once

#include <QObject>
#include <QSize>
#include <vector>

#include "app/plans/plan_panel_controls.h"
#include "app/twips.h"

class QLabel;
class QWidget;

namespace tolvane {

class FloatingPanel;

// One parameter of the plan panel: its caption or check box, and its field
// (none for "追加计划", which is a check box alone).
struct PlanParameterCell {
  QWidget* caption = nullptr;
  QWidget* field = nullptr;
};

// The plan panel's size in its narrow layout: the narrowest width at which
// the plan table still shows all its columns, and the height the stacked
// layout needs.
QSize planPanelNarrowSize(const TwipScale& scale);

// Lays out the plan panel's controls whenever the panel changes size: at its
// designed width the lists on the left and the table with the parameters on
// the right; narrower (a laptop's statistics grid) the table across the top,
// the lists and the parameters below it. Parameters keep their order in
// both, which is also their Tab order.
class PlanPanelArranger : public QObject {
  Q_OBJECT

 public:
  PlanPanelArranger(FloatingPanel& frame, const PlanPanelControls& controls,
                    std::vector<PlanParameterCell> cells, QLabel& orderCaption, TwipScale scale);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void arrange();
  void arrangeParameters(int perRow);

  FloatingPanel& frame_;
  PlanPanelControls controls_;
  std::vector<PlanParameterCell> cells_;
  QLabel& orderCaption_;
  TwipScale scale_;
  int perRow_ = 0;
};

}  // namespace tolvane
