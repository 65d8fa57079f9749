#pragma once

#include <string>
#include <vector>

namespace tolvane {

// The number lists slips are built from, each ascending.
const std::vector<std::string>& allStraightNumbers();     // 000..999
const std::vector<std::string>& distinctGroupNumbers();   // the 120 组六 numbers
const std::vector<std::string>& pairGroupNumbers();       // the 90 组三 numbers
const std::vector<std::string>& nonTripleGroupNumbers();  // the 210 of both, ascending

}  // namespace tolvane
