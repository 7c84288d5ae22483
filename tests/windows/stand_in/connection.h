// The stand-in's line to a test: JSON objects, one a line, over a loopback TCP connection that
// the stand-in opens to the port in VELLMOOR_STAND_IN_PORT. Without the variable, or when nobody
// listens there, the stand-in runs alone and what it would report goes nowhere.
#pragma once

#include <nlohmann/json.hpp>

namespace stand_in {

// Connects, says hello, carries out the commands the test gave for the start (in the
// environment's VELLMOOR_STAND_IN_AT_START) and starts the thread that reads the test's
// commands, each of which it hands to the loop thread. Once per process, on the loop thread;
// call after start_loop().
void connect_to_test();
bool connected();

// Sends `event` with its name and the next sequence number; any thread. Writes are serialised,
// so the numbers arrive in order.
void report(const char* event, nlohmann::json fields = nlohmann::json::object());

}  // namespace stand_in
