#pragma once
// The SDL2 audio output: a square wave for each entry of the sound queue.
#include <cstdint>
#include <memory>

#include "presentation/host/sound_device.h"

namespace shootz {

// 48000 samples a second in buffers of 5 ms, so a tone starts within a few
// milliseconds of its call.
inline constexpr int AudioSampleRate = 48000;
inline constexpr int AudioBufferSamples = 240;

// Opens the audio device and starts it, its clock at sound tick `fromTick`
// (where the model clock kept the queue's time); without one prints one
// line on stderr and returns null (the queue then keeps time on the model
// clock). Closing it (destroying it) stops the output.
std::unique_ptr<SoundDevice> openSdlAudio(std::int64_t fromTick = 0);

}  // namespace shootz
