// Events of the components: optional handlers that may replace themselves while they run.
#pragma once

#include <functional>
#include <utility>

namespace qm {

template <typename Signature, typename... Arguments>
void FireEvent(const std::function<Signature>& event, Arguments&&... arguments) {
    if (const auto handler = event) handler(std::forward<Arguments>(arguments)...);
}

}  // namespace qm
