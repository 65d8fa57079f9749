#pragma once

// The cues are shared by every layer; they live with the failure reports.
#include "base/sound_cue.h"
