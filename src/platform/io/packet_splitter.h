#pragma once
// io::PacketSplitter cuts the byte stream of a serial device into packets framed by a start
// string and a stop string (either may be empty), the way scales and barcode readers frame
// their texts:
//   start and stop    bytes before the start string are noise and dropped; the packet is
//                     what lies between start and stop. A second start string before the
//                     stop begins the packet again (the first was cut off).
//   start only        a packet runs from one start string to the next.
//   stop only         a packet is everything up to the stop string.
//   neither           every chunk received is a packet.
// The framing strings are not part of the packet. A packet that grows past the maximum
// size without its end is dropped as noise and the splitter waits for the next start.
//
// Start and stop strings of which one contains the other are refused. The splitter takes
// whichever mark comes first; when the same bytes are both marks, the packets depend on
// where a read happened to end (start "#", stop "#E": "ab#" then "E" restarts the packet,
// "ab#E" ends it) or on where the splitter joined the stream (start and stop both "#": the
// gaps between frames may be taken for the frames).

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <stdexcept>

namespace korva::io {

class SerialPort;

/// Start and stop strings the splitter cannot tell apart; the message shows both.
class PacketFramingError : public std::runtime_error {
public:
    explicit PacketFramingError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

class PacketSplitter : public QObject {
    Q_OBJECT
public:
    explicit PacketSplitter(QObject *parent = nullptr);

    /// Listens to the port's received bytes (detaching from the previous port); nullptr detaches.
    void setComPort(SerialPort *port);
    SerialPort *comPort() const;

    /// True when neither string is empty and one contains the other.
    static bool marksOverlap(const QByteArray &start, const QByteArray &stop);
    /// Throws PacketFramingError when the strings overlap.
    static void checkMarks(const QByteArray &start, const QByteArray &stop);

    QByteArray startString() const { return start_; }
    QByteArray stopString() const { return stop_; }
    /// Sets both framing strings. Throws PacketFramingError, changing nothing, when they
    /// overlap.
    void setMarks(const QByteArray &start, const QByteArray &stop);
    /// Set one string, keeping the other (throw like setMarks).
    void setStartString(const QByteArray &start) { setMarks(start, stop_); }
    void setStopString(const QByteArray &stop) { setMarks(start_, stop); }
    int maxPacketSize() const { return maxSize_; }
    void setMaxPacketSize(int bytes);

    /// Takes received bytes (the port's data arrives here).
    void feed(const QByteArray &data);
    /// Forgets a packet in progress.
    void reset();
    /// Bytes held for a packet in progress or a mark cut between two reads; never more
    /// than the maximum packet size and the longer mark.
    qsizetype pendingBytes() const { return buffer_.size(); }

signals:
    void packet(const QByteArray &data);

private:
    void split();
    bool seek();

    QPointer<SerialPort> port_;
    QMetaObject::Connection portConnection_;
    QByteArray start_;
    QByteArray stop_;
    int maxSize_ = 1024;
    QByteArray buffer_;
    bool collecting_ = false;  // the buffer holds the packet in progress; otherwise noise is skipped
    bool overflow_ = false;    // the packet in progress outgrew the maximum: it ends as any other, unsent
};

}  // namespace korva::io
