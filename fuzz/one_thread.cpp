// Every fuzz program does its work on one thread. Each comparison writes to the fuzzer's shared tables, and workers
// fighting over them had one picture of a megapixel take minutes; a finding replays the same way.

#include "imagecore/library/settings.h"

namespace {

const bool kOneThread = [] {
    qm::IEProcessorCountCache = 1;
    return true;
}();

}  // namespace
