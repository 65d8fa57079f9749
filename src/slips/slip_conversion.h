#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "files/program_folder.h"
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

// Asked before a slip file of the user's is written over: receives the
// question ("投注单“…”已存在，要替换吗？") and answers true to replace.
using ReplaceConsent = std::function<bool(const std::string& question)>;

// The question asked before replacing the slip of this name.
std::string slipReplacementQuestion(std::string_view slipName);

// Converts every checked slip of the source kind whose file exists; other
// slips, and conversions that keep no number, are passed over silently. New
// names are appended to the list (no duplicates); checks and the current
// entry stay. Refused when nothing is checked or a checked name is unsafe.
// A file of the new name that is not this same conversion made earlier (a
// pattern slip converted back, say) is replaced only when mayReplace agrees;
// without it such a slip is kept and that conversion is passed over.
Outcome convertSlips(SlipList& list, const ProgramFolder& folder, SlipConversion conversion,
                     const SlipAuthor& author, const ReplaceConsent& mayReplace = {});

}  // namespace tolvane
