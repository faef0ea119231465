// Playing wave sounds, one at a time: a new sound ends the one before it.
#pragma once

#include "platform/bytes.h"

namespace qm {

struct SoundOptions {
    bool Loop = false;  // until the next sound; only with Async
    bool Async = false;
};

// Takes a whole wave file. Without Async it answers whether the sound was played. With Async it answers at once, and
// false only for what is no wave file; even finding the sound device happens on another thread.
bool PlaySound(Bytes wave, SoundOptions options);

void StopSound();

}  // namespace qm
