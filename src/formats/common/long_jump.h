// Lets C++ call a C library that reports errors by jumping out of its own frames.
#pragma once

#include <csetjmp>
#include <exception>
#include <utility>

namespace qm {

// No exception may cross the library's frames, and no jump may skip a destructor. So every call into the library goes
// through Call, every callback does its work through Callback, and a failure is thrown once the library has been left.
class LongJumpGuard {
public:
    // `step` must not hold objects with destructors while it is inside the library.
    template <typename Step>
    void Call(const Step& step) {
        if (!Try(step)) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

    // For the library's callbacks. Does not return when `work` throws.
    template <typename Work>
    void Callback(const Work& work) {
        if (!Succeeds(work)) std::longjmp(target_, 1);
    }

    // For the library's error hook, which must not return; `raise` throws the exception that Call is to throw.
    template <typename Raise>
    [[noreturn]] void Fail(const Raise& raise) {
        Succeeds(raise);
        std::longjmp(target_, 1);
    }

private:
    template <typename Step>
    bool Try(const Step& step) {
        if (setjmp(target_) != 0) return false;
        step();
        return true;
    }

    template <typename Work>
    bool Succeeds(const Work& work) {
        try {
            work();
            return true;
        } catch (...) {
            failure_ = std::current_exception();
            return false;
        }
    }

    std::jmp_buf target_;
    std::exception_ptr failure_;
};

}  // namespace qm
