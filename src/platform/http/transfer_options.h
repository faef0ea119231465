// What every transfer over the network has in common: its patience, and how it fails.
#pragma once

#include <chrono>

#include "platform/errors.h"

namespace qm {

inline constexpr std::chrono::seconds kDefaultTransferDeadline{300};

struct TransferTimeouts {
    std::chrono::seconds Connect{30};
    std::chrono::seconds Stall{30};  // without a byte moving in either direction
    // For the whole transfer, so that a server that trickles cannot hold it either.
    std::chrono::milliseconds Deadline = kDefaultTransferDeadline;
};

// The message says what went wrong in words for the user, and never quotes the address, which may hold a password.
struct ETransferError : Exception {
    using Exception::Exception;
};

}  // namespace qm
