#include "windows/centering.h"

#include <gtest/gtest.h>

#include "config/window_config.h"

namespace vellmoor {
namespace {

// A title bar of 30 and borders of 8, as a typical decorated window.
constexpr FrameSize kFrame{8, 8, 38, 8};

TEST(Centering, CentresContentPlusFrameInTheWorkArea) {
  // Outer 1296 x 838 in a 1920 x 1040 work area below a 40-pixel panel.
  auto at = centered_position({1280, 800, {}, {}, 1, kFrame, {0, 40, 1920, 1040}});
  EXPECT_EQ(at.physical_x, 312);
  EXPECT_EQ(at.physical_y, 40 + 101);  // (1040 - 838) / 2
  EXPECT_DOUBLE_EQ(at.logical_x, 312);
  EXPECT_DOUBLE_EQ(at.logical_y, 141);
}

TEST(Centering, ScalesTheContentButNotTheFrameAndDividesInIntegers) {
  // 1180 x 740 at 150 % is 1770 x 1110; outer 1786 x 1148 in a 2560 x 1400 work area.
  auto at = centered_position({1180, 740, 900, 600, 1.5, kFrame, {0, 0, 2560, 1400}});
  EXPECT_EQ(at.physical_x, 387);  // 774 / 2
  EXPECT_EQ(at.physical_y, 126);  // 252 / 2
  EXPECT_DOUBLE_EQ(at.logical_x, 258);
  EXPECT_DOUBLE_EQ(at.logical_y, 84);
}

TEST(Centering, AWindowsRecordGivesItsSizesAndTheFrameOnlyWhenDecorated) {
  WindowConfig config;
  config.width = 1180;
  config.height = 740;
  config.min_width = 900;
  config.min_height = 600;
  const PhysicalRect work{0, 0, 2560, 1400};
  auto at = centered_position(centering_input(config, 1.5, kFrame, work));
  EXPECT_EQ(at.physical_x, 387);  // as above: the record's sizes, scale and frame
  EXPECT_EQ(at.physical_y, 126);
  config.decorations = false;
  const CenteringInput bare = centering_input(config, 1.5, kFrame, work);
  EXPECT_EQ(bare.frame.top + bare.frame.left + bare.frame.right + bare.frame.bottom, 0);
  EXPECT_EQ(bare.min_width, 900);
  EXPECT_EQ(centered_position(bare).physical_y, (1400 - 1110) / 2);
}

TEST(Centering, BringsTheSizeUpToTheMinimumFirst) {
  auto small = centered_position({400, 300, 900, 600, 1, {}, {0, 0, 1901, 1001}});
  EXPECT_EQ(small.physical_x, 500);  // 1001 / 2
  EXPECT_EQ(small.physical_y, 200);  // 401 / 2
}

TEST(Centering, AWindowLargerThanTheWorkAreaOverhangsEvenlyFromTheWorkAreasCorner) {
  auto at = centered_position({1280, 800, {}, {}, 1, kFrame, {100, 0, 1000, 701}});
  EXPECT_EQ(at.physical_x, 100 - 148);  // (1000 - 1296) / 2
  EXPECT_EQ(at.physical_y, -68);        // (701 - 838) / 2, rounded toward zero
}

TEST(Centering, SizesBeyondWhatAWindowCanHaveAreHeldAtTheLimit) {
  // Any JSON number can arrive as a size; near int's limit the frame was added past it.
  for (double huge : {2147483647.0, 1e300}) {
    auto at = centered_position({huge, huge, {}, {}, 1, kFrame, {0, 0, 1920, 1040}});
    EXPECT_EQ(at.physical_x, (1920 - (kMaxWindowPixels + 16)) / 2) << huge;
    EXPECT_EQ(at.physical_y, (1040 - (kMaxWindowPixels + 38)) / 2) << huge;
  }
  EXPECT_EQ(clamp_to_pixels(-1e300), -kMaxWindowPixels);
  EXPECT_EQ(clamp_to_pixels(1279.6), 1280);
}

}  // namespace
}  // namespace vellmoor
