#pragma once
// labels::PrintLock: the process-wide print lock. A label run that writes to a printer
// port itself holds it from its first label to its last, so that two such runs never
// interleave their labels on one printer; choosing the process's current printer takes it
// too. Like the critical section it stands for, it is re-entrant for the thread that
// holds it, and it sits alone on its cache line.

#include <atomic>
#include <mutex>

namespace korva::labels {

class alignas(128) PrintLock {
public:
    /// The one lock of the process.
    static PrintLock &instance();

    void lock();
    void unlock();
    bool try_lock();
    /// Threads waiting for the lock now (what an operator's status or a test can show).
    int waiting() const { return waiting_.load(); }

private:
    PrintLock() = default;
    std::recursive_mutex mutex_;
    std::atomic<int> waiting_{0};
};

}  // namespace korva::labels
