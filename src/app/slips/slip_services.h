#pragma once

#include <string>

#include "app/feature_services.h"

namespace tolvane {

class ProgramFolder;
class Settings;
class ReportPresenter;
class SlipList;
class SlipListModel;
class TaskRunner;

// What the slip commands take from the window: the slip list Listtzd's
// state and model, the draws, the boxes, cues and status bar, the report
// viewer, the task runner for the long ones and the user's name for the
// slips' author line.
struct SlipServices {
  UserDialogue& user;
  StatusDisplay& status;
  HistoryDisplay& history;
  ReportPresenter& reports;
  const ProgramFolder& folder;
  // The window's settings, read at start.
  Settings& settings;
  SlipList& slips;
  SlipListModel& slipListModel;
  TaskRunner& runner;
  // Read when a command runs: start sets it after the features are made.
  const std::string& userName;
};

}  // namespace tolvane
