#pragma once
// sim::SimulatorThread: a simulator on a thread of its own, for a test whose peer blocks
// its thread while it waits for the simulator (the OPC client library waits for the tag
// server's answer). The simulator is built, started, stopped and destroyed on that thread;
// the test reads its journal (thread-safe) and reaches it through run().
//
//   sim::SimulatorThread plc([] { return std::make_unique<sim::PlcSimulator>(options); });
//   quint16 port = plc.run<quint16>([](sim::Simulator &s) { return static_cast<sim::PlcSimulator &>(s).port(); });

#include "simulator.h"

#include <QThread>
#include <functional>
#include <memory>

namespace korva::sim {

class SimulatorThread {
public:
    using Factory = std::function<std::unique_ptr<Simulator>()>;

    /// Builds and starts the simulator on its thread. Throws what start() throws.
    explicit SimulatorThread(const Factory &factory);
    /// Stops and destroys the simulator on its thread, then ends the thread.
    ~SimulatorThread();
    SimulatorThread(const SimulatorThread &) = delete;
    SimulatorThread &operator=(const SimulatorThread &) = delete;

    EventJournal &journal() { return *journal_; }

    /// Runs a call on the simulator's thread and waits for its result.
    template <typename Result = void>
    Result run(const std::function<Result(Simulator &)> &call)
    {
        if constexpr (std::is_void_v<Result>) {
            onThread([&] { call(*simulator_); });
        } else {
            Result result{};
            onThread([&] { result = call(*simulator_); });
            return result;
        }
    }
    void proceed();

private:
    void onThread(const std::function<void()> &call);

    QThread thread_;
    QObject *anchor_ = nullptr;  // lives on the thread: calls are queued to it
    std::unique_ptr<Simulator> simulator_;
    EventJournal *journal_ = nullptr;
};

}  // namespace korva::sim
