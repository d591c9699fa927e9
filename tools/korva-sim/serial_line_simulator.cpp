/*
 * Simulates a barcode reader and a scale on two pseudo-terminals, with an optional TCP server that
 * repeats the scale. open() creates the terminals and the server and starts the frame timer.
 * perform() turns each script step into reader text or a new scale weight. sendFrame(), on each
 * timer tick, writes the current weight frame to the scale terminal and to every TCP client.
 * perform() and sendFrame() share the weight, the count of unstable frames left and the one-shot
 * fault flags. close() undoes open() in reverse.
 */
#include "serial_line_simulator.h"

#include "platform/core/ansi_text.h"
#include "platform/io/pseudo_terminal.h"

#include <stdexcept>

namespace korva::sim {

namespace {

// Fault marks are compared in upper case; faultNames() gives them lower-cased.
const QString shortRead = QStringLiteral("LEITURA-CURTA");
const QString longRead = QStringLiteral("LEITURA-LONGA");
const QString garbledFrame = QStringLiteral("QUADRO-QUEBRADO");
const QString cutFrame = QStringLiteral("QUADRO-CURTO");
const QString noWeight = QStringLiteral("SEM-PESO");

QString kilograms(double kg)
{
    // Weights are logged with three decimals and a comma, e.g. 10.25 gives "10,250 kg".
    return QString::number(kg, 'f', 3).replace(u'.', u',') + QStringLiteral(" kg");
}

}  // namespace

SerialLineSimulator::SerialLineSimulator(Options options, QObject *parent) : Simulator(parent), options_(std::move(options))
{
    setPacing(Pacing::Input);
    connect(&frames_, &QTimer::timeout, this, &SerialLineSimulator::sendFrame);
    connect(&scaleServer_, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several pending clients, so all of them are taken.
        while (QTcpSocket *client = scaleServer_.nextPendingConnection()) {
            const QString peer = QStringLiteral("balança TCP %1:%2").arg(client->peerAddress().toString()).arg(client->peerPort());
            scaleClients_.append(client);
            record(SimEvent::Kind::Connected, peer);
            connect(client, &QTcpSocket::disconnected, this, [this, client, peer] {
                scaleClients_.removeAll(client);
                client->deleteLater();
                // The disconnection is recorded only while the simulator is running.
                if (running())
                    record(SimEvent::Kind::Disconnected, peer);
            });
        }
    });
}

SerialLineSimulator::~SerialLineSimulator()
{
    stop();
}

QStringList SerialLineSimulator::faultNames()
{
    return {shortRead.toLower(), longRead.toLower(), garbledFrame.toLower(), cutFrame.toLower(), noWeight.toLower()};
}

QString SerialLineSimulator::problemWith(const ScriptStep &step) const
{
    switch (step.kind) {
    case ScriptStep::Kind::Box:
        if (const QString p = step.box.problemFor(BoxFormat::RecordString); !p.isEmpty())
            return p;
        // A box must pass the record string check first; only then is its weight checked against
        // the scale field.
        return options_.scale.weightProblem(step.box.peso);
    case ScriptStep::Kind::Scale:
        return options_.scale.weightProblem(step.weight);
    case ScriptStep::Kind::Text:
        return {};
    case ScriptStep::Kind::Fault:
        return faultProblem(step.text, faultNames());
    default:
        return Simulator::problemWith(step);
    }
}

QString SerialLineSimulator::readerDevice() const
{
    return reader_ ? reader_->devicePath() : QString();
}

QString SerialLineSimulator::scaleDevice() const
{
    return scale_ ? scale_->devicePath() : QString();
}

QString SerialLineSimulator::open()
{
    if (const QString p = options_.scale.problem(); !p.isEmpty())
        throw std::runtime_error(("leiaute da balança: " + p).toStdString());
    reader_ = std::make_unique<io::PseudoTerminal>();
    reader_->reportEmptying();
    readerOpened_ = false;
    readerEvents_ = std::make_unique<QSocketNotifier>(reader_->handle(), QSocketNotifier::Read);
    // readerOpened_ lets the connection be recorded and peerChanged() be called only once per
    // open().
    connect(readerEvents_.get(), &QSocketNotifier::activated, this, [this] {
        if (!reader_->takeEmptied() || readerOpened_)
            return;
        readerOpened_ = true;
        record(SimEvent::Kind::Connected, QStringLiteral("leitor %1 aberto pela estação").arg(reader_->devicePath()));
        peerChanged();
    });
    scale_ = std::make_unique<io::PseudoTerminal>();
    QString where = QStringLiteral("leitor %1, balança %2").arg(reader_->devicePath(), scale_->devicePath());
    if (options_.scaleTcpPort) {
        if (!scaleServer_.listen(options_.scaleTcpAddress, *options_.scaleTcpPort))
            throw listenFailure(options_.scaleTcpAddress.toString(), *options_.scaleTcpPort, scaleServer_.errorString());
        where += QStringLiteral(", balança TCP %1:%2").arg(scaleServer_.serverAddress().toString()).arg(scaleServer_.serverPort());
    }
    // Frames start only after the terminals and any server exist, because sendFrame writes to
    // them.
    frames_.start(options_.frameInterval);
    return where;
}

void SerialLineSimulator::close()
{
    frames_.stop();
    scaleServer_.close();
    // Aborting a connection announces it at once, and that removes it from the list.
    for (const QPointer<QTcpSocket> &client : std::exchange(scaleClients_, {})) {
        if (client) {
            client->abort();
            client->deleteLater();
        }
    }
    // The notifier watches the reader's handle, so it is dropped before the reader terminal.
    readerEvents_.reset();
    readerOpened_ = false;
    reader_.reset();
    scale_.reset();
}

bool SerialLineSimulator::sendsText(const ScriptStep &step) const
{
    // Only the short and long read faults write reader text; the other faults act on the scale.
    if (step.kind == ScriptStep::Kind::Fault)
        return step.text == shortRead || step.text == longRead;
    return step.sends();
}

void SerialLineSimulator::perform(const ScriptStep &step)
{
    switch (step.kind) {
    case ScriptStep::Kind::Box:
        putOnScale(step.box.peso);
        sendReaderText(step.box.readerText());
        break;
    case ScriptStep::Kind::Text:
        sendReaderText(step.text);
        break;
    case ScriptStep::Kind::Scale:
        putOnScale(step.weight);
        break;
    case ScriptStep::Kind::Fault: {
        // The last reader text is brought to 25 characters: empty gives 25 zeros, "ABC" is padded
        // with 22 zeros and a longer text is cut. The short read then sends 24 characters and the
        // long read 26.
        const QString last = lastReaderText_.isEmpty() ? QString(25, u'0') : lastReaderText_.left(25).leftJustified(25, u'0');
        if (step.text == shortRead) {
            sendReaderText(last.left(24));
        } else if (step.text == longRead) {
            sendReaderText(last + u'0');
        } else if (step.text == garbledFrame) {
            garbleNext_ = true;
        } else if (step.text == cutFrame) {
            cutNext_ = true;
        } else if (step.text == noWeight) {
            // The scale stays silent until the next weight is put on it.
            silent_ = true;
            record(SimEvent::Kind::State, QStringLiteral("balança muda"));
        }
        break;
    }
    default:
        break;
    }
}

void SerialLineSimulator::sendReaderText(const QString &text)
{
    lastReaderText_ = text;
    reader_->write(options_.readerStart + toAnsi(text) + options_.readerStop);
    recordSent(text);
}

void SerialLineSimulator::putOnScale(double kg)
{
    // The weight is also logged when it is unchanged after a silence, so the log shows the scale
    // speaking again.
    if (kg != weight_ || silent_)
        record(SimEvent::Kind::State, QStringLiteral("balança %1").arg(kilograms(kg)));
    // The unstable count restarts only on a real change; putting the same weight again keeps the
    // frames stable.
    if (kg != weight_)
        unstableLeft_ = options_.unstableFrames;
    weight_ = kg;
    silent_ = false;
}

void SerialLineSimulator::sendFrame()
{
    // A silent scale sends nothing at all, to either the terminal or the TCP clients.
    if (silent_ || !scale_)
        return;
    QByteArray frame;
    // A garbled frame uses none of the unstable count, and it takes the place of one regular
    // frame.
    if (garbleNext_) {
        garbleNext_ = false;
        frame = options_.scale.frame(options_.scale.garbledText());
    } else {
        const bool stable = unstableLeft_ == 0;
        if (unstableLeft_ > 0)
            --unstableLeft_;
        frame = options_.scale.frame(options_.scale.text(weight_, stable));
        if (cutNext_) {
            cutNext_ = false;
            // With the default layout, "\x02E010250\x03" is 9 bytes; chopping 4 keeps "\x02E010".
            frame.chop(frame.size() / 2);  // ends halfway, without its end character
        }
    }
    scale_->write(frame);
    // TCP clients get the same bytes as the terminal; QPointer skips clients already deleted.
    for (const QPointer<QTcpSocket> &client : std::as_const(scaleClients_)) {
        if (client)
            client->write(frame);
    }
}

}  // namespace korva::sim
