/*
 * Runs read_plug_id over a table of ids, two well formed and five that must give nothing, and
 * compares both halves of each address.
 */
#include "platform/gtk/plug_id.h"

#include <gtest/gtest.h>

namespace vellmoor::gtk {
namespace {

TEST(PlugId, TheBusNameAndThePathOrNothing) {
  struct Case {
    const char* id;
    std::optional<PlugAddress> expected;
  };
  const Case cases[] = {
      {":1.42:/org/a11y/webkit/accessible/3f2a_77",
       PlugAddress{":1.42", "/org/a11y/webkit/accessible/3f2a_77"}},
      {":1.7:/", PlugAddress{":1.7", "/"}},
      {"", std::nullopt},
      {":1.42", std::nullopt},
      {":1.42:", std::nullopt},
      {":/org/a11y/root", std::nullopt},
      {"/org/a11y/root", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto address = read_plug_id(c.id);
    // ASSERT leaves the test on a mismatch, so below it both sides hold an address or neither
    // does.
    ASSERT_EQ(address.has_value(), c.expected.has_value()) << c.id;
    if (!address) continue;
    EXPECT_EQ(address->bus_name, c.expected->bus_name) << c.id;
    EXPECT_EQ(address->object_path, c.expected->object_path) << c.id;
  }
}

}  // namespace
}  // namespace vellmoor::gtk
