/*
 * Keeps an append-only list of SimEvents under a mutex and announces each addition with
 * recorded(). Readers get copies taken under the lock. waitFor() checks its condition again
 * against a fresh copy every time recorded() wakes the wait, so a condition over the whole history
 * never sees a list in mid-update.
 */
#include "event_journal.h"

#include "platform/io/event_wait.h"

namespace korva::sim {

EventJournal::EventJournal(QObject *parent) : QObject(parent)
{
    // Registration lets SimEvent travel through queued connections of recorded() across threads.
    qRegisterMetaType<korva::sim::SimEvent>();
}

void EventJournal::record(const SimEvent &event)
{
    {
        std::lock_guard lock(mutex_);
        events_.append(event);
    }
    // Emitted after the lock is released, so slots may read the journal without blocking on
    // mutex_.
    emit recorded(event);
}

QList<SimEvent> EventJournal::events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

QStringList EventJournal::texts(SimEvent::Kind kind) const
{
    QStringList out;
    std::lock_guard lock(mutex_);
    for (const SimEvent &e : events_) {
        if (e.kind == kind)
            out.append(e.text);
    }
    return out;
}

int EventJournal::count(SimEvent::Kind kind) const
{
    // Counts by building the texts list under one lock.
    return int(texts(kind).size());
}

bool EventJournal::waitFor(const std::function<bool(const QList<SimEvent> &)> &condition, std::chrono::milliseconds bound)
{
    io::EventWait wait;
    wait.wakeOn(this, &EventJournal::recorded);
    return wait.until([&] { return condition(events()); }, bound);
}

bool EventJournal::waitFor(SimEvent::Kind kind, int count, std::chrono::milliseconds bound)
{
    return waitFor([&](const QList<SimEvent> &events) {
        // At least, not exactly: a count of 2 also holds when 3 matching events have been
        // recorded.
        return std::count_if(events.begin(), events.end(), [kind](const SimEvent &e) { return e.kind == kind; }) >= count;
    }, bound);
}

}  // namespace korva::sim
