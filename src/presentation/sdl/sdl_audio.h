#pragma once
// The SDL2 audio output: a square wave for each entry of the sound queue.
#include <memory>

#include "presentation/sound_device.h"

namespace shootz {

// Opens the audio device; without one prints one line on stderr and returns null.
std::unique_ptr<SoundDevice> openSdlAudio();

}  // namespace shootz
