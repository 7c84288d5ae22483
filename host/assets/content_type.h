// The content type served for a file.
#pragma once

#include <string_view>

namespace vellmoor {

// Sniffs `bytes` (unless `request_path` names an SVG picture, which is text that sniffing
// would misread); a sniffed type other than "text/plain" wins, otherwise the extension of
// `request_path` decides, and an unknown extension means "text/html".
std::string_view choose_content_type(std::string_view bytes, std::string_view request_path);

// The type for the text after the last "." of `request_path` (all of it when it holds no
// "."), compared case-sensitively.
std::string_view content_type_of_extension(std::string_view request_path);

}  // namespace vellmoor
