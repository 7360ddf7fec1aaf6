#pragma once
// The game's line rule, unclipped: the pixels of a line from one end to the
// other, both ends included, one pixel for each step along the longer axis.
// The shorter coordinate of step i is floor(i * short / long + 3/4) from the
// left end. Lines on the screen and turtle pictures kept for copying are
// both made by this rule.
#include <cstdlib>
#include <utility>

namespace shootz {

class LineRule {
public:
    LineRule(int x1, int y1, int x2, int y2) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        x1_ = x1;
        y1_ = y1;
        dx_ = static_cast<long>(x2) - x1;
        dy_ = std::labs(static_cast<long>(y2) - y1);
        yStep_ = y2 >= y1 ? 1 : -1;
    }

    // From the left end (the lower one when upright).
    int leftX() const { return x1_; }
    int leftY() const { return y1_; }
    long dx() const { return dx_; }  // never negative
    long dy() const { return dy_; }  // never negative
    int yStep() const { return yStep_; }  // +1 downwards, -1 upwards
    // Flat lines step along x; steep ones, 45 degrees and single points along y.
    bool flat() const { return dy_ < dx_; }
    long steps() const { return flat() ? dx_ : dy_; }

    // The pixel of step i, 0 <= i <= steps().
    long x(long i) const {
        if (flat()) return x1_ + i;
        return dy_ == 0 ? x1_ : x1_ + (4 * i * dx_ + 3 * dy_) / (4 * dy_);
    }
    long y(long i) const {
        if (flat()) return y1_ + yStep_ * ((4 * i * dy_ + 3 * dx_) / (4 * dx_));
        return y1_ + yStep_ * i;
    }

private:
    int x1_ = 0, y1_ = 0;
    long dx_ = 0, dy_ = 0;
    int yStep_ = 1;
};

}  // namespace shootz
