#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/write_result.h"
#include "history/draw_history.h"

namespace tolvane {

// The history file read: the draws, or why the file could not be read or
// is damaged.
struct HistoryFileRead {
  DrawHistory history;
  std::string failure;   // empty when the file was read or is missing
  bool damaged = false;  // read, but not a history file

  bool ok() const { return failure.empty(); }
};

// The lines of section "h": each "YYYY=" (four digits) followed by the
// year's straight numbers as consecutive triplets of digits; empty lines are
// skipped. Anything else (a line that is not digits, digits that are no
// whole triplets, a year given on two lines, a year with more than 999
// draws) is a damaged file, refused with the number of the line: firstLine
// is the file's line number of the first line given. A file with text but
// no section "h" is damaged too; an empty one is a history without draws.
HistoryFileRead parseHistoryLines(const std::vector<std::string_view>& lines, size_t firstLine);
// The same on the section's body (lines joined by CR LF) as the first lines
// of a file, for a text from elsewhere.
HistoryFileRead parseHistoryBody(std::string_view sectionBody);
// The draws of a body known to be sound; a damaged one gives no draws.
DrawHistory parseHistorySection(std::string_view sectionBody);

HistoryFileRead readHistoryFile(const std::filesystem::path& historyFile);

// Loads the history file; a missing, empty or unreadable file gives an empty
// history. Only for showing: what decides a write uses readHistoryFile.
DrawHistory loadHistoryFile(const std::filesystem::path& historyFile);

// Appends triplets to the year's line (creating the line at the end of the
// section for a new year). One atomic rewrite of the file, the one way every
// change reaches it: the file as it was is kept for an undo (see
// history_undo.h). A file that cannot be read or is damaged is left as it
// is and the write fails. The caller holds the folder lock.
WriteResult appendDraws(const std::filesystem::path& historyFile, std::string_view year,
                        std::string_view triplets);

// The same for several years in one rewrite (an import that spans years):
// the whole change lands or none of it.
struct YearDraws {
  std::string year;
  std::string triplets;
};
WriteResult appendDraws(const std::filesystem::path& historyFile,
                        const std::vector<YearDraws>& years);

// "3DTolvane V1.0.0.0--共有历史数据 5321 期".
std::string captionText(size_t drawCount);
std::string captionText(std::string_view version, size_t drawCount);

}  // namespace tolvane
