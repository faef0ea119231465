// What every transfer over the network has in common: its patience, and how it fails.
#pragma once

#include <chrono>

#include "platform/errors.h"

namespace qm {

struct TransferTimeouts {
    std::chrono::seconds Connect{30};
    std::chrono::seconds Stall{30};  // without a byte moving in either direction
};

// The message never quotes the address, which may hold a password.
struct ETransferError : Exception {
    using Exception::Exception;
};

}  // namespace qm
