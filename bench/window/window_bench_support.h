#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/dialogs.h"
#include "app/sound_cues.h"
#include "files/ini_store.h"
#include "files/program_folder.h"
#include "files/text_file.h"
#include "support/draw_generator.h"

namespace tolvane::bench {

// Agrees to every question (remembering when, so a benchmark can time from
// the confirmation) and answers every input box with inputAnswer.
class BenchDialogs : public Dialogs {
 public:
  void information(const std::string&) override {}
  bool confirm(const std::string&) override {
    confirmed = std::chrono::steady_clock::now();
    return true;
  }
  std::optional<std::string> input(const std::string&, const std::string&,
                                   const std::string&) override {
    return inputAnswer;
  }
  std::optional<std::string> inputAnswer = "bench";
  std::chrono::steady_clock::time_point confirmed;
};

class NoSound : public SoundPlayer {
 public:
  void play(SoundCue) override {}
};

// A program folder below root with a user name and a generated history, so
// that the window starts without asking anything.
inline ProgramFolder benchProgramFolder(const std::filesystem::path& root, uint64_t seed,
                                        size_t draws) {
  const ProgramFolder folder(root);
  folder.createDataFolders();
  std::filesystem::create_directories(folder.cpdataFolder());
  writeTextFileAtomically(folder.historyFile(),
                          testing::historyFileText(testing::generateHistory(seed, draws)));
  writeIniValue(kUserSection, kUserKey, "bench", folder.userFile());
  return folder;
}

}  // namespace tolvane::bench
