#pragma once

namespace tolvane {

class ControlLayout;
class StatsGridView;
class StatsTableModel;

// The statistics grid CPtjsj over its model, in the window's client area at
// its designed place: fixed rows, designed column widths, the legend column
// cut at the left, no menu of its own.
StatsGridView* createStatsGrid(ControlLayout& layout, StatsTableModel* model);

// Gives the legend column the width the layout allows it, less what the
// number columns took to show their figures whole.
void setStatsLegendWidth(StatsGridView* grid, int pixels);

}  // namespace tolvane
