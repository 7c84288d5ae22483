#include "policy/navigation_trail.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

constexpr auto Script = DownloadTrigger::Script;
constexpr auto Link = DownloadTrigger::FollowedLink;
constexpr auto Gesture = DownloadTrigger::PlayerGesture;

TEST(NavigationTrail, ADownloadTakesTheLatestNavigationOfItsAddressOnce) {
  NavigationTrail trail;
  trail.remember("blob:a", Link);
  trail.remember("blob:b", Gesture);
  EXPECT_EQ(trail.take("blob:b"), Gesture);
  EXPECT_EQ(trail.take("blob:a"), Link);
  // Taken: a second download of the same address has no click behind it.
  EXPECT_EQ(trail.take("blob:a"), Script);
  EXPECT_EQ(trail.take("blob:never"), Script);
}

TEST(NavigationTrail, AScriptsNavigationAfterThePlayersClickReplacesIt) {
  NavigationTrail trail;
  trail.remember("blob:a", Link);
  trail.remember("blob:a", Script);
  EXPECT_EQ(trail.take("blob:a"), Script);
  EXPECT_EQ(trail.take("blob:a"), Script);
}

TEST(NavigationTrail, OnlyTheLastFewNavigationsAreKept) {
  NavigationTrail trail;
  for (std::size_t i = 0; i <= NavigationTrail::kKept; ++i)
    trail.remember("blob:" + std::to_string(i), Link);
  EXPECT_EQ(trail.take("blob:0"), Script);
  for (std::size_t i = 1; i <= NavigationTrail::kKept; ++i)
    EXPECT_EQ(trail.take("blob:" + std::to_string(i)), Link) << i;
  // A replaced record counts once.
  NavigationTrail again;
  again.remember("blob:first", Link);
  for (std::size_t i = 0; i < 2 * NavigationTrail::kKept; ++i) again.remember("blob:same", Link);
  EXPECT_EQ(again.take("blob:first"), Link);
}

}  // namespace
}  // namespace vellmoor
