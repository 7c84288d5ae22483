/*
 * Guesses a content type from a file's leading bytes by trying fixed tables in order. Binary
 * signatures compare exact bytes at fixed offsets; if none fits, the text is tested for an HTML
 * tag, an XML declaration and a script marker, and otherwise there is no answer. The first match
 * ends the search, so the order of the table and of the steps is part of the result. The views
 * returned refer to string literals and stay valid after the input is gone.
 */
#include "assets/content_sniff.h"

#include <array>

namespace vellmoor {
namespace {

using namespace std::string_view_literals;

// `bytes` found at `offset`; an empty part always matches.
struct Part {
  // Counted from the start of the file, e.g. 257 for the "ustar" mark of a tar archive.
  std::size_t offset = 0;
  std::string_view bytes;
};

// A type applies when both parts match. RIFF files need two: "RIFF" at 0 is shared, and "WAVE" or
// "AVI " at 8 tells them apart.
struct Signature {
  std::string_view type;
  Part first;
  // Left out for most signatures; the default is an empty part at offset 0, which matches even
  // empty input.
  Part second = {};
};

// In the order tried: more specific forms of a container come before the container.
constexpr Signature kBinarySignatures[] = {
    // Pictures
    {"image/jpeg", {0, "\xFF\xD8\xFF"sv}},
    {"image/png", {0, "\x89PNG"sv}},
    {"image/gif", {0, "GIF8"sv}},
    {"image/webp", {8, "WEBP"sv}},
    {"image/avif", {4, "ftypavif"sv}},
    {"image/heic", {4, "ftypheic"sv}},
    {"image/jxl", {0, "\xFF\x0A"sv}},
    {"image/tiff", {0, "II*\x00"sv}},
    {"image/tiff", {0, "MM\x00*"sv}},
    {"image/bmp", {0, "BM"sv}, {6, "\x00\x00\x00\x00"sv}},
    {"image/vnd.microsoft.icon", {0, "\x00\x00\x01\x00"sv}},
    {"image/vnd.adobe.photoshop", {0, "8BPS"sv}},
    // Audio
    {"audio/mpeg", {0, "ID3"sv}},
    {"audio/ogg", {0, "OggS"sv}},
    {"audio/x-flac", {0, "fLaC"sv}},
    {"audio/x-wav", {0, "RIFF"sv}, {8, "WAVE"sv}},
    {"audio/midi", {0, "MThd"sv}},
    {"audio/mp4", {4, "ftypM4A "sv}},
    // Video
    {"video/x-msvideo", {0, "RIFF"sv}, {8, "AVI "sv}},
    {"video/quicktime", {4, "ftypqt  "sv}},
    {"video/mp4", {4, "ftyp"sv}},
    {"video/webm", {0, "\x1A\x45\xDF\xA3"sv}},
    {"video/x-flv", {0, "FLV\x01"sv}},
    {"video/mpeg", {0, "\x00\x00\x01\xBA"sv}},
    // Fonts
    {"application/font-sfnt", {0, "\x00\x01\x00\x00\x00"sv}},
    {"application/font-sfnt", {0, "OTTO"sv}},
    {"font/woff", {0, "wOFF"sv}},
    {"font/woff2", {0, "wOF2"sv}},
    // Archives
    {"application/zip", {0, "PK\x03\x04"sv}},
    {"application/gzip", {0, "\x1F\x8B\x08"sv}},
    {"application/x-bzip2", {0, "BZh"sv}},
    {"application/x-xz",
     {0,
      "\xFD"
      "7zXZ\x00"sv}},
    {"application/x-7z-compressed", {0, "7z\xBC\xAF\x27\x1C"sv}},
    {"application/vnd.rar", {0, "Rar!\x1A\x07"sv}},
    {"application/zstd", {0, "\x28\xB5\x2F\xFD"sv}},
    {"application/x-tar", {257, "ustar"sv}},
    // Documents
    {"application/pdf", {0, "%PDF"sv}},
    {"application/rtf", {0, "{\\rtf"sv}},
    {"application/postscript", {0, "%!"sv}},
    {"application/x-ole-storage", {0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv}},
    {"application/vnd.sqlite3", {0, "SQLite format 3\x00"sv}},
    // Programs
    {"application/wasm",
     {0,
      "\x00"
      "asm"sv}},
    {"application/x-executable",
     {0,
      "\x7F"
      "ELF"sv}},
    {"application/x-mach-binary", {0, "\xFE\xED\xFA\xCE"sv}},
    {"application/x-mach-binary", {0, "\xFE\xED\xFA\xCF"sv}},
    {"application/x-mach-binary", {0, "\xCE\xFA\xED\xFE"sv}},
    {"application/x-mach-binary", {0, "\xCF\xFA\xED\xFE"sv}},
    {"application/vnd.microsoft.portable-executable", {0, "MZ"sv}},
};

// Compared without regard to ASCII case after leading white space, and only when a space
// or ">" follows.
constexpr std::string_view kHtmlTags[] = {
    "<!DOCTYPE HTML", "<HTML", "<HEAD",  "<SCRIPT", "<IFRAME", "<H1",   "<DIV", "<FONT",
    "<TABLE",         "<A",    "<STYLE", "<TITLE",  "<B",      "<BODY", "<BR",  "<P",
    "<!--",
};

// The length test must come first, because substr throws when the offset lies past the end. Input
// too short for the part is simply no match: "ustar" at 257 needs at least 262 bytes.
bool matches(std::string_view bytes, const Part& part) {
  return bytes.size() >= part.offset + part.bytes.size() &&
         bytes.substr(part.offset, part.bytes.size()) == part.bytes;
}

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Folds `text` but not `upper_prefix`, so a prefix holding a lower-case letter could never match.
// New entries in kHtmlTags must therefore be in upper case.
bool starts_with_ignoring_case(std::string_view text, std::string_view upper_prefix) {
  if (text.size() < upper_prefix.size()) return false;
  for (std::size_t i = 0; i < upper_prefix.size(); ++i) {
    if (ascii_upper(text[i]) != upper_prefix[i]) return false;
  }
  return true;
}

// Skips tab, line feed, form feed, carriage return and space; a vertical tab stops it. Input that
// is all white space gives an empty view.
std::string_view skip_white_space(std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size() &&
         (bytes[start] == '\t' || bytes[start] == '\n' || bytes[start] == '\f' ||
          bytes[start] == '\r' || bytes[start] == ' ')) {
    ++start;
  }
  return bytes.substr(start);
}

bool is_html(std::string_view bytes) {
  const std::string_view text = skip_white_space(bytes);
  for (std::string_view tag : kHtmlTags) {
    // The size test guards the read of the byte after the tag, so "<html" at the very end of the
    // input is no match. That byte also separates tags sharing a prefix: "<body>" starts with
    // "<B", but the "o" rejects it and the loop goes on to "<BODY".
    if (starts_with_ignoring_case(text, tag) && text.size() > tag.size() &&
        (text[tag.size()] == ' ' || text[tag.size()] == '>')) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string_view> sniff_content_type(std::string_view bytes) {
  // Table order decides between overlapping signatures: "ftypavif" at 4 also fits the plain "ftyp"
  // of video/mp4 and gets image/avif because that entry stands earlier.
  for (const Signature& signature : kBinarySignatures) {
    if (matches(bytes, signature.first) && matches(bytes, signature.second)) {
      return signature.type;
    }
  }
  if (is_html(bytes)) return "text/html";
  // Unlike the HTML tags, this is compared with regard to case.
  if (skip_white_space(bytes).starts_with("<?xml"sv)) return "text/xml";
  // Tested on the raw bytes: "#!" after leading white space does not count.
  if (bytes.starts_with("#!"sv)) return "text/x-shellscript";
  return std::nullopt;
}

}  // namespace vellmoor
