#pragma once
// sim::PrinterSink: a raw label printer on a TCP port, the way plant networks reach Zebra
// and similar printers (port 9100): each connection is one job, whose bytes are kept as
// they arrive and stored when the sender closes (one file per job in the sink's folder).
// The sink runs on a thread of its own, so a test may wait for jobs from any thread, even
// one that blocks its event loop.
//
//   sim::PrinterSink sink({.folder = dir.path()});
//   if (!sink.start()) ...sink.errorString()...
//   ... print to 127.0.0.1:sink.port() ...
//   sink.waitForJobs(1, 30s);

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace korva::sim {

struct PrintJob {
    int number = 0;      ///< 1, 2, ... in the order jobs ended
    QByteArray data;     ///< every byte the sender wrote
    QString peer;        ///< "address:port" of the sender
    QString file;        ///< where the job was stored, empty when it was not
    QString fileError;   ///< why it could not be stored
};

class PrinterSink {
public:
    struct Options {
        QHostAddress address = QHostAddress(QHostAddress::LocalHost);
        quint16 port = 0;  ///< 0: a free port
        QString folder;    ///< where jobs are stored as job-0001.prn ...; empty: kept in memory only
    };

    explicit PrinterSink(Options options);
    PrinterSink();
    /// Stops the sink (open connections are dropped, their jobs lost).
    ~PrinterSink();
    PrinterSink(const PrinterSink &) = delete;
    PrinterSink &operator=(const PrinterSink &) = delete;

    /// Starts listening; false (see errorString) when the port cannot be had.
    bool start();
    void stop();
    QString errorString() const;
    quint16 port() const;
    /// "127.0.0.1:9100": how a station names the sink as its printer port.
    QString portName() const;

    /// Called on the sink's thread for each job that ended, before waiters wake.
    void setJobHandler(std::function<void(const PrintJob &)> handler);
    std::vector<PrintJob> jobs() const;
    int jobCount() const;
    /// Waits until `count` jobs have ended; false when `bound` passed first.
    bool waitForJobs(int count, std::chrono::milliseconds bound) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace korva::sim
