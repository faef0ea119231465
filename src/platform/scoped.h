// Things that end with their scope: a last action, a temporary value, a handle of a C library.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace qm {

// Runs an action, which must not throw, however the scope is left.
template <typename Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action_(); }

private:
    Action action_;
};

// Puts a variable's value back when the scope is left, optionally giving it another until then.
template <typename T>
class [[nodiscard]] ScopedValue {
public:
    explicit ScopedValue(T& variable) : variable_(variable), saved_(variable) {}
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};

template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { Release(handle); }
};

// CHandle<CURL, curl_easy_cleanup> owns a CURL*.
template <typename T, auto Release>
using CHandle = std::unique_ptr<T, Releaser<Release>>;

}  // namespace qm
