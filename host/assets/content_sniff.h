// Content type from a file's first bytes.
#pragma once

#include <optional>
#include <string_view>

namespace vellmoor {

// Tries binary signatures (pictures, audio, video, fonts, archives, documents, programs)
// first, then the HTML tags, then XML and shell scripts; the first match gives the type.
std::optional<std::string_view> sniff_content_type(std::string_view bytes);

}  // namespace vellmoor
