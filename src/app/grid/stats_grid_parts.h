#pragma once

namespace tolvane {

class StatsGrid;
class StatsGridInteraction;
class StatsGridView;
class StatsTableModel;

// The statistics grid CPtjsj as the features around it share it: the core
// rows, the state its mouse reactions keep (sort direction, mark anchor,
// chart row), the model to tell of changes and the view.
struct StatsGridParts {
  StatsGrid& grid;
  StatsGridInteraction& interaction;
  StatsTableModel& model;
  StatsGridView& view;
};

}  // namespace tolvane
