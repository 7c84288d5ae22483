// Deferrals: an event's handler may take one to answer after it returns, and the stand-in goes on
// with what the event holds up only once the deferral is completed (on the loop thread, and
// never inside Complete itself). One never completed is named at exit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com_object.h"
#include "platform/win32/com_ptr.h"

namespace stand_in {

struct DeferralState {
  bool completed = false;
  bool handlers_returned = false;
  long id = 0;
  std::function<void()> then;
};

class Deferral final : public Object<ICoreWebView2Deferral> {
 public:
  explicit Deferral(std::shared_ptr<DeferralState> state);
  HRESULT STDMETHODCALLTYPE Complete() override;

 private:
  std::shared_ptr<DeferralState> m_state;
};

// What an event's arguments hold of their deferral.
class Deferrable {
 public:
  // `what` names the event and what it is for, for the report of one never completed.
  explicit Deferrable(std::string what) : m_what(std::move(what)) {}
  HRESULT get(ICoreWebView2Deferral** out);
  bool taken() const { return static_cast<bool>(m_deferral); }
  // Whether the event still takes answers: while its handlers run, and after that while a
  // deferral taken in them is not complete.
  bool open() const { return !m_state->handlers_returned || (m_deferral && !m_state->completed); }
  // Called once the handlers returned: `then` runs later, once a deferral taken in them (if
  // any) is complete.
  void after_handlers(std::function<void()> then);

 private:
  std::string m_what;
  std::shared_ptr<DeferralState> m_state = std::make_shared<DeferralState>();
  vellmoor::win32::ComPtr<Deferral> m_deferral;
};

}  // namespace stand_in
