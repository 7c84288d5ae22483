// Which addresses the web engine shows in a window itself, judged by the scheme alone. Any other
// scheme ("steam:", "mailto:", "magnet:") names a program of the system, never a document.
#pragma once

#include <string_view>

namespace vellmoor {

// True for the schemes of the table (http, https, about, data, blob, javascript and the asset
// scheme), compared without regard to ASCII case. Text without a well-formed scheme is no address
// the engine shows.
bool engine_shows(std::string_view url);

}  // namespace vellmoor
