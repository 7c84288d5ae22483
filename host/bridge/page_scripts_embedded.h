// The page scripts' text as the build embeds it (embed_scripts.cmake writes the definitions).
#pragma once

#include <string_view>

namespace vellmoor::embedded {

// bridge.js and relay.js, with their placeholders still in them.
extern const std::string_view kBridgeScriptTemplate;
extern const std::string_view kRelayScriptTemplate;
extern const std::string_view kLinkInterceptionScript;

}  // namespace vellmoor::embedded
