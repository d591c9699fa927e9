/*
 * Serves a tag table through a TagServer and plays boxes over a DSR/DTR handshake. show() writes
 * one character code per data tag, leaves the rest empty and raises DTR. The station's writes
 * arrive in clientWrote(): DTR written back to 0 ends a valid box, and DSR written as 1 withdraws
 * an invalid one, each recorded as received. peerReady() lets the next step go only when nothing
 * is shown, DSR is 1 and DTR is 0. showing_, showingInvalid_ and lastRecord_ carry this state
 * between plays and client writes.
 */
#include "plc_simulator.h"

#include "platform/core/ansi_text.h"

namespace korva::sim {

using opc::TagValue;

PlcSimulator::PlcSimulator(Options options, QObject *parent)
    : Simulator(parent), options_(std::move(options)), server_(tags_, options_.serverName)
{
    setPacing(Pacing::Reply);
    // DSR and DTR both start at 0, so peerReady() stays false until the station writes DSR = 1.
    tags_.add(options_.dsrTag, TagValue::Kind::Integer, TagValue::ofInteger(0));
    tags_.add(options_.dtrTag, TagValue::Kind::Integer, TagValue::ofInteger(0));
    for (int i = 0; i < dataTagCount; ++i)
        tags_.add(dataTagName(i), TagValue::Kind::Integer);
    connect(&tags_, &TagTable::clientWrote, this, &PlcSimulator::clientWrote);
    connect(&server_, &TagServer::clientConnected, this, [this](const QString &peer) { record(SimEvent::Kind::Connected, peer); });
    connect(&server_, &TagServer::clientDisconnected, this, [this](const QString &peer) {
        // Drops seen while not running are left unrecorded, so closing the server adds no
        // Disconnected events.
        if (running())
            record(SimEvent::Kind::Disconnected, peer);
    });
}

PlcSimulator::~PlcSimulator()
{
    stop();
}

QString PlcSimulator::dataTagName(int i) const
{
    // Example: data tag base B with i = 5 gives B[5].
    return QStringLiteral("%1[%2]").arg(options_.dataTag).arg(i);
}

QString PlcSimulator::problemWith(const ScriptStep &step) const
{
    switch (step.kind) {
    case ScriptStep::Kind::Box:
        if (const QString p = step.box.problemFor(BoxFormat::RecordString); !p.isEmpty())
            return p;
        // A record longer than the data tags cannot be shown, since each tag holds one character.
        return step.box.recordString().size() > dataTagCount
            ? QStringLiteral("texto da caixa com mais de %1 caracteres").arg(dataTagCount)
            : QString();
    case ScriptStep::Kind::Text:
        return step.text.size() > dataTagCount ? QStringLiteral("texto com mais de %1 caracteres").arg(dataTagCount) : QString();
    case ScriptStep::Kind::Fault:
        // The fault step is matched against invalidTag in lowercase.
        return faultProblem(step.text, {invalidTag.toLower()});
    case ScriptStep::Kind::Withdraw:
        // Withdraw needs no check; perform() does nothing with it when no box is shown.
        return {};
    default:
        return Simulator::problemWith(step);
    }
}

QString PlcSimulator::open()
{
    // A failure to listen is thrown, not returned; the returned text names the bound address and
    // port, which differ from the requested ones when port 0 was asked for.
    if (!server_.listen(options_.address, options_.port))
        throw listenFailure(options_.address.toString(), options_.port, server_.errorString());
    return QStringLiteral("servidor de tags %1:%2 (%3)").arg(server_.address().toString()).arg(server_.port()).arg(options_.serverName);
}

void PlcSimulator::close()
{
    server_.close();
}

bool PlcSimulator::isOne(const QString &tag) const
{
    const TagValue v = tags_.value(tag);
    // Only an integer 1 counts; a text value or an unset tag does not.
    return v.kind == TagValue::Kind::Integer && v.integer == 1;
}

bool PlcSimulator::peerReady() const
{
    return !showing_ && isOne(options_.dsrTag) && !isOne(options_.dtrTag);
}

void PlcSimulator::perform(const ScriptStep &step)
{
    switch (step.kind) {
    case ScriptStep::Kind::Box:
        show(step.box.recordString(), false);
        break;
    case ScriptStep::Kind::Text:
        show(step.text, false);
        break;
    case ScriptStep::Kind::Fault:
        // The invalid-tag fault repeats the last valid record, or a fixed record when no box was
        // shown yet; show() then puts text into tag 0.
        show(lastRecord_.isEmpty() ? QStringLiteral("0000000000000000000R1000%0g") : lastRecord_, true);
        break;
    case ScriptStep::Kind::Withdraw:
        if (showing_) {
            withdraw();
            record(SimEvent::Kind::State, QStringLiteral("caixa retirada"));
        }
        break;
    default:
        break;
    }
}

void PlcSimulator::show(const QString &record, bool invalid)
{
    // Each code is the encoded byte read as unsigned, so characters above 127 become 128 to 255
    // rather than negative numbers.
    const QByteArray codes = toAnsi(record);
    for (int i = 0; i < dataTagCount; ++i) {
        TagValue value;
        // Example: an invalid show of "AB" leaves text "X" in tag 0, 66 in tag 1, and an empty
        // TagValue in every later tag.
        if (i == 0 && invalid)
            value = TagValue::ofText("X");
        else if (i < codes.size())
            value = TagValue::ofInteger(static_cast<unsigned char>(codes[i]));
        tags_.set(dataTagName(i), value);
    }
    // DTR rises only after every data tag has been set.
    tags_.set(options_.dtrTag, TagValue::ofInteger(1));
    showing_ = true;
    showingInvalid_ = invalid;
    // Faults do not replace lastRecord_, so repeated faults keep repeating the last valid box.
    if (!invalid)
        lastRecord_ = record;
    recordSent(invalid ? record + QStringLiteral(" (tag inválida)") : record);
}

void PlcSimulator::withdraw()
{
    for (int i = 0; i < dataTagCount; ++i)
        tags_.set(dataTagName(i), TagValue());
    tags_.set(options_.dtrTag, TagValue::ofInteger(0));
    showing_ = false;
    showingInvalid_ = false;
}

void PlcSimulator::clientWrote(const QString &name, const TagValue &value)
{
    // Every write is recorded with its value decoded through fromAnsi, including the writes that
    // end a box.
    const QString shown = fromAnsi(QByteArray::fromStdString(value.toText()));
    record(SimEvent::Kind::State, QStringLiteral("%1 = %2").arg(name, shown));
    // A valid box is acknowledged by DTR going back to 0; the data tags keep their values until
    // the next show() or withdraw().
    if (showing_ && !showingInvalid_ && name == options_.dtrTag && value.kind == TagValue::Kind::Integer && value.integer == 0) {
        showing_ = false;
        recordReceived(QStringLiteral("%1 = 0").arg(name));
    } else if (showing_ && showingInvalid_ && name == options_.dsrTag && isOne(name)) {
        withdraw();
        recordReceived(QStringLiteral("%1 = 1: caixa com tag inválida retirada").arg(name));
    } else {
        // Any other write may change what peerReady() returns, so peerChanged() is called.
        peerChanged();
    }
}

}  // namespace korva::sim
