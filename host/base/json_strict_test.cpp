/*
 * Checks what the strict JSON parser accepts and refuses: ordinary documents, repeated keys, deep
 * nesting and broken syntax. Refusals must come back as an error result, and for the two added
 * rules the exact message is checked.
 */
#include "base/json_strict.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

TEST(JsonStrict, ParsesOrdinaryDocuments) {
  // The key "b" occurs three times but in three different objects, so none of them is a duplicate.
  auto value = parse_json_strict(R"({"a": {"b": [1, {"b": 2}]}, "b": null})");
  ASSERT_TRUE(value.ok()) << value.error();
  EXPECT_EQ((*value)["a"]["b"][1]["b"], 2);
}

TEST(JsonStrict, RefusesAKeyGivenTwiceInOneObject) {
  auto top = parse_json_strict(R"({"width": 1, "width": 2})");
  ASSERT_FALSE(top.ok());
  EXPECT_EQ(top.error(), "duplicate key `width`");
  // The empty object between the two "a" keys opens and closes first, so the keys seen in the
  // outer object must survive an inner one.
  auto nested = parse_json_strict(R"({"options": {"a": 1, "b": {}, "a": 3}})");
  ASSERT_FALSE(nested.ok());
  EXPECT_EQ(nested.error(), "duplicate key `a`");
}

TEST(JsonStrict, RefusesNestingDeeperThan128Levels) {
  auto arrays = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse_json_strict(arrays(128)).ok());
  // Far past the limit the parse must stop early: a value this deep overflows the stack as
  // soon as it is copied.
  for (std::size_t depth : {129, 100000}) {
    auto deep = parse_json_strict(arrays(depth));
    ASSERT_FALSE(deep.ok()) << depth;
    EXPECT_EQ(deep.error(), "nested deeper than 128 levels");
  }
  // Objects and arrays count alike: 64 pairs make exactly 128 levels, and the extra bracket in the
  // last check makes 129.
  std::string objects;
  for (int i = 0; i < 64; ++i) objects += "{\"a\":[";
  objects += "1";
  for (int i = 0; i < 64; ++i) objects += "]}";
  EXPECT_TRUE(parse_json_strict(objects).ok());
  EXPECT_FALSE(parse_json_strict("[" + objects + "]").ok());
}

TEST(JsonStrict, ReportsSyntaxErrors) {
  for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul"}) {
    EXPECT_FALSE(parse_json_strict(text).ok()) << text;
  }
}

}  // namespace
}  // namespace vellmoor
