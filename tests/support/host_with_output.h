#pragma once
// The headless host with an audio output of the test's own: the sound queue
// then keeps its time by that output's clock.
#include "presentation/headless/headless_platform.h"
#include "presentation/host/sound_device.h"

namespace shootz::testing {

class HostWithOutput : public HeadlessPlatform {
public:
    SoundDevice* soundDevice() override { return output; }
    SoundDevice* output = nullptr;
};

}  // namespace shootz::testing
