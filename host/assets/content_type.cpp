/*
 * Picks the content type for a file by combining two sources: its first bytes and the extension in
 * its request path. Sniffing goes first and the extension table is the fallback, except for ".svg"
 * paths, which go straight to the table. There is a result for every input, since an unknown
 * extension has a default.
 */
#include "assets/content_type.h"

#include "assets/content_sniff.h"

namespace vellmoor {
namespace {

struct ExtensionType {
  std::string_view extension;
  std::string_view type;
};

// Extensions stand without the dot and in lower case; the comparison is exact, so "TXT" finds
// nothing here.
constexpr ExtensionType kExtensionTypes[] = {
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"bin", "application/octet-stream"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
};

constexpr std::string_view kUnknownExtensionType = "text/html";

}  // namespace

std::string_view content_type_of_extension(std::string_view request_path) {
  // Searches the whole path, not just its last segment: "v1.2/notes" gives the extension
  // "2/notes", which is in no entry and so ends at the default.
  const std::size_t dot = request_path.rfind('.');
  const std::string_view extension =
      dot == std::string_view::npos ? request_path : request_path.substr(dot + 1);
  for (const ExtensionType& entry : kExtensionTypes) {
    if (entry.extension == extension) return entry.type;
  }
  return kUnknownExtensionType;
}

std::string_view choose_content_type(std::string_view bytes, std::string_view request_path) {
  // An SVG file often starts with "<?xml", which would sniff as text/xml. The test is
  // case-sensitive, so "icon.SVG" is sniffed like other files.
  if (!request_path.ends_with(".svg")) {
    const std::optional<std::string_view> sniffed = sniff_content_type(bytes);
    if (sniffed && *sniffed != "text/plain") return *sniffed;
  }
  return content_type_of_extension(request_path);
}

}  // namespace vellmoor
