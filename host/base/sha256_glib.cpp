/*
 * Lets GLib compute the hex digest and copies it into a std::string, because GLib's own string
 * must be released with g_free.
 */
#include <glib.h>

#include "base/sha256.h"

namespace vellmoor {

Result<std::string> sha256_hex(std::string_view bytes) {
  gchar* digest = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  if (!digest) return Error{"GLib could not compute a SHA-256 digest"};
  std::string hex = digest;
  g_free(digest);
  return hex;
}

}  // namespace vellmoor
