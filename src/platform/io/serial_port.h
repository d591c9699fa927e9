#pragma once
// io::SerialPort: a serial port as the station's devices use it. The port is named as the
// plant configures it ("COM3", resolved through PortNameMapping) or by its device path; the
// line settings may change while it is closed; it is opened for exclusive use (a port this
// or another program holds reads as busy); both buffers can be cleared; its settings can be
// stored to and loaded from an INI file, one section per port named after its objectName.
// Every chunk read is announced by dataReceived (packet splitters listen there) and kept,
// up to a bound, for read().
//
//   io::SerialPort port;
//   port.setPort("COM3");
//   port.setBaudRate(9600);
//   port.open();                 // throws io::SerialPortError
//   QByteArray got = port.read(1024);

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

class QSerialPort;

namespace korva::io {

enum class Parity { None, Even, Odd, Mark, Space };
enum class FlowControl { None, Hardware, Software };
enum class StopBits { One, OneAndHalf, Two };

/// A port that cannot be opened, configured or written, or settings that cannot be stored.
class SerialPortError : public std::runtime_error {
public:
    explicit SerialPortError(const QString &message);
    QString message() const { return message_; }

private:
    QString message_;
};

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    /// The port name as configured ("COM3" or a device path); applies at the next open.
    QString port() const { return port_; }
    void setPort(const QString &name) { port_ = name; }
    /// The device the name resolves to now.
    QString devicePath() const;

    // Line settings; a change while open applies at once (throws SerialPortError when the
    // driver refuses it).
    qint32 baudRate() const { return baudRate_; }
    void setBaudRate(qint32 rate);
    int dataBits() const { return dataBits_; }
    void setDataBits(int bits);
    StopBits stopBits() const { return stopBits_; }
    void setStopBits(StopBits bits);
    Parity parity() const { return parity_; }
    void setParity(Parity parity);
    FlowControl flowControl() const { return flowControl_; }
    void setFlowControl(FlowControl flow);

    /// Opens the port for exclusive reading and writing with the settings above. Throws
    /// SerialPortError (missing device, busy port, settings the driver refuses).
    void open();
    /// Closes the port (nothing when closed); bytes not read yet are dropped.
    void close();
    bool connected() const;

    /// Drops what was received and not read, and what was written and not sent yet.
    void clearBuffers(bool input, bool output);
    /// Bytes received and not taken by read() yet.
    qsizetype bytesAvailable() const { return unread_.size(); }
    /// Takes up to maxBytes of the received bytes.
    QByteArray read(qsizetype maxBytes);
    /// Queues bytes for sending. Throws SerialPortError when the port is closed.
    void write(const QByteArray &data);

    /// Writes the port name and line settings into the INI file, in the port's section.
    /// Throws SerialPortError when the file cannot be written.
    void storeSettings(const QString &iniFile) const;
    /// Takes the port name and the line settings the file holds for this port; keys the
    /// file lacks, or values that make no sense, leave the setting as it is.
    void loadSettings(const QString &iniFile);
    /// The section of this port in a settings file.
    QString settingsSection() const;

    /// True when the port's device exists and can be had for exclusive use right now (it
    /// is opened and closed again at once).
    static bool isAvailable(const QString &portName);

signals:
    void dataReceived(const QByteArray &data);

private:
    void applySettings();
    void receive();

    std::unique_ptr<QSerialPort> serial_;
    QString port_;
    qint32 baudRate_ = 9600;
    int dataBits_ = 8;
    StopBits stopBits_ = StopBits::One;
    Parity parity_ = Parity::None;
    FlowControl flowControl_ = FlowControl::None;
    QByteArray unread_;
};

}  // namespace korva::io
