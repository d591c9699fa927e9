#pragma once
// StopSignals: turns SIGTERM and SIGINT into a call on the event loop's thread (the
// handler only writes a byte to a pipe), so that a simulator stops cleanly: sockets closed,
// pseudo-terminals released, exit code 0.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace korva::sim {

class StopSignals : public QObject {
    Q_OBJECT
public:
    /// Installs the handlers; `onStop` runs once per signal received. One instance at a time.
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals() override;

private:
    std::function<void()> onStop_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace korva::sim
