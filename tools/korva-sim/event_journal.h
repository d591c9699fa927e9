#pragma once
// sim::EventJournal: what a simulator did and saw, in order. Any thread may record and
// read; recorded() is emitted on the recording thread. A test waits for an event, never
// for a time: waitFor() runs the caller's event loop until the condition holds and fails
// when the bound passes first.
//
//   ASSERT_TRUE(sim.journal().waitFor(SimEvent::Kind::Received, 2, 30s));
//   EXPECT_EQ(sim.journal().texts(SimEvent::Kind::Received)[1], "400: ERROR_0026: ...");

#include "sim_event.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <mutex>

namespace korva::sim {

class EventJournal : public QObject {
    Q_OBJECT
public:
    explicit EventJournal(QObject *parent = nullptr);

    void record(const SimEvent &event);
    QList<SimEvent> events() const;
    /// The texts of the events of one kind, in order.
    QStringList texts(SimEvent::Kind kind) const;
    int count(SimEvent::Kind kind) const;

    /// Runs the calling thread's event loop until the condition over the events holds;
    /// false when the bound passed first.
    bool waitFor(const std::function<bool(const QList<SimEvent> &)> &condition, std::chrono::milliseconds bound);
    /// Waits until at least `count` events of the kind were recorded.
    bool waitFor(SimEvent::Kind kind, int count, std::chrono::milliseconds bound);

signals:
    void recorded(const korva::sim::SimEvent &event);

private:
    mutable std::mutex mutex_;
    QList<SimEvent> events_;
};

}  // namespace korva::sim
