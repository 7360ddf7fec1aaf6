#pragma once
// An audio output that plays the sound queue by its own sample clock.

namespace shootz {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
};

}  // namespace shootz
