#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/program_folder.h"
#include "files/write_result.h"

namespace tolvane {

// An installed copy (the package's /opt/3DTolvane) carries this file in its
// folder. Such a folder is shared by every user and never written to: each
// user's data lives in a program folder of their own.
inline constexpr std::string_view kInstalledCopyMarker = "installed-copy.txt";

// Name of the per-user program folder below the XDG data home.
inline constexpr std::string_view kUserFolderName = "3DTolvane";

// $XDG_DATA_HOME/3DTolvane when that variable holds an absolute path, else
// <home>/.local/share/3DTolvane; empty when no absolute home is known.
std::filesystem::path userProgramFolderPath(std::string_view xdgDataHome, std::string_view home);

// The same for the running process: its environment, else the home folder
// of its user account.
std::filesystem::path userProgramFolderPath();

// Whether the folder is an installed copy (holds the marker).
bool isInstalledCopy(const std::filesystem::path& executableFolder);

// Whether the executable's folder keeps the program's data itself: true for
// a build tree or an unpacked copy a user may write to; false for an
// installed copy (marked) or a folder the user cannot write to.
bool folderKeepsOwnData(const std::filesystem::path& executableFolder);

// Brings a user's program folder up to date with the installed files, which
// are only read:
// - a missing file of data\ or music\ is copied (the first start copies all);
// - sounds and pictures follow the installation: a copy that differs from
//   the installed file is replaced;
// - the draw history is the user's once copied; draws of a newer installed
//   history are appended only when the user's history is an unchanged
//   beginning of it, so a package upgrade never loses or reorders a draw;
// - every other data file (settings, slips, plans) is never replaced.
// A folder that needs none of this is only read. Otherwise the changes are
// made under the folder's write lock, looked for again once it is held, so
// that starts at the same moment bring each draw over once; and not at all
// while a window holds the folder (it seeded when it started). Failure names
// the first file that could not be written, or why the lock was refused.
WriteResult seedUserProgramFolder(const ProgramFolder& installed, const ProgramFolder& user);

struct ProgramFolderChoice {
  ProgramFolder folder;
  bool usable = true;   // false: the per-user folder could not be made
  std::string problem;  // a Chinese message for the user; empty when all went well
};

// The program folder both programs work in: the executable's folder when it
// keeps its own data, otherwise userFolder, seeded from the executable's
// folder.
ProgramFolderChoice chooseProgramFolder(const std::filesystem::path& executableFolder,
                                        const std::filesystem::path& userFolder);

// The same for the running executable and the user's environment.
ProgramFolderChoice chooseProgramFolder();

}  // namespace tolvane
