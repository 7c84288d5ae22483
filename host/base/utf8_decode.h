// Strict decoding of UTF-8, one code point at a time, for rules that judge a text by its
// characters (window labels, addresses handed to the system).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vellmoor {

// Decodes the code point at `at` and moves past it; nothing for a byte sequence that is not
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included). `at` must be inside
// `text`.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at);

// The longest start of `text` of at most `limit` bytes that does not end inside a character:
// a cut backs up to the start of the character it falls in.
std::string_view utf8_prefix(std::string_view text, std::size_t limit);

}  // namespace vellmoor
