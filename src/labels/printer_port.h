#pragma once
// labels::PrinterPort: a printer reached straight through its port, as a station names
// it. "host:port" is a network printer spoken to over raw TCP (port 9100 on label
// printers); a port name the mapping knows ("LPT1", "COM2", see io::PortNameMapping), a
// path, or a name found under /dev is a device; any other name is a file of that name
// (relative to the working folder). Each step throws PrinterPort::Error naming the step,
// so callers can tell the operator where it failed; every step has a time bound, so a
// printer that stops answering cannot hold the station.

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

namespace korva::labels {

class PrinterPort {
public:
    enum class Step { Open, Write, Close };

    class Error : public std::runtime_error {
    public:
        Error(Step step, const QString &detail) : std::runtime_error(detail.toStdString()), step_(step) {}
        Step step() const { return step_; }

    private:
        Step step_;
    };

    /// Where a port name leads.
    struct Target {
        enum class Kind { Network, Device, File } kind = Kind::File;
        QString path;      ///< device or file
        QString host;      ///< network printer
        quint16 port = 0;
    };
    static Target resolve(const QString &portName);

    /// Opens the port for writing. Throws Error(Open).
    explicit PrinterPort(const QString &portName);
    /// Closes a port left open, ignoring failures.
    ~PrinterPort();
    PrinterPort(const PrinterPort &) = delete;
    PrinterPort &operator=(const PrinterPort &) = delete;

    /// Writes every byte. Throws Error(Write).
    void write(const QByteArray &bytes);
    /// Closes the port after the last byte went out. Throws Error(Close).
    void close();

    /// What a port is written through (network or file).
    struct Channel;

private:
    std::unique_ptr<Channel> channel_;
};

}  // namespace korva::labels
