/*
 * Runs korva-sim as a child process and reads its story from standard output. takeOutput splits
 * the output into lines, keeps every line and records those that parse as events in the journal,
 * so waits can wake on EventJournal::recorded. The waiting methods block in io::EventWait until a
 * condition holds or a bound passes, and stop escalates from terminate to kill.
 */
#include "simulator_process.h"

#include "platform/io/event_wait.h"

#include <stdexcept>

namespace korva::sim {

SimulatorProcess::SimulatorProcess(const QString &program, const QStringList &arguments)
{
    // Output is read as it arrives; the journal is the connection's context object, so the
    // connection ends with it.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &journal_, [this] { takeOutput(); });
    process_.start(program, arguments);
    // A program that does not start within 30 s throws from the constructor, so the destructor
    // never runs for it.
    if (!process_.waitForStarted(30000))
        throw std::runtime_error(QStringLiteral("%1 não iniciou: %2").arg(program, process_.errorString()).toStdString());
}

SimulatorProcess::~SimulatorProcess()
{
    if (process_.state() != QProcess::NotRunning)
        stop();
}

void SimulatorProcess::takeOutput()
{
    partial_ += process_.readAllStandardOutput();
    qsizetype end;
    // A line is taken only once its newline has arrived: "pronto: x\nenv" records one event and
    // keeps "env" in partial_ for the next read.
    while ((end = partial_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(partial_.left(end));
        partial_.remove(0, end + 1);
        lines_.append(line);
        // Lines that are not events stay in outputLines but reach no journal.
        if (const auto event = SimEvent::fromLine(line))
            journal_.record(*event);
    }
}

QString SimulatorProcess::waitReady(std::chrono::milliseconds bound)
{
    io::EventWait wait;
    wait.wakeOn(&journal_, &EventJournal::recorded);
    wait.wakeOn(&process_, &QProcess::finished);
    // Wakes on each recorded event or on the process's end; when the bound passes first, no Ready
    // text is found and the result is empty.
    wait.until([this] { return journal_.count(SimEvent::Kind::Ready) > 0 || process_.state() == QProcess::NotRunning; },
               bound);
    const QStringList ready = journal_.texts(SimEvent::Kind::Ready);
    return ready.isEmpty() ? QString() : ready.first();
}

void SimulatorProcess::proceed()
{
    process_.write("\n");
}

void SimulatorProcess::closeInput()
{
    process_.closeWriteChannel();
}

std::optional<int> SimulatorProcess::waitForExit(std::chrono::milliseconds bound)
{
    io::EventWait wait;
    wait.wakeOn(&process_, &QProcess::finished);
    if (!wait.until([this] { return process_.state() == QProcess::NotRunning; }, bound))
        return std::nullopt;
    // Reads what is left after exit, so events written just before the end are journaled.
    takeOutput();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

int SimulatorProcess::stop(std::chrono::milliseconds bound)
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (const auto code = waitForExit(bound))
            return *code;
        // The bound passed without an exit: kill, then wait once more up to the same bound.
        process_.kill();
        process_.waitForFinished(int(bound.count()));
        return -1;
    }
    // Already ended: collect the last output and report as waitForExit does.
    takeOutput();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QString SimulatorProcess::errorOutput()
{
    // Each read empties QProcess's buffer, so the error text is accumulated here.
    errors_ += QString::fromUtf8(process_.readAllStandardError());
    return errors_;
}

}  // namespace korva::sim
