/*
 * Tests the choice among the three DPI functions with fakes that record their calls in g_calls, so
 * both the function chosen and the order of attempts can be compared. A table of cases decides
 * which function pointers are filled in. A last test runs the real lookup and asks Windows for the
 * outcome.
 */
#include "platform/win32/dpi_awareness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellmoor::win32 {
namespace {

// What the stand-ins for the system functions were asked, in order.
std::vector<std::string> g_calls;
// Makes the fake refuse version 2 only; plain per-monitor awareness still succeeds, which lets a
// case observe the second attempt.
bool g_refuse_version_2 = false;

BOOL WINAPI fake_set_awareness_context(DPI_AWARENESS_CONTEXT context) {
  if (context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) {
    g_calls.push_back("context:per-monitor-v2");
    return g_refuse_version_2 ? FALSE : TRUE;
  }
  if (context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE) {
    g_calls.push_back("context:per-monitor");
    return TRUE;
  }
  // An unexpected context is recorded too, so it shows up as a mismatch in the expected calls.
  g_calls.push_back("context:other");
  return TRUE;
}

HRESULT WINAPI fake_set_awareness(PROCESS_DPI_AWARENESS awareness) {
  g_calls.push_back(awareness == PROCESS_PER_MONITOR_DPI_AWARE ? "awareness:per-monitor"
                                                               : "awareness:other");
  return S_OK;
}

BOOL WINAPI fake_set_aware() {
  g_calls.push_back("aware");
  return TRUE;
}

struct Case {
  const char* name;
  bool context, awareness, aware, refuse_version_2;
  std::vector<std::string> expected;
};

TEST(DpiAwareness, UsesTheNewestFunctionPresentOnly) {
  // In "version 2 refused" the older functions are present yet not expected: a refusal is retried
  // through the same function and does not move on to shcore's.
  const Case cases[] = {
      {"all present", true, true, true, false, {"context:per-monitor-v2"}},
      {"version 2 refused",
       true,
       true,
       true,
       true,
       {"context:per-monitor-v2", "context:per-monitor"}},
      {"no context function", false, true, true, false, {"awareness:per-monitor"}},
      {"only the oldest", false, false, true, false, {"aware"}},
      {"context function alone, refused",
       true,
       false,
       false,
       true,
       {"context:per-monitor-v2", "context:per-monitor"}},
      {"none", false, false, false, false, {}},
  };
  for (const Case& c : cases) {
    // The fakes write to globals that outlive a case, so both are set afresh before each one.
    g_calls.clear();
    g_refuse_version_2 = c.refuse_version_2;
    // The pointers start out null, so a false flag leaves that function missing.
    DpiFunctions functions;
    if (c.context) functions.set_awareness_context = fake_set_awareness_context;
    if (c.awareness) functions.set_awareness = fake_set_awareness;
    if (c.aware) functions.set_aware = fake_set_aware;
    apply_dpi_awareness(functions);
    EXPECT_EQ(g_calls, c.expected) << c.name;
  }
}

// The real lookup under the test's system: whatever it finds, the process ends up aware.
TEST(DpiAwareness, SetsTheProcessAwareOnThisSystem) {
  set_dpi_awareness();
  EXPECT_TRUE(IsProcessDPIAware());
}

}  // namespace
}  // namespace vellmoor::win32
