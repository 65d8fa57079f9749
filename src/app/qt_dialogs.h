/*
 * Declares the Qt version of the Dialogs interface. The parent widget is the only state kept
 * between calls, so boxes can be shown before a window exists and are attached to it after
 * setParent().
 */
#pragma once

#include "app/dialogs.h"

class QWidget;

namespace tolvane {

class QtDialogs : public Dialogs {
 public:
  // Boxes are centred on the parent once it exists.
  void setParent(QWidget* parent) { parent_ = parent; }

  void information(const std::string& text) override;
  bool confirm(const std::string& text) override;
  bool confirmDefaultNo(const std::string& text) override;
  std::optional<std::string> input(const std::string& prompt, const std::string& title = {},
                                   const std::string& defaultAnswer = {}) override;
  std::optional<std::string> chooseFileToOpen(const std::string& title,
                                              const std::string& filter) override;
  std::optional<std::string> chooseFileToSave(const std::string& title, const std::string& filter,
                                              const std::string& suggested) override;
  bool confirmTable(const std::string& text, const std::vector<std::string>& columns,
                    const std::vector<std::vector<std::string>>& rows) override;

 private:
  // Not owned. While null, boxes open as windows of their own; once set, the widget must outlive
  // further calls.
  QWidget* parent_ = nullptr;
};

}  // namespace tolvane
