/*
 * Sends label output through a real CUPS scheduler. The suite starts one private scheduler and two
 * raw printer sinks, then adds raw queues that point at the sinks and one queue that points at a
 * closed port. Tests print through print::PrintSpooler or the label library, then check the bytes
 * a sink received, the scheduler's queue state or the message shown. The shared objects live in
 * function-local statics that are set up once for the suite. A setup failure is kept in
 * startError, so each test fails with that error. Sinks keep jobs across tests, so each test
 * compares against counts taken in SetUp.
 */
#include "cups_scheduler.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels_fixture.h"
#include "platform/print/print_spooler.h"
#include "printer_sink.h"

#include <QTcpServer>

using namespace korva;
using namespace korva::test;
using namespace std::chrono_literals;

namespace {

// One private scheduler for the program, with a RAW queue per printer sink: "Zebra_Linha_1"
// (the default destination), "Generic_Text_Only", and "Zebra_Desligada" whose printer is
// switched off.
class SpoolerTest : public LabelsTest {
protected:
    // The sinks start first, because each queue needs its sink's port. A queue that cannot be
    // created throws, and the exception is caught so the error text can carry the scheduler's log.
    static void SetUpTestSuite()
    {
        LabelsTest::SetUpTestSuite();
        scheduler() = std::make_unique<CupsScheduler>();
        zebra() = std::make_unique<sim::PrinterSink>();
        generic() = std::make_unique<sim::PrinterSink>();
        QString &error = startError();
        // Returning early leaves the error set. SetUp asserts on it, so every test reports why the
        // suite could not start.
        if (!zebra()->start() || !generic()->start()) {
            error = QStringLiteral("printer sinks could not listen");
            return;
        }
        if (!scheduler()->start(error))
            return;
        try {
            scheduler()->addRawQueue(QStringLiteral("Zebra_Linha_1"), QStringLiteral("socket://%1").arg(zebra()->portName()));
            scheduler()->addRawQueue(QStringLiteral("Generic_Text_Only"), QStringLiteral("socket://%1").arg(generic()->portName()));
            // The listening server only takes a free port number. It closes when the try block
            // ends, which leaves Zebra_Desligada pointing at a port that nothing listens on.
            QTcpServer off;
            off.listen(QHostAddress::LocalHost, 0);
            scheduler()->addRawQueue(QStringLiteral("Zebra_Desligada"), QStringLiteral("socket://127.0.0.1:%1").arg(off.serverPort()));
            scheduler()->setDefault(QStringLiteral("Zebra_Linha_1"));
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what()) + u'\n' + scheduler()->log();
        }
    }
    // The scheduler is stopped before the sinks, and the base class removes the pristine copy
    // last.
    static void TearDownTestSuite()
    {
        scheduler().reset();
        zebra().reset();
        generic().reset();
        LabelsTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        // Asserting before the base SetUp means a failed start skips the database copy.
        ASSERT_TRUE(startError().isEmpty()) << "the CUPS scheduler could not run: " << startError().toStdString();
        LabelsTest::SetUp();
        // An empty current printer lets the scheduler's default, Zebra_Linha_1, be current, as the
        // first test checks.
        print::PrintSpooler::setCurrentPrinter({});
        zebraJobs = zebra()->jobCount();
        genericJobs = generic()->jobCount();
    }
    void TearDown() override
    {
        print::PrintSpooler::setCurrentPrinter({});
        LabelsTest::TearDown();
    }

    // Created on first use and emptied in TearDownTestSuite. The other accessors follow the same
    // pattern.
    static std::unique_ptr<CupsScheduler> &scheduler()
    {
        static std::unique_ptr<CupsScheduler> s;
        return s;
    }
    static std::unique_ptr<sim::PrinterSink> &zebra()
    {
        static std::unique_ptr<sim::PrinterSink> s;
        return s;
    }
    static std::unique_ptr<sim::PrinterSink> &generic()
    {
        static std::unique_ptr<sim::PrinterSink> s;
        return s;
    }
    static QString &startError()
    {
        static QString e;
        return e;
    }
    /// A line-oriented layout of three lines: ^XA, ^FO50,50^FDX^FS, ^XZ.
    void addThreeLineLayout(int id)
    {
        // Every record has fixo 0, and each record comes out as one line ending in CR LF, as the
        // expected bytes in the print-file test show.
        addLineLayout(id, QStringLiteral("select 'X' dado from dual"),
                      {{0, {{QStringLiteral("C"), QStringLiteral("^XA")}}},
                       {0, {{QStringLiteral("C"), QStringLiteral("^FO50,50^FD")}, {QStringLiteral("V"), QStringLiteral("DADO")},
                            {QStringLiteral("C"), QStringLiteral("^FS")}}},
                       {0, {{QStringLiteral("C"), QStringLiteral("^XZ")}}}});
    }

    int zebraJobs = 0;
    int genericJobs = 0;
};

}  // namespace

TEST_F(SpoolerTest, TheInstalledPrintersAndTheDefaultComeFromTheScheduler)
{
    EXPECT_EQ(print::PrintSpooler::printers(),
              (QStringList{QStringLiteral("Generic_Text_Only"), QStringLiteral("Zebra_Desligada"), QStringLiteral("Zebra_Linha_1")}));
    EXPECT_EQ(print::PrintSpooler::currentPrinter(), QStringLiteral("Zebra_Linha_1"));
}

TEST_F(SpoolerTest, GenericInAnyCaseGoesRawToTheGenericPrinter)
{
    const QString label = QStringLiteral("^XA^FDPeça nº 1^FS^XZ");
    // The lowercase "generic" still selects Generic_Text_Only.
    labels::EnviarImpressora(label, QStringLiteral("generic"));
    ASSERT_TRUE(generic()->waitForJobs(genericJobs + 1, 30s)) << scheduler()->log().toStdString();
    // The label contains non-ASCII characters, so the queue must pass on its UTF-8 bytes
    // unchanged.
    EXPECT_EQ(generic()->jobs().back().data, label.toUtf8()) << "byte for byte";
    EXPECT_EQ(print::PrintSpooler::currentPrinter(), QStringLiteral("Generic_Text_Only")) << "it became the current printer";
    EXPECT_EQ(zebra()->jobCount(), zebraJobs);
}

TEST_F(SpoolerTest, APrintFileKeepsItsLinesThroughTheSpooler)
{
    addThreeLineLayout(400);
    // The port says LPT1, but with the spooler on the job goes to the current printer, which is
    // the default Zebra_Linha_1.
    labels::TEtiqueta e = job(400, QStringLiteral("LPT1"));
    e.usaSpoolImpressora = true;
    const labels::LabelJob handle = run(e);
    ASSERT_TRUE(zebra()->waitForJobs(zebraJobs + 1, 30s)) << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(zebra()->jobs().back().data, QByteArray("^XA\r\n^FO50,50^FDX^FS\r\n^XZ\r\n"));
    EXPECT_EQ(handle.etiquetasImpressas(), 1);
    EXPECT_TRUE(shown().empty()) << shownTexts().join(u'\n').toStdString();
}

TEST_F(SpoolerTest, TheTextDevicePrintsOnTheCurrentPrinter)
{
    // The NUMERO_CAIXA bind takes the job's box number, so the text becomes "Caixa 000123".
    addTemplateLayout(401, QStringLiteral("select :NUMERO_CAIXA numero from dual"), QStringLiteral("Caixa <<NUMERO>>"));
    const labels::LabelJob handle = run(job(401, QStringLiteral("TSPRN")));
    EXPECT_EQ(handle.etiquetasImpressas(), 1) << shownTexts().join(u'\n').toStdString();
    ASSERT_TRUE(zebra()->waitForJobs(zebraJobs + 1, 30s)) << scheduler()->log().toStdString();
    EXPECT_TRUE(zebra()->jobs().back().data.startsWith("%PDF")) << "a printed page, not the raw text";
}

TEST_F(SpoolerTest, ADeadPrinterKeepsItsJobsInTheQueue)
{
    addThreeLineLayout(402);
    print::PrintSpooler::setCurrentPrinter(QStringLiteral("Zebra_Desligada"));
    // With no port and the spooler on, the job goes to the printer just made current, the one
    // whose port is closed.
    labels::TEtiqueta e = job(402, QString());
    e.usaSpoolImpressora = true;
    run(e);
    EXPECT_TRUE(shown().empty()) << "the spooler took the job";
    // The scheduler reports the printer it cannot reach, and the job waits for it.
    EXPECT_TRUE(waitUntil([&] { return !scheduler()->stateMessage(QStringLiteral("Zebra_Desligada")).isEmpty(); }));
    EXPECT_EQ(scheduler()->activeJobs(QStringLiteral("Zebra_Desligada")).size(), 1u);
    // Cancelling stops the waiting job from staying queued into later tests.
    scheduler()->cancelAll(QStringLiteral("Zebra_Desligada"));
}

TEST_F(SpoolerTest, AQueueThatCannotTakeTheJobIsReported)
{
    addThreeLineLayout(403);
    // This queue is added by the test itself and sends to the zebra sink. Rejecting jobs makes it
    // refuse the print while still being installed.
    scheduler()->addRawQueue(QStringLiteral("Zebra_Recusa"), QStringLiteral("socket://%1").arg(zebra()->portName()));
    scheduler()->rejectJobs(QStringLiteral("Zebra_Recusa"));
    const struct {
        const char *printer;
        const char *message;
    } cases[] = {
        {"Zebra_Recusa", "Problemas ao adicionar a impressão na fila de Impressão!\r\rCódigo Técnico do Erro => "},
        {"Nao_Instalada", "Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale uma ou use impressão "
                          "diretamente para porta da Impressora selecionando por exemplo a porta \"LPT1\"!"},
    };
    for (const auto &c : cases) {
        // Clearing the messages makes shown()[0] belong to the current case.
        messages.clear();
        print::PrintSpooler::setCurrentPrinter(QString::fromUtf8(c.printer));
        labels::TEtiqueta e = job(403, QString());
        e.usaSpoolImpressora = true;
        // Neither case may count a label as printed. The single message must be at size 9 and play
        // a sound.
        EXPECT_EQ(run(e).etiquetasImpressas(), 0) << c.printer;
        ASSERT_EQ(shown().size(), 1u) << c.printer;
        EXPECT_TRUE(shown()[0].text.startsWith(QString::fromUtf8(c.message))) << shown()[0].text.toStdString();
        EXPECT_EQ(shown()[0].size, 9);
        EXPECT_TRUE(shown()[0].sound);
    }
    // The zebra sink received nothing, even though Zebra_Recusa points at it.
    EXPECT_EQ(zebra()->jobCount(), zebraJobs);
    // A RAW document the spooler cannot take is a failure, never a label taken as printed.
    EXPECT_FALSE(labels::EnviarSpoolRaw(QStringLiteral("Nenhuma"), QStringLiteral("^XA^XZ")));
}
