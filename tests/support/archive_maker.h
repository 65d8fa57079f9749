#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tolvane::testing {

enum class ArchiveKind { Zip, SevenZip, TarGz };

// An archive in memory holding the given members (name, bytes), made with
// libarchive.
std::string makeArchive(ArchiveKind kind,
                        const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace tolvane::testing
