#include "base/json_strict.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(JsonStrict, ParsesOrdinaryDocuments) {
  auto value = parse_json_strict(R"({"a": {"b": [1, {"b": 2}]}, "b": null})");
  ASSERT_TRUE(value.ok()) << value.error();
  EXPECT_EQ((*value)["a"]["b"][1]["b"], 2);
}

TEST(JsonStrict, RefusesAKeyGivenTwiceInOneObject) {
  auto top = parse_json_strict(R"({"width": 1, "width": 2})");
  ASSERT_FALSE(top.ok());
  EXPECT_EQ(top.error(), "duplicate key `width`");
  auto nested = parse_json_strict(R"({"options": {"a": 1, "b": {}, "a": 3}})");
  ASSERT_FALSE(nested.ok());
  EXPECT_EQ(nested.error(), "duplicate key `a`");
}

TEST(JsonStrict, ReportsSyntaxErrors) {
  for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul"}) {
    EXPECT_FALSE(parse_json_strict(text).ok()) << text;
  }
}

}  // namespace
}  // namespace vellmoor
