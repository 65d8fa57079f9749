#include "app/windows_sound_player.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <filesystem>

namespace tolvane {

WindowsSoundPlayer::WindowsSoundPlayer(ProgramFolder folder) : folder_(std::move(folder)) {}

// A sound still playing from a file of the folder is stopped before the
// program lets go of it.
WindowsSoundPlayer::~WindowsSoundPlayer() { ::PlaySoundW(nullptr, nullptr, 0); }

void WindowsSoundPlayer::play(SoundCue cue) {
  if (cue == SoundCue::None) return;
  const std::filesystem::path file = folder_.soundFile(soundCueName(cue));
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;
  // SND_NODEFAULT: a damaged file stays silent instead of the system's ding.
  ::PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace tolvane
