/*
 * Runs the controller as a TCP client of the station. open() starts an asynchronous connection to
 * the configured host and port. perform() writes each step's text through toAnsi followed by the
 * raw terminator, and readyRead records every reply that splitReplies finds. Socket state changes
 * feed lost(), which arms the single-shot retry_ timer; its timeout calls connectNow() while the
 * simulator still runs. wasConnected_ tells a dropped connection from a failed attempt, and
 * warned_ keeps the away warning to one per absence until a connection clears it.
 */
#include "controller_client_simulator.h"

#include "platform/core/ansi_text.h"
#include "split_replies.h"

namespace korva::sim {

ControllerClientSimulator::ControllerClientSimulator(Controller controller, Options options, QObject *parent)
    : Simulator(parent), controller_(controller), options_(std::move(options))
{
    setPacing(Pacing::Reply);
    // Single-shot, so each drop or failed attempt arms exactly one retry; lost() will not re-arm
    // it while one is pending.
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &ControllerClientSimulator::connectNow);
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        // A new connection clears the flag, so the next absence of the station is reported again.
        warned_ = false;
        record(SimEvent::Kind::Connected, QStringLiteral("%1:%2").arg(options_.host).arg(options_.port));
        peerChanged();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        record(SimEvent::Kind::Disconnected, QStringLiteral("%1:%2").arg(options_.host).arg(options_.port));
        peerLost();
    });
    // Watching UnconnectedState catches attempts that fail before ever connecting as well as real
    // drops.
    connect(&socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::ConnectedState)
            wasConnected_ = true;
        if (state == QAbstractSocket::UnconnectedState)
            lost(!std::exchange(wasConnected_, false));
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        // Each readyRead decodes everything buffered so far and records, in order, every reply
        // that splitReplies finds in it.
        for (const QString &reply : splitReplies(fromAnsi(socket_.readAll())))
            recordReceived(reply);
    });
}

ControllerClientSimulator::~ControllerClientSimulator()
{
    // Stops the run in the destructor, while socket_ and retry_ are still alive.
    stop();
}

QStringList ControllerClientSimulator::faultMarks(Controller controller)
{
    // Torfresma has four error marks; WR Automação, the only other Controller, has just NO READ.
    if (controller == Controller::Torfresma)
        return {QStringLiteral("ERRO1"), QStringLiteral("ERRO2"), QStringLiteral("ERRO3"), QStringLiteral("ERRO4")};
    return {QStringLiteral("NO READ")};
}

QString ControllerClientSimulator::problemWith(const ScriptStep &step) const
{
    switch (step.kind) {
    case ScriptStep::Kind::Box:
        // Boxes must fit the record-string format, since perform() sends recordString().
        return step.box.problemFor(BoxFormat::RecordString);
    case ScriptStep::Kind::Text:
        // Free texts are sent as written, so any text passes.
        return {};
    case ScriptStep::Kind::Fault:
        // A fault step must name one of this controller's marks.
        return faultProblem(step.text, faultMarks(controller_));
    default:
        return Simulator::problemWith(step);
    }
}

QString ControllerClientSimulator::open()
{
    // Only starts connecting; success or failure arrives later through the signals connected in
    // the constructor.
    socket_.connectToHost(options_.host, options_.port);
    return QStringLiteral("estação em %1:%2").arg(options_.host).arg(options_.port);
}

void ControllerClientSimulator::close()
{
    // The timer is stopped first, so a pending retry cannot reconnect after close.
    retry_.stop();
    socket_.flush();
    // flush() pushes out queued writes before abort() drops the connection at once.
    socket_.abort();
}

void ControllerClientSimulator::connectNow()
{
    // Retries only while running and only from the unconnected state, so an attempt already under
    // way is not doubled.
    if (running() && socket_.state() == QAbstractSocket::UnconnectedState)
        socket_.connectToHost(options_.host, options_.port);
}

void ControllerClientSimulator::lost(bool attemptFailed)
{
    if (!running() || retry_.isActive())
        return;
    // Example: with reconnect at 1000 ms and the station down, the warning is recorded once and
    // attempts repeat every second until the connected handler clears warned_.
    if (attemptFailed && !warned_) {
        warned_ = true;
        record(SimEvent::Kind::Warning, QStringLiteral("a estação não atende em %1:%2; nova tentativa a cada %3 ms")
                                            .arg(options_.host)
                                            .arg(options_.port)
                                            .arg(options_.reconnect.count()));
    }
    retry_.start(options_.reconnect);
}

bool ControllerClientSimulator::peerReady() const
{
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void ControllerClientSimulator::perform(const ScriptStep &step)
{
    // Box steps send their record string; every other step, fault marks included, sends its text.
    const QString text = step.kind == ScriptStep::Kind::Box ? step.box.recordString() : step.text;
    // The terminator is appended as bytes after encoding, and the recorded text leaves it out.
    socket_.write(toAnsi(text) + options_.terminator);
    recordSent(text);
}

}  // namespace korva::sim
