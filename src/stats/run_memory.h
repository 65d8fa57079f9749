#pragma once

namespace tolvane {

// A statistics run touches some fifty megabytes (pattern tables, matrices,
// legends, the all-patterns file) within a fraction of a second, and on many
// machines the page faults for that memory cost more than the run itself.
// Called once at the start of a program, before its first run: big blocks
// come from the heap and stay there for the next run instead of being
// mapped and unmapped each time, and the heap is grown in one large step
// that the system may back with huge pages. Does nothing under a
// sanitizer, whose allocator has rules of its own. Measured (Release,
// BM_CliStatsProcess): `3dtolvane-cli stats` takes 200 ms (91 ms of
// processor) with this and 550 ms (260 ms) without, for 4 MB more at peak.
void prepareMemoryForStatisticsRuns();

// The same for a thread that runs statistics beside the program's main
// thread (the window's worker), called on that thread before its first run:
// the allocator gives each thread a heap of its own. Measured (Release,
// BM_WindowFirstStatisticsRun10000's first run in a new process, the
// AT-SPI bridge on): the status bar read about 200 ms without it and
// about 110 ms with it.
void prepareThisThreadForStatisticsRuns();

}  // namespace tolvane
