#include "imagecore/library/startup.h"

#include <mutex>
#include <ranges>
#include <utility>

#include "imagecore/color/cmyk.h"
#include "imagecore/filter/convolve3x3.h"
#include "imagecore/library/settings.h"

namespace qm {
namespace {

// Recursive, because a step may ask whether the library is up.
std::recursive_mutex startupLock;
int openCalls = 0;
std::vector<LibraryStep> startedSteps;

std::vector<LibraryStep> CoreSteps() {
    return {
        {.Start = IEGdiplusInitDefaults},
        {.Start = IEInitLibraryDefaults},
        {.Start = IEUtilsInit, .Stop = FreeDefaultColorProfiles},
        {.Start = IEProcInit, .Stop = IEProcDone},
    };
}

}  // namespace

void IELibraryInit(std::vector<LibraryStep> steps) {
    const std::scoped_lock lock(startupLock);
    if (openCalls == 0) {
        const auto core = CoreSteps();
        steps.insert(steps.begin(), core.begin(), core.end());
        for (const LibraryStep& step : steps) {
            if (step.Start) {
                step.Start();
            }
        }
        startedSteps = std::move(steps);
    }
    ++openCalls;
}

void IELibraryDone() {
    const std::scoped_lock lock(startupLock);
    if (openCalls == 0 || --openCalls > 0) {
        return;
    }
    const auto steps = std::exchange(startedSteps, {});
    for (const LibraryStep& step : steps | std::views::reverse) {
        if (step.Stop) {
            step.Stop();
        }
    }
}

bool IELibraryInitialized() {
    const std::scoped_lock lock(startupLock);
    return openCalls > 0;
}

LibrarySession::LibrarySession(std::vector<LibraryStep> steps) {
    IELibraryInit(std::move(steps));
}

LibrarySession::~LibrarySession() {
    IELibraryDone();
}

}  // namespace qm
