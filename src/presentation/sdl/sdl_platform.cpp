#include "presentation/sdl/sdl_platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace shootz {

namespace {

// A first host: real-time pacing only. The window comes with the display work.
class SdlPlatform : public Platform {
public:
    SdlPlatform() : start_(std::chrono::steady_clock::now()) {}

    void clockAdvanced(std::int64_t& modelNs) override { sleepUntil(modelNs); }
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override {
        modelNs = untilNs;
        sleepUntil(modelNs);
    }
    double secondsSinceMidnight(std::int64_t) override {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    }

private:
    void sleepUntil(std::int64_t modelNs) {
        auto due = start_ + std::chrono::nanoseconds(modelNs);
        if (due > std::chrono::steady_clock::now() + std::chrono::milliseconds(1)) std::this_thread::sleep_until(due);
    }
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

std::unique_ptr<Platform> createSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace shootz
