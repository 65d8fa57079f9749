#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tolvane {

// The first entry of the combination-item list, standing for the whole run.
inline constexpr const char* kItemListHead = "★全部形态";

// The entries of the combination-item list at start: "★全部形态", then the
// item name of every row of the all-patterns file (the text after the row's
// first character up to the next "|"). A missing file gives the first entry
// alone.
std::vector<std::string> itemListEntries(const std::filesystem::path& allPatternsFile);

}  // namespace tolvane
