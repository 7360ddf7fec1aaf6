// The picture a host shows against the screen's: stale once the game draws,
// the rows that differ, and a new size at a mode switch.
#include "presentation/host/shown_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

using ShownPictureTest = HeadlessTest;

TEST_F(ShownPictureTest, FollowsTheScreenRowByRowAndAcrossModes) {
    ShownPicture shown;
    EXPECT_TRUE(shown.isLatest());  // before the first mode: nothing on either side
    EXPECT_FALSE(shown.sameSizeAsScreen());

    setScreenMode(ScreenMode::MODE_320X200_256);
    EXPECT_EQ(screenSize(), (PixelSize{320, 200}));
    EXPECT_FALSE(shown.isLatest());
    shown.takeScreen();
    EXPECT_TRUE(shown.isLatest());
    EXPECT_EQ(shown.size(), (PixelSize{320, 200}));

    drawLine(10, 5, 20, 6, 4);  // rows 5 and 6
    EXPECT_FALSE(shown.isLatest());
    ASSERT_TRUE(shown.sameSizeAsScreen());
    std::vector<bool> changed;
    shown.findChangedRows(changed);
    std::vector<bool> expected(200, false);
    expected[5] = expected[6] = true;
    EXPECT_EQ(changed, expected);
    shown.takeScreen();
    EXPECT_TRUE(shown.isLatest());

    setScreenMode(ScreenMode::MODE_640X480_16);
    EXPECT_FALSE(shown.isLatest());
    EXPECT_FALSE(shown.sameSizeAsScreen());
    shown.takeScreen();
    EXPECT_EQ(shown.size(), (PixelSize{640, 480}));
}

TEST_F(ShownPictureTest, TheWindowsFirstPictureIsBlackAtItsSize) {
    ShownPicture shown(PixelSize{320, 200});
    EXPECT_EQ(shown.pixels(), std::vector<std::uint8_t>(320 * 200, 0));
    setScreenMode(ScreenMode::MODE_320X200_256);
    EXPECT_TRUE(shown.isLatest());  // the screen is black too
}

}  // namespace
}  // namespace shootz::testing
