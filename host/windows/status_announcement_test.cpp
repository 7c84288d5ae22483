/*
 * Checks which window kinds have their status lines announced, how a line is tidied and compared
 * with the last one said, and how a long line is cut. The cases are tables of inputs with the
 * exact text expected, where an empty optional means silence.
 */
#include "windows/status_announcement.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

TEST(StatusAnnouncement, OnlyTheLauncherPageHasItsStatusLinesAnnounced) {
  EXPECT_TRUE(announces_status_lines(WindowKind::Main));
  EXPECT_FALSE(announces_status_lines(WindowKind::Game));
  EXPECT_FALSE(announces_status_lines(WindowKind::Other));
}

TEST(StatusAnnouncement, EachNewMessageIsSaidOnceWithItsWhiteSpaceTidied) {
  struct Case {
    const char* text;
    const char* last;
    std::optional<std::string> said;
  };
  // In the fourth case only the white space differs from `last`, so tidying makes them equal and
  // nothing is said.
  const Case cases[] = {
      {"Offline: showing saved news", "", "Offline: showing saved news"},
      {"Could not load the news", "Offline: showing saved news", "Could not load the news"},
      {"Offline: showing saved news", "Offline: showing saved news", std::nullopt},
      {"\n  Offline:\tshowing \r\n saved news  ", "Offline: showing saved news", std::nullopt},
      {"\n  Vellmoor   is online ", "", "Vellmoor is online"},
      {"", "Vellmoor is online", std::nullopt},
      {" \t\n\v\f", "", std::nullopt},
      {"Hors ligne : actualités enregistrées", "", "Hors ligne : actualités enregistrées"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(status_announcement(c.text, c.last), c.said) << '"' << c.text << '"';
}

TEST(StatusAnnouncement, ALongLineIsCutAtTheLimitOnACharacterBoundary) {
  // Cut inside a two-byte character, the whole character goes; a space left at the end goes
  // too.
  const std::string ascii(kStatusAnnouncementLimit + 50, 'a');
  // With the limit at 300 this is 299 + 2 + 2 = 303 bytes. Byte 300 is the first half of an é, so
  // 299 bytes are left.
  const std::string accents = std::string(kStatusAnnouncementLimit - 1, 'a') + "éé";
  // 298 + 1 + 2 = 301 bytes: the é goes first, then the space now at the end, which leaves 298.
  const std::string spaced = std::string(kStatusAnnouncementLimit - 2, 'a') + " é";
  struct Case {
    std::string text;
    std::string said;
  };
  const Case cases[] = {
      {ascii, std::string(kStatusAnnouncementLimit, 'a')},
      {accents, std::string(kStatusAnnouncementLimit - 1, 'a')},
      {spaced, std::string(kStatusAnnouncementLimit - 2, 'a')},
      {std::string(kStatusAnnouncementLimit, 'b'), std::string(kStatusAnnouncementLimit, 'b')},
  };
  for (const auto& c : cases) {
    auto said = status_announcement(c.text, "");
    // Stops before an empty optional is read below.
    ASSERT_TRUE(said);
    EXPECT_EQ(*said, c.said);
    EXPECT_LE(said->size(), kStatusAnnouncementLimit);
  }
  // The same long line again is not said again.
  EXPECT_EQ(status_announcement(ascii, std::string(kStatusAnnouncementLimit, 'a')), std::nullopt);
}

}  // namespace
}  // namespace vellmoor
