// Lets a C library that cannot be trusted with hostile input do its work in a process of its own.
#pragma once

#include <chrono>
#include <functional>

#include "platform/bytes.h"

namespace qm {

class IsolatedWork {
public:
    // The result starts as zeros, on a page boundary. Throws EOutOfMemory.
    explicit IsolatedWork(std::size_t resultSize);
    IsolatedWork(const IsolatedWork&) = delete;
    IsolatedWork& operator=(const IsolatedWork&) = delete;
    ~IsolatedWork();

    // Runs `work` in a copy of this process, from which only the result comes back. The copy has no other threads, so
    // `work` may allocate but must take no lock. False when it answers so, throws, crashes or runs out of time.
    bool Run(const std::function<bool(ByteSpan result)>& work, std::chrono::seconds timeLimit);

    ByteView Result() const { return result_; }

private:
    ByteSpan memory_;  // shared with the copy
    ByteSpan result_;  // within it
};

}  // namespace qm
