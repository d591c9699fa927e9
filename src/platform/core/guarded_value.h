#pragma once
// A process-wide value that any thread may read and replace, such as an installed handler
// or a chosen file: reads hand out a copy, taken under the lock.

#include <QMutex>
#include <QMutexLocker>
#include <utility>

namespace korva {

template <typename T>
class GuardedValue {
public:
    T get() const
    {
        QMutexLocker locker(&mutex_);
        return value_;
    }
    /// Puts `value` in place; returns the one it replaces.
    T replace(T value)
    {
        QMutexLocker locker(&mutex_);
        std::swap(value, value_);
        return value;
    }

private:
    mutable QMutex mutex_;
    T value_{};
};

}  // namespace korva
