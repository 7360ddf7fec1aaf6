#pragma once
// One pad's held inputs, turned into presses: the left stick pushed past a
// threshold (with hysteresis, so a stick resting near it does not chatter),
// and the input held last typing again like a held key.
#include <array>
#include <cstdint>
#include <optional>

#include "presentation/pad_buttons.h"

namespace shootz {

enum class StickAxis { Across, UpDown };  // left is negative across, up negative up-down

class PadInput {
public:
    // Stick positions run from -32768 to 32767. A push counts from half way
    // out; it ends once the stick is back within a quarter.
    static constexpr int PushLevel = 16384;
    static constexpr int ReleaseLevel = 8192;
    // The usual key repeat: after half a second, 30 a second.
    static constexpr std::int64_t RepeatDelayNs = 500'000'000;
    static constexpr std::int64_t RepeatIntervalNs = 1'000'000'000 / 30;

    // A button or d-pad direction went down or up. Returns the input when
    // this is a new press.
    std::optional<PadButton> button(PadButton input, bool down, std::int64_t nowNs);

    // The left stick's position on one axis. Returns the direction pushed,
    // if this move is a new push.
    std::optional<PadButton> stick(StickAxis axis, int position, std::int64_t nowNs);

    // The input that repeats, when its next repeat is due. A host that looks
    // late gets one repeat, not a burst.
    std::optional<PadButton> repeat(std::int64_t nowNs);

    // When the next repeat is due, while an input repeats.
    std::optional<std::int64_t> nextRepeatNs() const;

    // The pad is gone: nothing is held any more.
    void releaseAll();

private:
    enum Source : std::uint8_t { FromButton = 1, FromStick = 2 };

    std::optional<PadButton> hold(PadButton input, Source source, bool down, std::int64_t nowNs);

    std::array<std::uint8_t, PadButtonCount> held_{};  // by which sources each input is held
    std::array<int, 2> stickSide_{};                   // per axis: -1, 0 or 1
    std::optional<PadButton> repeating_;
    std::int64_t nextRepeatNs_ = 0;
};

}  // namespace shootz
