#include "platform/isolated_work.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/arithmetic.h"
#include "platform/errors.h"

namespace qm {
namespace {

// Whatever goes wrong is to end the child at once and quietly: no handler of the parent's, no message, no core file.
// Nor does it outlive the parent.
void PrepareChild(std::chrono::seconds timeLimit) {
    for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_DUMPABLE, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close_range(0, ~0U, 0);
    alarm(timeLimit.count());
}

}  // namespace

// The pages are: the success flag, a fence, the result, a fence. Work that runs off either end of the result so dies
// before it reaches the flag, or memory that another thread shares with a process of its own.
IsolatedWork::IsolatedWork(std::size_t resultSize) {
    const std::size_t page = sysconf(_SC_PAGESIZE);
    const std::size_t resultRoom = CeilDiv(resultSize, page) * page;
    const std::size_t size = resultRoom + 3 * page;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw EOutOfMemory();
    memory_ = {static_cast<std::uint8_t*>(memory), size};
    result_ = memory_.subspan(2 * page, resultSize);
    if (mprotect(&memory_[page], page, PROT_NONE) != 0 || mprotect(&memory_[size - page], page, PROT_NONE) != 0) {
        munmap(memory, size);
        throw EOutOfMemory();
    }
}

IsolatedWork::~IsolatedWork() {
    munmap(memory_.data(), memory_.size());
}

bool IsolatedWork::Run(const std::function<bool(ByteSpan)>& work, std::chrono::seconds timeLimit) {
    // Not the exit status, which is lost to a program that was started with SIGCHLD ignored.
    std::uint8_t& succeeded = memory_.front();
    succeeded = false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        PrepareChild(timeLimit);
        try {
            succeeded = work(result_);
        } catch (...) {
            // It must not unwind into the copy of the parent's frames.
        }
        _exit(0);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
    return succeeded;
}

}  // namespace qm
