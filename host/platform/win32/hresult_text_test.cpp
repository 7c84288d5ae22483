#include "platform/win32/hresult_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace vellmoor::win32 {
namespace {

// A failure's text is read back for its code, to tell the engine's failures apart once they
// have become texts: what the host writes must give back the code it was written with.
TEST(HresultText, TheCodeComesBackFromTheTextAndOnlyFromItsEnd) {
  for (HRESULT code : {E_FAIL, E_ABORT, HRESULT_FROM_WIN32(ERROR_INVALID_STATE), S_OK}) {
    SCOPED_TRACE(testing::Message() << std::hex << code);
    EXPECT_EQ(hresult_in(hresult_text("the web view could not be made", code)), code);
  }
  struct Case {
    const char* text;
    std::optional<HRESULT> code;
  };
  const Case cases[] = {
      {"the web view could not be made", std::nullopt},
      {"Could not find the webview runtime, make sure it is installed", std::nullopt},
      {"(0x80004005) came first, then words", std::nullopt},
      {"not a code (0x8000400G)", std::nullopt},
      {"too short (0x8000405)", std::nullopt},
      {"lower case (0x8007139f)", HRESULT_FROM_WIN32(ERROR_INVALID_STATE)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hresult_in(c.text), c.code);
  }
}

}  // namespace
}  // namespace vellmoor::win32
