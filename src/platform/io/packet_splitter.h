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

#include <QByteArray>
#include <QObject>
#include <QPointer>

namespace korva::io {

class SerialPort;

class PacketSplitter : public QObject {
    Q_OBJECT
public:
    explicit PacketSplitter(QObject *parent = nullptr);

    /// Listens to the port's received bytes (detaching from the previous port); nullptr detaches.
    void setComPort(SerialPort *port);
    SerialPort *comPort() const;

    QByteArray startString() const { return start_; }
    void setStartString(const QByteArray &start);
    QByteArray stopString() const { return stop_; }
    void setStopString(const QByteArray &stop);
    int maxPacketSize() const { return maxSize_; }
    void setMaxPacketSize(int bytes);

    /// Takes received bytes (the port's data arrives here).
    void feed(const QByteArray &data);
    /// Forgets a packet in progress.
    void reset();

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
};

}  // namespace korva::io
