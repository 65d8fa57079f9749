#pragma once

// The sound player of this platform: Windows plays wave files itself; other
// systems go through Qt Multimedia.
#ifdef _WIN32
#include "app/windows_sound_player.h"
namespace tolvane {
using ProgramSoundPlayer = WindowsSoundPlayer;
}
#else
#include "app/qt_sound_player.h"
namespace tolvane {
using ProgramSoundPlayer = QtSoundPlayer;
}
#endif
