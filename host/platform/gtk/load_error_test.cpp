/*
 * Checks load_failure_of row by row against a table of error domains and codes, then with no error
 * at all.
 */
#include "platform/gtk/load_error.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

namespace vellmoor::gtk {
namespace {

// The code matters in two domains only, G_IO_ERROR and WEBKIT_NETWORK_ERROR, so those have rows
// with differing results. In the others the domain alone decides, and a second row shows that the
// code changes nothing.
TEST(LoadError, TheEnginesAndTheNetworksReasonsByWhatARetryCanMend) {
  struct Case {
    GQuark domain;
    int code;
    LoadFailure expected;
  };
  // Built at run time, since the domain macros call functions that register their quarks.
  const Case cases[] = {
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, LoadFailure::Unreachable},
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, LoadFailure::Unreachable},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, LoadFailure::Unreachable},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, LoadFailure::Unreachable},
      {G_IO_ERROR, G_IO_ERROR_CANCELLED, LoadFailure::Abandoned},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, LoadFailure::Unreachable},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, LoadFailure::Unreachable},
      {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, LoadFailure::Insecure},
      {G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, LoadFailure::Insecure},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, LoadFailure::Unreachable},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, LoadFailure::Unreachable},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, LoadFailure::Abandoned},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, LoadFailure::Other},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, LoadFailure::Other},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE,
       LoadFailure::Abandoned},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, LoadFailure::Abandoned},
      {WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_FAILED, LoadFailure::Other},
      // libsoup's failures to read a reply, and any domain the engine may pass on later.
      {g_quark_from_static_string("soup-session-error-quark"), 0, LoadFailure::Unreachable},
      {g_quark_from_static_string("a-domain-of-tomorrow"), 7, LoadFailure::Unreachable},
  };
  for (const Case& c : cases) {
    // A real GError is made for each row; its text plays no part in the result.
    GError* error = g_error_new_literal(c.domain, c.code, "reason");
    // EXPECT lets the remaining rows run after a mismatch and the error still be freed; the domain
    // and code printed tell which row failed.
    EXPECT_EQ(load_failure_of(error), c.expected) << g_quark_to_string(c.domain) << " " << c.code;
    g_error_free(error);
  }
  // A null error has no domain to read, so it must be answered before any comparison.
  EXPECT_EQ(load_failure_of(nullptr), LoadFailure::Other);
}

}  // namespace
}  // namespace vellmoor::gtk
