#include "platform/io/packet_splitter.h"

#include "platform/core/ansi_text.h"
#include "platform/io/serial_port.h"

namespace korva::io {

namespace {

// A framing string as a person can read it: control characters by their ASCII names.
QString visible(const QByteArray &mark)
{
    static const char *const names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    QString text;
    for (char c : mark) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20)
            text += u'<' + QLatin1String(names[b]) + u'>';
        else if (b == 0x7f)
            text += QLatin1String("<DEL>");
        else
            text += fromAnsi(QByteArray(1, c));
    }
    return text;
}

}  // namespace

PacketFramingError::PacketFramingError(const QString &message) : std::runtime_error(message.toStdString()) {}

PacketSplitter::PacketSplitter(QObject *parent) : QObject(parent) {}

void PacketSplitter::setComPort(SerialPort *port)
{
    disconnect(portConnection_);
    port_ = port;
    reset();
    if (port)
        portConnection_ = connect(port, &SerialPort::dataReceived, this, &PacketSplitter::feed);
}

SerialPort *PacketSplitter::comPort() const
{
    return port_;
}

bool PacketSplitter::marksOverlap(const QByteArray &start, const QByteArray &stop)
{
    return !start.isEmpty() && !stop.isEmpty() && (start.contains(stop) || stop.contains(start));
}

void PacketSplitter::checkMarks(const QByteArray &start, const QByteArray &stop)
{
    if (marksOverlap(start, stop))
        throw PacketFramingError(
            QStringLiteral("A string de início (\"%1\") e a string de fim (\"%2\") dos pacotes se sobrepõem: uma contém a "
                           "outra, e os pacotes dependeriam de como os dados chegam.")
                .arg(visible(start), visible(stop)));
}

void PacketSplitter::setMarks(const QByteArray &start, const QByteArray &stop)
{
    checkMarks(start, stop);
    start_ = start;
    stop_ = stop;
    reset();
}

void PacketSplitter::setMaxPacketSize(int bytes)
{
    maxSize_ = qMax(1, bytes);
}

void PacketSplitter::reset()
{
    buffer_.clear();
    overflow_ = false;
    // Without a start string every byte belongs to a packet.
    collecting_ = start_.isEmpty();
}

void PacketSplitter::feed(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    if (start_.isEmpty() && stop_.isEmpty()) {
        emit packet(data);
        return;
    }
    buffer_ += data;
    split();
}

// Skips noise up to the end of the next start string (or, without one, of the next stop
// string, after a packet that overflowed). False when it is not in the buffer yet.
bool PacketSplitter::seek()
{
    const QByteArray &mark = start_.isEmpty() ? stop_ : start_;
    const qsizetype at = buffer_.indexOf(mark);
    if (at < 0) {
        // Keep a tail that may be the beginning of the mark, cut between two reads.
        buffer_ = buffer_.right(mark.size() - 1);
        return false;
    }
    buffer_.remove(0, at + mark.size());
    collecting_ = true;
    return true;
}

void PacketSplitter::split()
{
    for (;;) {
        if (!collecting_ && !seek())
            return;
        const qsizetype stopAt = stop_.isEmpty() ? -1 : buffer_.indexOf(stop_);
        const qsizetype restartAt = start_.isEmpty() ? -1 : buffer_.indexOf(start_);
        if (restartAt >= 0 && (stopAt < 0 || restartAt < stopAt)) {
            // Start only: the next start closes this packet. Start and stop: this packet was
            // cut off before its stop; the packet is what follows the new start.
            if (stop_.isEmpty() && !overflow_ && restartAt <= maxSize_)
                emit packet(buffer_.left(restartAt));
            buffer_.remove(0, restartAt + start_.size());
            overflow_ = false;
            continue;
        }
        if (stopAt >= 0) {
            const QByteArray content = buffer_.left(stopAt);
            buffer_.remove(0, stopAt + stop_.size());
            collecting_ = start_.isEmpty();
            const bool tooLong = overflow_ || content.size() > maxSize_;
            overflow_ = false;
            if (!tooLong)
                emit packet(content);
            continue;
        }
        if (buffer_.size() > maxSize_ + qMax(start_.size(), stop_.size())) {
            // No end in sight: the packet is too long and will not be sent. Its bytes go as
            // they come, keeping a tail that may begin a framing string, and it ends where it
            // would have ended had it all arrived at once: at the first stop or start string.
            // (Skipping straight to the next start would take a start that overlaps the end of
            // a stop, and the packets would depend on how the bytes arrived.)
            buffer_ = buffer_.right(qMax(start_.size(), stop_.size()) - 1);
            overflow_ = true;
        }
        return;
    }
}

}  // namespace korva::io
