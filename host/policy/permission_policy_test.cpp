/*
 * Checks the permission tables from outside, through window labels, single kinds, lists of kinds
 * and API names. Each test walks a table of its own, and the first one crosses every label with
 * every kind. The expected answers are written out here, so a change to the grants has to be made
 * in both places.
 */
#include "policy/permission_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellmoor {
namespace {

// Kept by hand: a kind added to the enum goes untested until it is listed here too.
constexpr PermissionKind kEveryKind[] = {
    PermissionKind::Notifications, PermissionKind::Geolocation,   PermissionKind::Camera,
    PermissionKind::Microphone,    PermissionKind::ScreenCapture, PermissionKind::Clipboard,
    PermissionKind::DeviceInfo,    PermissionKind::MediaKeys,     PermissionKind::WebsiteData,
    PermissionKind::PointerLock,   PermissionKind::MediaPlugins,  PermissionKind::Unknown,
};

// Eight labels times twelve kinds make 96 checks, of which exactly one, "game" with PointerLock,
// expects Grant.
TEST(PermissionPolicy, OnlyTheGameWindowGetsPointerLockAndNothingElseIsGranted) {
  struct Case {
    const char* label;
    WindowKind kind;
  };
  // The near misses of "game" (a capital, a digit, a trailing space) must count as Other, or they
  // would gain the game's grant.
  const Case windows[] = {
      {"main", WindowKind::Main},    {"game", WindowKind::Game},   {"Game", WindowKind::Other},
      {"game2", WindowKind::Other},  {"game ", WindowKind::Other}, {"", WindowKind::Other},
      {"main/x", WindowKind::Other}, {"check", WindowKind::Other},
  };
  for (const Case& window : windows) {
    // An assertion that ends the test, because the expected answers below rest on the label having
    // this kind.
    ASSERT_EQ(window_kind(window.label), window.kind) << window.label;
    for (PermissionKind kind : kEveryKind) {
      const bool granted = window.kind == WindowKind::Game && kind == PermissionKind::PointerLock;
      EXPECT_EQ(decide_permission(window.kind, kind),
                granted ? PermissionAnswer::Grant : PermissionAnswer::Deny)
          << "window `" << window.label << "`, kind " << static_cast<int>(kind);
    }
  }
}

TEST(PermissionPolicy, ARequestForSeveralKindsNeedsEachOfThem) {
  using K = PermissionKind;
  struct Case {
    WindowKind window;
    std::vector<K> kinds;
    PermissionAnswer answer;
  };
  // PointerLock with Microphone stands in both orders, so a loop that looked only at the first or
  // only at the last kind would fail one of them. The empty list is tried for Game as well, the
  // one window that has a grant to give.
  const Case cases[] = {
      {WindowKind::Game, {K::PointerLock}, PermissionAnswer::Grant},
      {WindowKind::Game, {K::PointerLock, K::PointerLock}, PermissionAnswer::Grant},
      {WindowKind::Game, {K::Camera, K::Microphone}, PermissionAnswer::Deny},
      {WindowKind::Game, {K::PointerLock, K::Microphone}, PermissionAnswer::Deny},
      {WindowKind::Game, {K::Microphone, K::PointerLock}, PermissionAnswer::Deny},
      {WindowKind::Game, {}, PermissionAnswer::Deny},
      {WindowKind::Main, {K::PointerLock}, PermissionAnswer::Deny},
      {WindowKind::Main, {}, PermissionAnswer::Deny},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decide_permission(c.window, c.kinds), c.answer)
        << "window " << static_cast<int>(c.window) << ", " << c.kinds.size() << " kinds";
}

TEST(PermissionPolicy, PermissionsApiNamesMapExactly) {
  struct Case {
    const char* name;
    PermissionKind kind;
  };
  // The last four rows show that names are compared exactly, with no case folding or trimming:
  // "Geolocation" and "camera " are both Unknown.
  const Case cases[] = {
      {"geolocation", PermissionKind::Geolocation},
      {"notifications", PermissionKind::Notifications},
      {"push", PermissionKind::Notifications},
      {"camera", PermissionKind::Camera},
      {"microphone", PermissionKind::Microphone},
      {"display-capture", PermissionKind::ScreenCapture},
      {"clipboard-read", PermissionKind::Clipboard},
      {"clipboard-write", PermissionKind::Clipboard},
      {"storage-access", PermissionKind::WebsiteData},
      {"pointer-lock", PermissionKind::PointerLock},
      {"Geolocation", PermissionKind::Unknown},
      {"midi", PermissionKind::Unknown},
      {"", PermissionKind::Unknown},
      {"camera ", PermissionKind::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(permission_kind_for_name(c.name), c.kind) << c.name;
}

}  // namespace
}  // namespace vellmoor
