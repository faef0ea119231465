// The counted, one-time start-up and shut-down of the image library.
#pragma once

#include <functional>
#include <vector>

namespace qm {

// What one higher layer sets up and releases. Either half may be empty.
struct LibraryStep {
    std::function<void()> Start = {};
    std::function<void()> Stop = {};
};

// The first call runs the core's own steps and then `steps` in order; later calls only count. When a
// step throws, the call does not count, and the next one begins again with the first step.
void IELibraryInit(std::vector<LibraryStep> steps = {});

// The call that matches the last open IELibraryInit runs the shut-down steps, in reverse order.
// Does nothing when no call is open.
void IELibraryDone();

bool IELibraryInitialized();

// Keeps the library started for as long as it lives.
class LibrarySession {
public:
    explicit LibrarySession(std::vector<LibraryStep> steps = {});
    ~LibrarySession();
    LibrarySession(const LibrarySession&) = delete;
    LibrarySession& operator=(const LibrarySession&) = delete;
};

}  // namespace qm
