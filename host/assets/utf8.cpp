#include "assets/utf8.h"

namespace vellmoor {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// How a sequence starting with `lead` must go on: its total length and the range of its
// second byte (later bytes are always 80..BF). Length 0 marks a byte that starts nothing.
// The narrowed second-byte ranges rule out overlong forms, surrogates and values past
// U+10FFFF.
struct Lead {
  unsigned length;
  unsigned char second_min;
  unsigned char second_max;
};

constexpr Lead lead_of(unsigned char lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead < 0xC2) return {0, 0, 0};
  if (lead < 0xE0) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead < 0xF0) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead < 0xF4) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Bytes of the sequence at the start of `bytes`, and whether it is complete and valid.
// An invalid one covers its maximal subpart (at least one byte), which becomes one U+FFFD.
struct Sequence {
  std::size_t length;
  bool valid;
};

Sequence sequence_at(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const Lead lead = lead_of(byte(0));
  if (lead.length == 0) return {1, false};
  if (lead.length == 1) return {1, true};
  if (bytes.size() < 2 || byte(1) < lead.second_min || byte(1) > lead.second_max) {
    return {1, false};
  }
  std::size_t length = 2;
  while (length < lead.length) {
    if (length >= bytes.size() || byte(length) < 0x80 || byte(length) > 0xBF) {
      return {length, false};
    }
    ++length;
  }
  return {length, true};
}

}  // namespace

std::size_t valid_utf8_prefix(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const Sequence sequence = sequence_at(bytes.substr(i));
    if (!sequence.valid) break;
    i += sequence.length;
  }
  return i;
}

std::string to_valid_utf8(std::string bytes) {
  std::size_t i = valid_utf8_prefix(bytes);
  if (i == bytes.size()) {
    return bytes;
  }
  const std::string_view in = bytes;
  std::string out(in.substr(0, i));
  out.reserve(in.size() + kReplacement.size());
  while (i < in.size()) {
    const Sequence sequence = sequence_at(in.substr(i));
    if (sequence.valid) {
      out.append(in.substr(i, sequence.length));
    } else {
      out.append(kReplacement);
    }
    i += sequence.length;
  }
  return out;
}

}  // namespace vellmoor
