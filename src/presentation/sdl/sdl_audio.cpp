#include "presentation/sdl/sdl_audio.h"

namespace shootz {

std::unique_ptr<SoundDevice> openSdlAudio() { return nullptr; }

}  // namespace shootz
