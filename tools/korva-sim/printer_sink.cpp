/*
 * Hosts a QTcpServer on a QThread of its own. start() builds the server there through a blocking
 * invocation, so the result of listen() is known when start returns. Each accepted connection
 * collects its bytes in a buffer until it closes. finish() then numbers the job, stores it, calls
 * the handler, appends the job and wakes waitForJobs. stop() deletes the anchor on its own thread,
 * which takes the server and any open sockets with it, and then joins the thread. jobs, handler
 * and the condition variable are shared with other threads under the mutex; the rest is touched
 * only by start/stop and the sink's thread.
 */
#include "printer_sink.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <condition_variable>
#include <mutex>

namespace korva::sim {

struct PrinterSink::State {
    Options options;
    QThread thread;
    QObject *anchor = nullptr;       // lives on the sink's thread; owns the server
    QTcpServer *server = nullptr;
    quint16 port = 0;
    QString error;

    mutable std::mutex mutex;
    mutable std::condition_variable jobEnded;
    std::vector<PrintJob> jobs;
    std::function<void(const PrintJob &)> handler;

    void accept();
    void finish(QTcpSocket *socket, const QByteArray &data);
    QString store(int number, const QByteArray &data, QString &error) const;
};

PrinterSink::PrinterSink(Options options) : state_(std::make_shared<State>())
{
    state_->options = std::move(options);
}

PrinterSink::PrinterSink() : PrinterSink(Options{}) {}

PrinterSink::~PrinterSink()
{
    stop();
}

bool PrinterSink::start()
{
    State &s = *state_;
    // A second start while the thread runs does nothing and reports success.
    if (s.thread.isRunning())
        return true;
    s.thread.setObjectName(QStringLiteral("PrinterSink"));
    s.thread.start();
    s.anchor = new QObject;
    // The anchor is created without a parent, which lets it move to the started thread; everything
    // later parented to it then lives on that thread.
    s.anchor->moveToThread(&s.thread);
    bool listening = false;
    // BlockingQueuedConnection makes the caller wait for the lambda, which keeps the references to
    // s and the local listening valid. Calling start from the sink's own thread would deadlock.
    QMetaObject::invokeMethod(
        s.anchor,
        [&s, &listening] {
            s.server = new QTcpServer(s.anchor);
            QObject::connect(s.server, &QTcpServer::newConnection, s.anchor, [&s] { s.accept(); });
            listening = s.server->listen(s.options.address, s.options.port);
            // serverPort() gives the real port, so an Options port of 0 reads back as the free
            // port chosen.
            s.port = listening ? s.server->serverPort() : 0;
            s.error = listening ? QString() : s.server->errorString();
        },
        Qt::BlockingQueuedConnection);
    // On failure the thread is torn down and the anchor is cleared, so start can be called again.
    if (!listening)
        stop();
    return listening;
}

void PrinterSink::stop()
{
    State &s = *state_;
    // With no anchor (never started, failed or already stopped), stop returns at once; this also
    // makes the destructor's call harmless.
    if (!s.anchor)
        return;
    QMetaObject::invokeMethod(s.anchor, [&s] { delete s.anchor; s.anchor = nullptr; s.server = nullptr; },
                              Qt::BlockingQueuedConnection);
    s.thread.quit();
    s.thread.wait();
}

QString PrinterSink::errorString() const
{
    return state_->error;
}

quint16 PrinterSink::port() const
{
    return state_->port;
}

QString PrinterSink::portName() const
{
    return QStringLiteral("%1:%2").arg(state_->options.address.toString()).arg(state_->port);
}

void PrinterSink::setJobHandler(std::function<void(const PrintJob &)> handler)
{
    std::lock_guard lock(state_->mutex);
    state_->handler = std::move(handler);
}

std::vector<PrintJob> PrinterSink::jobs() const
{
    std::lock_guard lock(state_->mutex);
    return state_->jobs;
}

int PrinterSink::jobCount() const
{
    std::lock_guard lock(state_->mutex);
    return int(state_->jobs.size());
}

bool PrinterSink::waitForJobs(int count, std::chrono::milliseconds bound) const
{
    std::unique_lock lock(state_->mutex);
    // The predicate is checked first, so a count already reached, or a count of 0 or less, returns
    // true without waiting.
    return state_->jobEnded.wait_for(lock, bound, [&] { return int(state_->jobs.size()) >= count; });
}

void PrinterSink::State::accept()
{
    // One newConnection signal may stand for several pending connections, so the loop drains them
    // all.
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        // Once parented to the anchor, open sockets are deleted by stop(), and their partial jobs
        // are lost.
        socket->setParent(anchor);
        // Both lambdas share the buffer; the shared_ptr keeps it alive as long as either
        // connection exists.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] { buffer->append(socket->readAll()); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            finish(socket, *buffer);
        });
        // A peer that already closed will emit no disconnected signal after these connects, so its
        // job is finished here instead.
        if (socket->state() != QAbstractSocket::ConnectedState) {  // closed before it was seen
            buffer->append(socket->readAll());
            finish(socket, *buffer);
        }
    }
}

void PrinterSink::State::finish(QTcpSocket *socket, const QByteArray &data)
{
    PrintJob job;
    job.data = data;
    // The peer is read before deleteLater, while the socket is still intact.
    job.peer = QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
    socket->deleteLater();
    std::function<void(const PrintJob &)> notify;
    {
        std::lock_guard lock(mutex);
        // Numbers are size+1; finish runs only on the sink's thread, so jobs get 1, 2, 3 … in the
        // order they ended.
        job.number = int(jobs.size()) + 1;
        notify = handler;
    }
    // The file is written outside the lock, so callers of jobs() and jobCount() are not held up by
    // disk writes.
    job.file = store(job.number, job.data, job.fileError);
    // The handler sees the job before it is appended, so jobCount() inside the handler does not
    // yet include it.
    if (notify)
        notify(job);
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    jobEnded.notify_all();
}

QString PrinterSink::State::store(int number, const QByteArray &data, QString &error) const
{
    if (options.folder.isEmpty())
        return {};
    // The number is padded to 4 digits, e.g. 7 gives job-0007.prn; 12345 gives job-12345.prn.
    // Truncate overwrites a file of the same name left in the folder.
    const QString path = QDir(options.folder).filePath(QStringLiteral("job-%1.prn").arg(number, 4, 10, QLatin1Char('0')));
    QFile file(path);
    // A short write or a failed flush also counts as failure; the job then keeps an empty path and
    // the error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() || !file.flush()) {
        error = file.errorString();
        return {};
    }
    return path;
}

}  // namespace korva::sim
