// What the stand-in does, as VELLMOOR_STAND_IN in the environment says:
//   runtime  a runtime that makes environments and views and carries out navigations, driven
//            by a test over VELLMOOR_STAND_IN_PORT when one listens there
//   wait     the environment is being made for ever, as with a runtime that is slow to start
//   fail     making the environment fails with E_FAIL, reported later on the calling thread
//   refuse   making the environment fails at once with E_ACCESSDENIED, with no call back
// Without it, or with any other value, it says that no runtime is installed: a launcher that
// finds this library beside it by mistake shows the missing-runtime dialog and ends.
#pragma once

namespace stand_in {

enum class Mode { NoRuntime, Runtime, Wait, Fail, Refuse };

Mode mode();

}  // namespace stand_in
