// Any text, read as a window's web-engine arguments (a page may send them with window options),
// gives settings whose every part came from the text: no feature name, proxy or unmapped switch
// holds white space or is empty, a proxy always has a scheme the engine takes and a port, and
// reading the same text again gives the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/runtime_arguments.h"
#include "fuzz_check.h"

namespace vellmoor {
namespace {

using fuzz::require;

bool clean(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return false;
  return true;
}

void check(std::string_view text) {
  EngineOptions options = read_runtime_arguments(text);
  for (const auto* list :
       {&options.disabled_features, &options.enabled_features, &options.unmapped})
    for (const std::string& part : *list) {
      require(clean(part), "a part with white space, or empty");
      require(text.find(part) != std::string_view::npos, "a part that is not in the text");
    }
  for (const std::string& name : options.disabled_features)
    require(name.find(',') == std::string::npos, "a feature name with a comma");
  if (options.proxy) {
    const std::string& proxy = *options.proxy;
    require(clean(proxy), "a proxy with white space");
    require(proxy.starts_with("http://") || proxy.starts_with("socks5://"),
            "a proxy of another scheme");
    require(proxy.rfind(':') > proxy.find("://"), "a proxy without a port");
  }
  EngineOptions again = read_runtime_arguments(text);
  require(again.autoplay == options.autoplay && again.proxy == options.proxy &&
              again.disabled_features == options.disabled_features &&
              again.enabled_features == options.enabled_features &&
              again.unmapped == options.unmapped,
          "two readings differ");
}

}  // namespace
}  // namespace vellmoor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vellmoor::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
