#pragma once

// What the window offers its features, in small pieces. A feature takes the
// pieces it uses (and the controls it owns) rather than the whole window, so
// that what it may touch is written in its constructor; MainWindow, the
// composition root, implements every piece and hands them out in
// installFeatures.
#include <QString>
#include <functional>
#include <string>

#include "app/command_table.h"
#include "app/twips.h"
#include "base/sound_cue.h"

class QObject;
class QWidget;

namespace tolvane {

class Desktop;
class Dialogs;
class DrawHistory;
class HistoryTableModel;

// Building controls: their parent in the client area, their designed place
// in twips (tops count from the top of the tool bar) and their designed tool
// tip, which the switch "关闭功能提示" empties.
class ControlLayout {
 public:
  virtual QWidget* clientArea() const = 0;
  virtual TwipScale twipScale() const = 0;
  virtual void placeTwips(QWidget* widget, int left, int top, int width, int height) = 0;
  virtual void setDesignedTip(QWidget* widget, const QString& tip) = 0;

 protected:
  ~ControlLayout() = default;
};

// The entry points of the commands (menu, context menu, tool bar): each runs
// the handler set here; a command without one is shown disabled.
class CommandHandlers {
 public:
  virtual void setCommandHandler(Command command, std::function<void()> handler) = 0;

 protected:
  ~CommandHandlers() = default;
};

// Talking to the user: boxes (scripted by the tests), sound cues (silent
// while "关闭声音提示" is checked) and the browser or document viewer.
class UserDialogue {
 public:
  virtual Dialogs& dialogs() = 0;
  virtual void playCue(SoundCue cue) = 0;
  virtual Desktop& desktop() = 0;

 protected:
  ~UserDialogue() = default;
};

// The status bar. (The progress bar jdt belongs to the TaskRunner, which
// runs every long piece of work.)
class StatusDisplay {
 public:
  // The status-bar panel n (1..4).
  virtual void setPanelText(int panel, const std::string& text) = 0;

 protected:
  ~StatusDisplay() = default;
};

// The draw history as the grid CPhistory shows it.
class HistoryDisplay {
 public:
  // CPhistory's width: 2315 twips by design, 14300 to show every column.
  static constexpr int kDesignWidthTwips = 2315;
  static constexpr int kWideWidthTwips = 14300;

  virtual const DrawHistory& history() const = 0;
  virtual HistoryTableModel& historyModel() = 0;
  // The issue of the latest draw in the grid; empty without draws.
  virtual std::string latestDrawIssue() const = 0;
  // The caption for the draws the grid holds.
  virtual void refreshCaption() = 0;
  virtual void scrollHistoryToLatest() = 0;
  virtual void setHistoryWidthTwips(int twips) = 0;
  // While a job reads or changes the draw history (an update, an import, an
  // upgrade), every command that reads or changes it is unavailable; an
  // entry point of a feature's own follows through whenHistoryBusyChanges.
  virtual bool historyBusy() const = 0;
  virtual void whenHistoryBusyChanges(QObject* context, std::function<void(bool)> reaction) = 0;

 protected:
  ~HistoryDisplay() = default;
};

}  // namespace tolvane
