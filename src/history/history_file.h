#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/write_result.h"
#include "history/draw_history.h"

namespace tolvane {

// Parses the body of section "h": one line per year, "YYYY=" followed by the
// year's straight numbers as consecutive triplets. Nothing is validated: the
// first four characters are the year, left-over characters are ignored and a
// repeated year line is loaded twice.
DrawHistory parseHistorySection(std::string_view sectionBody);

// Loads the history file; a missing or empty file gives an empty history.
DrawHistory loadHistoryFile(const std::filesystem::path& historyFile);

// Appends triplets to the year's line (creating the line at the end of the
// section for a new year). One atomic rewrite of the file.
WriteResult appendDraws(const std::filesystem::path& historyFile, std::string_view year,
                        std::string_view triplets);

// "3DTolvane V1.0.0.0--共有历史数据 5321 期".
std::string captionText(size_t drawCount);
std::string captionText(std::string_view version, size_t drawCount);

}  // namespace tolvane
