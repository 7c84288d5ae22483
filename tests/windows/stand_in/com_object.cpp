/*
 * Holds the shared entry check and the answer for unimplemented methods, both of which report to
 * the test.
 */
#include "com_object.h"

#include "connection.h"
#include "loop.h"
#include "text.h"

namespace stand_in {

HRESULT enter_method(const char* method, HRESULT state) {
  if (!on_loop_thread()) {
    write_stderr(std::string("stand-in: ") + method +
                 " was called off the thread that made the environment");
    report("wrong_thread", {{"method", method}});
    return RPC_E_WRONG_THREAD;
  }
  if (FAILED(state)) return state;
  // Reached only when thread and state have passed, so a call refused above never takes a fault
  // meant for this method.
  if (auto fault = take_fault(method, FaultPoint::Call)) return *fault;
  return S_OK;
}

HRESULT not_implemented(const char* method) {
  write_stderr(std::string("stand-in: ") + method + " is not implemented");
  report("not_implemented", {{"method", method}});
  return E_NOTIMPL;
}

}  // namespace stand_in
