/*
 * Runs the Aplipack controller as a TCP server. open() listens, and accept() adds each connecting
 * station to a list of guarded pointers. perform() writes each sending step to every station still
 * in that list, as ANSI text followed by the configured terminator. close() stops listening and
 * drops all stations, and a station's disconnected handler removes it from the list and schedules
 * its deletion. Stations only receive, so any bytes they send are reported as warnings and
 * ignored.
 */
#include "aplipack_simulator.h"

#include "platform/core/ansi_text.h"

namespace korva::sim {

namespace {

QString peerOf(const QTcpSocket &socket)
{
    // Gives "address:port" of the remote end. accept() captures it once, so the disconnect event
    // can still name the peer.
    return QStringLiteral("%1:%2").arg(socket.peerAddress().toString()).arg(socket.peerPort());
}

}  // namespace

AplipackSimulator::AplipackSimulator(Options options, QObject *parent) : Simulator(parent), options_(std::move(options))
{
    setPacing(Pacing::Input);
    connect(&server_, &QTcpServer::newConnection, this, &AplipackSimulator::accept);
}

AplipackSimulator::~AplipackSimulator()
{
    stop();
}

QString AplipackSimulator::problemWith(const ScriptStep &step) const
{
    switch (step.kind) {
    case ScriptStep::Kind::Box:
        return step.box.problemFor(BoxFormat::Aplipack);
    case ScriptStep::Kind::Text:
        // Free text is sent exactly as written, so it is never checked.
        return {};
    case ScriptStep::Kind::Fault:
        // The only fault mark checked here is noRead.
        return faultProblem(step.text, {noRead});
    default:
        // The remaining step kinds use the base class's rules.
        return Simulator::problemWith(step);
    }
}

QString AplipackSimulator::open()
{
    // A listen failure is thrown rather than returned, so the simulator never runs without a
    // server.
    if (!server_.listen(options_.address, options_.port))
        throw listenFailure(options_.address.toString(), options_.port, server_.errorString());
    // With port 0 this text shows the port the system actually chose.
    return QStringLiteral("servidor %1:%2").arg(server_.serverAddress().toString()).arg(server_.serverPort());
}

void AplipackSimulator::close()
{
    server_.close();
    // Aborting a connection announces it at once, and that removes it from the list.
    for (const QPointer<QTcpSocket> &station : std::exchange(stations_, {})) {
        if (station) {
            // Flushing first lets texts already queued reach the station before the connection is
            // cut.
            station->flush();
            station->abort();
            station->deleteLater();
        }
    }
}

void AplipackSimulator::accept()
{
    // This loops because one newConnection signal can stand for several pending connections.
    while (QTcpSocket *station = server_.nextPendingConnection()) {
        const QString peer = peerOf(*station);
        stations_.append(station);
        record(SimEvent::Kind::Connected, peer);
        connect(station, &QTcpSocket::readyRead, this, [this, station] {
            // The station sends nothing to this controller; whatever comes is reported.
            if (const QString got = fromAnsi(station->readAll()).trimmed(); !got.isEmpty())
                record(SimEvent::Kind::Warning, QStringLiteral("a estação enviou \"%1\"").arg(got));
        });
        connect(station, &QTcpSocket::disconnected, this, [this, station, peer] {
            // The QPointer would turn null on deletion anyway. Removing the entry keeps
            // peerReady() false once the last station has gone.
            stations_.removeAll(station);
            station->deleteLater();
            // After stop() a disconnection is expected, so no event is recorded, but peerChanged()
            // still runs.
            if (running())
                record(SimEvent::Kind::Disconnected, peer);
            peerChanged();
        });
        peerChanged();
    }
}

void AplipackSimulator::perform(const ScriptStep &step)
{
    QString text = step.text;
    // Box steps become the Aplipack text. Text and Fault steps send step.text unchanged, so a
    // fault sends its mark, such as NO LEIDO.
    if (step.kind == ScriptStep::Kind::Box)
        text = step.box.aplipackText();
    const QByteArray bytes = toAnsi(text) + options_.terminator;
    // Every station gets the same bytes, and entries already nulled by deletion are skipped. With
    // no station connected, the text is still recorded as sent.
    for (const QPointer<QTcpSocket> &station : std::as_const(stations_)) {
        if (station)
            station->write(bytes);
    }
    recordSent(text);
}

}  // namespace korva::sim
