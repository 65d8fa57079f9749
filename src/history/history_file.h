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
// repeated year line is loaded twice. Lines are counted and cut by
// characters, not bytes; a character of a triplet that is not ASCII (it can
// be no digit) is kept as "?", so that a draw never holds a piece of one.
DrawHistory parseHistorySection(std::string_view sectionBody);

// The history file read: the draws, or why the file could not be read.
struct HistoryFileRead {
  DrawHistory history;
  std::string failure;  // empty when the file was read or is missing

  bool ok() const { return failure.empty(); }
};
HistoryFileRead readHistoryFile(const std::filesystem::path& historyFile);

// Loads the history file; a missing, empty or unreadable file gives an empty
// history. Only for showing: what decides a write uses readHistoryFile.
DrawHistory loadHistoryFile(const std::filesystem::path& historyFile);

// Appends triplets to the year's line (creating the line at the end of the
// section for a new year). One atomic rewrite of the file; a file that
// cannot be read is left as it is and the write fails.
WriteResult appendDraws(const std::filesystem::path& historyFile, std::string_view year,
                        std::string_view triplets);

// "3DTolvane V1.0.0.0--共有历史数据 5321 期".
std::string captionText(size_t drawCount);
std::string captionText(std::string_view version, size_t drawCount);

}  // namespace tolvane
