// Failures a test asks for: the next calls of a named method, on any object, fail with the
// result it gives, either at the call or (for a method that answers later) in the completion.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace stand_in {

enum class FaultPoint { Call, Completion };

void add_fault(std::string method, HRESULT result, int count, FaultPoint where);
// The result the next such call is to fail with, if the test asked for one; uses it up.
std::optional<HRESULT> take_fault(const std::string& method, FaultPoint where);

}  // namespace stand_in
