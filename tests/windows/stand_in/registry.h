// What the stand-in has made and not yet seen go: live objects counted by their interface's name,
// and deferrals handed out and not yet completed. It outlives everything else in the library (it
// is never destroyed), so objects the host releases during its own exit still find it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace stand_in {

void count_made(const char* type);
void count_gone(const char* type);
std::map<std::string, long> live_objects();

// A deferral given to the host, named by what it holds up; returns its id.
long deferral_taken(std::string what);
void deferral_completed(long id);
std::vector<std::string> pending_deferrals();

// One line on stderr per kind of object still alive and per deferral not completed, with
// `when` saying at which moment; nothing when there are none.
void report_leftovers(const char* alive_when, const char* deferral_when);

}  // namespace stand_in
