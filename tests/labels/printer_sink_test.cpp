// The raw label-printer sink of korva-sim, in-process and as the "printer" subcommand.
#include "printer_sink.h"
#include "simulator_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korva::sim;
using namespace std::chrono_literals;

namespace {

// Connects, writes and loops until every byte has left the socket, then closes. Closing is what
// ends the connection, and the tests below treat each connection as one job.
void send(quint16 port, const QByteArray &bytes)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(s.waitForConnected(30000));
    s.write(bytes);
    while (s.bytesToWrite() > 0)
        ASSERT_TRUE(s.waitForBytesWritten(30000));
    s.disconnectFromHost();
}

// Returns an empty array when the file cannot be read, so a missing file never equals the
// non-empty data it is compared with.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(PrinterSinkTest, EachConnectionIsOneJobStoredAsItArrived)
{
    QTemporaryDir dir;
    // Giving the sink a folder makes it store each job in a numbered file as well as in memory.
    PrinterSink sink({.folder = dir.path()});
    ASSERT_TRUE(sink.start()) << sink.errorString().toStdString();
    // The 200000-byte job checks that all of a connection's bytes end up in one job.
    const QByteArray big(200000, 'Z');
    send(sink.port(), "^XA^FDum^FS^XZ\r\n");
    send(sink.port(), big);
    ASSERT_TRUE(sink.waitForJobs(2, 30s));
    const std::vector<PrintJob> jobs = sink.jobs();
    EXPECT_EQ(jobs[0].number, 1);
    EXPECT_EQ(jobs[0].data, QByteArray("^XA^FDum^FS^XZ\r\n"));
    EXPECT_EQ(jobs[1].data, big);
    // Files are numbered from job-0001 in arrival order, matching the job numbers.
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("job-0001.prn"))), jobs[0].data);
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("job-0002.prn"))), big);
    EXPECT_TRUE(jobs[0].peer.startsWith(QStringLiteral("127.0.0.1:")));
}

TEST(PrinterSinkTest, APortInUseIsReported)
{
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    // Asking for a port another server holds makes start fail with an error string.
    PrinterSink sink({.port = busy.serverPort()});
    EXPECT_FALSE(sink.start());
    EXPECT_FALSE(sink.errorString().isEmpty());
}

TEST(PrinterSinkTest, TheSubcommandPrintsALinePerJobAndStopsCleanly)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("trabalhos"));
    // Port 0 lets the subcommand pick a free port, and the ready line names the port it picked.
    SimulatorProcess printer(QStringLiteral(KORVA_SIM_EXE),
                             {QStringLiteral("printer"), QStringLiteral("--porta"), QStringLiteral("0"), QStringLiteral("--pasta"), folder});
    const QString ready = printer.waitReady(30s);
    ASSERT_TRUE(ready.startsWith(QStringLiteral("impressora 127.0.0.1:"))) << printer.errorOutput().toStdString();
    const quint16 port = quint16(ready.section(u':', -1).toUInt());
    send(port, "^XA^XZ\r\n");
    send(port, "N\r\nP1\r\n");
    ASSERT_TRUE(printer.journal().waitFor(SimEvent::Kind::Received, 2, 30s));
    // The first job, "^XA^XZ\r\n", is 8 bytes long, so its journal line starts with that count.
    EXPECT_TRUE(printer.journal().texts(SimEvent::Kind::Received)[0].startsWith(QStringLiteral("8 bytes de 127.0.0.1:")));
    EXPECT_EQ(fileBytes(QDir(folder).filePath(QStringLiteral("job-0002.prn"))), QByteArray("N\r\nP1\r\n"));
    // Stopping must give exit code 0, and the closing journal line counts both jobs.
    EXPECT_EQ(printer.stop(), 0);
    EXPECT_EQ(printer.journal().texts(SimEvent::Kind::Finished), QStringList{QStringLiteral("2 trabalho(s)")});
}

TEST(PrinterSinkTest, TheSubcommandExplainsItselfAndRefusesWhatItCannotDo)
{
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    const struct {
        QStringList arguments;
        int code;
        const char *text;
    } cases[] = {
        {{QStringLiteral("printer"), QStringLiteral("--help")}, 0, "Uso: korva-sim printer [opções]"},
        {{QStringLiteral("printer"), QStringLiteral("--porta"), QStringLiteral("70000")}, 2, "--porta deve ser um número de 0 a 65535"},
        {{QStringLiteral("printer"), QStringLiteral("--porta"), QString::number(busy.serverPort())}, 1, "indisponível"},
    };
    for (const auto &c : cases) {
        QProcess p;
        p.start(QStringLiteral(KORVA_SIM_EXE), c.arguments);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), c.code) << c.arguments.join(u' ').toStdString();
        // Both output streams are joined, so each expected text is found whichever stream it was
        // written to.
        const QString output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.text))) << output.toStdString();
    }
}
