/*
 * Turns SDK enumeration values into the protocol's names and back. Where values run without gaps,
 * the name's place in its table is its value: name_in indexes the table, value_in searches it, and
 * the public functions only pick the table. Request source kinds are bits of a mask, so
 * kSourceKinds pairs each with its names instead. A new SDK value has to be added at its own
 * place, together with the assertion on the table's last entry.
 */
#include "enum_names.h"

#include <iterator>

namespace stand_in {

namespace {

// Each table lists its enumeration's names in the order of their values, which run from 0 up
// by one: the index is the value.
constexpr std::string_view kWebErrorStatus[] = {
    "UNKNOWN",
    "CERTIFICATE_COMMON_NAME_IS_INCORRECT",
    "CERTIFICATE_EXPIRED",
    "CLIENT_CERTIFICATE_CONTAINS_ERRORS",
    "CERTIFICATE_REVOKED",
    "CERTIFICATE_IS_INVALID",
    "SERVER_UNREACHABLE",
    "TIMEOUT",
    "ERROR_HTTP_INVALID_SERVER_RESPONSE",
    "CONNECTION_ABORTED",
    "CONNECTION_RESET",
    "DISCONNECTED",
    "CANNOT_CONNECT",
    "HOST_NAME_NOT_RESOLVED",
    "OPERATION_CANCELED",
    "REDIRECT_FAILED",
    "UNEXPECTED_ERROR",
    "VALID_AUTHENTICATION_CREDENTIALS_REQUIRED",
    "VALID_PROXY_AUTHENTICATION_REQUIRED",
};
// One entry in the middle and the last one are pinned. The table has 19 names, so the last must be
// 18; a name left out or added breaks the build. The assertions do not look at the text, so the
// order of the names has to be kept by hand.
static_assert(COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT == 12);
static_assert(COREWEBVIEW2_WEB_ERROR_STATUS_VALID_PROXY_AUTHENTICATION_REQUIRED ==
              std::size(kWebErrorStatus) - 1);

constexpr std::string_view kResourceContext[] = {
    "ALL",          "DOCUMENT",
    "STYLESHEET",   "IMAGE",
    "MEDIA",        "FONT",
    "SCRIPT",       "XML_HTTP_REQUEST",
    "FETCH",        "TEXT_TRACK",
    "EVENT_SOURCE", "WEBSOCKET",
    "MANIFEST",     "SIGNED_EXCHANGE",
    "PING",         "CSP_VIOLATION_REPORT",
    "OTHER",
};
// The rows read across, two names each: FETCH opens the fifth row, after 4 * 2 names, so it is 8.
// OTHER closes the 17 names as 16.
static_assert(COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH == 8);
static_assert(COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER == std::size(kResourceContext) - 1);

constexpr std::string_view kPermissionKind[] = {
    "UNKNOWN_PERMISSION", "MICROPHONE",    "CAMERA",         "GEOLOCATION",
    "NOTIFICATIONS",      "OTHER_SENSORS", "CLIPBOARD_READ", "MULTIPLE_AUTOMATIC_DOWNLOADS",
    "FILE_READ_WRITE",    "AUTOPLAY",      "LOCAL_FONTS",    "MIDI_SYSTEM_EXCLUSIVE_MESSAGES",
    "WINDOW_MANAGEMENT",
};
// Third in the second row of four, 4 + 2 = 6.
static_assert(COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ == 6);
static_assert(COREWEBVIEW2_PERMISSION_KIND_WINDOW_MANAGEMENT == std::size(kPermissionKind) - 1);

constexpr std::string_view kProcessFailedKind[] = {
    "BROWSER_PROCESS_EXITED",      "RENDER_PROCESS_EXITED",       "RENDER_PROCESS_UNRESPONSIVE",
    "FRAME_RENDER_PROCESS_EXITED", "UTILITY_PROCESS_EXITED",      "SANDBOX_HELPER_PROCESS_EXITED",
    "GPU_PROCESS_EXITED",          "PPAPI_PLUGIN_PROCESS_EXITED", "PPAPI_BROKER_PROCESS_EXITED",
    "UNKNOWN_PROCESS_EXITED",
};
// UNKNOWN_PROCESS_EXITED is the last of these ten, 9, unlike UNKNOWN in kWebErrorStatus, which is
// 0.
static_assert(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE == 2);
static_assert(COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED ==
              std::size(kProcessFailedKind) - 1);

constexpr std::string_view kProcessFailedReason[] = {
    "UNEXPECTED",    "UNRESPONSIVE",  "TERMINATED",      "CRASHED",
    "LAUNCH_FAILED", "OUT_OF_MEMORY", "PROFILE_DELETED",
};
static_assert(COREWEBVIEW2_PROCESS_FAILED_REASON_OUT_OF_MEMORY == 5);
static_assert(COREWEBVIEW2_PROCESS_FAILED_REASON_PROFILE_DELETED ==
              std::size(kProcessFailedReason) - 1);

constexpr std::string_view kPermissionState[] = {"DEFAULT", "ALLOW", "DENY"};
// Three names, so the last value is 2; a fourth name needs this number looked at too.
static_assert(COREWEBVIEW2_PERMISSION_STATE_DENY == 2);

constexpr std::string_view kMoveFocusReason[] = {"PROGRAMMATIC", "NEXT", "PREVIOUS"};
static_assert(COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS == 2);

constexpr std::string_view kKeyEventKind[] = {"KEY_DOWN", "KEY_UP", "SYSTEM_KEY_DOWN",
                                              "SYSTEM_KEY_UP"};
static_assert(COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP == std::size(kKeyEventKind) - 1);

// N comes from the table itself, so the bound fits whichever table is passed. A value outside it,
// such as one a newer runtime adds, comes out as its number: 19 in kWebErrorStatus gives "19".
// Negative values are sorted out before the cast to an unsigned type.
template <std::size_t N>
std::string name_in(const std::string_view (&names)[N], int value) {
  if (value < 0 || static_cast<std::size_t>(value) >= N) return std::to_string(value);
  return std::string(names[value]);
}

// Enum appears only in the return type, so callers have to name it. The match is exact, case
// included, and the numbers name_in falls back to are not read back: "19" gives nothing.
template <class Enum, std::size_t N>
std::optional<Enum> value_in(const std::string_view (&names)[N], std::string_view name) {
  for (std::size_t at = 0; at < N; ++at)
    if (names[at] == name) return static_cast<Enum>(at);
  return std::nullopt;
}

}  // namespace

std::string name_of(COREWEBVIEW2_WEB_ERROR_STATUS value) {
  return name_in(kWebErrorStatus, value);
}
std::string name_of(COREWEBVIEW2_WEB_RESOURCE_CONTEXT value) {
  return name_in(kResourceContext, value);
}
std::string name_of(COREWEBVIEW2_PERMISSION_STATE value) {
  return name_in(kPermissionState, value);
}
std::string name_of(COREWEBVIEW2_MOVE_FOCUS_REASON value) {
  return name_in(kMoveFocusReason, value);
}
std::string name_of(COREWEBVIEW2_KEY_EVENT_KIND value) {
  return name_in(kKeyEventKind, value);
}

namespace {

// The kinds are single bits, not consecutive values, so each entry carries its own constant.
constexpr struct {
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kind;
  // `name` is what names_of gives out, `lower` what request_source_kind takes in.
  std::string_view name, lower;
} kSourceKinds[] = {
    {COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT, "DOCUMENT", "document"},
    {COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER, "SHARED_WORKER",
     "shared_worker"},
    {COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER, "SERVICE_WORKER",
     "service_worker"},
};

}  // namespace

// The names come in the table's order, whatever the mask. DOCUMENT | SERVICE_WORKER gives
// "DOCUMENT" and "SERVICE_WORKER"; 0 gives an empty list, and bits without an entry are left out.
std::vector<std::string> names_of(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) {
  std::vector<std::string> names;
  for (const auto& known : kSourceKinds)
    if ((kinds & known.kind) != 0) names.emplace_back(known.name);
  return names;
}

std::optional<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS> request_source_kind(
    std::string_view name) {
  // Only the lower-case spelling matches: "document" is found, "DOCUMENT" is not.
  for (const auto& known : kSourceKinds)
    if (known.lower == name) return known.kind;
  return std::nullopt;
}

std::optional<COREWEBVIEW2_WEB_ERROR_STATUS> web_error_status(std::string_view name) {
  return value_in<COREWEBVIEW2_WEB_ERROR_STATUS>(kWebErrorStatus, name);
}
std::optional<COREWEBVIEW2_WEB_RESOURCE_CONTEXT> resource_context(std::string_view name) {
  return value_in<COREWEBVIEW2_WEB_RESOURCE_CONTEXT>(kResourceContext, name);
}
std::optional<COREWEBVIEW2_PERMISSION_KIND> permission_kind(std::string_view name) {
  return value_in<COREWEBVIEW2_PERMISSION_KIND>(kPermissionKind, name);
}
std::optional<COREWEBVIEW2_PROCESS_FAILED_KIND> process_failed_kind(std::string_view name) {
  return value_in<COREWEBVIEW2_PROCESS_FAILED_KIND>(kProcessFailedKind, name);
}
std::optional<COREWEBVIEW2_PROCESS_FAILED_REASON> process_failed_reason(std::string_view name) {
  return value_in<COREWEBVIEW2_PROCESS_FAILED_REASON>(kProcessFailedReason, name);
}

}  // namespace stand_in
