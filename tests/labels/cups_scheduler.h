#pragma once
// A private CUPS scheduler for tests: Debian's cupsd, run in the foreground as the
// current user (as lp when the tests run as root, which cupsd requires) with its own
// configuration, spool, state and logs in a temporary folder, listening on a free loopback
// port that CUPS_SERVER points the process at. Queues are created over IPP. The
// scheduler is stopped when the object goes, also when a test fails, and dies with the
// test program if that is killed.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace korva::test {

class CupsScheduler {
public:
    CupsScheduler() = default;
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;

    /// Starts cupsd and waits until it answers; false with `error` set when it cannot run.
    bool start(QString &error);
    void stop();
    /// "127.0.0.1:port", as CUPS_SERVER names it.
    QString server() const { return server_; }
    /// The scheduler's error log, for a failing test's message.
    QString log() const;

    /// Adds (or changes) a RAW queue sending to `deviceUri`. Throws std::runtime_error.
    void addRawQueue(const QString &name, const QString &deviceUri);
    /// Makes a queue refuse new jobs. Throws std::runtime_error.
    void rejectJobs(const QString &name);
    /// Makes a queue the default destination. Throws std::runtime_error.
    void setDefault(const QString &name);

    struct Job {
        int id = 0;
        int state = 0;  ///< IPP job state: 3 pending ... 9 completed
        QString printer;
        QString title;
    };
    /// Every job of a queue that has not completed, been cancelled or aborted.
    std::vector<Job> activeJobs(const QString &printer) const;
    /// The queue's state message ("Connection refused" ...), empty when none.
    QString stateMessage(const QString &printer) const;
    void cancelAll(const QString &printer);

private:
    QTemporaryDir folder_;
    QProcess cupsd_;
    QString server_;
};

}  // namespace korva::test
