#include "platform/isolated_work.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/errors.h"

namespace qm {
namespace {

// Whatever goes wrong is to end the child at once and quietly: no handler of the parent's, no message, no core file.
void PrepareChild(std::chrono::seconds timeLimit) {
    for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_DUMPABLE, 0);
    close_range(0, ~0U, 0);
    alarm(timeLimit.count());
}

}  // namespace

IsolatedWork::IsolatedWork(std::size_t resultSize) {
    void* memory = mmap(nullptr, resultSize + 1, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw EOutOfMemory();
    memory_ = {static_cast<std::uint8_t*>(memory), resultSize + 1};
}

IsolatedWork::~IsolatedWork() {
    munmap(memory_.data(), memory_.size());
}

bool IsolatedWork::Run(const std::function<bool(ByteSpan)>& work, std::chrono::seconds timeLimit) {
    std::uint8_t& succeeded = memory_.back();
    succeeded = false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        PrepareChild(timeLimit);
        try {
            succeeded = work(memory_.first(Result().size()));
        } catch (...) {
            // It must not unwind into the copy of the parent's frames.
        }
        _exit(0);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
    return succeeded;
}

}  // namespace qm
