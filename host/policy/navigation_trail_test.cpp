#include "policy/navigation_trail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vellmoor {
namespace {

constexpr auto Script = DownloadTrigger::Script;
constexpr auto Link = DownloadTrigger::FollowedLink;
constexpr auto Gesture = DownloadTrigger::PlayerGesture;
// No navigation of the address is kept: the engine's shell decides what that means.
constexpr std::optional<DownloadTrigger> None;

TEST(NavigationTrail, ADownloadTakesTheLatestNavigationOfItsAddressOnce) {
  NavigationTrail trail;
  trail.remember("blob:a", Link);
  trail.remember("blob:b", Gesture);
  EXPECT_EQ(trail.take("blob:b"), Gesture);
  EXPECT_EQ(trail.take("blob:a"), Link);
  // Taken: a second download of the same address finds no navigation behind it.
  EXPECT_EQ(trail.take("blob:a"), None);
  EXPECT_EQ(trail.take("blob:never"), None);
}

TEST(NavigationTrail, AScriptsNavigationAfterThePlayersClickReplacesIt) {
  NavigationTrail trail;
  trail.remember("blob:a", Link);
  trail.remember("blob:a", Script);
  EXPECT_EQ(trail.take("blob:a"), Script);
  EXPECT_EQ(trail.take("blob:a"), None);
}

TEST(NavigationTrail, OnlyTheLastFewNavigationsAreKept) {
  NavigationTrail trail;
  for (std::size_t i = 0; i <= NavigationTrail::kKept; ++i)
    trail.remember("blob:" + std::to_string(i), Link);
  EXPECT_EQ(trail.take("blob:0"), None);
  for (std::size_t i = 1; i <= NavigationTrail::kKept; ++i)
    EXPECT_EQ(trail.take("blob:" + std::to_string(i)), Link) << i;
  // A replaced record counts once.
  NavigationTrail again;
  again.remember("blob:first", Link);
  for (std::size_t i = 0; i < 2 * NavigationTrail::kKept; ++i) again.remember("blob:same", Link);
  EXPECT_EQ(again.take("blob:first"), Link);
}

// A data: address of `size` bytes in all.
std::string data_address(std::size_t size, char filler = 'A') {
  const std::string head = "data:application/octet-stream;base64,";
  return head + std::string(size - head.size(), filler);
}

TEST(NavigationTrail, KeepsShortAddressesWholeAndLongOnesByTheirDigest) {
  const struct {
    const char* name;
    std::string url;
    std::string key;
  } cases[] = {
      {"blob", "blob:https://vellmoor.example/1", "address blob:https://vellmoor.example/1"},
      {"empty", "", "address "},
      {"as long as is kept whole", data_address(NavigationTrail::kKeptWhole),
       "address " + data_address(NavigationTrail::kKeptWhole)},
      // The digest of the 4097 bytes, as sha256sum gives it.
      {"one byte longer", data_address(NavigationTrail::kKeptWhole + 1),
       "sha256 ddc18d350dd937c0d8e64bc849cf8ed0c92b485096bdf6a72e393e5e241c679d"},
      {"an address that looks like a key",
       "sha256 ddc18d350dd937c0d8e64bc849cf8ed0c92b485096bdf6a72e393e5e241c679d",
       "address sha256 ddc18d350dd937c0d8e64bc849cf8ed0c92b485096bdf6a72e393e5e241c679d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NavigationTrail::key_of(c.url), c.key);
  }
}

TEST(NavigationTrail, LongAddressesAreTakenByTheirWholeText) {
  const std::string saved = data_address(5 * NavigationTrail::kKeptWhole);
  // The same for the length kept whole and longer, then different.
  std::string other = saved;
  other.back() = 'B';
  NavigationTrail trail;
  trail.remember(saved, Gesture);
  EXPECT_EQ(trail.take(other), None);
  EXPECT_EQ(trail.take(saved), Gesture);
  EXPECT_EQ(trail.take(saved), None) << "taken once";
  // A long address and the text of the key it is kept by are different addresses.
  const std::string digest_text = NavigationTrail::key_of(saved).value_or("");
  trail.remember(saved, Link);
  EXPECT_EQ(trail.take(digest_text), None);
  trail.remember(digest_text, Gesture);
  EXPECT_EQ(trail.take(saved), Link);
}

}  // namespace
}  // namespace vellmoor
