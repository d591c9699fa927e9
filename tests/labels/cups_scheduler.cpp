/*
 * Runs a private CUPS scheduler for tests. start writes cupsd.conf and cups-files.conf into a
 * temporary folder, launches cupsd in the foreground on a free loopback port and, once it accepts
 * connections, points this process's CUPS clients at it. The remaining helpers each open their own
 * HTTP connection to that address and send one IPP request, so they need a successful start first.
 * stop, also run by the destructor, ends the daemon, and log reads the daemon's error log for
 * failure reports.
 */
#include "cups_scheduler.h"

#include "../support/ui_waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace korva::test {

namespace {

const char *const kCupsd = "/usr/sbin/cupsd";

// Throws when the file cannot be opened or written; start turns the exception into its error text.
void write(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Binds port 0 so the system picks a free port, returned after the probe closes; 0 means no port
// could be had, which start reports as an error.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Owns one connection to a "host:port" server and closes it on destruction; throws when the
// scheduler cannot be reached within kEventBoundMs.
struct Http {
    http_t *http = nullptr;
    explicit Http(const QString &server)
    {
        const QStringList parts = server.split(u':');
        http = httpConnect2(parts.value(0).toUtf8().constData(), parts.value(1).toInt(), nullptr, AF_UNSPEC,
                            HTTP_ENCRYPTION_NEVER, 1, kEventBoundMs, nullptr);
        if (!http)
            throw std::runtime_error("scheduler unreachable at " + server.toStdString());
    }
    ~Http() { httpClose(http); }
};

QByteArray printerUri(const QString &name)
{
    return ("ipp://localhost/printers/" + name).toUtf8();
}

// Sends an administrative request for one printer, letting fill add attributes. cupsDoRequest
// takes over the request, and the answer is deleted unread. Any status above
// IPP_STATUS_OK_CONFLICTING counts as failure and throws with CUPS's error text.
void request(const QString &server, ipp_op_t operation, const QString &printer, const std::function<void(ipp_t *)> &fill = {})
{
    Http c(server);
    ipp_t *r = ippNewRequest(operation);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (fill)
        fill(r);
    ippDelete(cupsDoRequest(c.http, r, "/admin/"));
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        throw std::runtime_error(std::string("IPP request failed: ") + cupsLastErrorString());
}

}  // namespace

CupsScheduler::~CupsScheduler()
{
    stop();
}

bool CupsScheduler::start(QString &error)
{
    if (!QFileInfo(QString::fromLatin1(kCupsd)).isExecutable()) {
        error = QStringLiteral("%1 não encontrado: o pacote Debian \"cups\" é necessário (./run test o instala)").arg(kCupsd);
        return false;
    }
    if (!folder_.isValid()) {
        error = QStringLiteral("pasta temporária indisponível");
        return false;
    }
    const QString root = folder_.path();
    const bool asRoot = ::getuid() == 0;
    // cupsd runs its backends as lp when started by root: they must reach the spool.
    if (asRoot)
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Creates the spool, cache, state and log folders that the generated configuration names.
    for (const char *sub : {"spool/tmp", "cache", "state", "log"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    const quint16 port = freeLoopbackPort();
    if (port == 0) {
        error = QStringLiteral("nenhuma porta livre");
        return false;
    }
    server_ = QStringLiteral("127.0.0.1:%1").arg(port);
    try {
        // Listens only on the chosen address, lets every client in without authentication, keeps
        // no job history and retries after 1 second; MaxJobs 0 lifts the job limit.
        write(root + QStringLiteral("/cupsd.conf"),
              QStringLiteral("LogLevel info\nListen %1\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "MaxJobs 0\nPreserveJobHistory No\nJobRetryInterval 1\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(server_));
        QString files = QStringLiteral("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                                       "TempDir %1/spool/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                       "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                       "Printcap %1/printcap\n")
                            .arg(root);
        // When not root, the scheduler is told to use the caller's own user and group; an unknown
        // id gives an empty name.
        if (!asRoot) {
            const passwd *user = ::getpwuid(::getuid());
            const group *grp = ::getgrgid(::getgid());
            files += QStringLiteral("User %1\nGroup %2\n")
                         .arg(QString::fromLocal8Bit(user ? user->pw_name : ""), QString::fromLocal8Bit(grp ? grp->gr_name : ""));
        }
        write(root + QStringLiteral("/cups-files.conf"), files);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        return false;
    }

    // Merged channels let the failure report read all of cupsd's output with one readAll.
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // The scheduler goes with the test program, even when that is killed.
    cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // -f keeps cupsd in the foreground so QProcess tracks the daemon itself; -c and -s name the
    // two generated files.
    cupsd_.start(QString::fromLatin1(kCupsd), {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                                               QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!cupsd_.waitForStarted(kEventBoundMs)) {
        error = QStringLiteral("cupsd não iniciou: %1").arg(cupsd_.errorString());
        return false;
    }
    // Stops waiting as soon as cupsd exits, so a crash is reported at once; otherwise it keeps
    // trying until a TCP connection to the port succeeds.
    const bool answering = waitUntil([&] {
        if (cupsd_.state() != QProcess::Running)
            return true;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        return probe.waitForConnected(1000);
    });
    if (!answering || cupsd_.state() != QProcess::Running) {
        error = QStringLiteral("cupsd não respondeu em %1:\n%2\n%3").arg(server_, QString::fromUtf8(cupsd_.readAll()), log());
        stop();
        return false;
    }
    qputenv("CUPS_SERVER", server_.toUtf8());
    cupsSetServer(server_.toUtf8().constData());  // this thread may have read the old one
    return true;
}

// Does nothing when cupsd is not running; otherwise asks it to terminate and kills it if it has
// not finished within kEventBoundMs.
void CupsScheduler::stop()
{
    if (cupsd_.state() == QProcess::NotRunning)
        return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(kEventBoundMs)) {
        cupsd_.kill();
        cupsd_.waitForFinished(kEventBoundMs);
    }
}

// Empty when the error log cannot be read, for example before cupsd has written it.
QString CupsScheduler::log() const
{
    QFile file(folder_.path() + QStringLiteral("/log/error_log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates or updates a queue with the raw driver, so jobs reach deviceUri as sent, and leaves it
// accepting jobs and idle.
void CupsScheduler::addRawQueue(const QString &name, const QString &deviceUri)
{
    request(server_, IPP_OP_CUPS_ADD_MODIFY_PRINTER, name, [&](ipp_t *r) {
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "ppd-name", nullptr, "raw");
        ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, deviceUri.toUtf8().constData());
        ippAddBoolean(r, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    });
}

void CupsScheduler::rejectJobs(const QString &name)
{
    request(server_, IPP_OP_CUPS_REJECT_JOBS, name);
}

void CupsScheduler::setDefault(const QString &name)
{
    request(server_, IPP_OP_CUPS_SET_DEFAULT, name);
}

// Lists the unfinished jobs of every user on the printer; the array from cupsGetJobs2 is copied
// and then freed.
std::vector<CupsScheduler::Job> CupsScheduler::activeJobs(const QString &printer) const
{
    Http c(server_);
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(c.http, &jobs, printer.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    std::vector<Job> out;
    for (int i = 0; i < count; ++i)
        out.push_back({jobs[i].id, int(jobs[i].state), QString::fromUtf8(jobs[i].dest), QString::fromUtf8(jobs[i].title)});
    cupsFreeJobs(count, jobs);
    return out;
}

// Returns an empty text when there is no answer or when the printer reports no state message.
QString CupsScheduler::stateMessage(const QString &printer) const
{
    Http c(server_);
    ipp_t *r = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    ipp_t *answer = cupsDoRequest(c.http, r, "/");
    QString message;
    if (ipp_attribute_t *a = answer ? ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT) : nullptr)
        message = QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(answer);
    return message;
}

// Cancels every job on the printer and purges them too (last argument 1).
void CupsScheduler::cancelAll(const QString &printer)
{
    Http c(server_);
    cupsCancelJob2(c.http, printer.toUtf8().constData(), CUPS_JOBID_ALL, 1);
}

}  // namespace korva::test
