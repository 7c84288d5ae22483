// Failures a test asks for: the next calls of a named method, on any object, fail with the
// result it gives, either at the call or (for a method that answers later) in the completion.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace stand_in {

enum class FaultPoint { Call, Completion };

void add_fault(std::string method, HRESULT result, int count, FaultPoint where);
// The result the next such call is to fail with, if the test asked for one; uses it up.
std::optional<HRESULT> take_fault(const std::string& method, FaultPoint where);

// Completions a test holds back, as of a runtime that is slow to answer: while the method is
// held, `completion` is kept and true is given; false when it is not held (run it now).
void hold_completions(std::string method);
bool keep_if_held(const std::string& method, std::function<void()>& completion);
// Lets the held completions of the method go, in order, each failing with `result` when given;
// gives how many there were.
int release_completions(const std::string& method, std::optional<HRESULT> result);

}  // namespace stand_in
