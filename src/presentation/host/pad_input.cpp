#include "presentation/host/pad_input.h"

namespace shootz {

namespace {

// The side of a new push, or 0 when the stick is not pushed far enough.
int pushedSide(int position) {
    if (position <= -PadInput::PushLevel) return -1;
    if (position >= PadInput::PushLevel) return 1;
    return 0;
}

}  // namespace

std::optional<PadButton> PadInput::hold(PadButton input, Source source, bool down, std::int64_t nowNs) {
    std::uint8_t& by = held_[static_cast<std::size_t>(input)];
    bool wasHeld = by != 0;
    by = down ? (by | source) : (by & ~source);
    if (down && !wasHeld) {
        // As on a keyboard, the newest input is the one that repeats.
        repeating_ = input;
        nextRepeatNs_ = nowNs + RepeatDelayNs;
        return input;
    }
    if (by == 0 && repeating_ == input) repeating_.reset();
    return std::nullopt;
}

std::optional<PadButton> PadInput::button(PadButton input, bool down, std::int64_t nowNs) {
    return hold(input, FromButton, down, nowNs);
}

std::optional<PadButton> PadInput::stick(StickAxis axis, int position, std::int64_t nowNs) {
    int& side = stickSide_[axis == StickAxis::Across ? 0 : 1];
    // A push holds until the stick comes back near the middle; from there,
    // or straight across to the other side, a new push can begin.
    int next = (side == 0 || side * position < ReleaseLevel) ? pushedSide(position) : side;
    if (next == side) return std::nullopt;
    auto direction = [axis](int s) {
        if (axis == StickAxis::Across) return s < 0 ? PadButton::Left : PadButton::Right;
        return s < 0 ? PadButton::Up : PadButton::Down;
    };
    if (side != 0) hold(direction(side), FromStick, false, nowNs);
    side = next;
    if (side == 0) return std::nullopt;
    return hold(direction(side), FromStick, true, nowNs);
}

std::optional<PadButton> PadInput::repeat(std::int64_t nowNs) {
    if (!repeating_ || nowNs < nextRepeatNs_) return std::nullopt;
    nextRepeatNs_ += RepeatIntervalNs;
    if (nextRepeatNs_ <= nowNs) nextRepeatNs_ = nowNs + RepeatIntervalNs;
    return repeating_;
}

std::optional<std::int64_t> PadInput::nextRepeatNs() const {
    if (!repeating_) return std::nullopt;
    return nextRepeatNs_;
}

void PadInput::releaseAll() {
    held_.fill(0);
    stickSide_.fill(0);
    repeating_.reset();
}

}  // namespace shootz
