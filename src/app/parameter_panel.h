#pragma once

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tolvane {

class FloatingPanel;
class ControlLayout;

// The parameter panel Frame1 "参数设置", hidden, at its designed place in the
// window's client area; the window reacts to its controls.
struct ParameterPanelControls {
  FloatingPanel* frame = nullptr;      // Frame1
  QCheckBox* ballPanel = nullptr;      // Check1 "显示定位选择号球盘"
  QCheckBox* noTips = nullptr;         // Check3 "关闭功能提示"
  QCheckBox* noSounds = nullptr;       // Check4 "关闭声音提示"
  QPushButton* regroup = nullptr;      // Command3(0) "随机分组"
  QLineEdit* omissionDraws = nullptr;  // Text3, in the gap of Label3
};
ParameterPanelControls createParameterPanel(ControlLayout& layout);

}  // namespace tolvane
