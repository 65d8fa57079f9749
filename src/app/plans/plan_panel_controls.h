#pragma once

#include <QGroupBox>
#include <array>

class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;
class QTableView;

namespace tolvane {

class FloatingPanel;
class ControlLayout;
class PlanListModel;
class PlanNumbersModel;
class PlanTableModel;

// The parameter frame "计划参数" (Frame2). It keeps presses on its blank
// area to itself, so they never drag the plan panel; a right-button release
// on it asks to close the panel.
class PlanParameterFrame : public QGroupBox {
  Q_OBJECT

 public:
  using QGroupBox::QGroupBox;

 signals:
  void rightReleased();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The controls of the plan panel Framejh, by their design names.
struct PlanPanelControls {
  QListView* list = nullptr;                 // Listjh
  QTableView* table = nullptr;               // syjh
  QTableView* numbers = nullptr;             // tzhm
  QLineEdit* multipleBox = nullptr;          // Text2, over a multiple of tzhm
  PlanParameterFrame* parameters = nullptr;  // Frame2 "计划参数"
  std::array<QLineEdit*, 10> fields{};       // Text1(0..9)
  std::array<QCheckBox*, 4> checks{};        // Check2(0..3)
  QPushButton* make = nullptr;               // Command8 "制作"
  QPushButton* currentOrder = nullptr;       // Command2 "当前"
  QPushButton* allOrder = nullptr;           // Command1 "全部"
};

// Creates the controls inside the plan panel frame over the given models.
// There is no designed place for them; the list and the numbers grid stand
// on the left, the plan table on the right with the parameter frame below it.
PlanPanelControls buildPlanPanelControls(ControlLayout& layout, FloatingPanel* frame,
                                         PlanListModel& listModel, PlanTableModel& tableModel,
                                         PlanNumbersModel& numbersModel);

// The plan panel Framejh itself, hidden, at its designed place in the
// window's client area; buildPlanPanelControls fills it.
FloatingPanel* createPlanPanelFrame(ControlLayout& layout);

}  // namespace tolvane
