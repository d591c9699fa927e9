#pragma once
// io::PseudoTerminal: a pseudo-terminal pair that stands in for a serial cable. The program
// under test opens devicePath() as its serial port; the other end (this object) plays the
// device: it writes what a scale or a reader would send and reads what the program sends.
// The line is raw (no echo, no line editing), as a serial line is. Used by the device
// simulators and the tests.

#include <QByteArray>
#include <QString>
#include <chrono>

namespace korva::io {

class PseudoTerminal {
public:
    /// Creates the pair. Throws std::runtime_error when the system has no pseudo-terminals.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    /// The device the program opens ("/dev/pts/N").
    QString devicePath() const { return path_; }

    /// Sends bytes to the program; false when the line is full or gone.
    bool write(const QByteArray &data);
    /// What the program sent, waiting up to `timeout` for the first byte.
    QByteArray read(std::chrono::milliseconds timeout);

    /// From now on the pair also tells when the program empties its port's input, as a
    /// program does when it opens its serial port: what was sent before is gone, what is
    /// sent after reaches it. read() keeps returning only what the program sent.
    void reportEmptying();
    /// Whether the program emptied its input since the last call (after reportEmptying()).
    bool takeEmptied();
    /// The descriptor of this end: readable when the program sent something or, after
    /// reportEmptying(), emptied its input (for a QSocketNotifier).
    int handle() const { return master_; }

private:
    void drain();

    int master_ = -1;
    int keepOpen_ = -1;  // a descriptor of the device end, so the line lives between opens
    QString path_;
    bool packets_ = false;  // the master end reads packets: a status byte, or 0 and data
    bool emptied_ = false;
    QByteArray pending_;    // what the program sent, read while looking for an emptying
};

}  // namespace korva::io
