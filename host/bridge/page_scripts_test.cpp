/*
 * Checks the scripts that the host injects or evaluates, as exact text. The first test compares
 * the embedded scripts with their source files, so it needs those files at run time. The others
 * feed awkward keys, labels and answers through the builders and check the escaping.
 */
#include "bridge/page_scripts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vellmoor {
namespace {

// Binary mode keeps line endings untranslated, as a byte comparison needs. A file that cannot be
// opened gives an empty string.
std::string read_source(const char* name) {
  std::ifstream file(std::string(VELLMOOR_BRIDGE_SCRIPTS_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(PageScripts, TheBuildEmbedsTheScriptsByteForByte) {
  EXPECT_EQ(link_interception_script(), read_source("link_interception.js"));

  const std::string bridge = bridge_script("KEY", "main");
  const std::string source = read_source("bridge.js");
  // The last "})(" begins the line holding the placeholders. All before it is unchanged, so this
  // offset fits the filled-in script too.
  const auto call_line = source.rfind("})(");
  ASSERT_NE(call_line, std::string::npos);
  EXPECT_EQ(bridge.substr(0, call_line), source.substr(0, call_line));
  EXPECT_EQ(bridge.substr(call_line), R"(})("__vellmoorAnswer", "KEY", "main");)"
                                      "\n");

  const std::string relay = relay_script();
  const std::string relay_source = read_source("relay.js");
  const auto relay_call = relay_source.rfind("})(");
  ASSERT_NE(relay_call, std::string::npos);
  EXPECT_EQ(relay.substr(0, relay_call), relay_source.substr(0, relay_call));
  EXPECT_EQ(relay.substr(relay_call), R"(})("vellmoorBridge", 65536);)"
                                      "\n");
  // WebView2's channel is named by no handler at all.
  EXPECT_EQ(relay_script(RelayChannel::WebView2).substr(relay_call), "})(null, 65536);\n");
}

TEST(PageScripts, InsertedTextStaysInsideItsStringLiteral) {
  // The key contains a placeholder's own text, which must survive as plain text, while the label
  // tries a quote, a line break and U+2028.
  const std::string bridge =
      bridge_script(R"(k"e\y@WINDOW_LABEL@)", "\xE2\x80\xA8\");alert(1);//\n</script>");
  const std::string call = bridge.substr(bridge.rfind("})("));
  EXPECT_EQ(call, R"(})("__vellmoorAnswer", "k\"e\\y@WINDOW_LABEL@", )"
                  R"("\u2028\");alert(1);//\n</script>");)"
                  "\n");
}

TEST(PageScripts, AnAnswerNamesOneContinuationAndCarriesJsonAsAString) {
  // The first id, for resolve, is above 2147483647, so it would print wrongly as a signed 32-bit
  // number. Values are encoded twice: 1.0.0 becomes "1.0.0", then "\"1.0.0\"".
  const Continuation ids{4000000000u, 7};
  EXPECT_EQ(answer_script(ids, nlohmann::json("1.0.0")),
            R"((function(){var f=window["__vellmoorAnswer"];if(typeof f==="function"))"
            R"(f(4000000000,"\"1.0.0\"");})();)");
  EXPECT_EQ(answer_script(ids, Error{"Command x not allowed by ACL"}),
            R"((function(){var f=window["__vellmoorAnswer"];if(typeof f==="function"))"
            R"(f(7,"\"Command x not allowed by ACL\"");})();)");
  // Text that is not UTF-8 (a system message, say) is replaced, not thrown over.
  EXPECT_NE(answer_script(ids, Error{"bad \xFF byte"}).find("bad \\\\ufffd byte"),
            std::string::npos);
}

}  // namespace
}  // namespace vellmoor
