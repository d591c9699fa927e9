/*
 * Wraps one process-wide recursive mutex and counts in waiting_ the threads that block in lock()
 * after try_lock fails.
 */
#include "labels/print_lock.h"

namespace korva::labels {

PrintLock &PrintLock::instance()
{
    static PrintLock lock;
    return lock;
}

void PrintLock::lock()
{
    if (mutex_.try_lock())
        return;
    ++waiting_;
    mutex_.lock();
    --waiting_;
}

void PrintLock::unlock()
{
    mutex_.unlock();
}

bool PrintLock::try_lock()
{
    return mutex_.try_lock();
}

}  // namespace korva::labels
