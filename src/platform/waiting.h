// Bounded waits for other programs, during which our own windows stay alive.
#pragma once

#include <chrono>
#include <functional>

namespace qm {

// Lets the time pass. On a thread with an event loop, events are served meanwhile.
void Pause(std::chrono::milliseconds time);

// Asks again after every interval; false when the limit passed first.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds interval = std::chrono::milliseconds(10));

}  // namespace qm
