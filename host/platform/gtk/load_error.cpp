#include "platform/gtk/load_error.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace vellmoor::gtk {

LoadFailure load_failure_of(const GError* error) {
  if (!error) return LoadFailure::Other;
  const GQuark domain = error->domain;
  if (domain == G_TLS_ERROR) return LoadFailure::Insecure;
  if (domain == G_IO_ERROR)
    return error->code == G_IO_ERROR_CANCELLED ? LoadFailure::Abandoned : LoadFailure::Unreachable;
  if (domain == G_RESOLVER_ERROR) return LoadFailure::Unreachable;
  // A navigation the policy stopped, or one that became a download, or one given up for another.
  if (domain == WEBKIT_POLICY_ERROR) return LoadFailure::Abandoned;
  if (domain == WEBKIT_NETWORK_ERROR) {
    switch (error->code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED:
        return LoadFailure::Abandoned;
      case WEBKIT_NETWORK_ERROR_FAILED:
      case WEBKIT_NETWORK_ERROR_TRANSPORT:
        return LoadFailure::Unreachable;
      default:  // an unknown scheme, a missing file: no retry mends those
        return LoadFailure::Other;
    }
  }
  // libsoup's own failures (a reply it could not read, endless redirects) come from the server's
  // side of the connection, which may mend; so does anything else from the network.
  if (domain == WEBKIT_PLUGIN_ERROR || domain == WEBKIT_DOWNLOAD_ERROR) return LoadFailure::Other;
  return LoadFailure::Unreachable;
}

}  // namespace vellmoor::gtk
