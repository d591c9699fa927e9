/*
 * Talks to the CUPS spooler through libcups. Each static query opens its own Connection to the
 * server cupsServer() names; failures become SpoolError carrying cupsLastError's status. The
 * current printer is a process-wide guarded value that falls back to the spooler's default. A
 * SpoolJob keeps one Connection for its life and expects create(), then write() calls, of which
 * the first starts the single raw document, then finish(); a job created and not finished is
 * cancelled on destruction.
 */
#include "platform/print/print_spooler.h"

#include "platform/core/guarded_value.h"

#include <cups/cups.h>

namespace korva::print {

namespace {

// How long the spooler may take to accept a connection and to answer a request.
constexpr int kConnectMs = 30000;
// kConnectMs is in milliseconds for httpConnect2; kRequestSeconds is in seconds for
// httpSetTimeout.
constexpr double kRequestSeconds = 60.0;

GuardedValue<QString> &chosenPrinter()
{
    // A function-local static, built on first use and shared by the whole process.
    static GuardedValue<QString> name;
    return name;
}

// The spooler's status of the last request of this thread, never 0 for a failure.
[[noreturn]] void failWithLastError(const QString &what)
{
    const int code = int(cupsLastError());
    const QString text = QString::fromUtf8(cupsLastErrorString());
    // Status 0 would read as success, so it is replaced by the internal-error status.
    throw SpoolError(code != 0 ? code : int(IPP_STATUS_ERROR_INTERNAL),
                     text.isEmpty() ? what : what + QStringLiteral(": ") + text);
}

struct Connection {
    http_t *http = nullptr;
    Connection()
    {
        // Blocking connection, any address family, with the connect timeout in milliseconds.
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
        if (!http)
            throw SpoolError(int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE),
                             QStringLiteral("spooler %1 unreachable").arg(QString::fromUtf8(cupsServer())));
        httpSetTimeout(http, kRequestSeconds, nullptr, nullptr);
    }
    // The constructor throws without a connection, so http is never null here.
    ~Connection() { httpClose(http); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
};

}  // namespace

SpoolError::SpoolError(int code, const QString &text) : std::runtime_error(text.toStdString()), code_(code) {}

QStringList PrintSpooler::printers()
{
    Connection c;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(c.http, &dests);
    // A count of 0 means either no printers or a failure; only a status above the success range
    // other than not-found is a failure, so not-found yields an empty list.
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        failWithLastError(QStringLiteral("printer list"));
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // Instances are skipped so that each queue appears once.
        if (!dests[i].instance)
            names << QString::fromUtf8(dests[i].name);
    }
    cupsFreeDests(count, dests);
    return names;
}

QString PrintSpooler::defaultPrinter()
{
    // Every SpoolError, an unreachable spooler included, becomes an empty name.
    try {
        Connection c;
        // A null name asks for the default destination.
        cups_dest_t *dest = cupsGetNamedDest(c.http, nullptr, nullptr);
        if (!dest)
            return {};
        const QString name = QString::fromUtf8(dest->name);
        cupsFreeDests(1, dest);
        return name;
    } catch (const SpoolError &) {
        return {};
    }
}

QString PrintSpooler::currentPrinter()
{
    const QString chosen = chosenPrinter().get();
    // With nothing chosen, every call asks the spooler again.
    return chosen.isEmpty() ? defaultPrinter() : chosen;
}

void PrintSpooler::setCurrentPrinter(const QString &name)
{
    chosenPrinter().replace(name);
}

struct SpoolJob::State {
    Connection connection;
    QByteArray printer;
    int jobId = 0;
    bool documentStarted = false;
    bool finished = false;
};

SpoolJob::SpoolJob(const QString &printer) : state_(std::make_unique<State>())
{
    state_->printer = printer.toUtf8();
    if (state_->printer.isEmpty())
        throw SpoolError(int(IPP_STATUS_ERROR_NOT_FOUND), QStringLiteral("no printer"));
    // The destination is fetched only to prove the queue exists, then freed.
    cups_dest_t *dest = cupsGetNamedDest(state_->connection.http, state_->printer.constData(), nullptr);
    if (!dest)
        failWithLastError(QStringLiteral("printer %1").arg(printer));
    cupsFreeDests(1, dest);
}

SpoolJob::~SpoolJob()
{
    // Only a job that was created and not finished is cancelled; the last argument asks the
    // spooler to purge it.
    if (state_->jobId > 0 && !state_->finished)
        cupsCancelJob2(state_->connection.http, state_->printer.constData(), state_->jobId, 1);
}

QString SpoolJob::printer() const
{
    return QString::fromUtf8(state_->printer);
}

void SpoolJob::create(const QString &title)
{
    state_->jobId = cupsCreateJob(state_->connection.http, state_->printer.constData(), title.toUtf8().constData(), 0, nullptr);
    if (state_->jobId <= 0) {
        // Reset to 0 so the destructor does not try to cancel a job that was never created.
        state_->jobId = 0;
        failWithLastError(QStringLiteral("create job"));
    }
}

void SpoolJob::write(const QByteArray &data)
{
    if (!state_->documentStarted) {
        // The first call opens the one document as raw data, marked as the job's last document;
        // later calls only stream more bytes.
        if (cupsStartDocument(state_->connection.http, state_->printer.constData(), state_->jobId, "documento",
                              CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE)
            failWithLastError(QStringLiteral("start document"));
        state_->documentStarted = true;
    }
    // Empty data just starts the document.
    if (!data.isEmpty()
        && cupsWriteRequestData(state_->connection.http, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE)
        failWithLastError(QStringLiteral("write document"));
}

void SpoolJob::finish()
{
    // Finishing without a write sends an empty document, so the job still has one.
    if (!state_->documentStarted)
        write({});
    if (cupsFinishDocument(state_->connection.http, state_->printer.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        failWithLastError(QStringLiteral("finish document"));
    // Set only after success, so a failed finish still gets cancelled on destruction.
    state_->finished = true;
}

int SpoolJob::jobId() const
{
    return state_->jobId;
}

}  // namespace korva::print
