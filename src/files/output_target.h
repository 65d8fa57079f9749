#pragma once

#include <filesystem>
#include <functional>

#include "files/program_folder.h"
#include "files/write_result.h"

namespace tolvane {

// Writes a file the user named (an export, a backtest table) through
// `write`, which gets the path to write to. Refused, with nothing written:
// a target inside the program folder's data or music, or one of the
// program's own files in its folder (followed through links, also as a
// second name of the same file); and a name whose bytes were not UTF-8 (it
// would be written under a name of replacement characters). A target in
// the program folder is written under the folder's write lock, as any other
// change to the folder.
WriteResult writeOutputFile(const ProgramFolder& folder, const std::filesystem::path& target,
                            const std::function<WriteResult(const std::filesystem::path&)>& write);

}  // namespace tolvane
