#pragma once

#include <string>
#include <vector>

#include "files/program_folder.h"
#include "slips/operation_outcome.h"
#include "slips/slip_file_writer.h"
#include "slips/slip_list.h"

namespace tolvane {

enum class SlipConversion {
  StraightToGroup,  // "直选->组选"
  GroupToStraight,  // "组选->直选"
};

// The new slip's name: the source's first eight characters, the new kind
// mark, then the rest with every old mark removed.
std::string convertedSlipName(const std::string& sourceName, SlipConversion conversion);

// The numbers of the converted slip, in ascending order.
std::vector<std::string> convertNumbers(const std::vector<std::string>& sourceNumbers,
                                        SlipConversion conversion);

// Converts every checked slip of the source kind whose file exists; other
// slips, and conversions that keep no number, are passed over silently. New
// names are appended to the list (no duplicates); checks and the current
// entry stay. Refused when nothing is checked or a checked name is unsafe.
OperationOutcome convertSlips(SlipList& list, const ProgramFolder& folder,
                              SlipConversion conversion, const SlipAuthor& author);

}  // namespace tolvane
