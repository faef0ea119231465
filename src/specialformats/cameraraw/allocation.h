// Working memory whose lack is reported with the name of the stage that wanted it.
#pragma once

#include <new>
#include <vector>

#include "platform/errors.h"

namespace qm::raw {

// Answers what `allocate` does.
template <typename Allocate>
auto RawCheckAlloc(const char* routine, const Allocate& allocate) {
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
    } catch (const EOutOfMemory&) {
    }
    throw Exception(QString(": Out of memory in ") + routine);
}

template <typename T>
std::vector<T> NewBuffer(const char* routine, std::size_t count) {
    return RawCheckAlloc(routine, [count] { return std::vector<T>(count); });
}

}  // namespace qm::raw
