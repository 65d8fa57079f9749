#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// Fixed lookups behind the candidate digit sets, weights and required counts
// of the combination items. Every figure is a count over the 1000 straight
// numbers 000-999; the tables are computed from those rules once and kept.

// kind "复式": the digit set list of set size n (all n-digit sets, ascending
// digits, lexicographic order, concatenated; n = 1 and n = 10 both give
// "0123456789"). kind "注数": the straight count of a banker/tow item for key
// 10 * bankers + tows (11..19, 21..28). Anything else: the empty text.
std::string CompoundTable(std::string_view kind, int n);

// Straight numbers in which at least m and at most n different digits of a
// fixed i-digit set occur; 0 for every key outside the 61 the program uses.
int PresenceCount(int i, int m, int n);

// Straight numbers whose count of position hits lies in the range named by
// hits ("00", "11", "22", "33", "12", "23") when each position has i of the
// ten digits hitting; 0 for other inputs.
int WindowHitCount(int i, std::string_view hits);

// Counts by remainder t = 0..N-1 of the digit sum over p positions mod N,
// each followed by "|", for key "和除" + N (N = 10..30) and p = 2 or 3.
std::string SumRemainderTable(std::string_view key, int p);

// Counts by total t = 0..3(i-1) of the sum over p positions of (digit mod i),
// each followed by "|", for i = 2..9 and p = 2 or 3.
std::string ModSumTable(int i, int p);

}  // namespace tolvane
