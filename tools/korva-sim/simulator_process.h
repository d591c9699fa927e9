#pragma once
// sim::SimulatorProcess: korva-sim run as a child process, as a station's end-to-end test
// or the demo runs it. Its output lines become events in a journal; a line on its input
// lets a step waiting for input go on. The destructor stops it (SIGTERM, and SIGKILL when
// it does not end within the bound), so a failing test leaves no simulator behind.
//
//   sim::SimulatorProcess torfresma(KORVA_SIM_EXE, {"torfresma", "--porta", port, "--roteiro", file});
//   ASSERT_FALSE(torfresma.waitReady(30s).isEmpty()) << torfresma.errorOutput();
//   ASSERT_TRUE(torfresma.journal().waitFor(sim::SimEvent::Kind::Received, 1, 30s));

#include "event_journal.h"

#include <QProcess>
#include <QStringList>
#include <chrono>
#include <optional>

namespace korva::sim {

class SimulatorProcess {
public:
    /// Starts the program. Throws std::runtime_error when it cannot be started.
    SimulatorProcess(const QString &program, const QStringList &arguments);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    EventJournal &journal() { return journal_; }
    /// The text of its "pronto" event; empty when it ended or the bound passed first.
    QString waitReady(std::chrono::milliseconds bound);
    /// Writes one line to its standard input.
    void proceed();
    void closeInput();
    /// Waits for it to end by itself: its exit code, nullopt when the bound passed first
    /// (or -1 when it crashed).
    std::optional<int> waitForExit(std::chrono::milliseconds bound);
    /// Asks it to stop (SIGTERM) and waits: its exit code, -1 when it crashed or had to be killed.
    int stop(std::chrono::milliseconds bound = std::chrono::seconds(30));

    QStringList outputLines() const { return lines_; }
    QString errorOutput();

private:
    void takeOutput();

    QProcess process_;
    EventJournal journal_;
    QByteArray partial_;
    QStringList lines_;
    QString errors_;
};

}  // namespace korva::sim
