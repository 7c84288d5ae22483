#include "platform/win32/message_look.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vellmoor::win32 {
namespace {

int font_height(const MessageLook& look) {
  LOGFONTW font{};
  EXPECT_TRUE(look.font());
  GetObjectW(look.font(), sizeof(font), &font);
  return std::abs(static_cast<int>(font.lfHeight));
}

// The system's message font and the usual sizes, at the window's scale.
TEST(MessageLook, TheFontSizesAndTextGrowWithTheScale) {
  const MessageLook normal(96), larger(144), double_size(192);
  EXPECT_GT(font_height(normal), 0);
  EXPECT_NEAR(font_height(larger), font_height(normal) * 1.5, 1);
  EXPECT_NEAR(font_height(double_size), font_height(normal) * 2, 1);
  EXPECT_EQ(normal.scaled(40), 40);
  EXPECT_EQ(larger.scaled(40), 60);
  EXPECT_EQ(double_size.scaled(28), 56);

  const wchar_t* text = L"This page is not responding. You can wait for it or reload it.";
  const SIZE one_line = normal.text_size(text, 0), doubled = double_size.text_size(text, 0);
  EXPECT_GT(one_line.cx, 0);
  EXPECT_NEAR(doubled.cy, one_line.cy * 2, 2);
  EXPECT_NEAR(doubled.cx, one_line.cx * 2, one_line.cx / 5);
  // Wrapped in a narrow box, the text takes more lines.
  EXPECT_GT(normal.text_size(text, one_line.cx / 3).cy, one_line.cy * 2);
}

}  // namespace
}  // namespace vellmoor::win32
